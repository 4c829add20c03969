// A apuração do IPI e o Registro de Apuração do IPI.
#include "fiscal/livros/apuracaoipi.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/apuracao/calculos.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"

namespace fiscal::livros {

namespace cpt = fiscal::campos;
using platform::db::Table;
using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;

namespace {

constexpr double kIpiLinhaMm = 4.0;
constexpr double kIpiLarguraMm = 195.9;

QString ipiValor(Currency v) { return comum::ValorImpresso(v); }

void ipiTexto(Band &b, double x, double w, const QString &t, Align a = Align::Left, bool negrito = false)
{
    auto &e = b.addLabel(mmRect(x, 0, w, kIpiLinhaMm), t, a);
    e.font = platform::report::defaultFont(8);
    e.font.setBold(negrito);
}

Band &ipiLinha(Band *&atual, double alturaMm = kIpiLinhaMm)
{
    Band &b = atual->addChild(platform::report::mm(alturaMm));
    b.keepWithPrevious = false;
    atual = &b;
    return b;
}

void ipiValores(Band &b, const QString &rotulo, const ValoresFiscais &v)
{
    ipiTexto(b, 0, 40, rotulo);
    ipiTexto(b, 40, 30, ipiValor(v.contabil), Align::Right);
    ipiTexto(b, 72, 30, ipiValor(v.base), Align::Right);
    ipiTexto(b, 104, 28, ipiValor(v.imposto), Align::Right);
    ipiTexto(b, 134, 28, ipiValor(v.isentas), Align::Right);
    ipiTexto(b, 164, 31.9, ipiValor(v.outras), Align::Right);
}

// "Dia / Mês" de uma linha: o dia nos dois primeiros caracteres, o mês no 4º e 5º.
Result<std::pair<int, int>> diaMes(const platform::db::Dataset &livro)
{
    const platform::db::Field *f = livro.findField(QString(cpt::Dia_Mes));
    const QString t = f ? f->asString() : QString();
    bool okDia = false, okMes = false;
    const int dia = t.left(2).toInt(&okDia);
    const int mes = t.mid(3, 2).toInt(&okMes);
    if (!okDia)
        return platform::makeError(QStringLiteral("Dia inválido na nota: \"%1\".").arg(t), livro.name());
    return std::pair{dia, okMes ? mes : 0};
}

Status gravarNoMes(Table &t, const QString &mes, const QString &campo, Currency valor)
{
    if (!t.isActive())
        if (auto s = t.open(); !s)
            return s;
    auto achou = t.locate(QString(cpt::Mes), {mes});
    if (!achou)
        return achou.error();
    if (*achou) {
        if (auto s = t.edit(); !s)
            return s;
    } else {
        if (auto s = t.append(); !s)
            return s;
        t.field(QString(cpt::Mes)).setAsString(mes);
    }
    t.field(campo).setAsCurrency(valor);
    return t.post();
}

Result<Currency> lerNoMes(Table &t, const QString &mes, const QString &campo)
{
    if (!t.isActive())
        if (auto s = t.open(); !s)
            return s.error();
    auto achou = t.locate(QString(cpt::Mes), {mes});
    if (!achou)
        return achou.error();
    if (!*achou || t.field(campo).isNull())
        return Currency();
    return t.field(campo).asCurrency();
}

QString tituloDaForma(FormaIPI forma)
{
    switch (forma) {
    case FormaIPI::Mensal: return QStringLiteral("REGISTRO DE APURAÇÃO DO IPI MENSAL");
    case FormaIPI::Decendio1: return QStringLiteral("REGISTRO DE APURAÇÃO DO IPI 1º DECÊNDIO");
    case FormaIPI::Decendio2: return QStringLiteral("REGISTRO DE APURAÇÃO DO IPI 2º DECÊNDIO");
    case FormaIPI::Decendio3: return QStringLiteral("REGISTRO DE APURAÇÃO DO IPI 3º DECÊNDIO");
    }
    return {};
}

} // namespace

DiasIPI DiasDaForma(FormaIPI forma)
{
    switch (forma) {
    case FormaIPI::Mensal: return {1, 31};
    case FormaIPI::Decendio1: return {1, 10};
    case FormaIPI::Decendio2: return {11, 20};
    case FormaIPI::Decendio3: return {21, 31};
    }
    return {1, 31};
}

SaldoIPI CalcularSaldoIPI(Currency creditos, Currency debitos, Currency saldoCredor)
{
    SaldoIPI s;
    s.creditos = creditos;
    s.debitos = debitos;
    s.saldoCredor = saldoCredor;
    s.totalCredito = creditos + saldoCredor;
    const Currency r = debitos - s.totalCredito;
    if (r >= Currency()) {
        s.saldoDevedor = r;
        s.impostoARecolher = r;
    } else {
        s.saldoATransportar = -r;
    }
    return s;
}

std::optional<DestinoSaldoIPI> DestinoDoSaldo(FormaIPI forma, int mes)
{
    const auto dois = [](int m) { return QString::number(m).rightJustified(2, u'0'); };
    switch (forma) {
    case FormaIPI::Decendio1: return DestinoSaldoIPI{dois(mes), QString(cpt::IPI_2D)};
    case FormaIPI::Decendio2: return DestinoSaldoIPI{dois(mes), QString(cpt::IPI_3D)};
    case FormaIPI::Mensal:
    case FormaIPI::Decendio3:
        if (mes >= 12)
            return std::nullopt;
        return DestinoSaldoIPI{dois(mes + 1), QString(cpt::IPI_M_1D)};
    }
    return std::nullopt;
}

QString CampoSaldoDeEntrada(FormaIPI forma)
{
    switch (forma) {
    case FormaIPI::Decendio2: return cpt::IPI_2D;
    case FormaIPI::Decendio3: return cpt::IPI_3D;
    default: return cpt::IPI_M_1D;
    }
}

Result<ApuracaoIPIImpressa> ApurarIPI(const TabelasIPI &t, const EmpresaLivro &e, const ParametrosLivro &p,
                                      FormaIPI forma)
{
    if (!t.entradas || !t.saidas || !t.ipi || !t.ipiResumo || !t.ripi || !t.cipi)
        return platform::makeError(QStringLiteral("Tabelas da apuração do IPI não informadas."));
    if (p.mes < 1 || p.mes > 12 || p.exercicio < 1900)
        return platform::makeError(QStringLiteral("Mês ou exercício inválido."));
    auto trava = TravaResumos::Tomar({t.ipiResumo});
    if (!trava)
        return trava.error();
    const QString mm = QString::number(p.mes).rightJustified(2, u'0');
    const DiasIPI dias = DiasDaForma(forma);

    // As notas do período, de todo o exercício, pelo "Dia / Mês".
    const FiltroLinha doPeriodo = [&](const platform::db::Dataset &livro) -> Result<bool> {
        auto dm = diaMes(livro);
        if (!dm)
            return dm.error();
        return dm->first >= dias.inicial && dm->first <= dias.final && dm->second == p.mes;
    };
    ApuracaoLivro soma;
    for (Table *livro : {t.entradas, t.saidas}) {
        if (!livro->isActive())
            if (auto s = livro->open(); !s)
                return s.error();
        auto a = ApurarLivro(*livro, ImpostoLivro::IPI, {}, doPeriodo, std::move(soma));
        if (!a)
            return a.error();
        soma = std::move(*a);
    }
    if (auto s = GravarLinhasCFOP(*t.ipi, ImpostoLivro::IPI, soma.cfops, mm); !s)
        return s.error();

    Currency creditos, debitos;
    for (const LinhaCFOP &l : soma.cfops) {
        const int g = GrupoCFOP(l.cfop);
        (g >= 100 && g <= 300 ? creditos : debitos) += l.valores.imposto;
    }
    auto entrada = lerNoMes(*t.cipi, mm, CampoSaldoDeEntrada(forma));
    if (!entrada)
        return entrada.error();

    ApuracaoIPIImpressa saida;
    saida.saldo = CalcularSaldoIPI(creditos, debitos, *entrada);
    // O crédito que sobra (com o que veio do período anterior) vai para o período
    // seguinte, também quando é zero: uma nova apuração não deixa saldo antigo.
    if (const auto destino = DestinoDoSaldo(forma, p.mes))
        if (auto s = gravarNoMes(*t.cipi, destino->mes, destino->campo, saida.saldo.saldoATransportar); !s)
            return s.error();
    if (auto s = gravarNoMes(*t.ripi, mm, QString(cpt::IPI), saida.saldo.impostoARecolher); !s)
        return s.error();
    if (auto s = apuracao::CalcularIPIARecolher(*t.ripi); !s)
        return s.error();
    if (auto s = apuracao::CalcularIPIAcumulado(*t.ripi); !s)
        return s.error();
    if (auto s = apuracao::ZerarCompensacoesIPI(*t.cipi); !s)
        return s.error();

    saida.resumo = ResumirPorGrupo(soma.cfops, {});
    if (auto s = GravarResumo(*t.ipiResumo, ImpostoLivro::IPI, saida.resumo, false); !s)
        return s.error();
    {
        Table &r = *t.ipiResumo;
        if (auto s = r.first(); !s)
            return s.error();
        if (auto s = r.edit(); !s)
            return s.error();
        r.field(QString(cpt::SaldoCredor)).setAsCurrency(saida.saldo.saldoCredor);
        r.field(QString(cpt::TotalCredito)).setAsCurrency(saida.saldo.totalCredito);
        r.field(QString(cpt::SaldoDevedor)).setAsCurrency(saida.saldo.saldoDevedor);
        r.field(QString(cpt::ImpostoaRecolher)).setAsCurrency(saida.saldo.impostoARecolher);
        r.field(QString(cpt::SaldoaTransportar)).setAsCurrency(saida.saldo.saldoATransportar);
        if (auto s = r.post(); !s)
            return s.error();
    }

    // O livro.
    platform::report::Report rel;
    rel.title = QStringLiteral("Registro de Apuração do IPI");
    // A folha carta: as colunas do livro cabem entre margens de 7 mm.
    rel.page.paper = platform::report::Paper::Letter;
    rel.page.leftMm = rel.page.rightMm = 7;
    rel.page.orientation = platform::report::Orientation::Portrait;
    rel.data = nullptr;
    Band &titulo = rel.titleBand();
    titulo.height = platform::report::mm(kIpiLinhaMm * 5);
    const auto linhaTitulo = [&](double y, double x, double w, const QString &s, Align a = Align::Left, bool n = false) {
        auto &el = titulo.addLabel(mmRect(x, y, w, kIpiLinhaMm), s, a);
        el.font = platform::report::defaultFont(8);
        el.font.setBold(n);
    };
    linhaTitulo(0, 0, kIpiLarguraMm, tituloDaForma(forma), Align::Center, true);
    linhaTitulo(kIpiLinhaMm, 0, 18, QStringLiteral("EMPRESA:"));
    linhaTitulo(kIpiLinhaMm, 18, 110, e.razaoSocial);
    linhaTitulo(kIpiLinhaMm, 130, 22, QStringLiteral("INSCR. EST."));
    linhaTitulo(kIpiLinhaMm, 152, 43.9, comum::InscricaoEstadualImpressa(e.inscricaoEstadual, e.uf));
    linhaTitulo(2 * kIpiLinhaMm, 0, 32, QStringLiteral("INSCR. CGC(MF):"));
    linhaTitulo(2 * kIpiLinhaMm, 32, 60, comum::CnpjCpfImpresso(e.cnpj));
    linhaTitulo(2 * kIpiLinhaMm, 130, 22, QStringLiteral("FOLHA Nº"));
    linhaTitulo(2 * kIpiLinhaMm, 152, 30, NumeroFolha(p.vezavInicial, 1));
    linhaTitulo(3 * kIpiLinhaMm, 0, 40, QStringLiteral("MÊS/ANO             :"));
    linhaTitulo(3 * kIpiLinhaMm, 40, 60, MesAnoPorExtenso(p.mes, p.exercicio));

    Band &corpo = rel.detail();
    corpo.height = platform::report::mm(kIpiLinhaMm);
    ipiTexto(corpo, 0, 40, QStringLiteral("COD. FISCAL"), Align::Left, true);
    ipiTexto(corpo, 40, 30, QStringLiteral("VALOR CONTÁBIL"), Align::Right, true);
    ipiTexto(corpo, 72, 30, QStringLiteral("BASE CÁLCULO IPI"), Align::Right, true);
    ipiTexto(corpo, 104, 28, QStringLiteral("VALOR IPI"), Align::Right, true);
    ipiTexto(corpo, 134, 28, QStringLiteral("VALOR ISENTAS"), Align::Right, true);
    ipiTexto(corpo, 164, 31.9, QStringLiteral("VALOR OUTRAS"), Align::Right, true);
    Band *atual = &corpo;
    static const char16_t *const kTitulos[] = {u"100 - ENTRADAS E/OU AQUISIÇÕES DE SERVIÇOS NO ESTADO",
                                               u"200 - ENTRADAS E/OU AQUISIÇÕES DE SERVIÇOS DE OUTROS ESTADOS",
                                               nullptr,
                                               u"500 - SAÍDAS E/OU PRESTAÇÕES DE SERVIÇOS NO ESTADO",
                                               u"600 - SAÍDAS E/OU PRESTAÇÕES DE SERVIÇOS DE OUTROS ESTADOS",
                                               nullptr};
    for (size_t g = 0; g < kGruposCFOP.size(); ++g) {
        if (kTitulos[g])
            ipiTexto(ipiLinha(atual), 0, kIpiLarguraMm, QString::fromUtf16(kTitulos[g]), Align::Left, true);
        for (const LinhaCFOP &l : soma.cfops)
            if (GrupoCFOP(l.cfop) == kGruposCFOP[g])
                ipiValores(ipiLinha(atual), l.cfop, l.valores);
        ipiValores(ipiLinha(atual), QStringLiteral("SUB-TOTAL"), saida.resumo.grupos[g]);
        if (g == 2 || g == 5)
            ipiValores(ipiLinha(atual, kIpiLinhaMm + 1), QStringLiteral("TOTAL"),
                       g == 2 ? saida.resumo.entradas : saida.resumo.saidas);
    }
    {
        Band &b = ipiLinha(atual, kIpiLinhaMm + 2);
        ipiTexto(b, 0, 100, QStringLiteral("Saldo Ipi a Compensar Período Anterior"));
        ipiTexto(b, 134, 28, ipiValor(saida.saldo.saldoCredor), Align::Right);
    }
    {
        Band &b = ipiLinha(atual);
        const bool compensar = saida.saldo.saldoATransportar > Currency();
        ipiTexto(b, 0, 100,
                 compensar ? QStringLiteral("Resultado da Apuração (A Compensar)")
                           : QStringLiteral("Resultado da Apuração (A Recolher)"));
        ipiTexto(b, 134, 28,
                 ipiValor(compensar ? saida.saldo.saldoATransportar : saida.saldo.impostoARecolher), Align::Right);
    }
    // "Processado por:" fecha o livro, depois da linha do resultado da apuração.
    comum::FinalProcessadoPor(*atual, p.nomeEscritorio);
    saida.documento = rel.run();
    return saida;
}

} // namespace fiscal::livros
