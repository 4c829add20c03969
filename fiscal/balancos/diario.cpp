// O livro diário: consulta e páginas.
#include "fiscal/balancos/diario.h"

#include "fiscal/balancos/arquivoscontabeis.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

namespace rpt = platform::report;

Result<std::vector<LinhaDiario>> LerDiario(platform::db::Session *sessao, const QString &pasta, const QString &codigo,
                                           const QDate &inicio, const QDate &fim, bool variosHistoricosPorLote)
{
    const auto diario = ArquivoDiario(codigo);
    const auto lotes = ArquivoLotes(codigo);
    const auto plano = ArquivoPlano(codigo);
    for (const auto *a : {&diario, &lotes, &plano})
        if (!*a)
            return a->error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT ") + ColunasLinhaDiarioSql(variosHistoricosPorLote)
             + QStringLiteral(", PlanoContas.DescrCta, PlanoContas.SaldoInicial FROM \"") + *diario
             + QStringLiteral("\" Diario LEFT OUTER JOIN \"") + *lotes
             + QStringLiteral("\" LotD ON (Diario.Lote = LotD.Lote) LEFT OUTER JOIN \"") + *plano
             + QStringLiteral("\" PlanoContas ON (Diario.CodCta = PlanoContas.CodCta) WHERE (Diario.CodCta BETWEEN "
                              "'0' AND '899.999-9') and (Diario.Data >= :DataInicial) and (Diario.Data <= :DataFinal) "
                              "ORDER BY Diario.Data, Diario.Lote, Diario.DebCred DESC"));
    q.setParam(QStringLiteral("DataInicial"), inicio);
    q.setParam(QStringLiteral("DataFinal"), fim);
    if (auto s = q.open(); !s)
        return s.error();
    std::vector<LinhaDiario> linhas;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        LinhaDiario l;
        LerColunasLinhaDiario(q, l);
        l.DescrCta = q.field(12).asString();
        l.SaldoInicial = q.field(13).asCurrency();
        linhas.push_back(std::move(l));
    }
    return linhas;
}

rpt::Document ImprimirDiario(const std::vector<LinhaDiario> &linhas, const EmpresaContabil &empresa,
                             const PedidoDiario &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::Data), QString(cmp::Hist1), QString(cmp::Hist2),
                                 QString(cmp::Hist3), QString(cmp::Hist4), QString(cmp::Hist5),
                                 QStringLiteral("Historicos"), QString(cmp::CodCta), QString(cmp::ValorDeb),
                                 QString(cmp::ValorCred), QString(cmp::DebCred), QStringLiteral("Deb"),
                                 QStringLiteral("Cred")});
    for (const LinhaDiario &l : linhas) {
        // Até a última linha de histórico preenchida, também depois de linhas em branco.
        int n = 1;
        for (int i = 1; i < 5; ++i)
            if (!l.Hist[static_cast<size_t>(i)].trimmed().isEmpty())
                n = i + 1;
        dados.append({l.Data.toString(QStringLiteral("dd/MM/yyyy")), l.Hist[0], l.Hist[1], l.Hist[2], l.Hist[3],
                      l.Hist[4], n, l.CodCta, l.ValorDeb.raw() ? ValorColuna(l.ValorDeb) : QString(),
                      l.ValorCred.raw() ? ValorColuna(l.ValorCred) : QString(), l.DebCred, l.ValorDeb.toDouble(),
                      l.ValorCred.toDouble()});
    }

    rpt::Report r;
    PaginaContabil(r, QStringLiteral("Vorn Livro Diário"), empresa, &dados);
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 58;
    CabecalhoEmpresaContabil(cab, largura, QStringLiteral("LIVRO DIÁRIO"), empresa);
    CampoFolha(cab, QRectF(largura - 150, 18, 150, 11), pedido.folhaInicial, QStringLiteral("FOLHA Nº "));
    cab.addLabel(QRectF(0, 45, 50, 11), QString(cmp::Data)).font = negrito;
    cab.addLabel(QRectF(55, 45, 200, 11), QStringLiteral("Histórico")).font = negrito;
    cab.addLabel(QRectF(300, 45, 60, 11), QStringLiteral("Conta")).font = negrito;
    cab.addLabel(QRectF(360, 45, 75, 11), QStringLiteral("Débito"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(440, 45, 75, 11), QStringLiteral("Crédito"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(largura - 20, 45, 20, 11), QStringLiteral("D/C")).font = negrito;

    rpt::Group &dia = r.addGroup(QString(cmp::Data));
    dia.repeatHeader = true;
    dia.header.height = 13;
    dia.header.addLabel(QRectF(0, 1, 80, 11), QStringLiteral("Lançamentos de")).font = negrito;
    dia.header.addField(QRectF(80, 1, 80, 11), QString(cmp::Data)).font = negrito;
    dia.footer.height = 14;
    dia.footer.addLabel(QRectF(250, 1, 50, 11), QStringLiteral("Totais de")).font = negrito;
    dia.footer.addField(QRectF(300, 1, 60, 11), QString(cmp::Data)).font = negrito;
    dia.footer.addSum(QRectF(360, 1, 75, 11), QStringLiteral("Deb"), QStringLiteral("#,##0.00")).font = negrito;
    dia.footer.addSum(QRectF(440, 1, 75, 11), QStringLiteral("Cred"), QStringLiteral("#,##0.00")).font = negrito;

    rpt::Band &det = r.detail();
    std::vector<rpt::Element *> historicos, valores;
    for (int i = 0; i < 5; ++i)
        historicos.push_back(
            &det.addField(QRectF(55, 11.0 * i, 240, 10), QStringLiteral("Hist") + QString::number(i + 1)));
    valores.push_back(&det.addField(QRectF(300, 0, 60, 10), QString(cmp::CodCta)));
    valores.push_back(&det.addField(QRectF(360, 0, 75, 10), QString(cmp::ValorDeb), {}, rpt::Align::Right));
    valores.push_back(&det.addField(QRectF(440, 0, 75, 10), QString(cmp::ValorCred), {}, rpt::Align::Right));
    valores.push_back(&det.addField(QRectF(largura - 15, 0, 15, 10), QString(cmp::DebCred)));
    det.beforePrint = [historicos, valores, &dados](rpt::PrintContext &ctx) {
        const int n = dados.value(QStringLiteral("Historicos")).toInt();
        for (int i = 0; i < 5; ++i)
            historicos[static_cast<size_t>(i)]->visible = i < n;
        for (rpt::Element *v : valores)
            v->rect.moveTop(11.0 * (n - 1));
        ctx.band.height = 11.0 * n;
    };

    rpt::Band &sum = r.summary();
    sum.height = 16;
    sum.addLine(QRectF(0, 1, largura, 0));
    sum.addLabel(QRectF(250, 3, 100, 11), QStringLiteral("Totais:")).font = negrito;
    rpt::Element &td = sum.addSum(QRectF(360, 3, 75, 11), QStringLiteral("Deb"), QStringLiteral("#,##0.00"));
    td.font = negrito;
    td.resetAfterPrint = false;
    rpt::Element &tc = sum.addSum(QRectF(440, 3, 75, 11), QStringLiteral("Cred"), QStringLiteral("#,##0.00"));
    tc.font = negrito;
    tc.resetAfterPrint = false;
    return r.run();
}

QString DiarioParaPlanilha(const std::vector<LinhaDiario> &linhas)
{
    QString texto;
    for (const LinhaDiario &l : linhas) {
        QStringList colunas = {QString::number(l.Lote), l.Data.toString(QStringLiteral("dd/MM/yyyy")), l.CodCta,
                               l.DebCred, ValorColuna(l.ValorDeb), ValorColuna(l.ValorCred), ValorColuna(l.LalurSaldo)};
        for (const QString &h : l.Hist)
            colunas << h;
        colunas << l.DescrCta << ValorColuna(l.SaldoInicial);
        texto += colunas.join(u'\t') + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace fiscal::balancos
