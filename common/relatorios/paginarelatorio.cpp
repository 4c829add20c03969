// A página e os formatos comuns dos relatórios impressos.
#include "common/relatorios/paginarelatorio.h"

#include "platform/report/displayformat.h"

#include <QStringView>

namespace comum {

namespace rpt = platform::report;

void MargemProcessadoPor(rpt::Report &relatorio, const QString &escritorio)
{
    if (escritorio.trimmed().isEmpty())
        return;
    rpt::Band &margem = relatorio.overlay();
    const double topo = rpt::mm(4);
    margem.addLabel(QRectF(rpt::mm(10), topo, rpt::mm(25), 10), QStringLiteral("Processado por:"));
    margem.addLabel(QRectF(rpt::mm(35), topo, rpt::mm(150), 10), escritorio.trimmed());
}

void PaginaRelatorio(rpt::Report &relatorio, const QString &titulo, const QString &escritorio, rpt::DataSource *dados)
{
    relatorio.title = titulo;
    relatorio.data = dados;
    relatorio.page.paper = rpt::Paper::A4;
    relatorio.page.orientation = rpt::Orientation::Portrait;
    relatorio.page.topMm = kMargemTopoRelatorioMm;
    MargemProcessadoPor(relatorio, escritorio);
}

QString ValorImpresso(platform::text::Currency valor) { return rpt::formatCurrency(valor, u"#,##0.00"); }

namespace {

QString algarismos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

bool soAlgarismos(const QString &texto)
{
    for (QChar c : texto)
        if (!c.isDigit())
            return false;
    return !texto.isEmpty();
}

qsizetype posicoesDaMascara(QStringView mascara)
{
    qsizetype n = 0;
    for (QChar c : mascara)
        n += c == u'9';
    return n;
}

struct MascaraInscricao {
    const char16_t *uf;
    const char16_t *mascara;
};

// As inscrições estaduais como cada estado as escreve (os formatos que o SINTEGRA
// publica na conferência de inscrições, www.sintegra.gov.br). Um estado pode ter
// mais de um tamanho; os estados que escrevem só os algarismos não estão aqui.
constexpr MascaraInscricao kMascarasInscricao[] = {
    {u"AC", u"99.999.999/999-99"}, {u"AM", u"99.999.999-9"},       {u"BA", u"999999-99"},
    {u"BA", u"9999999-99"},        {u"CE", u"99999999-9"},         {u"ES", u"999.999.99-9"},
    {u"GO", u"99.999.999-9"},      {u"MG", u"999.999.999/9999"},   {u"MT", u"9999999999-9"},
    {u"PA", u"99-999999-9"},       {u"PE", u"9999999-99"},         {u"PE", u"99.9.999.9999999-9"},
    {u"PR", u"99999999-99"},       {u"RJ", u"99.999.99-9"},        {u"RN", u"99.999.999-9"},
    {u"RN", u"99.9.999.999-9"},    {u"RO", u"9999999999999-9"},    {u"RS", u"999/9999999"},
    {u"SC", u"999.999.999"},       {u"SP", u"999.999.999.999"},    {u"TO", u"99.99.999999-9"},
};

} // namespace

QString CnpjCpfImpresso(const QString &numero)
{
    const QString d = algarismos(numero);
    if (d.size() == 14)
        return rpt::applyEditMask(d, u"99.999.999/9999-99");
    if (d.size() == 11)
        return rpt::applyEditMask(d, u"999.999.999-99");
    return numero.trimmed();
}

QString InscricaoEstadualImpressa(const QString &inscricao, const QString &uf)
{
    const QString ie = inscricao.trimmed();
    if (!soAlgarismos(ie))
        return ie;
    const QString estado = uf.trimmed().toUpper();
    for (const MascaraInscricao &m : kMascarasInscricao) {
        const QStringView mascara(m.mascara);
        if (estado == QStringView(m.uf) && posicoesDaMascara(mascara) == ie.size())
            return rpt::applyEditMask(ie, mascara);
    }
    return ie;
}

} // namespace comum
