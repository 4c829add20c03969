#include "fiscal/estoque/livrosestoque.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/estoque/custo.h"
#include "fiscal/livros/livrosregistro.h"
#include "fiscal/livros/resumocfop.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"

#include <memory>

namespace fiscal::estoque {

namespace cp = fiscal::campos;
using platform::db::Table;
using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;
using platform::text::BrFormat;

namespace {

constexpr double kLinhaEstoqueMm = 3.8;

platform::report::Element &rotuloEstoque(Band &b, double x, double y, double w, const QString &t,
                                         Align a = Align::Left, bool negrito = false)
{
    auto &e = b.addLabel(mmRect(x, y, w, kLinhaEstoqueMm), t, a);
    e.font = platform::report::defaultFont(6.5);
    e.font.setBold(negrito);
    return e;
}

platform::report::Element &campoEstoque(Band &b, double x, double w, const QString &coluna, Align a = Align::Left)
{
    auto &e = b.addField(mmRect(x, 0, w, kLinhaEstoqueMm), coluna, {}, a);
    e.font = platform::report::defaultFont(6.5);
    return e;
}

// Uma leitura própria da tabela do conjunto, sem mexer no cursor dele.
Result<std::unique_ptr<Table>> leituraPropria(Table &origem, const QString &indice)
{
    auto t = std::make_unique<Table>(&origem.session());
    t->setDatabaseName(origem.databaseName());
    t->setTableName(origem.tableName());
    if (auto s = t->setIndexName(indice); !s)
        return s.error();
    if (auto s = t->open(); !s)
        return s.error();
    return t;
}

QString qtdeRcpe(double v) { return BrFormat::format(v, u"0.#######"); }

// A folha carta dos livros, com quem processou na margem de cima: as colunas de
// 195 mm cabem entre margens laterais de 7 mm.
void paginaEstoque(platform::report::Report &rel, const EmpresaEstoque &e)
{
    comum::PaginaRelatorio(rel, rel.title, e.escritorio, rel.data, platform::report::Paper::Letter);
    rel.page.leftMm = rel.page.rightMm = 7;
}

void cabecalhoEmpresa(Band &h, double y, const EmpresaEstoque &e)
{
    rotuloEstoque(h, 0, y, 16, QStringLiteral("Empresa:"));
    rotuloEstoque(h, 16, y, 120, e.razaoSocial);
    rotuloEstoque(h, 0, y + kLinhaEstoqueMm, 22, QStringLiteral("Insc. Estadual:"));
    rotuloEstoque(h, 22, y + kLinhaEstoqueMm, 40, comum::InscricaoEstadualImpressa(e.inscricaoEstadual, e.uf));
    rotuloEstoque(h, 64, y + kLinhaEstoqueMm, 10, QStringLiteral("CNPJ:"));
    rotuloEstoque(h, 74, y + kLinhaEstoqueMm, 40, comum::CnpjCpfImpresso(e.cnpj));
}

} // namespace

std::pair<QDate, QDate> PeriodoDoMesEstoque(int mes, int exercicio)
{
    const QDate inicio(exercicio, mes, 1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

QString TextoPeriodoRcpe(int mes, int exercicio)
{
    return QStringLiteral("Período: ") + BrFormat::monthName(mes) + QStringLiteral(" de ") + QString::number(exercicio);
}

namespace {

// O saldo de abertura do mês impresso no cadastro de itens: todos os itens numa só
// transação, por uma leitura própria do arquivo (o cursor do cadastro não se move).
platform::Status GravarSaldosImpressao(Table &itens, const std::map<qint64, double> &abertura)
{
    auto leitura = leituraPropria(itens, QString());
    if (!leitura)
        return leitura.error();
    Table &t = **leitura;
    if (!t.findField(cp::SaldoImpressao))
        return platform::makeError(QStringLiteral("Campo não encontrado: SaldoImpressao"));
    platform::db::Transaction gravacao(t);
    if (!gravacao.status())
        return gravacao.status();
    if (auto s = t.first(); !s)
        return s;
    while (!t.eof()) {
        const auto it = abertura.find(t.field(cp::ID).asInteger());
        const double saldo = it == abertura.end() ? 0.0 : it->second;
        if (t.field(cp::SaldoImpressao).isNull() || t.field(cp::SaldoImpressao).asFloat() != saldo) {
            if (auto s = t.edit(); !s)
                return s;
            t.field(cp::SaldoImpressao).setAsFloat(saldo);
            if (auto s = t.post(); !s)
                return s;
        }
        if (auto s = t.next(); !s)
            return s;
    }
    return gravacao.commit();
}

} // namespace

Result<LivroRcpeImpresso> ImprimirLivroRcpe(Table &rcpe, Table &itens, const EmpresaEstoque &e, int mes,
                                           int exercicio, int vezavInicial)
{
    if (mes < 1 || mes > 12)
        return platform::makeError(QStringLiteral("Mês inválido."));
    const auto [inicio, fim] = PeriodoDoMesEstoque(mes, exercicio);
    auto leitura = leituraPropria(rcpe, QStringLiteral("ID DATA TIPONF INDEX"));
    if (!leitura)
        return leitura.error();
    Table &t = **leitura;

    const QStringList colunas{QStringLiteral("r_item"),  QStringLiteral("r_desc"), QStringLiteral("r_esp"),
                              QStringLiteral("r_serie"), QStringLiteral("r_nota"), QStringLiteral("r_data"),
                              QStringLiteral("r_cca"),   QStringLiteral("r_cfop"), QStringLiteral("r_es"),
                              QStringLiteral("r_cod"),   QStringLiteral("r_qtde"), QStringLiteral("r_und"),
                              QStringLiteral("r_valor"), QStringLiteral("r_ipi"),  QStringLiteral("r_obs")};
    platform::report::MemoryDataSource linhas(colunas);
    LivroRcpeImpresso saida;
    std::map<qint64, double> abertura;
    if (auto s = t.first(); !s)
        return s.error();
    while (!t.eof()) {
        const qint64 item = t.field(cp::IDItem).asInteger();
        const QDate d = t.field(cp::Data).asDate();
        const double movimento = t.field(cp::EtrdQtdeConv).asFloat() - t.field(cp::SaidQtdeConv).asFloat();
        if (!d.isValid() || d < inicio) {
            abertura[item] += movimento;
        } else if (d <= fim) {
            TotaisItemRcpe &tot = saida.itens[item];
            tot.entradas += t.field(cp::EtrdQtdeConv).asFloat();
            tot.saidas += t.field(cp::SaidQtdeConv).asFloat();
            const auto txt = [&t](const char16_t *c) { return t.field(QString::fromUtf16(c)).asString(); };
            linhas.append({item, txt(cp::DscrItem), txt(cp::Especie_SemAcento), txt(cp::Serie_SemAcento), txt(cp::Nota),
                           d.toString(QStringLiteral("dd/MM/yyyy")), txt(cp::CCA), txt(cp::CFOP), txt(cp::TipoNF),
                           txt(cp::CodgEtrdSaid), qtdeRcpe(t.field(cp::Qtde).asFloat()), txt(cp::Undd),
                           comum::ValorImpresso(t.field(cp::VlrContabil).asCurrency()),
                           comum::ValorImpresso(t.field(cp::VlrIpi).asCurrency()), txt(cp::Obsv)});
        }
        if (auto s = t.next(); !s)
            return s.error();
    }
    for (auto &[item, tot] : saida.itens)
        tot.abertura = abertura[item];
    if (auto s = GravarSaldosImpressao(itens, abertura); !s)
        return s.error();
    if (itens.isActive() && !itens.isEditing())
        platform::logFailure(itens.refresh(), u"livro do RCPE: reler o cadastro de itens");

    platform::report::Report rel;
    rel.title = QStringLiteral("Livro Reg. Controle Prod. Estoque");
    paginaEstoque(rel, e);
    rel.data = &linhas;
    const double y = kLinhaEstoqueMm;
    Band &h = rel.pageHeader();
    h.height = platform::report::mm(y * 9);
    rotuloEstoque(h, 0, 0, 195, QStringLiteral("REGISTRO DE CONTROLE DA PRODUÇÃO E DO ESTOQUE"), Align::Center, true);
    rotuloEstoque(h, 145, y, 50, QStringLiteral("(a) Código de Entradas e Saídas"));
    rotuloEstoque(h, 145, 2 * y, 50, QStringLiteral("1. No próprio estabelecimento"));
    rotuloEstoque(h, 145, 3 * y, 50, QStringLiteral("2. De outro estabelecimento"));
    rotuloEstoque(h, 145, 4 * y, 50, QStringLiteral("3. Diversas"));
    cabecalhoEmpresa(h, y, e);
    rotuloEstoque(h, 90, 3 * y, 15, QStringLiteral("Folha nº"));
    auto &folha = h.addSystem(mmRect(105, 3 * y, 20, y), platform::report::SystemField::PageNumber);
    folha.font = platform::report::defaultFont(6.5);
    folha.onPrint = [vezavInicial](QString &texto) { texto = livros::NumeroFolha(vezavInicial, texto.toInt()); };
    rotuloEstoque(h, 0, 3 * y, 88, TextoPeriodoRcpe(mes, exercicio));
    struct Coluna {
        double x, w;
        const char16_t *titulo;
        Align a;
    };
    const Coluna cols[] = {{0, 12, u"ESPÉCIE", Align::Left},     {12, 10, u"SÉRIE", Align::Left},
                           {22, 14, u"NÚMERO", Align::Left},     {36, 16, u"DATA", Align::Left},
                           {52, 13, u"CONTÁBIL", Align::Left},   {65, 10, u"FISCAL", Align::Left},
                           {75, 6, u"E/S", Align::Left},         {81, 6, u"(a)", Align::Left},
                           {87, 22, u"QUANTIDADE", Align::Right}, {110, 8, u"UN.", Align::Left},
                           {118, 22, u"VALOR", Align::Right},    {140, 17, u"IPI", Align::Right},
                           {159, 36, u"Observações", Align::Left}};
    // Os títulos de duas e três linhas: série e subsérie, codificação, código (a).
    rotuloEstoque(h, 12, 6 * y, 10, QStringLiteral("SÉRIE"), Align::Left, true);
    rotuloEstoque(h, 12, 7 * y, 10, QStringLiteral("SUB"), Align::Left, true);
    rotuloEstoque(h, 52, 7 * y, 23, QStringLiteral("CODIFICAÇÃO"), Align::Left, true);
    rotuloEstoque(h, 81, 7 * y, 6, QStringLiteral("CÓD."), Align::Left, true);
    for (const Coluna &c : cols)
        rotuloEstoque(h, c.x, 8 * y, c.w, QString::fromUtf16(c.titulo), c.a, true);
    h.addLine(mmRect(0, 9 * y, 195, 0));

    platform::report::Group &g = rel.addGroup(colunas[0]);
    g.header.height = platform::report::mm(y + 0.5);
    rotuloEstoque(g.header, 0, 0, 10, QStringLiteral("Item:"), Align::Left, true);
    auto &cabItem = g.header.addExpression(mmRect(10, 0, 150, y), [&linhas, &colunas]() -> QString {
        return linhas.value(colunas[0]).toString() + QStringLiteral(" - ") + linhas.value(colunas[1]).toString();
    });
    cabItem.font = platform::report::defaultFont(6.5);

    Band &d = rel.detail();
    d.height = platform::report::mm(y);
    for (int i = 0; i < 13; ++i)
        campoEstoque(d, cols[i].x, cols[i].w, colunas[i + 2], cols[i].a);

    g.footer.height = platform::report::mm(y * 2);
    const auto totais = [&linhas, &colunas, &saida]() -> const TotaisItemRcpe & {
        return saida.itens[linhas.value(colunas[0]).toLongLong()];
    };
    rotuloEstoque(g.footer, 0, 0.5, 35, QStringLiteral("TOTAIS DO PERÍODO:"), Align::Left, true);
    const struct {
        double x;
        const char16_t *rotulo;
        std::function<double(const TotaisItemRcpe &)> valor;
    } somas[] = {{35, u"ENTRADA:", [](const TotaisItemRcpe &t) { return t.entradas; }},
                 {75, u"SAÍDA:", [](const TotaisItemRcpe &t) { return t.saidas; }},
                 {115, u"DIFERENÇA:", [](const TotaisItemRcpe &t) { return t.entradas - t.saidas; }},
                 {155, u"SALDO:", [](const TotaisItemRcpe &t) { return t.saldo(); }}};
    for (const auto &s : somas) {
        rotuloEstoque(g.footer, s.x, 0.5, 16, QString::fromUtf16(s.rotulo), Align::Left, true);
        auto &v = g.footer.addExpression(mmRect(s.x + 16, 0.5, 22, y),
                                         [totais, f = s.valor] { return qtdeRcpe(f(totais())); }, Align::Right);
        v.font = platform::report::defaultFont(6.5);
    }
    saida.documento = rel.run();
    return saida;
}

Result<FichaEstoqueImpressa> ImprimirFichaEstoque(Table &rcpe, const EmpresaEstoque &e, const QDate &inicio,
                                                  const QDate &fim, const std::function<void(int, int, int)> &progresso)
{
    if (!inicio.isValid() || !fim.isValid())
        return platform::makeError(QStringLiteral("Data inválida."));
    OpcoesCustoMedio apuracao;
    apuracao.dataLimite = fim;
    apuracao.progresso = progresso;
    if (auto s = PassagemCustoMedio(rcpe, apuracao); !s)
        return s.error();
    auto leitura = leituraPropria(rcpe, QStringLiteral("ID DATA TIPONF INDEX"));
    if (!leitura)
        return leitura.error();
    Table &t = **leitura;
    const QStringList colunas{QStringLiteral("f_item"),   QStringLiteral("f_desc"),   QStringLiteral("f_data"),
                              QStringLiteral("f_eqtde"),  QStringLiteral("f_eund"),   QStringLiteral("f_eunit"),
                              QStringLiteral("f_etotal"), QStringLiteral("f_sqtde"),  QStringLiteral("f_sund"),
                              QStringLiteral("f_sunit"),  QStringLiteral("f_stotal"), QStringLiteral("f_bqtde"),
                              QStringLiteral("f_bund"),   QStringLiteral("f_bunit"),  QStringLiteral("f_btotal")};
    platform::report::MemoryDataSource linhas(colunas);
    FichaEstoqueImpressa saida;
    struct SomaItem {
        double entradas = 0, saidas = 0;
        Currency compras, cmv;
        QString undEntrada, undSaida;
    };
    auto somas = std::make_shared<std::map<qint64, SomaItem>>();
    double qtdeCompras = 0, qtdeVendas = 0;
    QString undCompras, undVendas;
    if (auto s = t.first(); !s)
        return s.error();
    while (!t.eof()) {
        const QDate d = t.field(cp::Data).asDate();
        if (d.isValid() && d >= inicio && d <= fim) {
            const qint64 item = t.field(cp::IDItem).asInteger();
            const auto f = [&t](const char16_t *c) -> platform::db::Field & { return t.field(QString::fromUtf16(c)); };
            SomaItem &si = (*somas)[item];
            si.entradas += f(cp::EtrdQtdeConv).asFloat();
            si.saidas += f(cp::SaidQtdeConv).asFloat();
            si.compras += f(cp::EtrdCustTotl).asCurrency();
            si.cmv += f(cp::SaidCustTotl).asCurrency();
            // A unidade do total: a da última entrada (ou saída) do item, não a da linha em branco.
            if (!f(cp::EtrdUndd).asString().isEmpty())
                si.undEntrada = f(cp::EtrdUndd).asString();
            if (!f(cp::SaidUndd).asString().isEmpty())
                si.undSaida = f(cp::SaidUndd).asString();
            if (!si.undEntrada.isEmpty())
                undCompras = si.undEntrada;
            if (!si.undSaida.isEmpty())
                undVendas = si.undSaida;
            qtdeCompras += f(cp::EtrdQtdeConv).asFloat();
            qtdeVendas += f(cp::SaidQtdeConv).asFloat();
            saida.compras += f(cp::EtrdCustTotl).asCurrency();
            saida.cmv += f(cp::SaidCustTotl).asCurrency();
            const auto q = [&f](const char16_t *c) { return BrFormat::format(f(c).asFloat(), u"0.000"); };
            const auto u = [&f](const char16_t *c) { return BrFormat::format(f(c).asFloat(), u"0.00###"); };
            const auto m = [&f](const char16_t *c) { return comum::ValorImpresso(f(c).asCurrency()); };
            linhas.append({item, f(cp::DscrItem).asString(), d.toString(QStringLiteral("dd/MM/yyyy")),
                           q(cp::EtrdQtdeConv), f(cp::EtrdUndd).asString(), u(cp::EtrdCustUntr), m(cp::EtrdCustTotl),
                           q(cp::SaidQtdeConv), f(cp::SaidUndd).asString(), u(cp::SaidCustUntr), m(cp::SaidCustTotl),
                           q(cp::SldoQtde), f(cp::SldoUndd).asString(), u(cp::SldoCustUntr), m(cp::SldoCustTotl)});
        }
        if (auto s = t.next(); !s)
            return s.error();
    }

    platform::report::Report rel;
    rel.title = QStringLiteral("Ficha de Controle de Estoque");
    paginaEstoque(rel, e);
    rel.page.orientation = platform::report::Orientation::Landscape;
    rel.data = &linhas;
    const double y = kLinhaEstoqueMm;
    Band &h = rel.pageHeader();
    h.height = platform::report::mm(y * 8);
    rotuloEstoque(h, 0, 0, 259, QStringLiteral("FICHA DE CONTROLE DE ESTOQUE"), Align::Center, true);
    auto &pagina = h.addSystem(mmRect(220, 0, 39, y), platform::report::SystemField::PageNumber,
                               QStringLiteral("Página: "));
    pagina.font = platform::report::defaultFont(6.5);
    cabecalhoEmpresa(h, y, e);
    rotuloEstoque(h, 0, 3 * y, 120,
                  QStringLiteral("Período: de ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                      + fim.toString(QStringLiteral("dd/MM/yyyy")));
    const double xs[] = {20, 100, 180};
    const char16_t *grupos[] = {u"ENTRADAS", u"SAÍDAS", u"SALDO"};
    rotuloEstoque(h, 0, 6 * y, 20, QStringLiteral("DATA"), Align::Left, true);
    for (int i = 0; i < 3; ++i) {
        rotuloEstoque(h, xs[i], 5 * y, 78, QString::fromUtf16(grupos[i]), Align::Center, true);
        rotuloEstoque(h, xs[i], 6 * y, 18, QStringLiteral("QTDE."), Align::Right, true);
        rotuloEstoque(h, xs[i] + 19, 6 * y, 9, QStringLiteral("UN."), Align::Left, true);
        rotuloEstoque(h, xs[i] + 28, 6 * y, 24, QStringLiteral("VLR. UNTR."), Align::Right, true);
        rotuloEstoque(h, xs[i] + 53, 6 * y, 25, QStringLiteral("VLR. TOTAL"), Align::Right, true);
    }
    h.addLine(mmRect(0, 7 * y + 1, 259, 0));

    platform::report::Group &g = rel.addGroup(colunas[0]);
    g.newPage = true;
    g.header.height = platform::report::mm(y + 0.5);
    auto &cab = g.header.addExpression(mmRect(0, 0, 259, y), [&linhas, &colunas]() -> QString {
        return QStringLiteral("Item: ") + linhas.value(colunas[0]).toString() + QStringLiteral("   Descrição: ")
            + linhas.value(colunas[1]).toString();
    });
    cab.font = platform::report::defaultFont(6.5);
    cab.font.setBold(true);

    Band &d = rel.detail();
    d.height = platform::report::mm(y);
    campoEstoque(d, 0, 20, colunas[2]);
    for (int i = 0; i < 3; ++i) {
        campoEstoque(d, xs[i], 18, colunas[3 + 4 * i], Align::Right);
        campoEstoque(d, xs[i] + 19, 9, colunas[4 + 4 * i]);
        campoEstoque(d, xs[i] + 28, 24, colunas[5 + 4 * i], Align::Right);
        campoEstoque(d, xs[i] + 53, 25, colunas[6 + 4 * i], Align::Right);
    }

    g.footer.height = platform::report::mm(y + 1);
    rotuloEstoque(g.footer, 0, 0.5, 20, QStringLiteral("TOTAIS:"), Align::Left, true);
    const auto soma = [somas, &linhas, &colunas]() -> const SomaItem & {
        return (*somas)[linhas.value(colunas[0]).toLongLong()];
    };
    const std::pair<double, std::function<QString()>> rodapeItem[] = {
        {xs[0], [soma] { return BrFormat::format(soma().entradas, u"0.000"); }},
        {xs[0] + 19, [soma] { return soma().undEntrada; }},
        {xs[0] + 53, [soma] { return comum::ValorImpresso(soma().compras); }},
        {xs[1], [soma] { return BrFormat::format(soma().saidas, u"0.000"); }},
        {xs[1] + 19, [soma] { return soma().undSaida; }},
        {xs[1] + 53, [soma] { return comum::ValorImpresso(soma().cmv); }}};
    for (const auto &[x, f] : rodapeItem) {
        const bool unidade = x == xs[0] + 19 || x == xs[1] + 19;
        auto &el = g.footer.addExpression(mmRect(x, 0.5, unidade ? 9 : (x == xs[0] || x == xs[1] ? 18 : 25), y), f,
                                          unidade ? Align::Left : Align::Right);
        el.font = platform::report::defaultFont(6.5);
    }

    Band &resumo = rel.summary();
    resumo.height = platform::report::mm(y * 3);
    resumo.addLine(mmRect(0, 0.5, 259, 0));
    rotuloEstoque(resumo, 0, 1, 40, QStringLiteral("QTDE. (GERAL)"), Align::Left, true);
    rotuloEstoque(resumo, 40, 1, 30, BrFormat::format(qtdeCompras, u"0.000"), Align::Right);
    rotuloEstoque(resumo, 71, 1, 9, undCompras);
    rotuloEstoque(resumo, 80, 1, 40, QStringLiteral("COMPRAS GERAL"), Align::Left, true);
    rotuloEstoque(resumo, 120, 1, 30, comum::ValorImpresso(saida.compras), Align::Right);
    rotuloEstoque(resumo, 0, 1 + y, 40, QStringLiteral("QTDE. (GERAL)"), Align::Left, true);
    rotuloEstoque(resumo, 40, 1 + y, 30, BrFormat::format(qtdeVendas, u"0.000"), Align::Right);
    rotuloEstoque(resumo, 71, 1 + y, 9, undVendas);
    rotuloEstoque(resumo, 80, 1 + y, 40, QStringLiteral("CMV GERAL"), Align::Left, true);
    rotuloEstoque(resumo, 120, 1 + y, 30, comum::ValorImpresso(saida.cmv), Align::Right);
    saida.documento = rel.run();
    return saida;
}

Result<LivroInventarioImpresso> ImprimirLivroInventario(Table &inventario, Table &resumo, const EmpresaEstoque &e,
                                                        const QDate &data, bool porClassificacao, int vezavInicial)
{
    auto trava = livros::TravaResumos::Tomar({&resumo});
    if (!trava)
        return trava.error();
    auto leitura =
        leituraPropria(inventario, porClassificacao ? QStringLiteral("CLASSIFICACAO INDEX") : QStringLiteral("DISCRIMINACAO INDEX"));
    if (!leitura)
        return leitura.error();
    Table &t = **leitura;
    const QStringList colunas{QStringLiteral("i_class"), QStringLiteral("i_disc"),  QStringLiteral("i_aliq"),
                              QStringLiteral("i_und"),   QStringLiteral("i_qtde"),  QStringLiteral("i_unit"),
                              QStringLiteral("i_total"), QStringLiteral("i_negr")};
    std::vector<std::vector<QVariant>> grupos[3];
    LivroInventarioImpresso saida;
    Currency *somas[3] = {&saida.totais.tributadas, &saida.totais.isentas, &saida.totais.outras};
    if (auto s = t.first(); !s)
        return s.error();
    while (!t.eof()) {
        const QString cvf = t.field(cp::CVF).asString();
        const int g = cvf.startsWith(u'1') ? 0 : cvf.startsWith(u'2') ? 1 : cvf.startsWith(u'3') ? 2 : -1;
        if (g >= 0) {
            const Currency total = t.field(cp::Valor_Total).asCurrency();
            *somas[g] += total;
            grupos[g].push_back({t.field(cp::Classificacao).asString(), t.field(cp::Discriminacao).asString(),
                                 t.field(cp::AliqTrib).asString(), t.field(cp::Unidade).asString(),
                                 t.field(cp::Qtde_Final).asString(),
                                 comum::ValorImpresso(t.field(cp::Valor_Unitario).asCurrency()),
                                 comum::ValorImpresso(total), false});
        }
        if (auto s = t.next(); !s)
            return s.error();
    }

    // O resumo desta execução, numa linha só.
    if (!resumo.isActive())
        if (auto s = resumo.open(); !s)
            return s.error();
    if (auto s = resumo.emptyTable(); !s)
        return s.error();
    if (auto s = resumo.append(); !s)
        return s.error();
    resumo.field(cp::Tributadas).setAsCurrency(saida.totais.tributadas);
    resumo.field(cp::Isentas).setAsCurrency(saida.totais.isentas);
    resumo.field(cp::Outras).setAsCurrency(saida.totais.outras);
    resumo.field(cp::Total).setAsCurrency(saida.totais.total());
    if (auto s = resumo.post(); !s)
        return s.error();

    platform::report::MemoryDataSource linhas(colunas);
    const char16_t *rotulos[3] = {u"***   Tributadas   ***", u"***   Isentas   ***", u"***   Outras   ***"};
    for (int g = 0; g < 3; ++g) {
        for (auto &l : grupos[g])
            linhas.append(std::move(l));
        linhas.append({QString(), QString::fromUtf16(rotulos[g]), QString(), QString(), QString(), QString(),
                       comum::ValorImpresso(*somas[g]), true});
    }
    linhas.append({QString(), QStringLiteral("***   T O T A L   ***"), QString(), QString(), QString(), QString(),
                   comum::ValorImpresso(saida.totais.total()), true});

    platform::report::Report rel;
    rel.title = QStringLiteral("Vorn - Livro Reg. de Inventário");
    paginaEstoque(rel, e);
    rel.data = &linhas;
    const double y = kLinhaEstoqueMm;
    Band &h = rel.pageHeader();
    h.height = platform::report::mm(y * 7);
    rotuloEstoque(h, 0, 0, 195, QStringLiteral("R E G I S T R O     D E     I N V E N T Á R I O"), Align::Center,
                  true);
    rotuloEstoque(h, 0, y, 18, QStringLiteral("EMPRESA:"));
    rotuloEstoque(h, 18, y, 110, e.razaoSocial);
    rotuloEstoque(h, 130, y, 20, QStringLiteral("INSCR. EST."));
    rotuloEstoque(h, 150, y, 45, comum::InscricaoEstadualImpressa(e.inscricaoEstadual, e.uf));
    rotuloEstoque(h, 0, 2 * y, 30, QStringLiteral("INSCR. CGC(MF):"));
    rotuloEstoque(h, 30, 2 * y, 60, comum::CnpjCpfImpresso(e.cnpj));
    rotuloEstoque(h, 130, 2 * y, 20, QStringLiteral("FOLHA Nº"));
    auto &folha = h.addSystem(mmRect(150, 2 * y, 30, y), platform::report::SystemField::PageNumber);
    folha.font = platform::report::defaultFont(6.5);
    folha.onPrint = [vezavInicial](QString &texto) { texto = livros::NumeroFolha(vezavInicial, texto.toInt()); };
    rotuloEstoque(h, 0, 3 * y, 40, QStringLiteral("Estoques existentes em:"));
    rotuloEstoque(h, 40, 3 * y, 40, data.toString(QStringLiteral("dd/MM/yyyy")));
    const struct {
        double x, w;
        const char16_t *titulo;
        Align a;
    } cols[] = {{0, 26, u"* Classificação Fiscal*", Align::Left},
                {26, 70, u"***************    Discriminação    ***************", Align::Left},
                {96, 12, u"* Alíq. *", Align::Left},
                {108, 14, u"* Unidade *", Align::Left},
                {122, 24, u"** Quantidade **", Align::Right},
                {146, 24, u"** Valor Unitário **", Align::Right},
                {170, 25, u"** Valor Total **", Align::Right}};
    for (const auto &c : cols)
        rotuloEstoque(h, c.x, 5 * y, c.w, QString::fromUtf16(c.titulo), c.a, true);
    h.addLine(mmRect(0, 6 * y + 1, 195, 0));
    Band &d = rel.detail();
    d.height = platform::report::mm(y);
    for (int i = 0; i < 7; ++i)
        campoEstoque(d, cols[i].x, cols[i].w, colunas[i], cols[i].a);
    saida.documento = rel.run();
    return saida;
}

} // namespace fiscal::estoque
