// As folhas do 13º salário sem janela.
#include "folha/decimo/folhadecimo.h"

#include "common/tabelas/camposfolha.h"
#include "folha/movimento/aberturafolha.h"
#include "folha/movimento/adiantamento.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

namespace folha::decimo {

namespace cf = folha::campos;
using platform::db::Dataset;

namespace {

QString textoDecimo(Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString() : QString();
}

bool rotinaDeValor(const QString &rotina)
{
    return rotina == QStringLiteral("01") || rotina == QStringLiteral("05");
}

/// Os tamanhos dos campos das linhas de folha.
constexpr int TamanhoDescricao = 26;
constexpr int TamanhoReferencia = 6;

} // namespace

int ConjuntoDaParcela(Parcela parcela) { return parcela == Parcela::Primeira ? 61 : 91; }

std::optional<PeriodoMedia> PeriodoDaMedia(const QString &competencia, const QString &resposta)
{
    const int anoMes = rescisao::AnoMesMedia(competencia);
    bool ok = false;
    const int meses = resposta.trimmed().toInt(&ok);
    if (anoMes == 0 || !ok || meses < 1 || meses > 12)
        return std::nullopt;
    const int ano = anoMes / 100;
    PeriodoMedia p;
    p.meses = meses;
    p.fim = QDate(ano, 11, 30);
    // A resposta só divide: o período é de dezembro do ano anterior a novembro, ou de
    // janeiro a novembro quando a resposta é 11.
    p.inicio = meses == 11 ? QDate(ano, 1, 1) : QDate(ano - 1, 12, 1);
    return p;
}

double ReferenciaComoNumero(const QString &referencia)
{
    const QString r = referencia.trimmed();
    // Horas e minutos: 10:30 são dez horas e meia.
    if (const qsizetype doisPontos = r.indexOf(u':'); doisPontos >= 0) {
        const double horas = ReferenciaComoNumero(r.left(doisPontos));
        const double minutos = ReferenciaComoNumero(r.mid(doisPontos + 1));
        return horas + minutos / 60.0;
    }
    QString limpo;
    for (QChar c : r)
        if (c.isDigit() || c == u',' || c == u'.')
            limpo += c;
    if (limpo.contains(u',')) {
        // Vírgula decimal; o ponto é separador de milhar.
        limpo.remove(u'.');
        limpo.replace(u',', u'.');
    }
    bool ok = false;
    const double v = limpo.toDouble(&ok);
    return ok ? v : 0.0;
}

QString DescricaoDaMedia(const QString &descricao)
{
    QString d = descricao;
    d.remove(QStringLiteral("/FÉRIAS"), Qt::CaseInsensitive);
    return QString(d + QStringLiteral("/13ºSAL.")).left(TamanhoDescricao);
}

QString TextoReferenciaMedia(double media)
{
    QString t = QString::number(media, 'g', 15);
    t.replace(u'.', u',');
    return t.left(TamanhoReferencia);
}

std::vector<VerbaMedia> CalcularMedias(const std::vector<rescisao::LinhaMedia> &linhas, const PeriodoMedia &periodo)
{
    std::vector<VerbaMedia> r;
    const int de = periodo.inicio.year() * 100 + periodo.inicio.month();
    const int ate = periodo.fim.year() * 100 + periodo.fim.month();
    for (size_t i = 0; i < linhas.size();) {
        const QString codigo = linhas[i].codigoVerba;
        double soma = 0;
        VerbaMedia m;
        m.codigo = codigo;
        for (; i < linhas.size() && linhas[i].codigoVerba == codigo; ++i) {
            const rescisao::LinhaMedia &l = linhas[i];
            if (l.anoMes < de || l.anoMes > ate)
                continue;
            soma += rotinaDeValor(l.rotina) ? l.valor.toDouble() : ReferenciaComoNumero(l.referencia);
            m.descricao = DescricaoDaMedia(l.descricao);
            m.rotina = l.rotina;
        }
        if (soma <= 0 || periodo.meses <= 0)
            continue;
        m.media = soma / periodo.meses;
        m.noValor = rotinaDeValor(m.rotina);
        r.push_back(m);
    }
    return r;
}

QString FolhaDecimo::TituloMeses() { return QStringLiteral("Cálculo de Média"); }
QString FolhaDecimo::PerguntaMeses() { return QStringLiteral("Informe a quantidade de meses para média:"); }

FolhaDecimo::FolhaDecimo(Parcela parcela, calculo::ContextoCalculo &contexto, movimento::TabelasMovimento tabelas,
                         calculo::TabelasCalculo tabelasCalculo, TabelasDecimo decimo, common::Interacao &ui,
                         calculo::PerguntaCalculo &pergunta)
    : m_parcela(parcela), m_t(tabelas), m_tc(tabelasCalculo), m_d(std::move(decimo)), m_ui(ui), m_pergunta(pergunta)
{
    m_tc.Paga = m_t.Linhas;
    m_moldura = std::make_unique<movimento::FolhaMovimento>(
        parcela == Parcela::Primeira ? calculo::Motor::CalcDeci : calculo::Motor::CalcDec2, [this] { return lancar(); },
        contexto, m_t, m_tc, ui, pergunta);
    // A verba nova do 13º não vai para as verbas padrão do funcionário.
    m_moldura->IncluirVerbaNovaNoPadrao = false;
}

QString FolhaDecimo::texto(Table *t, const QString &campo) const
{
    return t && t->isActive() && !t->isEmpty() ? textoDecimo(*t, campo) : QString();
}

Status FolhaDecimo::LancarVerbas() { return m_moldura->LancarVerbas(); }

std::optional<PeriodoMedia> FolhaDecimo::perguntarMeses()
{
    const QString competencia = m_moldura->competencia();
    for (;;) {
        const auto resposta = m_pergunta.perguntar(TituloMeses(), PerguntaMeses(), QStringLiteral("12"));
        // Cancelar fica com os doze meses.
        if (auto p = PeriodoDaMedia(competencia, resposta ? *resposta : QStringLiteral("12")))
            return p;
        if (!PeriodoDaMedia(competencia, QStringLiteral("12")))
            return std::nullopt;
        m_ui.informar(QStringLiteral("Informe a quantidade de meses para a média: um número de 1 a 12."));
    }
}

Status FolhaDecimo::anexar(const QString &verba, const QString &descricao, const QString &provDesc,
                           const QString &rotina)
{
    Table &t = *m_t.Linhas;
    if (Status s = t.append(); !s)
        return s;
    t.field(cf::Competencia_SemAcento).setAsString(m_moldura->competencia());
    t.field(cf::Codigo_do_funcionario_SemAcento).setAsString(texto(m_t.Func, cf::Codigo_do_funcionario));
    t.field(cf::Codigo_da_verba_SemAcento).setAsString(verba);
    t.field(cf::Descricao_da_verba).setAsString(descricao);
    t.field(cf::Provento_Desconto).setAsString(provDesc);
    t.field(cf::Codigo_rotina_mensal).setAsString(rotina);
    t.field(cf::Valor).setValue(0.0);
    t.field(cf::Base_de_Calculo).setValue(0.0);
    return {};
}

Status FolhaDecimo::lancar()
{
    if (!m_t.Func || !m_t.Func->isActive() || m_t.Func->isEmpty())
        return platform::ui::silentAbort();
    if (m_moldura->TemLinhas()) {
        m_ui.mensagem(movimento::FolhaMovimento::MensagemExcluaVerbas());
        return platform::ui::silentAbort();
    }
    if (texto(m_t.Func, cf::Situacao) == QStringLiteral("02")) {
        m_ui.mensagem(movimento::FolhaMovimento::MensagemInativo());
        return platform::ui::silentAbort();
    }
    if (!m_d.Conjuntos)
        return platform::makeError(QStringLiteral("As verbas dos conjuntos padrão não estão abertas."));

    // As verbas do conjunto da parcela, na ordem do conjunto, por um cursor próprio (a
    // tabela dos conjuntos segue o conjunto atual do cadastro).
    struct ItemConjunto {
        QString verba, descricao, provDesc, rotina;
    };
    std::vector<ItemConjunto> itens;
    {
        Table conjuntos(&m_d.Conjuntos->session());
        conjuntos.setDatabaseName(m_d.Conjuntos->databaseName());
        conjuntos.setTableName(m_d.Conjuntos->tableName());
        if (Status s = conjuntos.open(); !s)
            return s;
        const int numero = ConjuntoDaParcela(m_parcela);
        if (Status s = conjuntos.setFilterCallback([numero](Dataset &d) {
                platform::db::Field *f = d.findField(cf::CodigoPadronizacaoVerba);
                return f && !f->isNull() && f->asInteger() == numero;
            });
            !s)
            return s;
        if (Status s = conjuntos.setFiltered(true); !s)
            return s;
        for (Status s = conjuntos.first(); s && !conjuntos.eof() && !conjuntos.isEmpty(); s = conjuntos.next())
            itens.push_back({textoDecimo(conjuntos, cf::Codigo_da_verba), textoDecimo(conjuntos, cf::Descricao_da_Verba),
                             textoDecimo(conjuntos, cf::Provento_Desconto), textoDecimo(conjuntos, cf::RotinaMensal)});
    }

    const bool segunda = m_parcela == Parcela::Segunda;
    std::optional<PeriodoMedia> periodo;
    if (segunda && !itens.empty()) {
        periodo = perguntarMeses();
        if (!periodo)
            return platform::makeError(QStringLiteral("Competência inválida: %1").arg(m_moldura->competencia()));
    }
    Table &linhas = *m_t.Linhas;
    const QString mes = m_moldura->competencia().left(2);
    platform::db::Transaction tx(linhas);
    if (!tx.status())
        return tx.status();
    bool mediasLancadas = false;
    for (size_t i = 0; i < itens.size(); ++i) {
        // As médias seguem a primeira verba do conjunto.
        if (segunda && i == 1) {
            if (Status s = lancarMedias(*periodo); !s)
                return s;
            mediasLancadas = true;
        }
        const ItemConjunto &item = itens[i];
        if (Status s = anexar(item.verba, item.descricao, item.provDesc, item.rotina); !s)
            return s;
        if (Status s = linhas.post(); !s)
            return s;
        // A verba que não é paga no mês da competência sai.
        if (m_t.Verbas && m_t.Verbas->isActive()) {
            auto achou = m_t.Verbas->locate(cf::Codigo_SemAcento, {item.verba});
            if (achou.ok() && *achou && !m_t.Verbas->field(mes).asBool())
                if (Status s = linhas.deleteRecord(); !s)
                    return s;
        }
    }
    if (segunda && periodo) {
        if (!mediasLancadas)
            if (Status s = lancarMedias(*periodo); !s)
                return s;
        if (Status s = baseHorista(*periodo); !s)
            return s;
    }
    if (Status s = tx.commit(); !s)
        return s;
    return linhas.isEmpty() ? Status() : linhas.first();
}

Status FolhaDecimo::IncluirVerbasPagasPorMedia()
{
    const auto periodo = perguntarMeses();
    if (!periodo)
        return platform::makeError(QStringLiteral("Competência inválida: %1").arg(m_moldura->competencia()));
    if (Status s = lancarMedias(*periodo); !s)
        return s;
    return baseHorista(*periodo);
}

Status FolhaDecimo::lancarMedias(const PeriodoMedia &periodo)
{
    rescisao::ConsultaMedias c;
    c.pastaEmpresa = m_d.pastaEmpresa;
    c.codigoEmpresa = m_d.codigoEmpresa;
    c.codigoFuncionario = texto(m_t.Func, cf::Codigo_do_funcionario);
    c.rotinas = {QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("01"), QStringLiteral("05"),
                 QStringLiteral("04")};
    c.incluirFeriasCompetencia = true;
    c.inicio = periodo.inicio;
    c.fim = periodo.fim;
    auto linhas = rescisao::LinhasParaMedia(m_t.Linhas->session(), c);
    if (!linhas)
        return linhas.error();
    Table &t = *m_t.Linhas;
    for (const VerbaMedia &m : CalcularMedias(*linhas, periodo)) {
        if (Status s = anexar(m.codigo, m.descricao, QStringLiteral("P"), m.rotina); !s)
            return s;
        if (m.noValor)
            t.field(cf::Valor).setValue(m.media);
        else
            t.field(cf::Referencia).setAsString(TextoReferenciaMedia(m.media));
        if (Status s = t.post(); !s)
            return s;
    }
    return {};
}

Status FolhaDecimo::baseHorista(const PeriodoMedia &periodo)
{
    const QString tipo = texto(m_t.Func, cf::Tipo_Salario);
    if (tipo != QStringLiteral("2") && tipo != QStringLiteral("5"))
        return {};
    rescisao::ConsultaMedias c;
    c.pastaEmpresa = m_d.pastaEmpresa;
    c.codigoEmpresa = m_d.codigoEmpresa;
    c.codigoFuncionario = texto(m_t.Func, cf::Codigo_do_funcionario);
    c.rotinas = {QStringLiteral("00")};
    c.incluirFeriasCompetencia = true;
    c.inicio = periodo.inicio;
    c.fim = periodo.fim;
    auto linhas = rescisao::LinhasParaMedia(m_t.Linhas->session(), c);
    if (!linhas)
        return linhas.error();
    double quantidade = 0;
    for (const rescisao::LinhaMedia &l : *linhas)
        if (l.codigoVerba == QStringLiteral("0001"))
            quantidade += ReferenciaComoNumero(l.referencia);
    Table &t = *m_t.Linhas;
    if (t.isEmpty())
        return {};
    if (Status s = t.first(); !s)
        return s;
    if (textoDecimo(t, cf::Codigo_da_verba_SemAcento) != QStringLiteral("0001"))
        return {};
    const double salario = movimento::SalarioBaseCompetencia(m_d.SalAltr, *m_t.Func, m_moldura->competencia()).toDouble();
    if (Status s = t.edit(); !s)
        return s;
    t.field(cf::Base_de_Calculo).setValue(quantidade / periodo.meses * salario);
    return t.post();
}

calculo::TabelasCalculo TabelasDoMotorDecimo(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup, Table *adian13,
                                             Table *adian13Ferias)
{
    calculo::TabelasCalculo t = movimento::TabelasDoMotor(dm1, dm2, setup);
    t.Paga = &dm2.Paga;
    t.Pg = &dm2.Pg;
    t.Adian13 = adian13;
    t.Adian13Ferias = adian13Ferias;
    return t;
}

TabelasDecimo TabelasDoDecimo(dados::TDM1 &dm1, dados::TDM2 &dm2)
{
    TabelasDecimo d;
    d.Conjuntos = &dm2.Verb;
    d.SalAltr = &dm1.SalAltr;
    d.pastaEmpresa = dm2.Paga.databaseName();
    d.codigoEmpresa = dm1.CodigoEmpresa();
    return d;
}

Status AbrirTabelasDecimo(Parcela parcela, dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura,
                          Table *adian13, Table *adian13Ferias)
{
    const char *linhas = parcela == Parcela::Primeira ? "PagD" : "PgD2";
    std::vector<movimento::TabelaAAbrir> lista = movimento::TabelasDeTaxas(dm2);
    lista.insert(lista.end(), {{&dm2.Verbas, false, "Verbas", "CODIGO INDEX"},
                               {&dm2.CodPVerb, false, "CodPVerb", ""},
                               {&dm2.Verb, false, "Verb", ""},
                               {&dm2.Dependentes, false, "Depen", ""},
                               {&dm2.FunV, true, "FunV", "CODIGO EMPRESA FUNC"},
                               {&dm2.Fech, true, "Fech", "Codigo funcionario"},
                               {&dm2.PagF, true, "PagF", "Codigo Funcionario"},
                               {&dm2.PgF, true, "PagF", "Codigo Funcionario"},
                               {&dm2.CFerias, true, "Feri", "CODIGO FUNC INDEX"},
                               {&dm2.Paga, true, linhas, "Codigo Funcionario"},
                               {&dm2.Pg, true, linhas, "Codigo Funcionario"},
                               {&dm2.FechPG, true, linhas, "Codigo Funcionario"}});
    if (parcela == Parcela::Segunda) {
        if (adian13)
            lista.push_back({adian13, true, "PagD", ""});
        if (adian13Ferias)
            lista.push_back({adian13Ferias, true, "PagF", ""});
    }
    return movimento::AbrirTabelasESalarios(lista, dm1, abertura);
}

} // namespace folha::decimo
