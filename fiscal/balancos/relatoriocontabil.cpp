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

QString ValorColuna(Currency valor) { return comum::ValorImpresso(valor); }

QString ColunasLinhaDiarioSql(bool variosHistoricosPorLote)
{
    const QString h = variosHistoricosPorLote ? QStringLiteral("Diario") : QStringLiteral("LotD");
    QString colunas = QStringLiteral("Diario.Lote, Diario.Data, Diario.CodCta, Diario.DebCred, Diario.ValorDeb, "
                                     "Diario.ValorCred, Diario.LalurSaldo");
    for (int i = 1; i <= 5; ++i)
        colunas += QStringLiteral(", ") + h + QStringLiteral(".Hist") + QString::number(i);
    return colunas;
}

void PaginaContabil(rpt::Report &relatorio, const QString &titulo, const EmpresaContabil &empresa,
                    rpt::DataSource *dados, rpt::Paper papel)
{
    comum::PaginaRelatorio(relatorio, titulo, empresa.escritorio, dados, papel);
}

void CabecalhoEmpresaContabil(rpt::Band &cab, double largura, const QString &titulo, const EmpresaContabil &empresa)
{
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);
    cab.addLabel(QRectF(0, 0, largura, 16), titulo, rpt::Align::Center).font = rpt::defaultFont(11);
    cab.addLabel(QRectF(0, 18, 60, 11), QStringLiteral("EMPRESA:")).font = negrito;
    cab.addLabel(QRectF(62, 18, 330, 11), NomeEmpresaContabil(empresa));
    cab.addLabel(QRectF(0, 30, 60, 11), QStringLiteral("INSCR. EST.")).font = negrito;
    cab.addLabel(QRectF(62, 30, 120, 11), comum::InscricaoEstadualImpressa(empresa.inscricaoEstadual, empresa.uf));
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
