#include "folha/holerites/holerites.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/fechamentomes.h"
#include "folha/fechamento/substituirlinhas.h"
#include "folha/shell/competencia.h"
#include "folha/shell/funcionariosfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"

#include <QDir>

#include <algorithm>
#include <map>
#include <memory>

namespace folha::holerites {

namespace cf = folha::campos;
using platform::Status;

namespace {

bool ehTotalHolerite(const QString &verba)
{
    return verba == QLatin1String("9997") || verba == QLatin1String("9998") || verba == QLatin1String("9999");
}

bool linhaImprimivel(const ItemHolerite &i) { return !ehTotalHolerite(i.verba) && i.rotina != QLatin1String("14"); }

QString textoPeriodo(const QString &competencia, const OpcoesHolerite &o)
{
    switch (o.tipo) {
    case TipoHolerite::PrimeiraParcela13:
        return competencia + QStringLiteral(" - 13º Salário ") + o.textoParcela1;
    case TipoHolerite::SegundaParcela13:
        return competencia + QStringLiteral(" - 13º Salário ") + o.textoParcela2;
    case TipoHolerite::Adiantamento:
        return competencia + QStringLiteral(" - Adiant. de Salário");
    case TipoHolerite::Mensal:
        break;
    }
    return competencia;
}

// Os campos da empresa, as mensagens e os do funcionário: o cabeçalho de todo recibo.
Holerite cabecalho(const FuncionarioHolerite &f, const EmpresaHolerite &e, const QString &competencia,
                   const OpcoesHolerite &o)
{
    Holerite h;
    auto &c = h.texto;
    c[1] = e.cnpj.trimmed().isEmpty() ? e.cei : e.cnpj;
    c[2] = e.razaoSocial;
    c[3] = e.endereco + QStringLiteral(", ") + e.numero + QStringLiteral(" - ") + e.bairro;
    c[4] = textoPeriodo(competencia, o);
    c[5] = f.codigo;
    c[6] = f.nome;
    if (f.nascimento.isValid() && f.nascimento.month() == competencia.left(2).toInt())
        c[100] = QStringLiteral("FELIZ ANIVERSÁRIO");
    if (!o.mensagem1.isEmpty() && (c[100].isEmpty() || o.preferirMensagem))
        c[100] = o.mensagem1;
    if (!o.mensagem2.isEmpty())
        c[103] = o.mensagem2;
    c[7] = (o.preImpresso ? QStringLiteral("CBO:") : QString()) + f.novoCbo;
    c[8] = (o.preImpresso ? QStringLiteral("CTPS: ") : QString()) + f.carteira + QLatin1Char('/') + f.serieCtps
           + QLatin1Char('-') + f.ufCtps;
    c[9] = f.cargo + QStringLiteral(" C.C.: ") + f.centroCusto;
    return h;
}

// Os totais e as bases, de todas as linhas do funcionário; a última linha de cada
// espécie vale.
void fecharRecibo(Holerite &h, const FuncionarioHolerite &f)
{
    auto &v = h.valor;
    for (const ItemHolerite &i : f.itens) {
        if (i.verba == QLatin1String("9997"))
            v[101] = i.valor;
        else if (i.verba == QLatin1String("9998"))
            v[102] = i.valor;
        else if (i.verba == QLatin1String("9999"))
            v[104] = i.valor;
        if (i.rotina == QLatin1String("11"))
            v[111] = i.base;
        else if (i.rotina == QLatin1String("12") && i.valor > Moeda())
            v[114] = i.base;
        else if (i.rotina == QLatin1String("14")) {
            v[112] = i.base;
            v[113] = i.valor;
        }
    }
    // Descontos acima dos proventos: o líquido sai negativo, com o sinal, e o saldo
    // devedor fica dito no recibo para ser descontado adiante.
    if (v[104] && *v[104] < Moeda() && h.texto[103].isEmpty())
        h.texto[103] = QStringLiteral("Saldo devedor a compensar: R$ ") + TextoValor(Moeda() - *v[104]);
}

} // namespace

QString TextoContinua() { return QStringLiteral("*** Continua no próximo recibo ***"); }

QString TextoValor(const std::optional<Moeda> &valor)
{
    return valor ? platform::text::BrFormat::format(*valor, u"0.00") : QString();
}

bool ImprimeFuncionario(const FuncionarioHolerite &f, const OpcoesHolerite &o)
{
    const QString cc = o.centroCusto.trimmed(), setor = o.setor.trimmed();
    if (!cc.isEmpty() && f.centroCusto.trimmed() != cc)
        return false;
    return setor.isEmpty() || f.setor.trimmed() == setor;
}

std::vector<Holerite> PreparaHollerith(const std::vector<FuncionarioHolerite> &funcionarios,
                                       const EmpresaHolerite &empresa, const QString &competencia,
                                       const OpcoesHolerite &opcoes)
{
    std::vector<Holerite> r;
    for (const FuncionarioHolerite &f : funcionarios) {
        if (f.itens.empty() || !ImprimeFuncionario(f, opcoes))
            continue;
        // A continuação se decide pelas linhas que ainda vão ao papel: nenhuma fica
        // de fora, e não sai recibo só com as linhas de totais.
        auto restantes = std::count_if(f.itens.begin(), f.itens.end(), linhaImprimivel);
        size_t i = 0;
        for (;;) {
            Holerite h = cabecalho(f, empresa, competencia, opcoes);
            h.valor[110] = f.salarioBase.roundedHalfUp(2);
            int k = 0;
            while (i < f.itens.size() && k < kLinhasPorRecibo) {
                const ItemHolerite &item = f.itens[i++];
                if (!linhaImprimivel(item))
                    continue;
                const size_t b = static_cast<size_t>(CampoLinha(k));
                h.texto[b] = item.verba;
                h.texto[b + 1] = item.descricao;
                h.texto[b + 2] = item.referencia;
                h.valor[item.provDesc.trimmed() == QLatin1String("P") ? b + 3 : b + 4] = item.valor;
                ++k;
                --restantes;
            }
            if (restantes > 0) {
                h.texto[100] = TextoContinua();
                h.texto[103].clear();
                for (size_t n : {101, 102, 104, 110, 111, 112, 113, 114})
                    h.valor[n] = Moeda();
                r.push_back(std::move(h));
                continue;
            }
            fecharRecibo(h, f);
            r.push_back(std::move(h));
            break;
        }
    }
    return r;
}

std::vector<Holerite> PreparaHollAdian(const std::vector<FuncionarioHolerite> &funcionarios,
                                       const EmpresaHolerite &empresa, const QString &competencia,
                                       const OpcoesHolerite &opcoes)
{
    OpcoesHolerite o = opcoes;
    o.tipo = TipoHolerite::Adiantamento;
    std::vector<Holerite> r;
    for (const FuncionarioHolerite &f : funcionarios) {
        if (!f.adiantamento || !ImprimeFuncionario(f, o))
            continue;
        const AdiantamentoHolerite &a = *f.adiantamento;
        Holerite h = cabecalho(f, empresa, competencia, o);
        h.texto[5] = a.codigo;
        h.texto[6] = a.nome;
        h.valor[110] = a.base;
        h.texto[10] = QStringLiteral("6110");
        h.texto[11] = QStringLiteral("Adiantamento de Salário");
        h.texto[12] = a.referencia;
        h.valor[13] = a.valor;
        h.valor[101] = a.valor;
        h.valor[104] = a.valor;
        r.push_back(std::move(h));
    }
    return r;
}

std::vector<Holerite> RecibosDoFuncionario(const std::vector<Holerite> &holerites, const QString &escolhido)
{
    if (escolhido.trimmed().isEmpty())
        return holerites;
    std::vector<Holerite> r;
    std::copy_if(holerites.begin(), holerites.end(), std::back_inserter(r),
                 [&](const Holerite &h) { return h.texto[5].trimmed() == escolhido.trimmed(); });
    return r;
}

// --- leitura ---------------------------------------------------------------------

QString PrefixoFolha(TipoHolerite tipo)
{
    switch (tipo) {
    case TipoHolerite::PrimeiraParcela13:
        return QStringLiteral("PagD");
    case TipoHolerite::SegundaParcela13:
        return QStringLiteral("PgD2");
    case TipoHolerite::Adiantamento:
        return QStringLiteral("PagN");
    case TipoHolerite::Mensal:
        break;
    }
    return QStringLiteral("Paga");
}

namespace {

QString aspasHol(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
// Sempre com o apelido: sem ele, um nome entre aspas que não é coluna vira constante.
QString campoHol(const QString &nome) { return QStringLiteral("T.") + aspasHol(nome); }

// Só as colunas que o recibo lê (a consulta não traduz nem traz as demais); um
// arquivo de estrutura antiga, sem alguma delas, é lido com todas as que tem, e o
// campo que falta sai vazio como antes.
QString colunasHol(std::initializer_list<QString> nomes)
{
    QStringList r;
    for (const QString &n : nomes)
        r << campoHol(n);
    return r.join(QStringLiteral(", "));
}

Status abrirComColunas(platform::db::Query &q, const QString &colunas, const QString &resto)
{
    q.setSql(QStringLiteral("SELECT ") + colunas + resto);
    if (q.open())
        return {};
    q.close();
    q.setSql(QStringLiteral("SELECT *") + resto);
    return q.open();
}

QString pastaDaEmpresa(const OrigemHolerites &o) { return QDir(o.pastaDados).filePath(o.codigoEmpresa); }

Status conferirOrigem(const OrigemHolerites &o, const QString &competencia)
{
    if (!common::tabelas::CodigoEmpresaValido(o.codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + o.codigoEmpresa,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    if (auto erro = shell::ErroCompetencia(competencia, QString::fromUtf16(shell::kExemploCompetencia)))
        return platform::makeError(*erro, QStringLiteral("Recibos de pagamento"));
    return {};
}

QString texto(platform::db::Dataset &q, const QString &campo) { return q.field(campo).asString(); }

// O salário de um funcionário pela busca no cadastro, com o histórico ligado a ele;
// o cadastro volta à linha em que estava.
std::optional<Moeda> salarioPelaBusca(platform::db::Dataset &func, platform::db::Table &historico,
                                      const QString &competencia, const QString &funcionario)
{
    const auto marca = func.bookmark();
    std::optional<Moeda> r;
    auto achou = func.locate(cf::Codigo_do_funcionario, {funcionario});
    if (achou.ok() && *achou) {
        auto s = shell::SalarioBaseCompetencia(historico, func, competencia);
        if (s.ok())
            r = *s;
    }
    if (marca.isValid())
        platform::logFailure(func.gotoBookmark(marca), u"Holerites: funcionário atual");
    return r;
}

} // namespace

SalarioBase SalarioBasePeloHistorico(platform::db::Dataset &func, platform::db::Table &historico,
                                     const QString &competencia)
{
    if (!func.isActive() || !historico.isActive())
        return {};
    struct Lidos {
        bool lidos = false;
        std::optional<QHash<QString, Moeda>> salarios;
    };
    auto lidos = std::make_shared<Lidos>();
    return [&func, &historico, competencia, lidos](const QString &funcionario) -> std::optional<Moeda> {
        if (!lidos->lidos) {
            lidos->lidos = true;
            if (auto r = shell::SalariosBaseCompetencia(historico, func, competencia))
                lidos->salarios = std::move(*r);
        }
        if (!lidos->salarios)
            return salarioPelaBusca(func, historico, competencia, funcionario);
        const auto it = lidos->salarios->constFind(funcionario);
        if (it == lidos->salarios->cend())
            return std::nullopt;
        return *it;
    };
}

platform::Result<EmpresaHolerite> LerEmpresa(platform::db::Session &sessao, const OrigemHolerites &origem)
{
    if (!common::tabelas::CodigoEmpresaValido(origem.codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + origem.codigoEmpresa,
                                   QStringLiteral("Recibos de pagamento"));
    platform::db::Query q(&sessao);
    q.setDatabaseName(origem.pastaDados);
    const QString colunas =
        colunasHol({cf::CGC_MF, cf::CEI_INSS, cf::Razao_Social, cf::Endereco, cf::Numero, cf::Bairro});
    q.setParam(QStringLiteral("CodEmpresa"), origem.codigoEmpresa);
    if (Status s = abrirComColunas(q, colunas,
                                   QStringLiteral(" FROM \"EMPRESAS.DB\" T WHERE ") + campoHol(cf::Codigo)
                                       + QStringLiteral(" = :CodEmpresa"));
        !s)
        return s.error();
    EmpresaHolerite e;
    e.codigo = origem.codigoEmpresa;
    if (Status s = q.first(); s && !q.isEmpty()) {
        e.cnpj = texto(q, cf::CGC_MF).trimmed();
        e.cei = texto(q, cf::CEI_INSS).trimmed();
        e.razaoSocial = texto(q, cf::Razao_Social);
        e.endereco = texto(q, cf::Endereco);
        e.numero = texto(q, cf::Numero);
        e.bairro = texto(q, cf::Bairro);
    }
    return e;
}

platform::Result<std::vector<FuncionarioHolerite>> LerFuncionarios(platform::db::Session &sessao,
                                                                    const OrigemHolerites &origem,
                                                                    const QString &competencia, TipoHolerite tipo,
                                                                    OrdemHolerites ordem, const SalarioBase &salarioBase)
{
    if (Status s = conferirOrigem(origem, competencia); !s)
        return s.error();
    auto mensal = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Paga"), origem.codigoEmpresa);
    if (!mensal)
        return mensal.error();
    if (!QDir(pastaDaEmpresa(origem)).exists() || !platform::db::TableFile(pastaDaEmpresa(origem), *mensal).exists())
        return platform::makeError(fechamento::MensagemEmpresaSemTabelas());  // a mensagem inteira, sem prefixo

    platform::db::Query qf(&sessao);
    qf.setDatabaseName(origem.pastaDados);
    const QString colunas =
        colunasHol({cf::Codigo_do_funcionario, cf::Situacao, cf::Data_de_admissao, cf::Data_de_demissao, cf::Nome,
                    cf::NovoCBO, cf::Carteira_Profissional, cf::Serie_da_CTPS, cf::UF_da_CTPS, cf::Cargo,
                    cf::Centro_Custo, cf::Setor, cf::Data_de_nascimento, cf::Salario_Base});
    qf.setParam(QStringLiteral("CodEmpresa"), origem.codigoEmpresa);
    if (Status s = abrirComColunas(qf, colunas,
                                   QStringLiteral(" FROM \"FUNC.DB\" T WHERE ") + campoHol(cf::Codigo_da_empresa)
                                       + QStringLiteral(" = :CodEmpresa ORDER BY ") + campoHol(cf::ID));
        !s)
        return s.error();
    std::vector<FuncionarioHolerite> funcionarios;
    for (Status s = qf.first(); s && !qf.eof() && !qf.isEmpty(); s = qf.next()) {
        fechamento::FuncionarioFechamento ativo;
        ativo.codigo = texto(qf, cf::Codigo_do_funcionario).trimmed();
        ativo.situacao = texto(qf, cf::Situacao);
        ativo.admissao = qf.field(cf::Data_de_admissao).asDate();
        ativo.demissao = qf.field(cf::Data_de_demissao).asDate();
        if (ativo.codigo.isEmpty() || !fechamento::AtivoNaCompetencia(ativo, competencia))
            continue;
        FuncionarioHolerite f;
        f.codigo = ativo.codigo;
        f.nome = texto(qf, cf::Nome);
        f.novoCbo = texto(qf, cf::NovoCBO);
        f.carteira = texto(qf, cf::Carteira_Profissional);
        f.serieCtps = texto(qf, cf::Serie_da_CTPS);
        f.ufCtps = texto(qf, cf::UF_da_CTPS);
        f.cargo = texto(qf, cf::Cargo);
        f.centroCusto = texto(qf, cf::Centro_Custo);
        f.setor = texto(qf, cf::Setor);
        f.nascimento = qf.field(cf::Data_de_nascimento).asDate();
        const std::optional<Moeda> doHistorico = salarioBase ? salarioBase(f.codigo) : std::nullopt;
        f.salarioBase = doHistorico ? *doHistorico : qf.field(cf::Salario_Base).asCurrency();
        funcionarios.push_back(std::move(f));
    }
    std::stable_sort(funcionarios.begin(), funcionarios.end(),
                     [ordem](const FuncionarioHolerite &a, const FuncionarioHolerite &b) {
                         if (ordem == OrdemHolerites::Nome) {
                             const int c = QString::compare(a.nome, b.nome, Qt::CaseInsensitive);
                             if (c != 0)
                                 return c < 0;
                         }
                         return a.codigo < b.codigo;
                     });

    auto arquivo = common::tabelas::NomeArquivoEmpresa(PrefixoFolha(tipo), origem.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    if (!platform::db::TableFile(pastaDaEmpresa(origem), *arquivo).exists())
        return funcionarios;
    platform::db::Query qi(&sessao);
    qi.setDatabaseName(pastaDaEmpresa(origem));
    qi.setSql(QStringLiteral("SELECT * FROM ") + aspasHol(*arquivo) + QStringLiteral(" T WHERE ")
              + campoHol(cf::Competencia_SemAcento) + QStringLiteral(" = :Comp ORDER BY ") + campoHol(cf::ID));
    qi.setParam(QStringLiteral("Comp"), competencia);
    if (Status s = qi.open(); !s)
        return s.error();
    std::map<QString, FuncionarioHolerite *> porCodigo;
    for (FuncionarioHolerite &f : funcionarios)
        porCodigo.emplace(f.codigo, &f);
    for (Status s = qi.first(); s && !qi.eof() && !qi.isEmpty(); s = qi.next()) {
        auto it = porCodigo.find(texto(qi, cf::Codigo_do_funcionario_SemAcento).trimmed());
        if (it == porCodigo.end())
            continue;
        FuncionarioHolerite &f = *it->second;
        if (tipo == TipoHolerite::Adiantamento) {
            if (f.adiantamento)
                continue;
            AdiantamentoHolerite a;
            a.codigo = texto(qi, cf::Codigo_do_funcionario_SemAcento).trimmed();
            a.nome = texto(qi, cf::Nome);
            a.referencia = texto(qi, cf::Referencia);
            a.valor = qi.field(cf::Valor).asCurrency();
            a.base = qi.field(cf::Base_de_Calculo).asCurrency();
            f.adiantamento = a;
            continue;
        }
        ItemHolerite i;
        i.verba = texto(qi, cf::Codigo_da_verba_SemAcento).trimmed();
        i.descricao = texto(qi, cf::Descricao_da_verba);
        i.referencia = texto(qi, cf::Referencia);
        i.provDesc = texto(qi, cf::Provento_Desconto).trimmed();
        i.rotina = texto(qi, cf::Codigo_rotina_mensal).trimmed();
        i.valor = qi.field(cf::Valor).asCurrency();
        i.base = qi.field(cf::Base_de_Calculo).asCurrency();
        f.itens.push_back(std::move(i));
    }
    return funcionarios;
}

platform::Result<std::vector<Holerite>> MontarHolerites(platform::db::Session &sessao, const OrigemHolerites &origem,
                                                       const QString &competencia, const OpcoesHolerite &opcoes,
                                                       OrdemHolerites ordem, const SalarioBase &salarioBase)
{
    auto empresa = LerEmpresa(sessao, origem);
    if (!empresa)
        return empresa.error();
    auto funcionarios = LerFuncionarios(sessao, origem, competencia, opcoes.tipo, ordem, salarioBase);
    if (!funcionarios)
        return funcionarios.error();
    return opcoes.tipo == TipoHolerite::Adiantamento
               ? PreparaHollAdian(*funcionarios, *empresa, competencia, opcoes)
               : PreparaHollerith(*funcionarios, *empresa, competencia, opcoes);
}

platform::Status GuardarHolerites(platform::db::Session &sessao, const QString &pastaDados,
                                  const std::vector<Holerite> &recibos)
{
    const common::tabelas::DefTabela *def = folha::tabelas::CarregarEstruturaFolha("HOLLERI.DB");
    if (!def)
        return platform::makeError(QStringLiteral("Estrutura da tabela dos recibos desconhecida."), QStringLiteral("HOLLERI.DB"));
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(QStringLiteral("HOLLERI.DB"));
    if (platform::Status s = t.open(); !s)
        return s;
    // Os "Campo N" da tabela, lidos do catálogo uma vez: o nome, o N e a declaração.
    struct CampoRecibo {
        QString nome;
        size_t n;
        const common::tabelas::DefCampo *def;
    };
    std::vector<CampoRecibo> campos;
    const QString prefixo = QStringLiteral("Campo ");
    for (const common::tabelas::DefCampo &c : def->listaCampos()) {
        const QString nome = QString::fromUtf8(c.nome);
        bool numero = false;
        const int n = nome.startsWith(prefixo) ? nome.mid(prefixo.size()).toInt(&numero) : -1;
        if (numero && n >= 0 && n < int(std::tuple_size_v<decltype(Holerite::texto)>))
            campos.push_back({nome, size_t(n), &c});
    }
    // Os recibos de antes saem e os novos entram juntos.
    return fechamento::SubstituirLinhas(t, [&]() -> platform::Status {
        for (const Holerite &h : recibos) {
            if (platform::Status s = t.append(); !s)
                return s;
            for (const CampoRecibo &c : campos) {
                if (c.def->tipo == common::tabelas::TipoCampo::Moeda) {
                    if (h.valor[c.n])
                        t.field(c.nome).setValue(h.valor[c.n]->toDouble());
                } else if (!h.texto[c.n].isEmpty()) {
                    t.field(c.nome).setAsString(h.texto[c.n].left(c.def->tamanho));
                }
            }
            if (platform::Status s = t.post(); !s)
                return s;
        }
        return {};
    });
}

} // namespace folha::holerites
