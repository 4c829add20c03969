// As impressões do LALUR.
#include "fiscal/lalur/impressaolalur.h"

#include "fiscal/lalur/valoreslalur.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

namespace fiscal::lalur {

namespace cmp = fiscal::campos;
namespace rpt = platform::report;
using balancos::ValorColuna;

namespace {

QFont negrito()
{
    QFont f = rpt::defaultFont(8);
    f.setBold(true);
    return f;
}

QString data(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString valorOuVazio(Currency v) { return v.raw() ? ValorColuna(v) : QString(); }

/// O cabeçalho comum: "LIVRO LALUR", as linhas da empresa, o título da parte, a data
/// e o número da folha. Devolve a altura usada.
double cabecalho(rpt::Report &r, const QString &nomeEmpresa, const balancos::EmpresaContabil &empresa,
                 const QString &titulo, const PedidoImpressaoLalur &pedido)
{
    const double largura = r.page.bodyPoints().width();
    balancos::MargemProcessadoPor(r, empresa.escritorio);
    rpt::Band &cab = r.pageHeader();
    cab.addLabel(QRectF(0, 0, largura, 16), QStringLiteral("LIVRO LALUR"), rpt::Align::Center).font = rpt::defaultFont(11);
    cab.addLabel(QRectF(0, 18, 60, 11), QStringLiteral("EMPRESA:")).font = negrito();
    cab.addLabel(QRectF(62, 18, 330, 11), nomeEmpresa);
    cab.addLabel(QRectF(0, 30, 60, 11), QStringLiteral("INSCR. EST.")).font = negrito();
    cab.addLabel(QRectF(62, 30, 120, 11), comum::InscricaoEstadualImpressa(empresa.inscricaoEstadual, empresa.uf));
    cab.addLabel(QRectF(190, 30, 90, 11), QStringLiteral("INSCR. CNPJ(MF):")).font = negrito();
    cab.addLabel(QRectF(280, 30, 120, 11), empresa.cnpj);
    balancos::CampoFolha(cab, QRectF(largura - 150, 18, 150, 11), pedido.folhaInicial, QStringLiteral("FOLHA Nº "));
    cab.addLabel(QRectF(0, 44, largura - 160, 11), titulo).font = negrito();
    cab.addLabel(QRectF(largura - 150, 44, 150, 11), QStringLiteral("DATA: ") + pedido.dataFinal, rpt::Align::Right)
        .font = negrito();
    return 58;
}

void preparar(rpt::Report &r, const QString &titulo, rpt::DataSource *dados)
{
    // A margem "Processado por:" entra com o cabeçalho, que conhece o escritório.
    balancos::PaginaContabil(r, titulo, {}, dados);
}

} // namespace

QString LetraSaldo(Currency saldo)
{
    return saldo.raw() > 0 ? QStringLiteral("C") : saldo.raw() < 0 ? QStringLiteral("D") : QString();
}

std::vector<LinhaDemonstracao> LinhasDemonstracao(const Demonstracao &d, const std::vector<Ajuste> &ajustes)
{
    std::vector<LinhaDemonstracao> r;
    const auto total = [&r](const QString &texto, Currency valor) { r.push_back({{}, texto, valor, true}); };
    const auto titulo = [&r](const QString &texto) { r.push_back({{}, texto, std::nullopt, true}); };
    const auto itens = [&](int numero, Currency Ajuste::*coluna) {
        int n = 0;
        for (const Ajuste &a : ajustes)
            if ((a.*coluna).raw() > 0)
                r.push_back({QString::number(numero) + u'.' + QString::number(++n), a.Historico, a.*coluna, false});
    };
    titulo(QStringLiteral("DEMONSTRAÇÃO DO LUCRO REAL"));
    total(QStringLiteral("1. Lucro Líquido ou Prejuízo Líquido do Exercício"), d.LucroPrejuizoLiqExerc);
    titulo(QStringLiteral("2. Mais: Adições"));
    itens(2, &Ajuste::Adicoes);
    total(QStringLiteral("Total das Adições"), d.TotalAdicoes);
    titulo(QStringLiteral("3. Menos: Exclusões"));
    itens(3, &Ajuste::Exclusoes);
    total(QStringLiteral("Total das Exclusões"), d.TotalExclusoes);
    total(QStringLiteral("4. SubTotal"), d.SubTotal);
    titulo(QStringLiteral("5. Menos: Compensações"));
    itens(5, &Ajuste::Compensacoes);
    total(QStringLiteral("Total das Compensações"), d.TotalCompensacoes);
    total(QStringLiteral("6. Lucro Real ou Prejuízo Fiscal a Compensar"), d.LucroReal);
    r.push_back({});
    for (const QString &h : d.Historico)
        r.push_back({{}, h, std::nullopt, false});
    return r;
}

std::vector<Currency> SaldosCorridosParteB(const std::vector<LinhaParteB> &linhas)
{
    std::vector<Currency> saldos;
    saldos.reserve(linhas.size());
    Currency saldo;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaParteB &l = linhas[i];
        if (i == 0 || linhas[i - 1].CodCta != l.CodCta)
            saldo = l.SaldoInicial;
        saldo += l.ValorCred - l.ValorDeb;
        saldos.push_back(saldo);
    }
    return saldos;
}

rpt::Document ImprimirLalurAjustes(const std::vector<Ajuste> &ajustes, const balancos::EmpresaContabil &empresa,
                                   const PedidoImpressaoLalur &pedido)
{
    rpt::MemoryDataSource dados({QString(cmp::Data), QString(cmp::Historico), QString(cmp::Complemento),
                                 QString(cmp::Adicoes_SemAcento), QString(cmp::Exclusoes),
                                 QString(cmp::Compensacoes_SemAcento)});
    for (const Ajuste &a : ajustes)
        dados.append({data(a.Data), a.Historico, a.Complemento, valorOuVazio(a.Adicoes), valorOuVazio(a.Exclusoes),
                      valorOuVazio(a.Compensacoes)});
    rpt::Report r;
    preparar(r, QStringLiteral("Vorn - Parte A Lalur - Ajustes"), &dados);
    const double largura = r.page.bodyPoints().width();
    rpt::Band &cab = r.pageHeader();
    const double y = cabecalho(r, balancos::NomeEmpresaContabil(empresa), empresa,
                               QStringLiteral("PARTE A - REGISTRO DOS AJUSTES DO LUCRO LÍQUIDO DO EXERCÍCIO"), pedido);
    cab.height = y + 14;
    const double colunas[] = {0, 55, 250, largura - 225, largura - 150, largura - 75};
    const QString titulos[] = {QStringLiteral("Data"),    QStringLiteral("Histórico"), QStringLiteral("Complem."),
                               QStringLiteral("Adições"), QStringLiteral("Exclusões"), QStringLiteral("Compensações")};
    const QString campos[] = {QString(cmp::Data),          QString(cmp::Historico), QString(cmp::Complemento),
                              QString(cmp::Adicoes_SemAcento), QString(cmp::Exclusoes),
                              QString(cmp::Compensacoes_SemAcento)};
    rpt::Band &det = r.detail();
    det.height = 12;
    for (int i = 0; i < 6; ++i) {
        const double x = colunas[i];
        const double w = i < 2 ? colunas[i + 1] - x - 5 : i == 2 ? colunas[3] - x - 5 : 72;
        const rpt::Align a = i >= 3 ? rpt::Align::Right : rpt::Align::Left;
        cab.addLabel(QRectF(x, y, w, 11), titulos[i], a).font = negrito();
        det.addField(QRectF(x, 1, w, 10), campos[i], {}, a);
    }
    return r.run();
}

rpt::Document ImprimirLalurDemonstracao(const std::vector<Demonstracao> &demonstracoes,
                                        const std::vector<Ajuste> &ajustes, const balancos::EmpresaContabil &empresa,
                                        const PedidoImpressaoLalur &pedido)
{
    rpt::MemoryDataSource dados({QStringLiteral("Item"), QStringLiteral("Texto"), QStringLiteral("Valor"),
                                 QStringLiteral("Negrito")});
    for (const Demonstracao &d : demonstracoes)
        for (const LinhaDemonstracao &l : LinhasDemonstracao(d, ajustes))
            dados.append({l.item, l.texto, l.valor ? ValorColuna(*l.valor) : QString(), l.negrito});
    rpt::Report r;
    preparar(r, QStringLiteral("Vorn - Parte A Lalur"), &dados);
    const double largura = r.page.bodyPoints().width();
    rpt::Band &cab = r.pageHeader();
    cab.height = cabecalho(r, empresa.razaoSocial, empresa,
                           QStringLiteral("PARTE A - REGISTRO DOS AJUSTES DO LUCRO LÍQUIDO DO EXERCÍCIO"), pedido) + 4;
    rpt::Band &det = r.detail();
    det.height = 12;
    std::vector<rpt::Element *> elementos = {
        &det.addField(QRectF(0, 1, 35, 10), QStringLiteral("Item")),
        &det.addField(QRectF(40, 1, largura - 140, 10), QStringLiteral("Texto")),
        &det.addField(QRectF(largura - 95, 1, 95, 10), QStringLiteral("Valor"), {}, rpt::Align::Right)};
    det.beforePrint = [elementos, &dados](rpt::PrintContext &) {
        const bool forte = dados.value(QStringLiteral("Negrito")).toBool();
        for (rpt::Element *e : elementos)
            e->font.setBold(forte);
    };
    return r.run();
}

rpt::Document ImprimirLalurParteB(const std::vector<LinhaParteB> &linhas, const balancos::EmpresaContabil &empresa,
                                  const PedidoImpressaoLalur &pedido)
{
    const std::vector<Currency> saldos = SaldosCorridosParteB(linhas);
    rpt::MemoryDataSource dados({QString(cmp::CodCta), QString(cmp::DescrCta), QStringLiteral("SaldoAnterior"),
                                 QString(cmp::Data), QString(cmp::Hist1), QString(cmp::Hist2), QString(cmp::Hist3),
                                 QString(cmp::Hist4), QString(cmp::Hist5), QString(cmp::LalurMesRef),
                                 QString(cmp::LalurValorCorrigir), QString(cmp::LalurCoeficiente),
                                 QString(cmp::ValorDeb), QString(cmp::ValorCred), QStringLiteral("SaldoCorrido"),
                                 QString(cmp::DebCred)});
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaParteB &l = linhas[i];
        const Currency s = saldos[i];
        const QString abs = s.raw() ? ValorColuna(s.raw() < 0 ? -s : s) + u' ' + LetraSaldo(s) : QString();
        const Currency anterior = l.SaldoInicial.raw() < 0 ? -l.SaldoInicial : l.SaldoInicial;
        dados.append({l.CodCta, l.DescrCta, ValorColuna(anterior) + u' ' + LetraSaldo(l.SaldoInicial), data(l.Data),
                      l.Hist[0], l.Hist[1], l.Hist[2], l.Hist[3], l.Hist[4], l.LalurMesRef,
                      valorOuVazio(l.LalurValorCorrigir),
                      l.LalurCoeficiente != 0 ? NumeroGeral(Currency::fromDouble(l.LalurCoeficiente)) : QString(),
                      valorOuVazio(l.ValorDeb), valorOuVazio(l.ValorCred), abs, l.DebCred});
    }
    rpt::Report r;
    preparar(r, QStringLiteral("Vorn - Parte B Lalur"), &dados);
    r.page.orientation = rpt::Orientation::Landscape;
    const double largura = r.page.bodyPoints().width();
    rpt::Band &cab = r.pageHeader();
    const double y = cabecalho(r, balancos::NomeEmpresaContabil(empresa), empresa,
                               QStringLiteral("PARTE B - CONTROLE DE VALORES PARA AJUSTES EM EXERCÍCIOS FUTUROS"),
                               pedido);
    cab.height = y + 14;
    struct Coluna {
        double x, w;
        const char16_t *titulo;
        QString campo;
        rpt::Align a;
    };
    const double v = 68;  // largura das colunas de valores
    const double x0 = largura - 6 * (v + 4) - 20;
    const std::vector<Coluna> colunas = {
        {0, 50, u"Data", QString(cmp::Data), rpt::Align::Left},
        {55, x0 - 150, u"Histórico", {}, rpt::Align::Left},
        {x0 - 90, 88, u"Mês de Referência", QString(cmp::LalurMesRef), rpt::Align::Left},
        {x0, v, u"Vlr. a Corrigir", QString(cmp::LalurValorCorrigir), rpt::Align::Right},
        {x0 + (v + 4), v, u"Coeficiente", QString(cmp::LalurCoeficiente), rpt::Align::Right},
        {x0 + 2 * (v + 4), v, u"Débito", QString(cmp::ValorDeb), rpt::Align::Right},
        {x0 + 3 * (v + 4), v, u"Crédito", QString(cmp::ValorCred), rpt::Align::Right},
        {x0 + 4 * (v + 4), v + 50, u"Saldo", QStringLiteral("SaldoCorrido"), rpt::Align::Right},
        {largura - 15, 15, u"D/C", QString(cmp::DebCred), rpt::Align::Left},
    };
    rpt::Band &det = r.detail();
    det.height = 56;
    for (const Coluna &c : colunas) {
        cab.addLabel(QRectF(c.x, y, c.w, 11), QString::fromUtf16(c.titulo), c.a).font = negrito();
        if (!c.campo.isEmpty())
            det.addField(QRectF(c.x, 0, c.w, 10), c.campo, {}, c.a);
    }
    for (int i = 0; i < 5; ++i)
        det.addField(QRectF(55, 11.0 * i, x0 - 150, 10), QStringLiteral("Hist") + QString::number(i + 1));

    rpt::Group &conta = r.addGroup(QString(cmp::CodCta));
    conta.header.height = 16;
    conta.header.addField(QRectF(0, 3, 60, 11), QString(cmp::CodCta)).font = negrito();
    conta.header.addField(QRectF(65, 3, 300, 11), QString(cmp::DescrCta)).font = negrito();
    conta.header.addLabel(QRectF(largura - 240, 3, 90, 11), QStringLiteral("Saldo Anterior:")).font = negrito();
    conta.header.addField(QRectF(largura - 150, 3, 150, 11), QStringLiteral("SaldoAnterior"), {}, rpt::Align::Right)
        .font = negrito();
    return r.run();
}

} // namespace fiscal::lalur
