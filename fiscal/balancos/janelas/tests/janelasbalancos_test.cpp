#include "fiscal/balancos/janelas/contabautom.h"
#include "fiscal/balancos/janelas/dialogofechamento.h"
#include "fiscal/balancos/janelas/democontab.h"
#include "fiscal/balancos/janelas/dialogorazao.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "platform/db/session.h"
#include "platform/errors/abort.h"
#include "platform/db/table.h"
#include "fiscal/balancos/janelas/transportesaldo.h"
#include "fiscal/balancos/janelas/visualizarrazaoporconta.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/typeover.h"

#include <map>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace fiscal::balancos::janelas {
namespace {

TEST(DialogoRazao, ConfereDatasTrocaAFaixaDoCaixaEImprimeOPedido)
{
    QMap<QString, QString> config{{QStringLiteral("DataInicial"), QStringLiteral("01/03/2010")}};
    QStringList mensagens;
    std::vector<PedidoRazao> pedidos;
    ServicosRazao s;
    s.exercicio = 2010;
    s.lerConfiguracao = [&](const QString &k, const QString &p) { return config.value(k, p); };
    s.gravarConfiguracao = [&](const QString &k, const QString &v) { config[k] = v; };
    s.informar = [&](const QString &t) { mensagens << t; };
    s.imprimir = [&](const PedidoRazao &p, bool) {
        pedidos.push_back(p);
        return platform::Status();
    };
    DialogoRazao d(nullptr, false, s);
    EXPECT_EQ(d.dataInicial()->text(), QStringLiteral("01/03/2010"));
    EXPECT_EQ(d.dataFinal()->text(), QStringLiteral("31/01/2010"));
    EXPECT_EQ(d.folhaInicial()->value(), 2);
    d.formatoCaixa()->setChecked(true);
    EXPECT_EQ(d.contaInicial()->text(), QStringLiteral("111.000-7"));
    EXPECT_EQ(d.contaFinal()->text(), QStringLiteral("111.999-9"));
    d.formatoCaixa()->setChecked(false);
    EXPECT_EQ(d.contaFinal()->text(), QStringLiteral("899.999-9"));

    d.dataFinal()->setText(QStringLiteral("31/03/2009"));
    d.imprimir();
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Erro no intervalo de datas.\rAno diferente do exercício atual.")});
    EXPECT_TRUE(pedidos.empty());
    d.dataFinal()->setText(QStringLiteral("31/03/2010"));
    d.contaInicial()->clear();
    d.centroCusto()->setText(QStringLiteral("0002"));
    d.historicos()->setChecked(true);
    d.imprimir();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].dataInicial, QDate(2010, 3, 1));
    EXPECT_EQ(pedidos[0].dataFinal, QDate(2010, 3, 31));
    EXPECT_EQ(pedidos[0].contaInicial, QStringLiteral("0"));
    EXPECT_EQ(pedidos[0].centroCusto, QStringLiteral("0002"));
    EXPECT_TRUE(pedidos[0].imprimirHistoricos);
    // O primeiro modelo fecha depois de imprimir e guarda as datas.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(config.value(QStringLiteral("DataFinal")), QStringLiteral("31/03/2010"));
}

TEST(TContabAutom, GravaAoTrocarDeContaEContabiliza)
{
    std::vector<ContaAutomatica> contas(2);
    contas[0].UsoVorn = 1;
    contas[0].CodCta = QStringLiteral("211.101-0");
    contas[0].DescrCta = QStringLiteral("FORNECEDOR A");
    contas[0].SaldoAtual = contas[0].BaixarValor = Currency::fromUnits(1000);
    contas[0].ContaContraPartidaPagto = QStringLiteral("111.102-0");
    contas[1].UsoVorn = 2;
    contas[1].CodCta = QStringLiteral("211.102-0");
    std::vector<ContaAutomatica> gravadas;
    QStringList erros;
    int contabilizacoes = 0;
    ServicosContabAutom s;
    s.listar = [&] { return Result<std::vector<ContaAutomatica>>(contas); };
    s.gravar = [&](const ContaAutomatica &c) {
        gravadas.push_back(c);
        return Status();
    };
    s.descricaoConta = [](const QString &c) { return c == u"111.102-0" ? QStringLiteral("BANCO") : QString(); };
    s.historicoPadrao = [](const QString &c) -> std::optional<std::array<QString, 5>> {
        if (c != u"0001")
            return std::nullopt;
        return std::array<QString, 5>{QStringLiteral("PAGTO NF *"), {}, {}, {}, {}};
    };
    s.contabilizar = [&](const Continuar &) {
        ++contabilizacoes;
        return Status();
    };
    s.erro = [&](const QString &t) { erros << t; };
    TContabAutom janela(nullptr, TituloContabilizacaoAutomatica(3, 2010), s);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Contabilização Automática - 03/2010"));
    ASSERT_EQ(janela.grade()->rowCount(), 2);
    EXPECT_EQ(janela.grade()->item(0, 2)->text(), QStringLiteral("1.000,00"));
    // O valor pago proposto com o separador de milhares, como o saldo na grade.
    EXPECT_EQ(janela.campoValor()->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(janela.descricaoContrapartida()->text(), QStringLiteral("BANCO"));
    janela.campoValor()->clear();
    QTest::keyClicks(janela.campoValor(), QStringLiteral("400."));
    EXPECT_EQ(janela.campoValor()->text(), QStringLiteral("400,"));
    janela.campoData()->setText(QStringLiteral("10/03/2010"));
    janela.campoHistorico()->setText(QStringLiteral("9999"));
    emit janela.campoHistorico()->editingFinished();
    EXPECT_EQ(erros, QStringList{QStringLiteral("Histórico não encontrado.")});
    janela.campoHistorico()->setText(QStringLiteral("0001"));
    emit janela.campoHistorico()->editingFinished();
    janela.proxima();
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].BaixarValor, Currency::fromUnits(400));
    EXPECT_EQ(gravadas[0].DataBaixa, QDate(2010, 3, 10));
    EXPECT_EQ(gravadas[0].HistoricoBaixa[0], QStringLiteral("PAGTO NF *"));
    EXPECT_EQ(janela.descricaoContrapartida()->text(), QStringLiteral("Descrição da Conta"));
    // A contrapartida em branco grava em branco; digitada só com os algarismos, grava a conta.
    janela.anterior();
    ASSERT_EQ(gravadas.size(), 2u);
    EXPECT_EQ(gravadas[1].ContaContraPartidaPagto, QString());
    janela.proxima();
    janela.campoContrapartida()->home(false);
    QTest::keyClicks(janela.campoContrapartida(), QStringLiteral("1111020"));
    janela.anterior();
    EXPECT_EQ(gravadas.back().ContaContraPartidaPagto, QStringLiteral("111.102-0"));
    janela.contabilizar();
    EXPECT_EQ(contabilizacoes, 1);
}

// Uma conta a baixar de R$ 1.000,00 em 01/03/2010, e a janela que a lista e guarda em
// `gravadas` o que grava.
ContaAutomatica contaDeMarco()
{
    ContaAutomatica c;
    c.UsoVorn = 1;
    c.CodCta = QStringLiteral("211.101-0");
    c.SaldoAtual = c.BaixarValor = Currency::fromUnits(1000);
    c.DataBaixa = QDate(2010, 3, 1);
    return c;
}

ServicosContabAutom servicosGravando(const std::vector<ContaAutomatica> &contas,
                                     std::vector<ContaAutomatica> &gravadas)
{
    ServicosContabAutom s;
    s.listar = [contas] { return Result<std::vector<ContaAutomatica>>(contas); };
    s.gravar = [&gravadas](const ContaAutomatica &c) {
        gravadas.push_back(c);
        return Status();
    };
    return s;
}

// Enter num campo não fecha a janela, e o que se digitou na conta atual fica gravado
// quando ela fecha ("&Fechar", Esc), como ao trocar de conta.
TEST(TContabAutom, EnterNaoFechaEFecharGuardaOQueSeDigitou)
{
    std::vector<ContaAutomatica> contas{contaDeMarco()};
    contas[0].ContaContraPartidaPagto = QStringLiteral("111.102-0");
    std::vector<ContaAutomatica> gravadas;
    const ServicosContabAutom s = servicosGravando(contas, gravadas);
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "&Fechar");
        gravadas.clear();
        TContabAutom janela(nullptr, TituloContabilizacaoAutomatica(3, 2010), s);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        janela.campoData()->selectAll();
        QTest::keyClicks(janela.campoData(), QStringLiteral("31/03/2010"));
        QTest::keyClick(janela.campoData(), Qt::Key_Return);
        EXPECT_TRUE(janela.isVisible()) << "Enter fechou a janela";
        // O dia da semana com os nomes do programa, como na janela do lote.
        QStringList rotulos;
        for (const QLabel *l : janela.findChildren<QLabel *>())
            if (l->text().startsWith(u'('))
                rotulos << l->text();
        EXPECT_EQ(rotulos, QStringList{QStringLiteral("(Quarta)")});
        janela.campoValor()->setFocus();
        janela.campoValor()->selectAll();
        QTest::keyClicks(janela.campoValor(), QStringLiteral("400"));
        if (esc)
            QTest::keyClick(&janela, Qt::Key_Escape);
        else
            windowtest::pressKey(&janela, Qt::Key_F);
        QApplication::processEvents();
        EXPECT_FALSE(janela.isVisible());
        ASSERT_EQ(gravadas.size(), 1u);
        EXPECT_EQ(gravadas[0].DataBaixa, QDate(2010, 3, 31));
        EXPECT_EQ(gravadas[0].BaixarValor, Currency::fromUnits(400));
    }
}

// Uma linha do histórico com "*" não se deixa: o Tab volta a ela com o "*" marcado,
// para o usuário completar o que falta; completada, o Tab segue. "&Fechar" sai mesmo assim.
TEST(TContabAutom, LinhaDoHistoricoComAsteriscoPrendeOFoco)
{
    std::vector<ContaAutomatica> contas{contaDeMarco()};
    contas[0].HistoricoBaixa = {QStringLiteral("PAGTO FORNECEDOR"), {}, {}, {}, {}};
    std::vector<ContaAutomatica> gravadas;
    const ServicosContabAutom s = servicosGravando(contas, gravadas);
    TContabAutom janela(nullptr, TituloContabilizacaoAutomatica(3, 2010), s);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QLineEdit *segunda = janela.linhaHistorico(1);
    for (int i = 0; i < 12 && QApplication::focusWidget() != segunda; ++i)
        pressLikeAPerson(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), segunda);
    typeLikeAPerson(QStringLiteral("NF * DE MARCO"));
    pressLikeAPerson(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), segunda) << "o Tab deixou a linha com o \"*\"";
    EXPECT_EQ(segunda->selectedText(), QStringLiteral("*"));
    typeLikeAPerson(QStringLiteral("123"));
    EXPECT_EQ(segunda->text(), QStringLiteral("NF 123 DE MARCO"));
    pressLikeAPerson(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), janela.linhaHistorico(2));
    // Outro "*", e a janela fecha por "&Fechar" com a linha como está.
    typeLikeAPerson(QStringLiteral("*"));
    windowtest::pressKey(QApplication::focusWidget(), Qt::Key_F);
    QApplication::processEvents();
    EXPECT_FALSE(janela.isVisible());
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].HistoricoBaixa[1], QStringLiteral("NF 123 DE MARCO"));
    EXPECT_EQ(gravadas[0].HistoricoBaixa[2], QStringLiteral("*"));
}

// F2 no código do histórico e na contrapartida abre a pesquisa de cada um e traz o
// escolhido (o histórico com as suas linhas, a conta com a descrição); F9 abre a calculadora.
TEST(TContabAutom, F2PesquisaHistoricoEContrapartidaF9Calculadora)
{
    std::vector<ContaAutomatica> contas(1);
    contas[0].UsoVorn = 1;
    contas[0].CodCta = QStringLiteral("211.101-0");
    contas[0].SaldoAtual = contas[0].BaixarValor = Currency::fromUnits(1000);
    ServicosContabAutom s;
    s.listar = [&] { return Result<std::vector<ContaAutomatica>>(contas); };
    s.gravar = [](const ContaAutomatica &) { return Status(); };
    s.descricaoConta = [](const QString &c) { return c == u"111.102-0" ? QStringLiteral("BANCO") : QString(); };
    s.historicoPadrao = [](const QString &c) -> std::optional<std::array<QString, 5>> {
        if (c != u"0001")
            return std::nullopt;
        return std::array<QString, 5>{QStringLiteral("PAGTO NF *"), {}, {}, {}, {}};
    };
    QStringList pesquisas;
    int calculadoras = 0;
    s.pesquisarHistorico = [&](QWidget *) {
        pesquisas << QStringLiteral("historico");
        return std::optional<QString>(QStringLiteral("0001"));
    };
    s.pesquisarConta = [&](QWidget *) {
        pesquisas << QStringLiteral("conta");
        return std::optional<QString>(QStringLiteral("111.102-0"));
    };
    s.calculadora = [&] { ++calculadoras; };
    TContabAutom janela(nullptr, TituloContabilizacaoAutomatica(3, 2010), s);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.campoHistorico()->setFocus();
    QTest::keyClick(janela.campoHistorico(), Qt::Key_F2);
    EXPECT_EQ(janela.campoHistorico()->text(), QStringLiteral("0001"));
    janela.campoContrapartida()->setFocus();
    QTest::keyClick(janela.campoContrapartida(), Qt::Key_F2);
    EXPECT_EQ(janela.campoContrapartida()->text(), QStringLiteral("111.102-0"));
    EXPECT_EQ(janela.descricaoContrapartida()->text(), QStringLiteral("BANCO"));
    EXPECT_EQ(pesquisas, (QStringList{QStringLiteral("historico"), QStringLiteral("conta")}));
    QTest::keyClick(janela.campoContrapartida(), Qt::Key_F9);
    EXPECT_EQ(calculadoras, 1);
}

TEST(DialogoFechamento, CancelarParaAApuracao)
{
    DialogoFechamento d(nullptr);
    const Continuar continuar = d.continuar();
    EXPECT_TRUE(continuar(1, 10));
    d.botaoCancelar()->click();
    EXPECT_FALSE(continuar(2, 10));
    EXPECT_TRUE(d.continuar()(0, 0));  // uma nova apuração começa sem o cancelamento
}

TEST(DialogoFechamento, MostraAEtapaEmCurso)
{
    DialogoFechamento d(nullptr);
    const Continuar continuar = d.continuar();
    continuar.avisar(QStringLiteral("Totalizando os grupos e subgrupos ..."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.etapa(), QStringLiteral("Totalizando os grupos e subgrupos ..."));
    (void)d.continuar();  // a apuração seguinte começa sem a etapa da anterior
    EXPECT_TRUE(d.etapa().isEmpty());
}

TEST(TransporteSaldo, ContasQueFaltamVaoParaAAreaDeTransferenciaComOAviso)
{
    QStringList avisos, copiados, erros;
    ServicosTransporte s;
    s.transportar = [](const Continuar &c) -> Result<ResultadoTransporte> {
        c(1, 2);
        ResultadoTransporte r;
        r.transportadas = 2;
        r.naoEncontradas << QStringLiteral("111.150-0 - CONTA ENCERRADA");
        return r;
    };
    s.informar = [&](const QString &t) { avisos << t; };
    s.copiar = [&](const QString &t) { copiados << t; };
    s.erro = [&](const QString &t) { erros << t; };
    TFrmTrnspSldoAnteriorContabil janela(nullptr, s);
    janela.botaoTransportar()->click();
    ASSERT_EQ(copiados.size(), 1);
    EXPECT_TRUE(copiados[0].contains(QStringLiteral("111.150-0 - CONTA ENCERRADA")));
    EXPECT_EQ(avisos, QStringList{MensagemErrosTransporte()});
    s.transportar = [](const Continuar &) -> Result<ResultadoTransporte> {
        return platform::makeError(QStringLiteral("Não existe lançamento no exercício anterior"));
    };
    TFrmTrnspSldoAnteriorContabil semAnterior(nullptr, s);
    semAnterior.botaoTransportar()->click();
    EXPECT_EQ(erros, QStringList{QStringLiteral("Não existe lançamento no exercício anterior")});
}


/// O filtro que o programa aplica às linhas: a demonstração e o período, com a
/// primeira linha corrente.
platform::Status FiltrarDemonstracao(platform::db::Table &demo, const QString &cod, const QString &periodo)
{
    auto r = demo.setFilter(QStringLiteral("[CodDemo]='") + cod + QStringLiteral("' and [Periodo]='") + periodo +
                            QStringLiteral("'"));
    if (!r.ok())
        return r;
    r = demo.setFiltered(true);
    return r.ok() ? demo.first() : r;
}

TEST(TDemoContab, RecalculaImportaEImprimeADemonstracaoEscolhida)
{
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table demo(&sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(demo, pasta.path(), "DEMO.DB", QStringLiteral("0001"));
    struct L {
        const char *cod, *op, *codigo, *tipo;
        double valor;
    };
    for (const L &l : {L{"01", "01", "0010", "T", 1000}, L{"01", "02", "0020", "P", 100}, L{"01", "02", "0030", "P", 300},
                       L{"01", "93", "0040", "T", 0}, L{"01", "94", "0050", "T", 0}, L{"02", "94", "0010", "T", 0}}) {
        ASSERT_TRUE(demo.append().ok());
        demo.field(QStringLiteral("CodDemo")).setAsString(QString::fromLatin1(l.cod));
        demo.field(QStringLiteral("Operacao")).setAsString(QString::fromLatin1(l.op));
        demo.field(QStringLiteral("Codigo")).setAsString(QString::fromLatin1(l.codigo));
        demo.field(QStringLiteral("TipoValor")).setAsString(QString::fromLatin1(l.tipo));
        demo.field(QStringLiteral("VlrConta")).setAsString(QStringLiteral("F"));
        if (l.valor != 0)
            demo.field(QString::fromLatin1(*l.tipo == 'T' ? "ValorTotal" : "ValorParcial")).setValue(l.valor);
        ASSERT_TRUE(demo.post().ok());
    }
    QStringList mensagens, filtros;
    std::vector<std::vector<LinhaDemonstracao>> impressas;
    bool cancelar = false;
    ServicosDemonstracao s;
    s.exercicio = 2012;
    s.demo = &demo;
    s.selecionar = [&](const QString &cod, const QString &periodo) {
        filtros << cod + u'/' + periodo;
        return FiltrarDemonstracao(demo, cod, periodo);
    };
    QList<QDate> apuracoes;  // o último dia de cada apuração pedida
    s.apurar = [&](const ImportacaoDemonstracao &p) -> platform::Result<SaldosPlano> {
        apuracoes << p.fim;
        if (cancelar)
            return platform::ui::silentAbort();
        return SaldosPlano();
    };
    s.contas = [&](const QString &coluna, const SaldosPlano &) -> platform::Result<std::vector<ContaVinculada>> {
        EXPECT_EQ(coluna, QStringLiteral("CodDRE"));
        return std::vector<ContaVinculada>{{QStringLiteral("0010"), QStringLiteral("411.000-0"), QStringLiteral("C"), 3,
                                            {}, *Currency::parse("2500"), {}, {}}};
    };
    s.imprimir = [&](const std::vector<LinhaDemonstracao> &l, const TipoDemonstracao &t) {
        EXPECT_EQ(t.titulo, QStringLiteral("Demonstração do Resultado do Exercício"));
        impressas.push_back(l);
        return platform::Status();
    };
    s.informar = [&](const QString &t) { mensagens << t; };
    TDemoContab w(nullptr, s);
    w.tipoDemonstracao()->setCurrentText(QStringLiteral("01 - DRE"));
    w.cmbBxPeriodo()->setCurrentText(QStringLiteral("AN-   Anual"));
    ASSERT_TRUE(s.selecionar(QStringLiteral("01"), QString()).ok());
    EXPECT_EQ(demo.recordCount(), 5);

    const auto valor = [&](const char *codigo, const char *campo) {
        EXPECT_TRUE(*demo.locate(QStringLiteral("Codigo"), {QString::fromLatin1(codigo)}));
        return demo.field(QString::fromLatin1(campo)).asCurrency();
    };
    ASSERT_TRUE(w.recalcularDemonstracao().ok());
    EXPECT_EQ(valor("0040", "ValorTotal"), *Currency::parse("400"));
    EXPECT_EQ(valor("0050", "ValorTotal"), *Currency::parse("600"));

    // Um texto digitado vale pela demonstração do seu código.
    w.tipoDemonstracao()->setCurrentText(QStringLiteral("02 qualquer"));
    EXPECT_EQ(w.tipoDemonstracao()->currentText(), QStringLiteral("02 - DLPA"));
    EXPECT_EQ(demo.recordCount(), 1);
    w.tipoDemonstracao()->setCurrentText(QStringLiteral("01 - DRE"));

    w.cmbBxPeriodo()->setCurrentText(QStringLiteral("B1-   1º Bimestre (Jan/Fev)"));
    EXPECT_EQ(filtros.last(), QStringLiteral("01/B1"));
    EXPECT_EQ(demo.recordCount(), 0);
    w.cmbBxPeriodo()->setCurrentText(QStringLiteral("AN-   Anual"));
    EXPECT_EQ(filtros.last(), QStringLiteral("01/"));
    // A janela apura os saldos do período ao abrir e a cada troca do período, não a
    // cada troca da demonstração.
    EXPECT_EQ(apuracoes, (QList<QDate>{QDate(2012, 12, 31), QDate(2012, 2, 29), QDate(2012, 12, 31)}));

    // Apuração cancelada: a mensagem e nada importado.
    cancelar = true;
    w.cmbBxPeriodo()->blockSignals(true);
    w.cmbBxPeriodo()->setCurrentText(QStringLiteral("B1-   1º Bimestre (Jan/Fev)"));
    w.cmbBxPeriodo()->blockSignals(false);
    EXPECT_FALSE(w.importarDadosContas().ok());
    EXPECT_EQ(mensagens.last(), QStringLiteral("A apuração do saldo atualizado foi cancelada."));
    EXPECT_EQ(valor("0010", "ValorTotal"), *Currency::parse("1000"));
    cancelar = false;
    ASSERT_TRUE(w.importarDadosContas().ok());
    EXPECT_EQ(valor("0010", "ValorTotal"), *Currency::parse("2500"));
    EXPECT_EQ(apuracoes.mid(3), (QList<QDate>{QDate(2012, 2, 29), QDate(2012, 2, 29)}));

    ASSERT_TRUE(w.imprimir().ok());
    ASSERT_EQ(impressas.size(), 1u);
    EXPECT_EQ(impressas[0].size(), 5u);
}


TEST(TDemoContab, ExcluirTodosSoDaDemonstracaoEPeriodoPesquisaEExportacao)
{
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table demo(&sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(demo, pasta.path(), "DEMO.DB", QStringLiteral("0001"));
    struct L {
        const char *cod, *periodo, *codigo;
    };
    for (const L &l : {L{"01", "", "0010"}, L{"01", "", "0020"}, L{"01", "T1", "0010"}, L{"02", "", "0010"}}) {
        ASSERT_TRUE(demo.append().ok());
        demo.field(QStringLiteral("CodDemo")).setAsString(QString::fromLatin1(l.cod));
        demo.field(QStringLiteral("Periodo")).setAsString(QString::fromLatin1(l.periodo));
        demo.field(QStringLiteral("Codigo")).setAsString(QString::fromLatin1(l.codigo));
        demo.field(QStringLiteral("Operacao")).setAsString(QStringLiteral("01"));
        ASSERT_TRUE(demo.post().ok());
    }
    QStringList mensagens, perguntas, legendas;
    bool confirma = false;
    int exportacoes = 0;
    ServicosDemonstracao s;
    s.exercicio = 2012;
    s.demo = &demo;
    s.selecionar = [&](const QString &cod, const QString &periodo) { return FiltrarDemonstracao(demo, cod, periodo); };
    s.informar = [&](const QString &t) { mensagens << t; };
    s.confirmar = [&](const QString &p) {
        perguntas << p;
        return confirma;
    };
    s.pesquisar = [&](const QString &legenda) {
        legendas << legenda;
        return platform::Status();
    };
    s.exportarPlanilha = [&] {
        ++exportacoes;
        return platform::Status();
    };
    TDemoContab w(nullptr, s);
    w.tipoDemonstracao()->setCurrentText(QStringLiteral("01 - DRE"));
    w.cmbBxPeriodo()->setCurrentText(QStringLiteral("AN-   Anual"));
    ASSERT_TRUE(s.selecionar(QStringLiteral("01"), QString()).ok());
    ASSERT_EQ(demo.recordCount(), 2);

    // O menu da grade tem a calculadora (F9) e a exclusão de todas as linhas.
    QStringList itens;
    for (QAction *a : w.grade()->actions())
        itens << a->text() + u'|' + a->shortcut().toString();
    EXPECT_EQ(itens, (QStringList{QStringLiteral("&Calculadora|F9"), QStringLiteral("Excluir todos os registros|")}));

    // Sem a confirmação nada sai; com ela, só as linhas da demonstração e do período.
    ASSERT_TRUE(w.excluirTodos().ok());
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Confirma a exclusão de todos os registros desta demonstração ?")});
    EXPECT_EQ(demo.recordCount(), 2);
    confirma = true;
    ASSERT_TRUE(w.excluirTodos().ok());
    EXPECT_EQ(demo.recordCount(), 0);
    ASSERT_TRUE(demo.setFiltered(false).ok());
    EXPECT_EQ(demo.recordCount(), 2);
    ASSERT_TRUE(s.selecionar(QStringLiteral("02"), QString()).ok());

    // A pesquisa leva a legenda da demonstração e é recusada com uma linha em edição.
    w.tipoDemonstracao()->setCurrentText(QStringLiteral("02 - DLPA"));
    ASSERT_TRUE(w.pesquisar().ok());
    EXPECT_EQ(legendas, QStringList{QStringLiteral("Pesquisa de Item na Demonstração de Lucros ou Prejuízos Acumulados")});
    ASSERT_TRUE(demo.edit().ok());
    const platform::Status emEdicao = w.pesquisar();
    ASSERT_FALSE(emEdicao.ok());
    EXPECT_EQ(emEdicao.error().text(), QStringLiteral("Primeiramente, finalize a edição do registro."));
    EXPECT_EQ(legendas.size(), 1);
    ASSERT_TRUE(demo.cancel().ok());

    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == u"Exportar Excel")
            b->click();
    EXPECT_EQ(exportacoes, 1);
}

TEST(TDemoContab, CopiasPerguntamAntesEConfiguracaoImprimeADemonstracaoDoPeriodo)
{
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table demo(&sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(demo, pasta.path(), "DEMO.DB", QStringLiteral("0001"));
    ASSERT_TRUE(demo.setIndexName(QStringLiteral("CODIGO INDEX")).ok());
    const auto linha = [](const char *op, const char *codigo) {
        LinhaDemonstracao l;
        l.Operacao = QString::fromLatin1(op);
        l.Codigo = QString::fromLatin1(codigo);
        l.TipoValor = QStringLiteral("T");
        return l;
    };
    QStringList perguntas, pedidos, mensagens;
    bool resposta = false, desistir = false;
    ServicosDemonstracao s;
    s.exercicio = 2012;
    s.demo = &demo;
    s.selecionar = [&](const QString &cod, const QString &periodo) {
        auto r = demo.setFilter(QStringLiteral("[CodDemo]='") + cod + QStringLiteral("' and [Periodo]='") + periodo +
                                QStringLiteral("'"));
        return r.ok() ? demo.setFiltered(true) : r;
    };
    s.informar = [&](const QString &t) { mensagens << t; };
    s.confirmar = [&](const QString &p) {
        perguntas << p;
        return resposta;
    };
    s.linhasGerais = [&](const QString &cod) -> platform::Result<std::vector<LinhaDemonstracao>> {
        pedidos << QStringLiteral("geral ") + cod;
        return std::vector<LinhaDemonstracao>{linha("98", "0010"), linha("94", "0020")};
    };
    s.linhasOutraEmpresa = [&](const QString &cod,
                               const QString &periodo) -> platform::Result<std::vector<LinhaDemonstracao>> {
        pedidos << QStringLiteral("outra ") + cod + u'/' + periodo;
        if (desistir)
            return platform::ui::silentAbort();
        return std::vector<LinhaDemonstracao>{linha("01", "0020"), linha("01", "0030")};
    };
    s.imprimirConfiguracao = [&](const TipoDemonstracao &t, const QString &periodo) {
        pedidos << QStringLiteral("config ") + t.codigo + u'/' + periodo;
        return platform::Status();
    };
    TDemoContab w(nullptr, s);
    w.tipoDemonstracao()->setCurrentText(QStringLiteral("A3 - Personalizada 3"));
    w.cmbBxPeriodo()->setCurrentText(QStringLiteral("T2-   2º Trimestre"));
    const auto codigos = [&] {
        QStringList r;
        for (auto st = demo.first(); !demo.eof(); st = demo.next())
            r << demo.field(QStringLiteral("Codigo")).asString() + u'/' +
                     demo.field(QStringLiteral("Periodo")).asString();
        return r;
    };

    // Cancelada a pergunta, nada é lido nem copiado.
    ASSERT_TRUE(w.copiarGeral().ok());
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Deseja copiar a Personalizada 3 (Geral) ?")});
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_TRUE(codigos().isEmpty());
    resposta = true;
    ASSERT_TRUE(w.copiarGeral().ok());
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("0010/T2"), QStringLiteral("0020/T2")}));

    // De outra empresa: a escolha vem antes da pergunta; o código que já existe fica.
    perguntas.clear();
    desistir = true;
    EXPECT_TRUE(platform::ui::isSilentAbort(w.copiarOutraEmpresa()));
    EXPECT_TRUE(perguntas.isEmpty());
    desistir = false;
    ASSERT_TRUE(w.copiarOutraEmpresa().ok());
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Confirma a cópia da Personalizada 3 da empresa selecionada ?")});
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("0010/T2"), QStringLiteral("0020/T2"), QStringLiteral("0030/T2")}));
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("geral A3"), QStringLiteral("outra A3/T2"),
                                    QStringLiteral("outra A3/T2")}));

    ASSERT_TRUE(w.imprimirConfiguracao().ok());
    EXPECT_EQ(pedidos.last(), QStringLiteral("config A3/T2"));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST(TDemoContab, ContasDaLinhaCorrenteAdicionarExcluirERelacaoDasNaoConfiguradas)
{
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table demo(&sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(demo, pasta.path(), "DEMO.DB", QStringLiteral("0001"));
    for (const char *codigo : {"0010", "0020"}) {
        ASSERT_TRUE(demo.append().ok());
        demo.field(QStringLiteral("CodDemo")).setAsString(QStringLiteral("01"));
        demo.field(QStringLiteral("Operacao")).setAsString(QStringLiteral("01"));
        demo.field(QStringLiteral("Codigo")).setAsString(QString::fromLatin1(codigo));
        demo.field(QStringLiteral("Descricao")).setAsString(QStringLiteral("LINHA ") + QString::fromLatin1(codigo));
        ASSERT_TRUE(demo.post().ok());
    }
    ASSERT_TRUE(demo.setIndexName(QStringLiteral("CODIGO INDEX")).ok());
    // O plano de mentira: conta -> linha vinculada na DRE.
    std::map<QString, QString> vinculos{{QStringLiteral("111.101-0"), QStringLiteral("0010")}};
    QStringList mensagens, copiado;
    std::optional<QString> escolha, grau;
    QStringList naoConfiguradas;
    ServicosDemonstracao s;
    s.exercicio = 2012;
    s.demo = &demo;
    s.informar = [&](const QString &t) { mensagens << t; };
    s.contasDaLinha = [&](const TipoDemonstracao &t, const QString &linha,
                          const SaldosPlano *) -> platform::Result<std::vector<ContaDaLinha>> {
        EXPECT_EQ(t.colunaPlano, QStringLiteral("CodDRE"));
        std::vector<ContaDaLinha> r;
        for (const auto &[conta, l] : vinculos)
            if (l == linha)
                r.push_back({conta, QStringLiteral("CONTA ") + conta, 5, *Currency::parse("10"), {}});
        return r;
    };
    s.escolherConta = [&] { return escolha; };
    s.vincular = [&](const TipoDemonstracao &, const QString &conta, const QString &linha) {
        vinculos[conta] = linha;
        return platform::Status();
    };
    s.perguntarGrau = [&] { return grau; };
    s.contasNaoConfiguradas = [&](const TipoDemonstracao &, int g,
                                  const SaldosPlano *) -> platform::Result<QStringList> {
        EXPECT_EQ(g, 4);
        return naoConfiguradas;
    };
    s.copiarParaAreaTransferencia = [&](const QString &t) { copiado << t; };
    TDemoContab w(nullptr, s);
    ASSERT_TRUE(demo.first().ok());
    ASSERT_TRUE(w.atualizarContas().ok());
    ASSERT_EQ(w.contas()->rowCount(), 1);
    EXPECT_EQ(w.contas()->item(0, 0)->text(), QStringLiteral("111.101-0"));
    EXPECT_EQ(w.contas()->item(0, 3)->text(), QStringLiteral("10,00"));

    // Pesquisa cancelada: nada muda; escolhida: a conta passa a ser da linha.
    ASSERT_TRUE(w.adicionarConta().ok());
    EXPECT_EQ(vinculos.size(), 1u);
    escolha = QStringLiteral("311.101-0");
    ASSERT_TRUE(w.adicionarConta().ok());
    EXPECT_EQ(vinculos[QStringLiteral("311.101-0")], QStringLiteral("0010"));
    ASSERT_EQ(w.contas()->rowCount(), 2);

    // Excluir desfaz o vínculo da conta selecionada.
    w.contas()->setCurrentCell(0, 0);
    ASSERT_TRUE(w.excluirConta().ok());
    EXPECT_EQ(vinculos[QStringLiteral("111.101-0")], QString());
    ASSERT_EQ(w.contas()->rowCount(), 1);
    EXPECT_EQ(w.contas()->item(0, 0)->text(), QStringLiteral("311.101-0"));

    // A grade segue a linha corrente.
    ASSERT_TRUE(demo.next().ok());
    ASSERT_TRUE(w.atualizarContas().ok());
    EXPECT_EQ(w.contas()->rowCount(), 0);

    // As não configuradas: grau errado, nenhuma, e algumas para a área de transferência.
    grau = QStringLiteral("9");
    EXPECT_EQ(w.relacionarNaoConfiguradas().error().text(), MensagemGrauInvalido());
    grau = QStringLiteral("4");
    ASSERT_TRUE(w.relacionarNaoConfiguradas().ok());
    EXPECT_EQ(mensagens.last(), MensagemTodasConfiguradas());
    EXPECT_TRUE(copiado.isEmpty());
    naoConfiguradas = {QStringLiteral("A"), QStringLiteral("B")};
    ASSERT_TRUE(w.relacionarNaoConfiguradas().ok());
    EXPECT_EQ(mensagens.last(), MensagemContasNaoConfiguradas());
    EXPECT_EQ(copiado, QStringList{QStringLiteral("A\r\nB")});
}

// Os menus do botão direito das janelas do razão e da contabilização automática:
// cada item com a sua tecla.
TEST(MenusContabeis, ItensDoBotaoDireitoComAsSuasTeclas)
{
    const auto itens = [](const QWidget &w) {
        QStringList r;
        for (const QAction *a : w.actions())
            r << a->text() + u'|' + a->shortcut().toString();
        return r;
    };
    TFrmVisualizarRazaoPorConta razao(nullptr, ServicosRazaoPorConta{});
    EXPECT_EQ(razao.contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(itens(razao), (QStringList{QStringLiteral("Pesquisa de campo|F2"), QStringLiteral("Fechar janela|Esc"),
                                         QStringLiteral("Apagar registro atual|Ctrl+Del"),
                                         QStringLiteral("Colar da área de transferência|Ctrl+V")}));
    ServicosContabAutom s;
    s.listar = [] { return Result<std::vector<ContaAutomatica>>(std::vector<ContaAutomatica>{}); };
    TContabAutom contab(nullptr, QStringLiteral("Contabilização Automática - 03/2010"), s);
    EXPECT_EQ(itens(contab), (QStringList{QStringLiteral("Pesquisar no Campo Atual|F2"),
                                          QStringLiteral("&Visualizar Razão da Conta|F8"),
                                          QStringLiteral("&Calculadora|F9")}));
}

TEST(TFrmVisualizarRazaoPorConta, FiltraSomaEExcluiDepoisDaPergunta)
{
    std::vector<LinhaRazaoConta> diario;
    for (int i = 1; i <= 3; ++i) {
        LinhaRazaoConta l;
        l.UsoVorn = i;
        l.Lote = 10 + i;
        l.Data = QDate(2010, i, 5);
        l.CodCta = i == 3 ? QStringLiteral("411.101-0") : QStringLiteral("111.101-0");
        l.DebCred = i == 2 ? QStringLiteral("C") : QStringLiteral("D");
        (i == 2 ? l.ValorCred : l.ValorDeb) = *Currency::parse(i == 1 ? "1234.5" : "80");
        diario.push_back(l);
    }
    QStringList perguntas, consultas;
    bool resposta = false;
    ServicosRazaoPorConta s;
    s.linhas = [&](const QString &conta) -> platform::Result<std::vector<LinhaRazaoConta>> {
        consultas << conta;
        std::vector<LinhaRazaoConta> r;
        for (const auto &l : diario)
            if (l.CodCta == conta)
                r.push_back(l);
        return r;
    };
    s.descricaoConta = [](const QString &c) { return c == QStringLiteral("111.101-0") ? QStringLiteral("CAIXA") : QString(); };
    s.confirmar = [&](const QString &p) {
        perguntas << p;
        return resposta;
    };
    s.excluir = [&](const LinhaRazaoConta &l) {
        std::erase_if(diario, [&](const LinhaRazaoConta &d) { return d.UsoVorn == l.UsoVorn; });
        return platform::Status();
    };
    TFrmVisualizarRazaoPorConta w(nullptr, s);
    EXPECT_EQ(w.totalDebitos()->text(), QStringLiteral("0,00"));
    // A conta se digita só com os algarismos, como nos outros campos de conta.
    QTest::keyClicks(w.conta(), QStringLiteral("1111010"));
    EXPECT_EQ(w.conta()->text(), QStringLiteral("111.101-0"));
    emit w.conta()->editingFinished();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Razão da conta: CAIXA"));
    ASSERT_TRUE(w.Filtrar().ok());
    EXPECT_EQ(w.grade()->rowCount(), 2);
    EXPECT_EQ(w.totalDebitos()->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(w.totalCreditos()->text(), QStringLiteral("80,00"));
    EXPECT_EQ(w.grade()->item(0, 2)->text(), QStringLiteral("1234,50"));

    // Sem confirmação nada é apagado.
    w.grade()->selectRow(0);
    ASSERT_TRUE(w.ApagarRegistroAtual().ok());
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0], QStringLiteral("Confirma a exclusão do lançamento ID 1 do lote 11 ?"));
    EXPECT_EQ(diario.size(), 3u);
    resposta = true;
    ASSERT_TRUE(w.ApagarRegistroAtual().ok());
    EXPECT_EQ(diario.size(), 2u);
    EXPECT_EQ(w.grade()->rowCount(), 1);
    EXPECT_EQ(w.totalDebitos()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.totalCreditos()->text(), QStringLiteral("80,00"));

    // Conta sem linhas: grade vazia e totais zerados; mudar o texto zera os totais.
    w.conta()->setText(QStringLiteral("999.999-9"));
    EXPECT_EQ(w.totalCreditos()->text(), QStringLiteral("0,00"));
    ASSERT_TRUE(w.Filtrar().ok());
    EXPECT_EQ(w.grade()->rowCount(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Razão da conta: CAIXA"));
    ASSERT_TRUE(w.ApagarRegistroAtual().ok());
    EXPECT_EQ(perguntas.size(), 2);
}

} // namespace
} // namespace fiscal::balancos::janelas
