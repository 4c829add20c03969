// A página e os formatos comuns dos relatórios impressos.
#include "common/relatorios/paginarelatorio.h"

#include "common/tabelas/cargareferencia.h"
#include "platform/errors/logfailure.h"
#include "platform/report/displayformat.h"

#include <QStringView>

#include <vector>

namespace comum {

namespace rpt = platform::report;

namespace {

// O rótulo e o nome do escritório a partir de `esquerda`, na altura `topo` da faixa.
void linhaProcessadoPor(rpt::Band &faixa, double esquerda, double topo, const QString &escritorio)
{
    faixa.addLabel(QRectF(esquerda, topo, rpt::mm(25), 10), QStringLiteral("Processado por:"));
    faixa.addLabel(QRectF(esquerda + rpt::mm(25), topo, rpt::mm(150), 10), escritorio.trimmed());
}

} // namespace

void MargemProcessadoPor(rpt::Report &relatorio, const QString &escritorio)
{
    if (escritorio.trimmed().isEmpty())
        return;
    linhaProcessadoPor(relatorio.overlay(), rpt::mm(10), rpt::mm(4), escritorio);
}

void FinalProcessadoPor(rpt::Band &ultima, const QString &escritorio)
{
    if (escritorio.trimmed().isEmpty())
        return;
    // Uma linha em branco separa a linha do que o relatório imprimiu por último.
    rpt::Band &linha = ultima.addChild(rpt::mm(9));
    linha.keepWithPrevious = true;
    linhaProcessadoPor(linha, 0, rpt::mm(5), escritorio);
}

void PaginaRelatorio(rpt::Report &relatorio, const QString &titulo, const QString &escritorio, rpt::DataSource *dados,
                     rpt::Paper papel)
{
    relatorio.title = titulo;
    relatorio.data = dados;
    relatorio.page.paper = papel;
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
    QString uf;
    QString mascara;
    qsizetype algarismos = 0;
};

// As máscaras da inscrição estadual de cada UF, do arquivo de referência entregue
// com os programas (lido uma vez). Sem ele, as inscrições saem como digitadas.
const std::vector<MascaraInscricao> &mascarasInscricao()
{
    static const std::vector<MascaraInscricao> mascaras = [] {
        std::vector<MascaraInscricao> lidas;
        const auto referencia = common::tabelas::ReferenciaComum(QStringLiteral("inscricoesestaduais.tsv"));
        if (!referencia) {
            platform::logFailure(platform::Status(referencia.error()), u"Máscaras da inscrição estadual");
            return lidas;
        }
        const qsizetype uf = referencia->colunas.indexOf(QStringLiteral("UF"));
        const qsizetype mascara = referencia->colunas.indexOf(QStringLiteral("Mascara"));
        if (uf < 0 || mascara < 0)
            return lidas;
        for (const auto &linha : referencia->linhas)
            lidas.push_back({linha.valores.at(uf).trimmed().toUpper(), linha.valores.at(mascara).trimmed(),
                             posicoesDaMascara(linha.valores.at(mascara))});
        return lidas;
    }();
    return mascaras;
}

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
    for (const MascaraInscricao &m : mascarasInscricao())
        if (m.uf == estado && m.algarismos == ie.size())
            return rpt::applyEditMask(ie, m.mascara);
    return ie;
}

} // namespace comum
