// A folha de férias sem janela.
#include "folha/ferias/folhaferias.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/calculo/numeroscalculo.h"
#include "folha/rescisao/mediasvariaveis.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QDir>

namespace folha::ferias {

namespace cf = folha::campos;
using calculo::Moeda;
using movimento::LinhaItem;

namespace {

QString textoFerias(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString() : QString();
}

bool ativaComLinhas(Table *t) { return t && t->isActive() && !t->isEmpty(); }

bool NaListaFerias(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

/// O filtro das linhas de uma competência; a competência chega conferida (ou vazia,
/// e então nenhuma linha passa).
QString filtroCompetenciaFerias(const QString &competencia)
{
    return QStringLiteral("(%1 = '%2')").arg(cf::Competencia_SemAcento, competencia);
}

/// O formato "0.00" do rateio: duas casas, vírgula decimal.
QString duasCasas(double valor)
{
    return QString::fromStdString(Moeda::fromDoubleHalfEven(valor).roundedHalfUp(2).toPlainString(2))
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

/// O texto de uma divisão com toda a precisão (quinze algarismos significativos),
/// com vírgula decimal.
QString textoMedia(double valor)
{
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

LinhaItem lerLinhaFerias(Table &t)
{
    LinhaItem l;
    l.verba = textoFerias(t, cf::Codigo_da_verba_SemAcento);
    l.descricao = textoFerias(t, cf::Descricao_da_verba);
    l.provDesc = textoFerias(t, cf::Provento_Desconto);
    l.rotina = textoFerias(t, cf::Codigo_rotina_mensal);
    l.referencia = textoFerias(t, cf::Referencia);
    l.valor = t.field(cf::Valor).value();
    l.base = t.field(cf::Base_de_Calculo).value();
    return l;
}

} // namespace

CompetenciasGozo CompetenciasDoGozo(const QDate &pgde, const QDate &pga)
{
    CompetenciasGozo c;
    if (!pgde.isValid())
        return c;
    c.competencia = pgde.toString(QStringLiteral("MM/yy"));
    if (pga.isValid() && pga.toString(QStringLiteral("MM/yy")) != c.competencia)
        c.competencia2 = pga.toString(QStringLiteral("MM/yy"));
    return c;
}

PaineisFerias PaineisDoRegistro(const QDate &pgde, const QDate &pga, const QString &competencia,
                                const QString &competencia2)
{
    PaineisFerias p;
    p.PanelCompetencia = pgde.isValid() ? pgde.toString(QStringLiteral("MM/yy")) : QString();
    p.PnelComp1 = competencia.trimmed();
    p.PnelComp2 = competencia2.trimmed();
    if (!p.PnelComp1.isEmpty() && pgde.isValid())
        p.PnelQtdeDias1 = calculo::UltimoDiaMes(p.PanelCompetencia) - pgde.day() + 1;
    if (!p.PnelComp2.isEmpty() && pga.isValid())
        p.PnelQtdeDias2 = pga.day();
    if (pgde.isValid() && pga.isValid())
        p.DiasGozo = static_cast<int>(pgde.daysTo(pga)) + 1;
    return p;
}

std::optional<double> QuantidadeReferencia(const QString &referencia)
{
    const QString r = referencia.trimmed();
    const qsizetype dois = r.indexOf(QLatin1Char(':'));
    if (dois < 0)
        return calculo::LerNumero(r);
    // Horas e minutos: "10:30" são dez horas e meia, nunca 1030.
    bool okH = false, okM = false;
    const QString h = r.left(dois), m = r.mid(dois + 1);
    const int horas = h.isEmpty() ? 0 : h.toInt(&okH);
    const int minutos = m.toInt(&okM);
    if ((!h.isEmpty() && !okH) || !okM || m.size() != 2 || horas < 0 || minutos < 0 || minutos > 59)
        return std::nullopt;
    return horas + minutos / 60.0;
}

Status AbrirTabelasFerias(dados::TDM1 &dm1, dados::TDM2 &dm2, tabelas::AberturaTabelas &abertura)
{
    struct Abrir {
        Table *tabela;
        bool empresa;
        const char *base;
        const char *indice;
    };
    const Abrir lista[] = {
        {&dm2.TabINSS, false, "Inss", "COMP INDEX"},
        {&dm2.TabIRRF, false, "Irrf", "COMP INDEX"},
        {&dm2.TabSalFam, false, "SalFam", "COMP INDEX"},
        {&dm2.TabSalMin, false, "SalMin", "COMP INDEX"},
        {&dm2.ClasseINSS, false, "ClasINSS", "DATA INDEX"},
        {&dm2.Verbas, false, "Verbas", "CODIGO INDEX"},
        {&dm2.CodPVerb, false, "CodPVerb", "COD PADRON VERBA"},
        {&dm2.Verb, false, "Verb", "COD PADRON VERBA"},
        {&dm2.Dependentes, false, "Depen", ""},
        {&dm1.SalAltr, false, "SalAltr", "INDEX_DATA"},
        {&dm2.FunV, true, "FunV", "CODIGO EMPRESA FUNC"},
        {&dm2.Paga, true, "Paga", "Codigo Funcionario"},
        {&dm2.Pg, true, "Paga", "Codigo Funcionario"},
        {&dm2.PagF, true, "PagF", "Codigo Funcionario"},
        {&dm2.PagF2, true, "PagF", "Codigo Funcionario"},
        {&dm2.PgF2, true, "PgF2", "Codigo Funcionario"},
        {&dm2.PgF, true, "PagF", "Codigo Funcionario"},
        {&dm2.Adiantamento, true, "PagN", "Codigo Funcionario"},
        {&dm2.Fech, true, "Fech", "Codigo funcionario"},
        {&dm2.CFerias, true, "Feri", "CODIGO FUNC INDEX"},
    };
    for (const Abrir &a : lista) {
        tabelas::PedidoAbertura p;
        p.tabela = a.tabela;
        p.tabelaEmpresa = a.empresa;
        p.base = QString::fromLatin1(a.base);
        p.indice = QString::fromLatin1(a.indice);
        if (Status s = abertura.AbrirTabela(p); !s)
            return s;
    }
    return {};
}

TabelasFerias TabelasDasFerias(dados::TDM1 &dm1, dados::TDM2 &dm2)
{
    TabelasFerias t;
    t.PgF2 = &dm2.PgF2;
    t.PagF = &dm2.PagF;
    t.PagF2 = &dm2.PagF2;
    t.Func = &dm2.Func;
    t.Verbas = &dm2.Verbas;
    t.CodPVerb = &dm2.CodPVerb;
    t.Verb = &dm2.Verb;
    t.CFerias = &dm2.CFerias;
    t.Empresas = &dm1.Empresas;
    t.Paga = &dm2.Paga;
    t.Fech = &dm2.Fech;
    return t;
}

OrigemMedias OrigemDasMedias(dados::TDM1 &dm1, dados::TDM2 &dm2, const QString &pastaDados)
{
    OrigemMedias o;
    o.sessao = &dm2.PgF2.session();
    o.codigoEmpresa = dm1.CodigoEmpresa();
    // O código entra no caminho só depois de conferido (a consulta o confere de novo).
    if (common::tabelas::CodigoEmpresaValido(o.codigoEmpresa))
        o.pastaEmpresa = QDir(pastaDados).filePath(o.codigoEmpresa);
    return o;
}

QString FolhaFerias::MensagemRateio() { return QStringLiteral("Você ainda não rateou o valor das verbas entre os meses."); }

FolhaFerias::FolhaFerias(calculo::ContextoCalculo &contexto, TabelasFerias tabelas,
                         calculo::TabelasCalculo tabelasCalculo, OrigemMedias medias, common::Interacao &ui,
                         calculo::PerguntaCalculo &pergunta)
    : m_ctx(contexto), m_t(tabelas), m_origem(std::move(medias)), m_ui(ui)
{
    movimento::TabelasMovimento tm;
    tm.Linhas = m_t.PgF2;
    tm.Func = m_t.Func;
    tm.Verbas = m_t.Verbas;
    tm.CFerias = m_t.CFerias;
    tm.Empresas = m_t.Empresas;
    // O recálculo das férias nunca lê o ponto.
    tabelasCalculo.PontoEletronico = nullptr;
    if (!tabelasCalculo.CFerias)
        tabelasCalculo.CFerias = m_t.CFerias;
    m_moldura = std::make_unique<movimento::FolhaMovimento>(movimento::TipoFolha::Ferias, m_ctx, tm, tabelasCalculo,
                                                             ui, pergunta);
    m_moldura->LancamentoAposRecusas = [this] { return lancar(); };
    m_ctx.IniciarJanela();
}

FolhaFerias::~FolhaFerias() = default;

QString FolhaFerias::funcionario() const
{
    return ativaComLinhas(m_t.Func) ? textoFerias(*m_t.Func, cf::Codigo_do_funcionario) : QString();
}

bool FolhaFerias::localizarVerba(const QString &codigo)
{
    if (!m_t.Verbas || !m_t.Verbas->isActive())
        return false;
    auto r = m_t.Verbas->locate(cf::Codigo_SemAcento, {codigo});
    return r.ok() && *r;
}

QString FolhaFerias::MensagemGozoLongo()
{
    return QStringLiteral("O gozo das férias não pode passar de 30 dias: registre o restante em outro período de "
                          "férias.");
}

QString FolhaFerias::MensagemGozoInvertido()
{
    return QStringLiteral("O último dia do gozo das férias é anterior ao primeiro.");
}

Status FolhaFerias::AbrirNoRegistroAtual()
{
    Table &f = *m_t.CFerias;
    return Abrir(PaineisDoRegistro(f.field(cf::PGDE).asDate(), f.field(cf::PGA).asDate(),
                                   f.field(cf::Competencia_SemAcento).asString(), f.field(cf::Competencia2).asString()));
}

Status FolhaFerias::Abrir(const PaineisFerias &p)
{
    // Mais de 30 dias cobririam mais de duas competências, e o rateio só conhece duas.
    if (p.DiasGozo > 30) {
        m_ui.mensagem(MensagemGozoLongo());
        return platform::ui::silentAbort();
    }
    if (p.DiasGozo < 0) {
        m_ui.mensagem(MensagemGozoInvertido());
        return platform::ui::silentAbort();
    }
    m_p = p;
    calculo::JanelaCalculo &j = m_moldura->janela();
    j.PnelComp1 = p.PnelComp1;
    j.PnelComp2 = p.PnelComp2;
    if (p.PnelQtdeDias2 <= 0) {
        m_ctx.ProporcaoCompetencia1() = 1;
        m_ctx.ProporcaoCompetencia2() = 0;
    } else {
        const double total = p.PnelQtdeDias1 + p.PnelQtdeDias2;
        m_ctx.ProporcaoCompetencia1() = p.PnelQtdeDias1 / total;
        m_ctx.ProporcaoCompetencia2() = p.PnelQtdeDias2 / total;
    }
    if (Status s = m_moldura->AplicarCompetencia(p.PanelCompetencia); !s)
        return s;
    // Só competências conferidas entram no texto dos filtros.
    const QString c1 = calculo::CompetenciaValida(p.PnelComp1) ? p.PnelComp1 : p.PanelCompetencia;
    const QString c2 = calculo::CompetenciaValida(p.PnelComp2) ? p.PnelComp2 : QString();
    // A folha mensal e o fechamento ficam na competência das férias, como o rateio.
    for (auto [t, c] : {std::pair{m_t.PagF, c1}, std::pair{m_t.PagF2, c2}, std::pair{m_t.Paga, c1},
                        std::pair{m_t.Fech, c1}}) {
        if (!t)
            continue;
        if (Status s = t->setFilter(filtroCompetenciaFerias(c)); !s)
            return s;
        if (Status s = t->setFiltered(true); !s)
            return s;
    }
    return m_t.PgF2->isActive() && !m_t.PgF2->isEmpty() ? m_t.PgF2->first() : Status();
}

std::vector<LinhaItem> FolhaFerias::LinhasRateio(int competencia)
{
    std::vector<LinhaItem> r;
    Table *t = competencia == 1 ? m_t.PagF : m_t.PagF2;
    if (!ativaComLinhas(t))
        return r;
    for (Status s = t->first(); s && !t->eof(); s = t->next())
        r.push_back(lerLinhaFerias(*t));
    return r;
}

Status FolhaFerias::anexar(Table &t, const QString &competencia, const LinhaItem &l)
{
    if (Status s = t.append(); !s)
        return s;
    t.field(cf::Competencia_SemAcento).setAsString(competencia);
    t.field(cf::Codigo_do_funcionario_SemAcento).setAsString(funcionario());
    t.field(cf::Codigo_da_verba_SemAcento).setAsString(l.verba);
    t.field(cf::Descricao_da_verba).setAsString(l.descricao);
    t.field(cf::Provento_Desconto).setAsString(l.provDesc);
    t.field(cf::Codigo_rotina_mensal).setAsString(l.rotina);
    if (!l.referencia.isEmpty())
        t.field(cf::Referencia).setAsString(l.referencia);
    t.field(cf::Valor).setValue(l.valor.isValid() ? l.valor : QVariant(0.0));
    t.field(cf::Base_de_Calculo).setValue(l.base.isValid() ? l.base : QVariant(0.0));
    return t.post();
}

Status FolhaFerias::LancarVerbas() { return m_moldura->LancarVerbas(); }

Status FolhaFerias::lancar()
{
    // As verbas do conjunto padrão das férias, na ordem do conjunto.
    std::vector<LinhaItem> conjunto;
    if (m_t.CodPVerb && m_t.CodPVerb->isActive() && m_t.Verb && m_t.Verb->isActive()) {
        auto achou = m_t.CodPVerb->locate(cf::CodigoPadronizacaoVerba, {kConjuntoFerias});
        if (!achou)
            return achou.error();
        if (*achou)
            for (Status s = m_t.Verb->first(); s && !m_t.Verb->eof() && !m_t.Verb->isEmpty(); s = m_t.Verb->next()) {
                LinhaItem l;
                l.verba = textoFerias(*m_t.Verb, cf::Codigo_da_verba);
                l.descricao = textoFerias(*m_t.Verb, cf::Descricao_da_Verba);
                l.provDesc = textoFerias(*m_t.Verb, cf::Provento_Desconto);
                l.rotina = textoFerias(*m_t.Verb, cf::RotinaMensal);
                conjunto.push_back(l);
            }
    }
    if (conjunto.empty()) {
        m_ui.informar(QStringLiteral("O conjunto padrão %1 (férias) não está cadastrado ou não tem verbas.")
                          .arg(kConjuntoFerias));
        return platform::ui::silentAbort();
    }
    Table &linhas = *m_t.PgF2;
    const QString comp = m_p.PanelCompetencia;
    const QString mes = comp.left(2);
    for (size_t i = 0; i < conjunto.size(); ++i) {
        if (i == 1)
            if (Status s = IncluirVerbasPagasPorMedia(); !s)
                return s;
        if (Status s = anexar(linhas, comp, conjunto[i]); !s)
            return s;
        // A verba que não é paga no mês da competência sai.
        if (localizarVerba(conjunto[i].verba) && !m_t.Verbas->field(mes).asBool()) {
            if (Status s = linhas.deleteRecord(); !s)
                return s;
            continue;
        }
        if (conjunto[i].verba == QStringLiteral("0001"))
            if (Status s = AdicionarAbonoPecuniario(); !s)
                return s;
    }
    return linhas.first();
}

Status FolhaFerias::IncluirVerbasPagasPorMedia()
{
    if (!ativaComLinhas(m_t.CFerias) || !m_origem.sessao)
        return {};
    const QDate pade = m_t.CFerias->field(cf::PADE).asDate();
    const QDate paa = m_t.CFerias->field(cf::PAA).asDate();
    if (!pade.isValid() || !paa.isValid() || paa < pade)
        return {};
    // Contam os meses cujo primeiro dia cai no período aquisitivo, e no máximo os
    // doze que terminam no mês do término: a média é sempre por doze.
    QDate inicio = pade.day() == 1 ? pade : QDate(pade.year(), pade.month(), 1).addMonths(1);
    const QDate doze = QDate(paa.year(), paa.month(), 1).addMonths(-11);
    if (inicio < doze)
        inicio = doze;
    rescisao::ConsultaMedias c;
    c.pastaEmpresa = m_origem.pastaEmpresa;
    c.codigoEmpresa = m_origem.codigoEmpresa;
    c.codigoFuncionario = funcionario();
    c.rotinas = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")};
    c.incluirFeriasPagas = true;
    c.inicio = inicio;
    c.fim = paa;
    auto lidas = rescisao::LinhasParaMedia(*m_origem.sessao, c);
    if (!lidas)
        return lidas.error();
    struct Grupo {
        QString verba, descricao, rotina;
        double soma = 0;
    };
    std::vector<Grupo> grupos;
    for (const rescisao::LinhaMedia &l : *lidas) {
        if (grupos.empty() || grupos.back().verba != l.codigoVerba)
            grupos.push_back({l.codigoVerba, {}, {}, 0});
        Grupo &g = grupos.back();
        g.soma += l.rotina == QStringLiteral("01") ? l.valor.toDouble() : QuantidadeReferencia(l.referencia).value_or(0.0);
        g.descricao = QString(l.descricao.trimmed() + QStringLiteral("/FÉRIAS")).left(26);
        g.rotina = l.rotina;
    }
    Table &linhas = *m_t.PgF2;
    for (const Grupo &g : grupos) {
        if (!(g.soma > 0))
            continue;
        const double media = g.soma / 12;
        LinhaItem l;
        l.verba = g.verba;
        l.descricao = g.descricao;
        l.provDesc = QStringLiteral("P");
        l.rotina = g.rotina;
        if (g.rotina == QStringLiteral("01"))
            l.valor = Moeda::fromDoubleHalfEven(media).toDouble();
        else
            l.referencia = textoMedia(media).left(6);
        if (Status s = anexar(linhas, m_p.PanelCompetencia, l); !s)
            return s;
    }
    return {};
}

Status FolhaFerias::AdicionarAbonoPecuniario()
{
    if (!ativaComLinhas(m_t.CFerias))
        return {};
    const QDate de = m_t.CFerias->field(cf::PGDE).asDate();
    const QDate a = m_t.CFerias->field(cf::PGA).asDate();
    if (!de.isValid() || !a.isValid() || de.daysTo(a) >= 29)
        return {};
    LinhaItem l;
    l.verba = QStringLiteral("0152");
    // Só a verba que o cadastro tem: fora dele a linha não seria calculada.
    if (!localizarVerba(l.verba)) {
        m_ui.informar(movimento::FolhaMovimento::MensagemVerbasForaDoCadastro({l.verba}));
        return {};
    }
    l.descricao = textoFerias(*m_t.Verbas, cf::Descricao);
    l.provDesc = textoFerias(*m_t.Verbas, cf::Provento_Desconto);
    l.rotina = textoFerias(*m_t.Verbas, cf::Rotina_mensal);
    if (Status s = anexar(*m_t.PgF2, m_p.PanelCompetencia, l); !s)
        return s;
    if (m_t.PagF)
        if (Status s = anexar(*m_t.PagF, m_p.PnelComp1, l); !s)
            return s;
    if (m_t.PagF2 && !m_p.PnelComp2.isEmpty())
        if (Status s = anexar(*m_t.PagF2, m_p.PnelComp2, l); !s)
            return s;
    return {};
}

Status FolhaFerias::RecalcularVerba()
{
    if (!m_moldura->TemLinhas())
        return {};
    calculo::JanelaCalculo &j = m_moldura->janela();
    j.RateioPendente = false;
    m_ctx.Cancelado = false;
    const Status s = m_moldura->RecalcularVerba();
    if (m_ctx.Cancelado) {
        VerbasRecalculadas = VerbasRateadas = false;
    } else if (j.RateioPendente) {
        VerbasRecalculadas = true;
        VerbasRateadas = false;
    }
    return s;
}

Status FolhaFerias::RecalcularVerbas()
{
    calculo::JanelaCalculo &j = m_moldura->janela();
    j.RateioPendente = false;
    m_ctx.Cancelado = false;
    VerbasRecalculadas = true;
    VerbasRateadas = false;
    const Status s = m_moldura->RecalcularVerbas();
    if (m_ctx.Cancelado)
        VerbasRecalculadas = VerbasRateadas = false;
    return s;
}

Status FolhaFerias::apagarDoFuncionario(Table &t, const QString &competencia)
{
    if (!t.isActive())
        return {};
    for (Status s = t.first(); !t.eof() && !t.isEmpty();) {
        if (!s)
            return s;
        if (textoFerias(t, cf::Competencia_SemAcento) == competencia
            && textoFerias(t, cf::Codigo_do_funcionario_SemAcento) == funcionario())
            s = t.deleteRecord();
        else
            s = t.next();
    }
    return {};
}

Status FolhaFerias::RatearTodasVerbas()
{
    const std::vector<LinhaItem> linhas = Linhas();
    const QString c1 = calculo::CompetenciaValida(m_p.PnelComp1) ? m_p.PnelComp1 : m_p.PanelCompetencia;
    const auto copiar = [&](Table &destino, const QString &competencia) -> Status {
        if (Status s = apagarDoFuncionario(destino, competencia); !s)
            return s;
        for (const LinhaItem &l : linhas)
            if (Status s = anexar(destino, competencia, l); !s)
                return s;
        return {};
    };
    if (m_t.PagF)
        if (Status s = copiar(*m_t.PagF, c1); !s)
            return s;
    const bool segunda = m_p.PnelQtdeDias2 > 0 && m_t.PagF2 && calculo::CompetenciaValida(m_p.PnelComp2);
    if (segunda)
        if (Status s = copiar(*m_t.PagF2, m_p.PnelComp2); !s)
            return s;
    if (m_t.PagF)
        if (Status s = RatearVerbas(*m_t.PagF, 1, m_ctx.ProporcaoCompetencia1()); !s)
            return s;
    if (segunda)
        if (Status s = RatearVerbas(*m_t.PagF2, 2, m_ctx.ProporcaoCompetencia2()); !s)
            return s;
    VerbasRateadas = true;
    return {};
}

Status FolhaFerias::RatearVerbas(Table &linhas, int competencia, double proporcao)
{
    if (!linhas.isActive() || linhas.isEmpty())
        return {};
    const bool duasCompetencias = m_p.PnelQtdeDias2 > 0;
    const auto vezes = [proporcao](platform::db::Field &f) {
        if (f.isNull() || f.asString().trimmed().isEmpty())
            return;
        f.setAsCurrency(Moeda::fromDoubleHalfEven(f.asCurrency().toDouble() * proporcao).roundedHalfUp(2));
    };
    // A rotina e o tipo da verba vêm do cadastro; sem ele, da própria linha.
    const auto rotinaDaLinha = [this](Table &t, QString &rotina, QString &provDesc) {
        if (localizarVerba(textoFerias(t, cf::Codigo_da_verba_SemAcento))) {
            rotina = textoFerias(*m_t.Verbas, cf::Rotina_mensal);
            provDesc = textoFerias(*m_t.Verbas, cf::Provento_Desconto);
        } else {
            rotina = textoFerias(t, cf::Codigo_rotina_mensal);
            provDesc = textoFerias(t, cf::Provento_Desconto);
        }
    };
    if (duasCompetencias) {
        for (Status s = linhas.first(); !linhas.eof(); s = linhas.next()) {
            if (!s)
                return s;
            QString rotina, provDesc;
            rotinaDaLinha(linhas, rotina, provDesc);
            if (Status e = linhas.edit(); !e)
                return e;
            if (NaListaFerias(rotina, {"00", "02", "03", "04", "06", "08", "09", "9A", "15", "16", "17"})) {
                platform::db::Field &ref = linhas.field(cf::Referencia);
                if (const auto n = calculo::LerNumero(ref.asString()))
                    ref.setAsString(duasCasas(*n * proporcao));
                vezes(linhas.field(cf::Valor));
                vezes(linhas.field(cf::Base_de_Calculo));
            } else if (rotina == QStringLiteral("11")) {
                const bool um = competencia == 1;
                platform::db::Field &v = linhas.field(cf::Valor);
                platform::db::Field &b = linhas.field(cf::Base_de_Calculo);
                if (!v.isNull())
                    v.setAsCurrency(um ? m_ctx.INSSCompetencia1 : m_ctx.INSSCompetencia2);
                linhas.field(cf::Referencia)
                    .setAsString(um ? m_ctx.AliquotaINSSCompetencia1 : m_ctx.AliquotaINSSCompetencia2);
                if (!b.isNull())
                    b.setAsCurrency(um ? m_ctx.BaseINSSCompetencia1 : m_ctx.BaseINSSCompetencia2);
            } else if (NaListaFerias(rotina, {"01", "0A", "05", "A6", "07", "10", "12", "1A", "13", "14", "18", "19",
                                              "20", "2A", "21", "22", "23", "24", "26", "30", "35", "36", "60", "61",
                                              "62", "63", "73"})) {
                // O terço do abono (2A) se divide como o abono (20): copiado inteiro,
                // seria pago nas duas competências.
                vezes(linhas.field(cf::Valor));
                vezes(linhas.field(cf::Base_de_Calculo));
            }
            if (Status p = linhas.post(); !p)
                return p;
        }
    }
    // Os totais contam só as linhas antes deles.
    Moeda proventos, descontos;
    for (Status s = linhas.first(); !linhas.eof(); s = linhas.next()) {
        if (!s)
            return s;
        QString rotina, provDesc;
        rotinaDaLinha(linhas, rotina, provDesc);
        if (!NaListaFerias(rotina, {"14", "90", "91", "93"})) {
            if (provDesc == QStringLiteral("P"))
                proventos += linhas.field(cf::Valor).asCurrency();
            else
                descontos += linhas.field(cf::Valor).asCurrency();
        }
        std::optional<Moeda> total;
        if (rotina == QStringLiteral("90"))
            total = proventos;
        else if (rotina == QStringLiteral("91"))
            total = descontos;
        else if (rotina == QStringLiteral("93"))
            total = proventos - descontos;
        if (total) {
            if (Status e = linhas.edit(); !e)
                return e;
            linhas.field(cf::Valor).setAsCurrency(total->roundedHalfUp(2));
            if (Status p = linhas.post(); !p)
                return p;
        }
    }
    return linhas.first();
}

bool FolhaFerias::PodeFechar()
{
    if (VerbasRecalculadas && !VerbasRateadas) {
        m_ui.informar(MensagemRateio());
        VerbasRateadas = true;
        return false;
    }
    return true;
}

Status FolhaFerias::ExcluirLancamentos()
{
    if (!m_moldura->TemLinhas())
        return {};
    if (!m_ui.okCancelar(QStringLiteral(" Confirma a exclusão dos lançamentos deste funcionário?")))
        return platform::ui::silentAbort();
    const QString comp = m_p.PanelCompetencia;
    if (comp != textoFerias(*m_t.PgF2, cf::Competencia_SemAcento))
        return {};
    if (Status s = apagarDoFuncionario(*m_t.PgF2, comp); !s)
        return s;
    if (m_t.PagF)
        if (Status s = apagarDoFuncionario(*m_t.PagF, comp); !s)
            return s;
    if (m_t.PagF2 && !m_p.PnelComp2.isEmpty())
        if (Status s = apagarDoFuncionario(*m_t.PagF2, m_p.PnelComp2); !s)
            return s;
    return {};
}

Status FolhaFerias::ExcluirVerbaAtual()
{
    if (!m_moldura->TemLinhas())
        return {};
    const QString codigo = textoFerias(*m_t.PgF2, cf::Codigo_da_verba_SemAcento);
    for (Table *t : {m_t.PagF, m_t.PagF2}) {
        if (!ativaComLinhas(t))
            continue;
        auto achou = t->locate(cf::Codigo_da_verba_SemAcento, {codigo});
        if (!achou)
            return achou.error();
        if (*achou)
            if (Status s = t->deleteRecord(); !s)
                return s;
    }
    return m_moldura->ExcluirVerbaAtual();
}

} // namespace folha::ferias
