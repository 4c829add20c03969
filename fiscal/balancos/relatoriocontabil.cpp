// Peças comuns dos relatórios contábeis.
#include "fiscal/balancos/relatoriocontabil.h"

#include "platform/report/displayformat.h"

namespace fiscal::balancos {

namespace rpt = platform::report;

QString NomeEmpresaContabil(const EmpresaContabil &empresa)
{
    return empresa.razaoSocial60.size() > empresa.razaoSocial.size() ? empresa.razaoSocial60 : empresa.razaoSocial;
}

QString NumeroFolhaContabil(int folhaInicial, int pagina)
{
    return QString::number(folhaInicial + pagina - 1).rightJustified(4, u'0');
}

QString ValorContabil(Currency valor) { return rpt::formatCurrency(valor, u"0.00"); }

QString ValorColuna(Currency valor) { return rpt::formatCurrency(valor, u"#,##0.00"); }

QString ColunasLinhaDiarioSql(bool variosHistoricosPorLote)
{
    const QString h = variosHistoricosPorLote ? QStringLiteral("Diario") : QStringLiteral("LotD");
    QString colunas = QStringLiteral("Diario.Lote, Diario.Data, Diario.CodCta, Diario.DebCred, Diario.ValorDeb, "
                                     "Diario.ValorCred, Diario.LalurSaldo");
    for (int i = 1; i <= 5; ++i)
        colunas += QStringLiteral(", ") + h + QStringLiteral(".Hist") + QString::number(i);
    return colunas;
}

void MargemProcessadoPor(rpt::Report &relatorio, const QString &escritorio)
{
    if (escritorio.trimmed().isEmpty())
        return;
    rpt::Band &margem = relatorio.overlay();
    const double topo = rpt::mm(4);
    margem.addLabel(QRectF(rpt::mm(10), topo, rpt::mm(25), 10), QStringLiteral("Processado por:"));
    margem.addLabel(QRectF(rpt::mm(35), topo, rpt::mm(150), 10), escritorio);
}

void PaginaContabil(rpt::Report &relatorio, const QString &titulo, const EmpresaContabil &empresa, rpt::DataSource *dados)
{
    relatorio.title = titulo;
    relatorio.data = dados;
    relatorio.page.paper = rpt::Paper::A4;
    relatorio.page.orientation = rpt::Orientation::Portrait;
    relatorio.page.topMm = 14;
    MargemProcessadoPor(relatorio, empresa.escritorio);
}

void CabecalhoEmpresaContabil(rpt::Band &cab, double largura, const QString &titulo, const EmpresaContabil &empresa)
{
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);
    cab.addLabel(QRectF(0, 0, largura, 16), titulo, rpt::Align::Center).font = rpt::defaultFont(11);
    cab.addLabel(QRectF(0, 18, 60, 11), QStringLiteral("EMPRESA:")).font = negrito;
    cab.addLabel(QRectF(62, 18, 330, 11), NomeEmpresaContabil(empresa));
    cab.addLabel(QRectF(0, 30, 60, 11), QStringLiteral("INSCR. EST.")).font = negrito;
    cab.addLabel(QRectF(62, 30, 120, 11), empresa.inscricaoEstadual);
    cab.addLabel(QRectF(190, 30, 90, 11), QStringLiteral("INSCR. CNPJ(MF):")).font = negrito;
    cab.addLabel(QRectF(280, 30, 120, 11), empresa.cnpj);
}

rpt::Element &CampoFolha(rpt::Band &faixa, const QRectF &caixa, int folhaInicial, const QString &prefixo)
{
    rpt::Element &e = faixa.addSystem(caixa, rpt::SystemField::PageNumber, {}, rpt::Align::Right);
    // O número vem da página desta execução, contada a partir da folha inicial.
    e.onPrint = [folhaInicial, prefixo](QString &texto) {
        texto = prefixo + NumeroFolhaContabil(folhaInicial, texto.toInt());
    };
    return e;
}

} // namespace fiscal::balancos
