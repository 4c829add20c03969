// O balanço patrimonial: seleção das contas, títulos e páginas.
#include "fiscal/balancos/balanco.h"

#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <algorithm>
#include "fiscal/tabelas/campos.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

namespace rpt = platform::report;

std::vector<LinhaBalanco> LinhasBalanco(const SaldosPlano &saldos, TipoBalanco tipo)
{
    const QString ultima = QStringLiteral("299.999-9");
    const auto entra = [&](const QString &codigo, int grau, Currency atual) {
        if (atual.raw() == 0 || codigo < QStringLiteral("0") || codigo > ultima)
            return false;
        return tipo != TipoBalanco::SomenteSinteticas || (grau >= 1 && grau <= 4);
    };
    std::vector<LinhaBalanco> linhas;
    for (const SaldoConta &c : saldos.contas)
        if (entra(c.CodCta, c.GrauCta, c.SaldoAtual))
            linhas.push_back({c.CodCta, c.DescrCta, c.GrauCta, c.SaldoInicial, c.SaldoAtual});
    for (const ContaForaDoPlano &f : saldos.contasForaDoPlano) {
        const Currency atual = f.TotalCreditos - f.TotalDebitos + f.creditosAnteriores - f.debitosAnteriores;
        if (entra(f.CodCta, 5, atual))
            linhas.push_back({f.CodCta, DescricaoContaForaDoPlano(), 5, {}, atual, true});
    }
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaBalanco &a, const LinhaBalanco &b) { return a.CodCta < b.CodCta; });
    return linhas;
}

QString TituloBalanco(const PedidoBalanco &p)
{
    static const char *const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                                        "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    QString titulo;
    switch (p.tipo) {
    case TipoBalanco::BalanceteMensal:
        titulo = QStringLiteral("BALANCETE MENSAL DE ") + QString::fromUtf8(meses[std::clamp(p.mes, 1, 12) - 1])
                 + u'/' + QString::number(p.exercicio);
        break;
    case TipoBalanco::Abertura:
        titulo = QStringLiteral("BALANÇO DE ABERTURA");
        break;
    default:
        titulo = QStringLiteral("BALANÇO PATRIMONIAL");
    }
    if (!p.centroCusto.isEmpty())
        titulo += QStringLiteral(" / CENTRO DE CUSTO ") + p.centroCusto;
    return titulo;
}

QDate DataBalanco(const PedidoBalanco &p)
{
    const QDate primeiro(p.exercicio, std::clamp(p.mes, 1, 12), 1);
    return p.tipo == TipoBalanco::Abertura ? primeiro : primeiro.addMonths(1).addDays(-1);
}

QString TipoImagemBalanco(const PedidoBalanco &pedido)
{
    return pedido.tipo == TipoBalanco::Abertura ? QString() : QStringLiteral("Balanco");
}

QString NomeImagemBalanco(const PedidoBalanco &pedido)
{
    if (pedido.tipo == TipoBalanco::Abertura)
        return {};
    // O nome já leva ".jpg": as páginas saem como 03-2010.jpg-00001.jpg.
    return QStringLiteral("%1-%2.jpg").arg(pedido.mes, 2, 10, QLatin1Char('0')).arg(pedido.exercicio);
}

QString LinhaDataBalanco(const PedidoBalanco &p, const EmpresaContabil &empresa)
{
    QDate data = DataBalanco(p);
    if (p.tipo == TipoBalanco::Abertura && empresa.registroJunta.isValid() && empresa.registroJunta > data)
        data = empresa.registroJunta;
    return QStringLiteral("Data: ") + data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString ValorAssinaturaBalanco(const std::vector<LinhaBalanco> &linhas)
{
    // O total do termo de exatidão sai sem o ponto dos milhares: "3150,00 realizado".
    return linhas.empty() ? QStringLiteral("0,00")
                          : ValorContabil(linhas.front().SaldoAtual) + QStringLiteral(" realizado");
}

namespace {

/// Os saldos atuais do ativo (100.000-7) e do passivo (200.000-7) das linhas.
std::pair<Currency, Currency> SaldosAtivoPassivo(const std::vector<LinhaBalanco> &linhas)
{
    Currency ativo, passivo;
    for (const LinhaBalanco &l : linhas) {
        if (l.CodCta == QStringLiteral("100.000-7"))
            ativo = l.SaldoAtual;
        else if (l.CodCta == QStringLiteral("200.000-7"))
            passivo = l.SaldoAtual;
    }
    return {ativo, passivo};
}

} // namespace

Currency DiferencaAtivoPassivo(const std::vector<LinhaBalanco> &linhas)
{
    const auto [ativo, passivo] = SaldosAtivoPassivo(linhas);
    return ativo - passivo;
}

bool BalancoComAssinaturas(const PedidoBalanco &pedido) { return pedido.tipo != TipoBalanco::BalanceteMensal; }

namespace {

QString TextoDiferenca(const std::vector<LinhaBalanco> &linhas)
{
    const auto [ativo, passivo] = SaldosAtivoPassivo(linhas);
    return QStringLiteral("Ativo (") + ValorColuna(ativo) + QStringLiteral(") e Passivo (") + ValorColuna(passivo)
           + QStringLiteral(") não conferem: diferença de ") + ValorColuna(ativo - passivo) + u'.';
}

} // namespace

QString AvisoBalancoNaoConfere(const std::vector<LinhaBalanco> &linhas, const PedidoBalanco &pedido)
{
    if (!BalancoComAssinaturas(pedido) || DiferencaAtivoPassivo(linhas).raw() == 0)
        return {};
    return TextoDiferenca(linhas)
           + QStringLiteral("\rO resultado do exercício foi encerrado?\rO balanço sairá sem o termo de exatidão e sem "
                            "as assinaturas.\rDeseja imprimir assim mesmo?");
}

rpt::Document ImprimirBalanco(const std::vector<LinhaBalanco> &linhas, const EmpresaContabil &empresa,
                              const PedidoBalanco &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::CodCta), QString(cmp::DescrCta), QString(cmp::SaldoInicial),
                                 QString(cmp::SaldoAtual), QString(cmp::GrauCta)});
    for (const LinhaBalanco &l : linhas)
        dados.append({l.CodCta, l.DescrCta, ValorColuna(l.SaldoInicial), ValorColuna(l.SaldoAtual), l.GrauCta});

    rpt::Report r;
    PaginaContabil(r, QStringLiteral("Balanço Patrimonial"), empresa, &dados, rpt::Paper::Letter);
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 74;
    cab.addLabel(QRectF(0, 0, largura, 16), TituloBalanco(pedido), rpt::Align::Center).font = rpt::defaultFont(11);
    CampoFolha(cab, QRectF(largura - 100, 0, 100, 12), pedido.folhaInicial, QStringLiteral("Folha nº "));
    cab.addLabel(QRectF(0, 17, largura, 11), LinhaDataBalanco(pedido, empresa), rpt::Align::Center);
    cab.addLabel(QRectF(0, 30, largura, 11), NomeEmpresaContabil(empresa)).font = negrito;
    cab.addLabel(QRectF(0, 42, 250, 11), QStringLiteral("CNPJ: ") + empresa.cnpj);
    cab.addLabel(QRectF(260, 42, 250, 11), QStringLiteral("NIRE: ") + empresa.nirc);
    cab.addLabel(QRectF(0, 58, 60, 11), QStringLiteral("Conta")).font = negrito;
    cab.addLabel(QRectF(93, 58, 200, 11), QStringLiteral("Descrição")).font = negrito;
    // A abertura não tem a coluna do saldo anterior: ela é o próprio começo.
    const bool saldoAnterior = pedido.imprimirSaldoAnterior && pedido.tipo != TipoBalanco::Abertura;
    if (saldoAnterior)
        cab.addLabel(QRectF(380, 58, 80, 11), QStringLiteral("Saldo Anterior"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(470, 58, largura - 470, 11), QStringLiteral("Saldo Atual"), rpt::Align::Right).font = negrito;
    cab.addLine(QRectF(0, 72, largura, 0));

    rpt::Band &det = r.detail();
    det.height = 11;
    det.addField(QRectF(0, 0, 60, 10), QString(cmp::CodCta));
    rpt::Element *descricao = &det.addField(QRectF(93, 0, 280, 10), QString(cmp::DescrCta));
    if (saldoAnterior)
        det.addField(QRectF(380, 0, 80, 10), QString(cmp::SaldoInicial), {}, rpt::Align::Right);
    det.addField(QRectF(470, 0, largura - 470, 10), QString(cmp::SaldoAtual), {}, rpt::Align::Right);
    det.beforePrint = [descricao, &dados](rpt::PrintContext &ctx) {
        static constexpr double recuos[5] = {93, 110, 127, 140, 157};
        const double x = recuos[std::clamp(dados.value(QString(cmp::GrauCta)).toInt(), 1, 5) - 1];
        descricao->rect = QRectF(x, 0, 375 - x, 10);
        // O passivo começa numa página nova.
        ctx.band.forceNewPage = dados.value(QString(cmp::CodCta)).toString() == QStringLiteral("200.000-7");
    };

    if (BalancoComAssinaturas(pedido) && DiferencaAtivoPassivo(linhas).raw() != 0) {
        // Lados que não conferem não se assinam: sai o aviso no lugar do termo.
        rpt::Band &sum = r.summary();
        sum.height = 40;
        sum.addLabel(QRectF(0, 20, largura, 11), TextoDiferenca(linhas), rpt::Align::Center).font = negrito;
    } else if (BalancoComAssinaturas(pedido)) {
        rpt::Band &sum = r.summary();
        sum.height = 170;
        sum.addLabel(QRectF(0, 20, largura, 11),
                     QStringLiteral("Reconhecemos a exatidão deste balanço cujo Ativo e Passivo somam"),
                     rpt::Align::Center);
        sum.addLabel(QRectF(0, 32, largura, 11), ValorAssinaturaBalanco(linhas), rpt::Align::Center).font = negrito;
        sum.addLabel(QRectF(0, 44, largura, 11), QStringLiteral("em conformidade com a documentação apresentada."),
                     rpt::Align::Center);
        const QString traco(45, u'_');
        const auto assinatura = [&](double x, const QString &nome, const QString &cargo, const QString &cpf,
                                    const QString &rg) {
            sum.addLabel(QRectF(x, 100, 240, 11), traco, rpt::Align::Center);
            sum.addLabel(QRectF(x, 112, 240, 11), nome, rpt::Align::Center);
            sum.addLabel(QRectF(x, 124, 240, 11), cargo, rpt::Align::Center);
            sum.addLabel(QRectF(x, 136, 240, 11), QStringLiteral("CPF: ") + cpf, rpt::Align::Center);
            sum.addLabel(QRectF(x, 148, 240, 11), QStringLiteral("RG: ") + rg, rpt::Align::Center);
        };
        assinatura(0, empresa.nomeSocio, empresa.cargoSocio, empresa.cpfSocio, empresa.rgSocio);
        assinatura(largura - 240, empresa.nomeContador, empresa.cargoContador, empresa.cpfContador, empresa.rgContador);
    }

    rpt::Band &rodape = r.pageFooter();
    rodape.height = 4;
    rodape.addLine(QRectF(0, 2, largura, 0));
    return r.run();
}

} // namespace fiscal::balancos
