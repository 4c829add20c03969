// O balancete de verificação: seleção das linhas, resumo e páginas.
#include "fiscal/balancos/balancete.h"

#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <algorithm>
#include "fiscal/tabelas/campos.h"

namespace fiscal::balancos {

namespace cmp = fiscal::campos;

namespace rpt = platform::report;

namespace {

bool algumValor(const LinhaBalancete &l)
{
    return l.SaldoInicial.raw() != 0 || l.TotalDebitos.raw() != 0 || l.TotalCreditos.raw() != 0
           || l.SaldoAtual.raw() != 0;
}

const QString kAtivo = QStringLiteral("100.000-7");
const QString kPassivo = QStringLiteral("200.000-7");
const QString kDespesas = QStringLiteral("300.000-7");
const QString kReceitas = QStringLiteral("400.000-7");
const QString kResultado = QStringLiteral("595.000-7");

/// Recuo da descrição, em pontos a partir da margem da faixa, pelo grau da conta.
double recuoDescricao(int grau, const double (&recuos)[5])
{
    return recuos[std::clamp(grau, 1, 5) - 1];
}

} // namespace

std::vector<LinhaBalancete> LinhasBalancete(const SaldosPlano &saldos)
{
    std::vector<LinhaBalancete> linhas;
    for (const SaldoConta &c : saldos.contas) {
        LinhaBalancete l{c.CodCta, c.DescrCta, c.NatCta, c.CodCentroCusto, c.GrauCta, c.saldoAnterior(),
                         c.TotalDebitos, c.TotalCreditos, c.SaldoAtual};
        if (algumValor(l))
            linhas.push_back(std::move(l));
    }
    for (const ContaForaDoPlano &f : saldos.contasForaDoPlano) {
        LinhaBalancete l;
        l.CodCta = f.CodCta;
        l.DescrCta = DescricaoContaForaDoPlano();
        l.GrauCta = 5;
        l.SaldoInicial = f.creditosAnteriores - f.debitosAnteriores;
        l.TotalDebitos = f.TotalDebitos;
        l.TotalCreditos = f.TotalCreditos;
        l.SaldoAtual = l.SaldoInicial + l.TotalCreditos - l.TotalDebitos;
        l.foraDoPlano = true;
        if (algumValor(l))
            linhas.push_back(std::move(l));
    }
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaBalancete &a, const LinhaBalancete &b) { return a.CodCta < b.CodCta; });
    return linhas;
}

ResumoBalancete ResumirBalancete(const std::vector<LinhaBalancete> &linhas, bool periodoIniciaJaneiro)
{
    ResumoBalancete r;
    Currency antAtivo, antPassivo, antReceitas, antDespesas, antResultado;
    for (const LinhaBalancete &l : linhas) {
        const auto guarda = [&](Currency &atual, Currency &anterior) {
            atual = l.SaldoAtual;
            anterior = l.SaldoInicial;
        };
        if (l.CodCta == kAtivo)
            guarda(r.ativo, antAtivo);
        else if (l.CodCta == kPassivo)
            guarda(r.passivo, antPassivo);
        else if (l.CodCta == kDespesas)
            guarda(r.despesas, antDespesas);
        else if (l.CodCta == kReceitas)
            guarda(r.receitas, antReceitas);
        else if (l.CodCta == kResultado)
            guarda(r.resultado, antResultado);
    }
    QString linha[3];
    if (periodoIniciaJaneiro) {
        if (antPassivo != antAtivo)
            linha[0] = QStringLiteral("Saldo inicial Ativo e Passivo não confere!");
        if (antReceitas.raw() != 0 || antDespesas.raw() != 0)
            linha[1] = QStringLiteral("Receitas/Despesas com saldo inicial!");
        if (antResultado.raw() != 0)
            linha[2] = QStringLiteral("Resultado do exercício com saldo inicial!");
    }
    if (antReceitas.raw() == 0 && antDespesas.raw() == 0 && antResultado.raw() == 0 && antPassivo != antAtivo)
        linha[0] = QStringLiteral("Saldo anterior Ativo e Passivo não confere!");
    for (const QString &l : linha)
        if (!l.isEmpty())
            r.observacoes << l;
    return r;
}

QString TituloBalancete(const QString &centroCusto)
{
    const QString titulo = QStringLiteral("BALANCETE DE VERIFICAÇÃO");
    return centroCusto.isEmpty() ? titulo : titulo + QStringLiteral(" / CENTRO DE CUSTO ") + centroCusto;
}

rpt::Document ImprimirBalancete(const std::vector<LinhaBalancete> &linhas, const EmpresaContabil &empresa,
                                const PedidoBalancete &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::CodCta), QString(cmp::DescrCta), QString(cmp::NatCta),
                                 QString(cmp::CodCentroCusto), QString(cmp::SaldoInicial),
                                 QString(cmp::TotalDebitos), QString(cmp::TotalCreditos),
                                 QString(cmp::SaldoAtual), QString(cmp::GrauCta)});
    for (const LinhaBalancete &l : linhas)
        dados.append({l.CodCta, l.DescrCta, l.NatCta, l.CodCentroCusto, ValorColuna(l.SaldoInicial),
                      ValorColuna(l.TotalDebitos), ValorColuna(l.TotalCreditos), ValorColuna(l.SaldoAtual),
                      l.GrauCta});

    rpt::Report r;
    PaginaContabil(r, QStringLiteral("Balancete de Verificação"), empresa, &dados, rpt::Paper::Letter);
    const double largura = r.page.bodyPoints().width();
    const QFont titulo = rpt::defaultFont(11);
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 74;
    cab.addLabel(QRectF(0, 0, largura, 16), TituloBalancete(pedido.centroCusto), rpt::Align::Center).font = titulo;
    CampoFolha(cab, QRectF(largura - 100, 0, 100, 12), pedido.folhaInicial, QStringLiteral("Folha nº "));
    cab.addLabel(QRectF(0, 17, largura, 11),
                 QStringLiteral("Período: De ") + pedido.dataInicial.toString(QStringLiteral("dd/MM/yyyy"))
                     + QStringLiteral(" a ") + pedido.dataFinal.toString(QStringLiteral("dd/MM/yyyy")),
                 rpt::Align::Center);
    cab.addLabel(QRectF(0, 30, largura, 11), NomeEmpresaContabil(empresa)).font = negrito;
    cab.addLabel(QRectF(0, 42, 250, 11), QStringLiteral("CNPJ: ") + empresa.cnpj);
    cab.addLabel(QRectF(260, 42, 250, 11), QStringLiteral("NIRE: ") + empresa.nirc);
    const double y = 58;
    cab.addLabel(QRectF(0, y, 55, 11), QStringLiteral("Conta")).font = negrito;
    cab.addLabel(QRectF(57, y, 180, 11), QStringLiteral("Descrição")).font = negrito;
    cab.addLabel(QRectF(250, y, 20, 11), QStringLiteral("Nat.")).font = negrito;
    cab.addLabel(QRectF(270, y, 35, 11), QStringLiteral("C. Custo")).font = negrito;
    cab.addLabel(QRectF(305, y, 60, 11), QStringLiteral("Saldo Anterior"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(368, y, 60, 11), QStringLiteral("Débitos"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(431, y, 60, 11), QStringLiteral("Créditos"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(494, y, largura - 494, 11), QStringLiteral("Saldo Atual"), rpt::Align::Right).font = negrito;
    cab.addLine(QRectF(0, 72, largura, 0));

    rpt::Band &det = r.detail();
    det.height = 11;
    det.addField(QRectF(0, 0, 55, 10), QString(cmp::CodCta));
    rpt::Element *descricao = &det.addField(QRectF(57, 0, 190, 10), QString(cmp::DescrCta));
    det.addField(QRectF(252, 0, 15, 10), QString(cmp::NatCta));
    det.addField(QRectF(272, 0, 30, 10), QString(cmp::CodCentroCusto));
    det.addField(QRectF(305, 0, 60, 10), QString(cmp::SaldoInicial), {}, rpt::Align::Right);
    det.addField(QRectF(368, 0, 60, 10), QString(cmp::TotalDebitos), {}, rpt::Align::Right);
    det.addField(QRectF(431, 0, 60, 10), QString(cmp::TotalCreditos), {}, rpt::Align::Right);
    det.addField(QRectF(494, 0, largura - 494, 10), QString(cmp::SaldoAtual), {}, rpt::Align::Right);
    det.beforePrint = [descricao, &dados](rpt::PrintContext &ctx) {
        static constexpr double recuos[5] = {57, 67, 77, 87, 97};
        const double x = recuoDescricao(dados.value(QString(cmp::GrauCta)).toInt(), recuos);
        descricao->rect = QRectF(x, 0, 247 - x, 10);
        const QString conta = dados.value(QString(cmp::CodCta)).toString();
        ctx.band.forceNewPage = conta == kPassivo || conta == kDespesas || conta == kReceitas
                                || conta == QStringLiteral("500.000-7");
    };

    const ResumoBalancete resumo = ResumirBalancete(linhas, pedido.dataInicial.day() == 1 && pedido.dataInicial.month() == 1);
    rpt::Band &sum = r.summary();
    sum.height = 140;
    sum.addLine(QRectF(0, 2, largura, 0));
    sum.addLabel(QRectF(0, 6, largura, 12), QStringLiteral("RESUMO PARA VERIFICAÇÃO"), rpt::Align::Center).font = negrito;
    const std::pair<QString, Currency> linhasResumo[] = {
        {QStringLiteral("100.000-7  Ativo:"), resumo.ativo},
        {QStringLiteral("200.000-7  Passivo:"), resumo.passivo},
        {QStringLiteral("Diferença A-P:"), resumo.diferencaAtivoPassivo()},
        {QStringLiteral("400.000-7  Receitas:"), resumo.receitas},
        {QStringLiteral("300.000-7  Despesas:"), resumo.despesas},
        {QStringLiteral("Diferença R-D:"), resumo.diferencaReceitasDespesas()},
        {QStringLiteral("595.000-7  Resultado do Exercício:"), resumo.resultado},
    };
    double ys = 22;
    for (const auto &[rotulo, valor] : linhasResumo) {
        sum.addLabel(QRectF(150, ys, 150, 11), rotulo);
        // Os valores do resumo saem sem o ponto dos milhares, como o total do balanço.
        sum.addLabel(QRectF(300, ys, 90, 11), ValorContabil(valor), rpt::Align::Right);
        ys += 12;
    }
    if (!resumo.observacoes.isEmpty()) {
        sum.addLabel(QRectF(0, ys + 4, 120, 11), QStringLiteral("Outras Observações:")).font = negrito;
        for (const QString &o : resumo.observacoes) {
            sum.addLabel(QRectF(120, ys + 4, largura - 120, 11), o);
            ys += 12;
        }
    }

    rpt::Band &rodape = r.pageFooter();
    rodape.height = 4;
    rodape.addLine(QRectF(0, 2, largura, 0));
    return r.run();
}

QString BalanceteParaPlanilha(const std::vector<LinhaBalancete> &linhas)
{
    QString texto;
    for (const LinhaBalancete &l : linhas) {
        const QStringList colunas = {l.CodCta, l.DescrCta, QString::number(l.GrauCta), l.NatCta, l.CodCentroCusto,
                                     ValorColuna(l.SaldoInicial), ValorColuna(l.TotalDebitos),
                                     ValorColuna(l.TotalCreditos), ValorColuna(l.SaldoAtual)};
        texto += colunas.join(u'\t') + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace fiscal::balancos
