#include "fiscal/manad/exportacaomanad.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/text/brdate.h"

#include <QDir>
#include <QLockFile>

#include <algorithm>

namespace fiscal::manad {

namespace {

using platform::Status;
using platform::db::Table;
namespace F = folha::campos;
namespace C = fiscal::campos;

QStringList campos(std::initializer_list<const char *> nomes)
{
    QStringList r;
    for (const char *n : nomes)
        r << QString::fromLatin1(n);
    return r;
}

/// O arquivo da pasta com o nome dado, sem distinguir maiúsculas; vazio quando não há.
QString arquivoNaPasta(const QDir &pasta, const QString &nome)
{
    for (const QString &f : pasta.entryList(QDir::Files))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta.filePath(f);
    return {};
}

/// Abre uma tabela de outro programa ou da empresa; a falta dela é dita pelo nome.
Status abrir(Table &t, const QString &pasta, const QString &arquivo, const QString &indice, const QString &dono)
{
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    if (!t.exists())
        return platform::makeError(QStringLiteral("A tabela %1 do %2 não foi encontrada em %3.")
                                       .arg(arquivo, dono, QDir::toNativeSeparators(pasta)));
    if (!indice.isEmpty())
        if (Status s = t.setIndexName(indice); !s)
            return s;
    return t.open();
}

/// Abre a tabela e passa por todas as suas linhas, na ordem do índice.
Status lerTabela(platform::db::Session *sessao, const QString &pasta, const QString &arquivo, const QString &indice,
                 const QString &dono, const std::function<Status(Table &)> &cada)
{
    Table t(sessao);
    if (Status s = abrir(t, pasta, arquivo, indice, dono); !s)
        return s;
    if (Status s = t.first(); !s)
        return s;
    while (!t.eof()) {
        if (Status s = cada(t); !s)
            return s;
        if (Status s = t.next(); !s)
            return s;
    }
    return {};
}

QString texto(Table &t, const QString &campo) { return t.field(campo).asString(); }
QString aparado(Table &t, const QString &campo) { return t.field(campo).asString().trimmed(); }
/// A linha é da empresa `codigo` (os índices da folha não distinguem maiúsculas).
bool daEmpresa(Table &t, const QString &campo, const QString &codigo)
{
    return aparado(t, campo).compare(codigo, Qt::CaseInsensitive) == 0;
}

/// As linhas de uma tabela de empresa da folha do ano da competência ("MM/AA" com o
/// ano da data final), em ordem de funcionário e competência.
template <class Linha>
Status lerDoAno(platform::db::Session *sessao, const QString &pastaEmpresa, const QString &prefixo,
                const QString &codigo, const QString &ano, std::vector<Linha> &linhas,
                const std::function<Linha(Table &)> &ler)
{
    auto arquivo = common::tabelas::NomeArquivoEmpresa(prefixo, codigo);
    if (!arquivo)
        return arquivo.error();
    if (Status s = lerTabela(sessao, pastaEmpresa, *arquivo, {}, QStringLiteral("VornFolha"), [&](Table &t) -> Status {
            if (aparado(t, F::Competencia_SemAcento).mid(3, 2) == ano)
                linhas.push_back(ler(t));
            return {};
        });
        !s)
        return s;
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        if (a.codFunc != b.codFunc)
            return a.codFunc < b.codFunc;
        return DataCompetencia(a.competencia) < DataCompetencia(b.competencia);
    });
    return {};
}

/// Tudo o que a exportação lê da folha, da empresa `dp`.
Status lerFolha(const PedidoManad &p, FolhaLida &f)
{
    const QString dp = p.codEmpresaDP;
    const QString folha = QStringLiteral("VornFolha");
    f.cnpjEmpresa = p.empresa.cgcMf;
    const auto ler = [&](const char16_t *arquivo, const char16_t *indice, const std::function<Status(Table &)> &cada) {
        return lerTabela(p.sessao, p.pastaFolha, QString::fromUtf16(arquivo), QString::fromUtf16(indice), folha, cada);
    };
    if (Status s = ler(u"FUNC.DB", u"CÓDIGO EMPRESA INDEX", [&](Table &t) -> Status {
            if (!daEmpresa(t, F::Codigo_da_empresa, dp))
                return {};
            FuncionarioManad x;
            x.codigo = aparado(t, F::Codigo_do_funcionario);
            x.situacao = texto(t, F::Situacao);
            x.nome = texto(t, F::Nome);
            x.cpf = texto(t, F::CPF);
            x.pisPasep = texto(t, F::PIS_PASEP);
            x.tipoFgts = texto(t, F::Tipo_FGTS);
            x.cargo = texto(t, F::Cargo);
            x.codTomador = texto(t, F::CodTomador);
            x.novoCbo = texto(t, F::NovoCBO);
            x.ocorrenciaFgts = texto(t, F::OcorrenciaFgts);
            x.admissao = t.field(F::Data_de_admissao).asDate();
            x.demissao = t.field(F::Data_de_demissao).asDate();
            x.nascimento = t.field(F::Data_de_nascimento).asDate();
            x.dependentes = t.field(F::Numero_de_dependentes).asFloat();
            x.cotaSalarioFamilia = t.field(F::Cota_Salario_Familia).asFloat();
            f.funcionarios.push_back(x);
            return {};
        });
        !s)
        return s;
    if (Status s = ler(u"SOCIOS.DB", u"EMPRESA INDEX", [&](Table &t) -> Status {
            if (!daEmpresa(t, F::Codigo_da_empresa, dp))
                return {};
            SocioManad x;
            x.cpf = texto(t, F::CPF);
            x.nome = texto(t, F::Nome_Socio);
            x.inscricaoInss = texto(t, F::No_Insc_INSS);
            x.categoria = texto(t, F::Categoria);
            x.novoCbo = texto(t, F::NovoCBO);
            x.ocorrencia = texto(t, F::Ocorrencia);
            x.inicio = t.field(F::Data_p_pagto_do_socio).asDate();
            x.saida = t.field(F::DtSaida).asDate();
            x.nascimento = t.field(F::Data_de_nascimento).asDate();
            x.dependentes = t.field(F::Qtde_dependente).asFloat();
            f.socios.push_back(x);
            return {};
        });
        !s)
        return s;
    if (Status s = ler(u"AUTON.DB", u"EMPRESA INDEX", [&](Table &t) -> Status {
            if (!daEmpresa(t, F::Codigo_da_empresa, dp))
                return {};
            AutonomoManad x;
            x.cpf = texto(t, F::CPF);
            x.nome = texto(t, F::Nome_do_Autonomo);
            x.inscricaoInss = texto(t, F::No_Insc_INSS);
            x.categoria = texto(t, F::Categoria);
            x.novoCbo = texto(t, F::NovoCBO);
            x.ocorrencia = texto(t, F::Ocorrencia);
            x.profissao = texto(t, F::Profissao);
            x.nascimento = t.field(F::Data_de_nascimento).asDate();
            x.dependentes = t.field(F::Qtde_dependente).asFloat();
            f.autonomos.push_back(x);
            return {};
        });
        !s)
        return s;
    if (Status s = ler(u"FOLHSERV.DB", u"EMPRESA INDEX", [&](Table &t) -> Status {
            if (daEmpresa(t, F::Codigo_da_empresa_SemAcento, dp))
                f.servicos.push_back({texto(t, F::CPF), t.field(F::Data).asDate()});
            return {};
        });
        !s)
        return s;
    if (Status s = ler(u"VERBAS.DB", u"CODIGO INDEX", [&](Table &t) -> Status {
            VerbaManad v;
            v.codigo = aparado(t, F::Codigo_SemAcento);
            v.descricao = texto(t, F::Descricao);
            v.proventoDesconto = texto(t, F::Provento_Desconto);
            v.rotina = texto(t, F::Rotina_mensal);
            v.baseInss = t.field(F::Base_para_INSS).asBool();
            v.baseIrrf = t.field(F::Base_para_IRRF).asBool();
            v.baseFgts = t.field(F::Base_para_FGTS).asBool();
            f.verbas.push_back(v);
            return {};
        });
        !s)
        return s;
    if (Status s = ler(u"ITGRCTBL.DB", u"EMPR FUNC ORGM VERB INDEX", [&](Table &t) -> Status {
            if (daEmpresa(t, F::CodgEmpr, dp))
                f.integracao.push_back(
                    {aparado(t, F::CodgVerb), texto(t, F::Prvs_CodCtaCred), texto(t, F::Pgto_CodCtaDebt)});
            return {};
        });
        !s)
        return s;

    // Os fechamentos e as folhas do ano, na pasta da empresa na folha.
    const QString pastaEmpresa = QDir(p.pastaFolha).filePath(dp);
    const QString ano = p.periodo.final.mid(8, 2);
    if (Status s = lerDoAno<FechamentoManad>(p.sessao, pastaEmpresa, QStringLiteral("FECH"), dp, ano, f.fechamentos,
                                             [](Table &t) {
                                                 return FechamentoManad{
                                                     aparado(t, F::Codigo_do_funcionario_SemAcento),
                                                     aparado(t, F::Competencia_SemAcento),
                                                     t.field(F::BC_IRRF).asCurrency(),
                                                     t.field(F::BC_INSS).asCurrency()};
                                             });
        !s)
        return s;
    for (TipoFolhaManad tipo : kTiposFolhaManad)
        if (Status s = lerDoAno<ItemFolhaManad>(p.sessao, pastaEmpresa, TabelaItensFolha(tipo), dp, ano, f.itens[tipo],
                                                [](Table &t) {
                                                    return ItemFolhaManad{
                                                        aparado(t, F::Codigo_do_funcionario_SemAcento),
                                                        aparado(t, F::Competencia_SemAcento),
                                                        aparado(t, F::Codigo_da_verba_SemAcento),
                                                        texto(t, F::Provento_Desconto),
                                                        t.field(F::Valor).asCurrency()};
                                                });
            !s)
            return s;
    return {};
}

/// As dez tabelas da pasta de entrada, em cópias vazias, com o nome do arquivo.
struct TabelasAbertas {
    std::map<QString, TabelaDbf> tabelas;
    std::map<QString, int> linhas;

    Status acrescentar(const QString &arquivo, const LinhaDbf &linha)
    {
        if (Status s = tabelas.at(arquivo).Acrescentar(linha); !s)
            return s;
        ++linhas[arquivo];
        return {};
    }
    Status acrescentar(const QString &arquivo, const std::vector<LinhaDbf> &novas)
    {
        for (const LinhaDbf &l : novas)
            if (Status s = acrescentar(arquivo, l); !s)
                return s;
        return {};
    }
};

const QString kEmpresa = QStringLiteral("Empresa.DBF"), kFunc = QStringLiteral("Func.DBF"),
              kContador = QStringLiteral("Contador.dbf"), kContas = QStringLiteral("Contas.dbf"),
              kCentCust = QStringLiteral("CentCust.dbf"), kDiario = QStringLiteral("Diario.DBF"),
              kVerbas = QStringLiteral("Verbas.DBF"), kMestFol = QStringLiteral("Mest_Fol.dbf"),
              kItemFol = QStringLiteral("Item_Fol.DBF"), kLotacoes = QStringLiteral("Lotacoes.dbf");

} // namespace

const std::vector<TabelaEntradaManad> &TabelasEntradaManad()
{
    static const std::vector<TabelaEntradaManad> tabelas = {
        {kEmpresa, QStringLiteral("Empresas"),
         campos({"CNPJ", "CPF", "CEI", "UF", "NOME", "IE", "COD_MUN", "IM", "SUFRAMA", "IND_CENTR", "DT_INI",
                 "DT_FIN"})},
        {kFunc, QStringLiteral("Funcionários"),
         campos({"CNPJ", "CPF", "DT_INC_ALT", "COD_REG_TR", "NIT", "COD_CATEG", "NOME_TRAB", "DT_NASC", "DT_ADMISS",
                 "DT_DEMISS", "IND_VINC", "COD_LTC", "COD_CBO", "COD_OCORR", "CARGO", "QTD_DEP_IR", "QTD_DEP_SF"})},
        {kContador, QStringLiteral("Contador"),
         campos({"CNPJ", "CPF", "CRC", "NOME", "DT_INI", "DT_FIN", "END", "NUM", "COMPL", "BAIRRO", "CEP", "UF", "CP",
                 "CEP_CP", "FONE", "FAX", "EMAIL"})},
        {kContas, QStringLiteral("Plano de Contas"),
         campos({"DT_INC_ALT", "IND_NAT", "IND_GRP_CT", "NIVEL", "COD_CTA", "NOME_CTA", "COD_GRP_CT", "SALDO_INIC",
                 "NAT_SLD_CT"})},
        {kCentCust, QStringLiteral("Centro de Custo"), campos({"DT_INC_ALT", "COD_CCUST", "DESC_CCUST"})},
        {kDiario, QStringLiteral("Livro Diário"),
         campos({"DT_LCTO", "COD_CTA", "COD_CCUST", "VALOR", "IND_DEB_CR", "NUM_ARQ", "NUM_LCTO", "IND_LCTO",
                 "HISTORICO1", "HISTORICO2", "HISTORICO3", "HISTORICO4", "HISTORICO5"})},
        {kVerbas, QStringLiteral("Verbas"), campos({"COD_VERBA", "DESC_VERBA", "DT_INC_ALT", "COD_CTA"})},
        {kMestFol, QStringLiteral("Fechamento DP"),
         campos({"COD_REG_TR", "IND_FL", "DT_COMP", "DT_PGTO", "VL_BASE_IR", "VL_BASE_PS"})},
        {kItemFol, QStringLiteral("Folhas de Pagto."),
         campos({"COD_REG_TR", "IND_FL", "DT_COMP", "COD_VERBA", "IND_VERBA", "VLR_VERBA", "IND_BC_IR", "IND_BC_PS"})},
        {kLotacoes, QStringLiteral("Lotações"), {}},
    };
    return tabelas;
}

platform::Result<DatasManad> ConferirPedidoManad(const PedidoManad &p)
{
    DatasManad d;
    d.inicial = platform::text::BrDate::parseDate(p.periodo.inicial);
    if (!d.inicial.isValid())
        return platform::makeError(QStringLiteral("Data Inicial inválida!"), {}, 1);
    d.final = platform::text::BrDate::parseDate(p.periodo.final);
    if (!d.final.isValid())
        return platform::makeError(QStringLiteral("Data Final inválida!"), {}, 2);
    if (p.periodo.inicial.mid(6, 4) != p.exercicio)
        return platform::makeError(QStringLiteral("Data inicial pertence a exercício diferente."), {}, 1);
    if (p.periodo.final.mid(6, 4) != p.exercicio)
        return platform::makeError(QStringLiteral("Data final pertence a exercício diferente."), {}, 2);
    if (p.codEmpresaDP.trimmed().isEmpty())
        return platform::makeError(QStringLiteral("Código da empresa no VornFolha não está preenchido.\r"
                                                  "        Verifique a aba Outras Informações   "));
    // O código vira nome de pasta e de arquivo da folha.
    if (!common::tabelas::CodigoEmpresaValido(p.codEmpresaDP))
        return platform::makeError(QStringLiteral("Código da empresa no VornFolha inválido: \"%1\".\r"
                                                  "O código tem quatro letras ou algarismos.")
                                       .arg(p.codEmpresaDP));
    return d;
}

platform::Result<ResultadoManad> ExportarManad(const PedidoManad &p, const AndamentoManad &andamento)
{
    const auto datas = ConferirPedidoManad(p);
    if (!datas)
        return datas.error();
    const auto passo = [&](const QString &texto) -> Status {
        if (andamento.cancelado && andamento.cancelado())
            return platform::ui::silentAbort();
        if (andamento.status)
            andamento.status(texto);
        return {};
    };

    // As tabelas do exportador: a pasta, os arquivos e os campos, antes de tudo.
    if (Status s = passo(QStringLiteral("Abrindo tabelas do sistema MANAD/SINCO")); !s)
        return s.error();
    const QDir pasta(p.pastaEntrada);
    if (p.pastaEntrada.isEmpty() || !pasta.exists())
        return platform::makeError(QStringLiteral("A pasta das tabelas do VornMANAD não existe:\r%1")
                                       .arg(QDir::toNativeSeparators(p.pastaEntrada)));
    QLockFile trava(pasta.filePath(QStringLiteral("manad.lck")));
    // Uma trava deixada por uma estação que caiu vence depois de duas horas.
    trava.setStaleLockTime(2 * 60 * 60 * 1000);
    if (!trava.tryLock(0))
        return platform::makeError(QStringLiteral("As tabelas do VornMANAD estão em uso por outra exportação.\r"
                                                  "Aguarde o fim dela e exporte de novo."));
    std::map<QString, QString> arquivos;
    for (const TabelaEntradaManad &e : TabelasEntradaManad()) {
        const QString arquivo = arquivoNaPasta(pasta, e.arquivo);
        if (arquivo.isEmpty())
            return platform::makeError(QStringLiteral("A tabela %1 do VornMANAD não foi encontrada em\r%2")
                                           .arg(e.arquivo, QDir::toNativeSeparators(pasta.path())));
        auto t = TabelaDbf::Abrir(arquivo);
        if (!t)
            return t.error();
        if (const QStringList faltam = t->CamposQueFaltam(e.campos); !faltam.isEmpty())
            return platform::makeError(QStringLiteral("A tabela %1 do VornMANAD não tem os campos: %2.")
                                           .arg(e.arquivo, faltam.join(QStringLiteral(", "))));
        if (e.arquivo == kMestFol && t->TipoCampo(QStringLiteral("DT_PGTO")) != 'D')
            return platform::makeError(
                QStringLiteral("O campo DT_PGTO da tabela %1 do VornMANAD não é de data.").arg(e.arquivo));
        arquivos[e.arquivo] = arquivo;
    }

    // A folha inteira, lida e montada antes de esvaziar qualquer tabela.
    if (Status s = passo(QStringLiteral("Acessando as tabelas do VornFolha")); !s)
        return s.error();
    FolhaLida lida;
    if (Status s = lerFolha(p, lida); !s)
        return s.error();
    const auto folha = MontarFolhaManad(lida, p.periodo, *datas);
    if (!folha)
        return folha.error();

    TabelasAbertas abertas;
    for (const TabelaEntradaManad &e : TabelasEntradaManad()) {
        if (Status s = passo(QStringLiteral("Apagando informações anteriores no VornMANAD: ") + e.palavra); !s)
            return s.error();
        auto t = TabelaDbf::AbrirVazia(arquivos.at(e.arquivo));
        if (!t)
            return t.error();
        abertas.tabelas.emplace(e.arquivo, std::move(*t));
    }

    const auto escrever = [&](const QString &status, const QString &arquivo, const std::vector<LinhaDbf> &linhas) {
        if (Status s = passo(status); !s)
            return s;
        return abertas.acrescentar(arquivo, linhas);
    };
    if (Status s = escrever(QStringLiteral("Exportando o cadastro da empresa"), kEmpresa,
                            {LinhaEmpresa(p.empresa, p.periodo)});
        !s)
        return s.error();
    if (Status s = escrever(QStringLiteral("Exportando os registros dos funcionários"), kFunc, folha->funcionarios);
        !s)
        return s.error();
    if (Status s = escrever(QStringLiteral("Exportando os cadastros dos sócios"), kFunc, folha->socios); !s)
        return s.error();
    if (Status s = escrever(QStringLiteral("Exportando os cadastros dos autonômos"), kFunc, folha->autonomos); !s)
        return s.error();
    if (Status s = escrever(QStringLiteral("Exportando os Dados do Contabilista Responsável"), kContador,
                            {LinhaContador(p.contador, p.periodo)});
        !s)
        return s.error();

    // O plano com os saldos do período, pela apuração dos balancetes.
    if (Status s = passo(QStringLiteral("Exportando o Plano de Contas das Empresa")); !s)
        return s.error();
    {
        balancos::PedidoSaldos pedido;
        pedido.pastaExercicio = p.pastaExercicio;
        pedido.codigoEmpresa = p.codigoEmpresa;
        pedido.exercicio = p.exercicio.toInt();
        const auto plano = balancos::FechamentoBalanco(p.sessao).BalanceteVerificacao(
            pedido, datas->inicial, datas->final,
            [&](int, int) { return !(andamento.cancelado && andamento.cancelado()); });
        if (!plano)
            return plano.error();
        for (const balancos::SaldoConta &c : plano->contas) {
            const ContaManad conta{c.CodCta, c.DescrCta, c.CodCtaGrupo, c.NatCta, c.GrauCta, c.saldoAnterior()};
            if (Status s = abertas.acrescentar(kContas, LinhaConta(conta, p.periodo)); !s)
                return s.error();
        }
    }

    if (Status s = passo(QStringLiteral("Exportando o cadastro de centro de custo")); !s)
        return s.error();
    const QString escrita = QStringLiteral("VornEscrita");
    if (Status s = lerTabela(p.sessao, p.pastaDados, QStringLiteral("CentCust.DB"), {}, escrita, [&](Table &t) {
            return abertas.acrescentar(
                kCentCust, LinhaCentroCusto(texto(t, C::CodCentCust), texto(t, C::DescrCentCust), p.periodo));
        });
        !s)
        return s.error();

    if (Status s = passo(QStringLiteral("Exportando os lançamentos do livro diário")); !s)
        return s.error();
    const auto diario = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Diar"), p.codigoEmpresa);
    if (!diario)
        return diario.error();
    const QString lotes = QStringLiteral("LOTE INDEX");
    if (Status s = lerTabela(p.sessao, p.pastaExercicio, *diario, lotes, escrita, [&](Table &t) -> Status {
            LancamentoManad l;
            l.data = t.field(C::Data).asDate();
            if (!datas->contem(l.data))
                return {};
            l.codCta = texto(t, C::CodCta);
            l.centroCusto = texto(t, C::CodgCentroCusto);
            l.debCred = texto(t, C::DebCred);
            l.codOperacao = texto(t, C::CodOperacao);
            l.valorDeb = t.field(C::ValorDeb).asCurrency();
            l.valorCred = t.field(C::ValorCred).asCurrency();
            l.lote = static_cast<int>(t.field(C::Lote).asFloat());
            const QString historicos[] = {C::Hist1, C::Hist2, C::Hist3, C::Hist4, C::Hist5};
            for (int i = 0; i < 5; ++i)
                l.historicos[i] = texto(t, historicos[i]);
            return abertas.acrescentar(kDiario, LinhaDiario(l));
        });
        !s)
        return s.error();

    // A folha: as verbas usadas, e por tipo de folha os fechamentos e os itens.
    if (Status s = escrever(QStringLiteral("Exportando as Verbas"), kVerbas, folha->verbas); !s)
        return s.error();
    if (Status s = passo(QStringLiteral("Abrindo a tabela de Fechamento mensal do DP")); !s)
        return s.error();
    for (TipoFolhaManad tipo : kTiposFolhaManad) {
        const auto mestres = folha->mestres.find(tipo);
        const auto itens = folha->itens.find(tipo);
        if (Status s = escrever(StatusFolha(tipo), kMestFol,
                                mestres == folha->mestres.end() ? std::vector<LinhaDbf>{} : mestres->second);
            !s)
            return s.error();
        if (itens != folha->itens.end())
            if (Status s = abertas.acrescentar(kItemFol, itens->second); !s)
                return s.error();
    }
    if (Status s = passo(QStringLiteral("Apagando as verbas não utilizadas na folha")); !s)
        return s.error();

    // Só agora as tabelas cheias tomam o lugar das antigas.
    for (const TabelaEntradaManad &e : TabelasEntradaManad())
        if (Status s = abertas.tabelas.at(e.arquivo).Confirmar(); !s)
            return s.error();
    ResultadoManad r;
    r.avisos = folha->avisos;
    r.linhas = abertas.linhas;
    return r;
}

} // namespace fiscal::manad
