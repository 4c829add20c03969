// O livro razão do segundo modelo: consulta das linhas do diário e páginas.
#include "fiscal/balancos/razao2.h"

#include "fiscal/balancos/arquivoscontabeis.h"
#include "platform/db/query.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "fiscal/tabelas/campos.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

namespace rpt = platform::report;

Result<Razao2> MontarRazao2(platform::db::Session *sessao, const PedidoSaldos &empresa, const PedidoRazao &pedido,
                            const Continuar &continuar)
{
    PedidoSaldos pedidoSaldos = empresa;
    pedidoSaldos.centroCusto = pedido.centroCusto;
    auto saldos = FechamentoBalanco(sessao).BalanceteVerificacao(pedidoSaldos, pedido.dataInicial, pedido.dataFinal,
                                                                 continuar);
    if (!saldos)
        return saldos.error();
    const auto diario = ArquivoDiario(empresa.codigoEmpresa);
    const auto lotes = ArquivoLotes(empresa.codigoEmpresa);
    if (!diario)
        return diario.error();
    if (!lotes)
        return lotes.error();
    QString sql = QStringLiteral("SELECT ") + ColunasLinhaDiarioSql(pedido.variosHistoricosPorLote)
                  + QStringLiteral(", LotD.CodigoRelatorioGerencial NumLote FROM \"") + *diario
                  + QStringLiteral("\" Diario LEFT OUTER JOIN \"") + *lotes
                  + QStringLiteral("\" LotD ON (Diario.Lote = LotD.Lote) WHERE (Diario.CodCta BETWEEN :ContaInicial "
                                   "AND :ContaFinal) and ");
    if (!pedido.centroCusto.isEmpty())
        sql += QStringLiteral("(Diario.CodgCentroCusto = :CentroCusto) and ");
    sql += QStringLiteral("(Diario.Data >= :DataInicial) and (Diario.Data <= :DataFinal) "
                          "ORDER BY Diario.CodCta, Diario.Data, Diario.Lote, Diario.DebCred DESC");
    platform::db::Query q(sessao);
    q.setDatabaseName(empresa.pastaExercicio);
    q.setSql(sql);
    q.setParam(QStringLiteral("ContaInicial"), pedido.contaInicial);
    q.setParam(QStringLiteral("ContaFinal"), pedido.contaFinal);
    q.setParam(QStringLiteral("DataInicial"), pedido.dataInicial);
    q.setParam(QStringLiteral("DataFinal"), pedido.dataFinal);
    if (!pedido.centroCusto.isEmpty())
        q.setParam(QStringLiteral("CentroCusto"), pedido.centroCusto);
    if (auto s = q.open(); !s)
        return s.error();
    Razao2 r;
    r.saldos = std::move(*saldos);
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        LinhaRazao2 l;
        LerColunasLinhaDiario(q, l);
        l.NumLote = q.field(12).asFloat();
        r.linhas.push_back(std::move(l));
    }
    return r;
}

namespace {

QString dataTexto2(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

/// O saldo antes do período pelos números do período da conta.
Currency saldoAnteriorConta(const SaldoConta *c)
{
    if (!c)
        return {};
    return c->naturezaDevedora() ? c->SaldoAtual - c->TotalDebitos + c->TotalCreditos
                                 : c->SaldoAtual + c->TotalDebitos - c->TotalCreditos;
}

} // namespace

rpt::Document ImprimirRazao2(const Razao2 &razao, const EmpresaContabil &empresa, const PedidoRazao &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::CodCta), QStringLiteral("Conta"), QStringLiteral("SaldoAnterior"),
                                 QString(cmp::TotalDebitos), QString(cmp::TotalCreditos),
                                 QString(cmp::SaldoAtual), QString(cmp::Data), QString(cmp::Hist1),
                                 QString(cmp::Hist2), QString(cmp::Hist3), QString(cmp::Hist4),
                                 QString(cmp::Hist5), QStringLiteral("Historicos"), QString(cmp::NumLote),
                                 QString(cmp::ValorDeb), QString(cmp::ValorCred)});
    for (const LinhaRazao2 &l : razao.linhas) {
        const SaldoConta *c = razao.saldos.conta(l.CodCta);
        // Hist1 sai sempre; os seguintes até o primeiro vazio.
        int n = 1;
        while (n < 5 && !l.Hist[static_cast<size_t>(n)].trimmed().isEmpty())
            ++n;
        dados.append({l.CodCta, QString(l.CodCta + QStringLiteral("  ") + (c ? c->DescrCta : DescricaoContaForaDoPlano())),
                      ValorColuna(saldoAnteriorConta(c)), ValorColuna(c ? c->TotalDebitos : Currency()),
                      ValorColuna(c ? c->TotalCreditos : Currency()), ValorColuna(c ? c->SaldoAtual : Currency()),
                      dataTexto2(l.Data), l.Hist[0], l.Hist[1], l.Hist[2], l.Hist[3], l.Hist[4], n,
                      QString::number(static_cast<qint64>(l.NumLote)),
                      l.ValorDeb.raw() ? ValorColuna(l.ValorDeb) : QString(),
                      l.ValorCred.raw() ? ValorColuna(l.ValorCred) : QString()});
    }

    rpt::Report r;
    PaginaContabil(r, QStringLiteral("Vorn - Impressão do Razão (2o. modelo)"), empresa, &dados, rpt::Paper::Letter);
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 58;
    CabecalhoEmpresaContabil(cab, largura, TituloRazao(pedido.centroCusto), empresa);
    CampoFolha(cab, QRectF(largura - 150, 18, 150, 11), pedido.folhaInicial, QStringLiteral("FOLHA Nº "));
    cab.addLabel(QRectF(0, 45, 50, 11), QString(cmp::Data)).font = negrito;
    cab.addLabel(QRectF(55, 45, 200, 11), QStringLiteral("Histórico")).font = negrito;
    cab.addLabel(QRectF(330, 45, 50, 11), QString(cmp::Lote), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(390, 45, 75, 11), QStringLiteral("Débito"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(470, 45, largura - 470, 11), QStringLiteral("Crédito"), rpt::Align::Right).font = negrito;

    const auto valor = [&dados](const QString &nome) {
        return [&dados, nome] { return dados.value(nome).toString(); };
    };
    rpt::Group &grupo = r.addGroup([&dados] { return dados.value(QString(cmp::CodCta)); });
    grupo.repeatHeader = true;
    rpt::Band &g = grupo.header;
    g.height = 30;
    g.addLine(QRectF(0, 1, largura, 0));
    g.addLabel(QRectF(0, 4, 35, 11), QStringLiteral("Conta:")).font = negrito;
    g.addExpression(QRectF(35, 4, 300, 11), valor(QStringLiteral("Conta"))).font = negrito;
    g.addLabel(QRectF(340, 4, 80, 11), QStringLiteral("Saldo anterior:"));
    g.addExpression(QRectF(420, 4, largura - 420, 11), valor(QStringLiteral("SaldoAnterior")), rpt::Align::Right);
    g.addLabel(QRectF(0, 16, 70, 11), QStringLiteral("Total débitos:"));
    g.addExpression(QRectF(70, 16, 80, 11), valor(QString(cmp::TotalDebitos)), rpt::Align::Right);
    g.addLabel(QRectF(170, 16, 70, 11), QStringLiteral("Total créditos:"));
    g.addExpression(QRectF(240, 16, 80, 11), valor(QString(cmp::TotalCreditos)), rpt::Align::Right);
    g.addLabel(QRectF(340, 16, 80, 11), QStringLiteral("Saldo atual:"));
    g.addExpression(QRectF(420, 16, largura - 420, 11), valor(QString(cmp::SaldoAtual)), rpt::Align::Right);
    g.addLine(QRectF(0, 29, largura, 0));

    rpt::Band &det = r.detail();
    det.addField(QRectF(0, 0, 50, 10), QString(cmp::Data));
    std::vector<rpt::Element *> historicos, valores;
    for (int i = 0; i < 5; ++i)
        historicos.push_back(
            &det.addField(QRectF(55, 11.0 * i, 270, 10), QStringLiteral("Hist") + QString::number(i + 1)));
    valores.push_back(&det.addField(QRectF(330, 0, 50, 10), QString(cmp::NumLote), {}, rpt::Align::Right));
    valores.push_back(&det.addField(QRectF(390, 0, 75, 10), QString(cmp::ValorDeb), {}, rpt::Align::Right));
    valores.push_back(
        &det.addField(QRectF(470, 0, largura - 470, 10), QString(cmp::ValorCred), {}, rpt::Align::Right));
    det.beforePrint = [historicos, valores, &dados](rpt::PrintContext &ctx) {
        const int n = dados.value(QStringLiteral("Historicos")).toInt();
        for (int i = 0; i < 5; ++i)
            historicos[static_cast<size_t>(i)]->visible = i < n;
        for (rpt::Element *v : valores)
            v->rect.moveTop(11.0 * (n - 1));
        ctx.band.height = 11.0 * n;
    };
    return r.run();
}

QString Razao2ParaPlanilha(const Razao2 &razao, bool variosHistoricosPorLote)
{
    QString texto;
    for (const LinhaRazao2 &l : razao.linhas) {
        const SaldoConta *c = razao.saldos.conta(l.CodCta);
        QStringList colunas = {QString::number(l.Lote), dataTexto2(l.Data), l.CodCta, l.DebCred,
                               ValorColuna(l.ValorDeb), ValorColuna(l.ValorCred), ValorColuna(l.LalurSaldo)};
        for (const QString &h : l.Hist)
            colunas << h;
        const QString descricao = c ? c->DescrCta : QString();
        const QString lote = QString::number(static_cast<qint64>(l.NumLote));
        // A ordem das colunas segue a da consulta de cada jeito de guardar os históricos.
        if (variosHistoricosPorLote)
            colunas << descricao << lote;
        else
            colunas << lote << descricao;
        colunas << ValorColuna(c ? c->TotalDebitos : Currency()) << ValorColuna(c ? c->TotalCreditos : Currency())
                << ValorColuna(c ? c->SaldoAtual : Currency()) << (c ? c->NatCta : QString());
        texto += colunas.join(u'\t') + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace fiscal::balancos
