// O seletor de empresa (pesquisa incremental, confirmação automática com a empresa
// fixada) e a filtragem de empresas.
#include "fiscal/cadastros/janelas/seletorempresa.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"
#include "platform/ui/tests/typeover.h"

#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/windowtestguard.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using fiscal::janelas::TPesquisaEmpresa;
using fiscal::janelas::TSelEmpresas;

class SeletorEmpresaTest : public TabelaEmpresasTeste {
protected:
    void SetUp() override
    {
        TabelaEmpresasTeste::SetUp();
        incluir("0100", "Beta Serviços");
        incluir("0010", "Alfa Comércio");
        incluir("0200", "Gama Indústria");
        ASSERT_TRUE(empresas->first().ok());
    }
};

TEST_F(SeletorEmpresaTest, PesquisaIncrementalPorCodigoERazao)
{
    TPesquisaEmpresa seletor(nullptr, *empresas);
    seletor.show();
    QTest::keyClicks(seletor.Edit2(), QStringLiteral("01"));
    EXPECT_EQ(valor("Código"), QStringLiteral("0100"));
    QTest::keyClicks(seletor.Edit2(), QStringLiteral("9"));
    EXPECT_EQ(valor("Código"), QStringLiteral("0100")) << "código inexistente não move";
    QTest::keyClicks(seletor.Edit1(), QStringLiteral("gama"));
    EXPECT_EQ(valor("Código"), QStringLiteral("0200"));
    seletor.Button1()->click();
    EXPECT_EQ(seletor.result(), QDialog::Accepted);
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Gama Indústria"));
}

// O seletor abre com o cursor na caixa do código: End leva à última empresa e Home à
// primeira, como o rótulo diz, também de uma caixa de pesquisa.
TEST_F(SeletorEmpresaTest, HomeEEndNasCaixasDePesquisaMovemAsEmpresas)
{
    TPesquisaEmpresa seletor(nullptr, *empresas);
    seletor.show();
    seletor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&seletor));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), seletor.Edit2());
    const QString primeira = valor("Código");
    pressLikeAPerson(Qt::Key_End);
    const QString ultima = valor("Código");
    EXPECT_NE(ultima, primeira);
    pressLikeAPerson(Qt::Key_Home);
    EXPECT_EQ(valor("Código"), primeira);
    QTest::mouseClick(seletor.Edit1(), Qt::LeftButton);
    pressLikeAPerson(Qt::Key_End);
    EXPECT_EQ(valor("Código"), ultima);
    seletor.reject();
}

// Nas grades, uma fonte maior que a de costume pela duração do teste.
struct FonteMaiorNasGrades {
    FonteMaiorNasGrades()
    {
        QFont maior = antes;
        maior.setPointSizeF(antes.pointSizeF() * 1.2);
        QApplication::setFont(maior, "QTableView");
    }
    ~FonteMaiorNasGrades() { QApplication::setFont(antes, "QTableView"); }
    const QFont antes = QApplication::font();
};

// As quatro colunas cabem inteiras na janela, cada uma com a largura do seu campo,
// também com uma fonte maior na grade.
TEST_F(SeletorEmpresaTest, ColunasInteirasNaJanela)
{
    FonteMaiorNasGrades fonte;
    TPesquisaEmpresa seletor(nullptr, *empresas);
    seletor.show();
    QApplication::processEvents();
    platform::ui::DbGrid *grade = seletor.grid();
    ASSERT_EQ(grade->model()->columnCount(), 4);
    const int digito = grade->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < 4; ++c) {
        const platform::db::Field *campo = empresas->findField(grade->datasetModel()->column(c).field);
        ASSERT_NE(campo, nullptr);
        EXPECT_GE(grade->columnWidth(c), campo->displayWidth() * digito) << c;
    }
    const QHeaderView *cabecalho = grade->horizontalHeader();
    const int fim = cabecalho->sectionViewportPosition(3) + cabecalho->sectionSize(3);
    EXPECT_LE(fim, grade->viewport()->width()) << "a última coluna é cortada pela janela";
}

TEST_F(SeletorEmpresaTest, EmpresaFixadaConfirmaSozinho)
{
    TPesquisaEmpresa seletor(nullptr, *empresas, [] { return true; });
    QTimer::singleShot(windowtest::waitLimitMs(), &seletor, [&] { seletor.reject(); });  // rede de segurança
    EXPECT_EQ(seletor.exec(), QDialog::Accepted);
    EXPECT_FALSE(seletor.TimerCursor()->isActive());
}

// Onde a tela deixa mover o ponteiro, ele desliza até o meio do OK, um ponto por eixo a
// cada passo; o usuário que mexe o mouse no caminho o vê saltar para o OK; com a
// empresa fixada, o seletor confirma quando ele chega.
TEST_F(SeletorEmpresaTest, PonteiroDeslizaAteOOkEConfirma)
{
    TPesquisaEmpresa seletor(nullptr, *empresas, [] { return true; });
    QTimer::singleShot(windowtest::waitLimitMs(), &seletor, [&] { seletor.reject(); });  // rede de segurança
    bool deslizou = false;
    const QPoint desvio(300, 200);
    QPoint meioDoOk, noCaminho;
    QList<QPoint> depoisDoDesvio;
    QTimer::singleShot(0, &seletor, [&] {
        deslizou = seletor.deslizando();
        if (!deslizou)
            return;
        meioDoOk = seletor.Button1()->mapToGlobal(seletor.Button1()->rect().center());
        noCaminho = QCursor::pos(seletor.screen());
        QCursor::setPos(seletor.screen(), meioDoOk + desvio);  // o usuário mexe o mouse
        // O que o ponteiro faz até o seletor fechar: nenhum passo a partir do desvio.
        auto *olhar = new QTimer(&seletor);
        QObject::connect(olhar, &QTimer::timeout, &seletor, [&] {
            const QPoint p = QCursor::pos(seletor.screen());
            if (depoisDoDesvio.isEmpty() || depoisDoDesvio.last() != p)
                depoisDoDesvio << p;
        });
        olhar->start(0);
    });
    EXPECT_EQ(seletor.exec(), QDialog::Accepted);
    if (!deslizou)
        GTEST_SKIP() << "esta tela não deixa o programa mover o ponteiro";
    EXPECT_NE(noCaminho, meioDoOk);
    // O deslize não sai do seletor: fora dele, o foco iria para a janela sob o ponteiro.
    EXPECT_TRUE(seletor.geometry().contains(noCaminho)) << noCaminho.x() << "," << noCaminho.y();
    EXPECT_LE(noCaminho.x() - meioDoOk.x(), TPesquisaEmpresa::kDeslizeEmPontos);
    EXPECT_LE(noCaminho.y() - meioDoOk.y(), TPesquisaEmpresa::kDeslizeEmPontos);
    EXPECT_GT(noCaminho.x(), meioDoOk.x());
    for (const QPoint &p : depoisDoDesvio)
        EXPECT_TRUE(p == meioDoOk + desvio || p == meioDoOk) << p.x() << "," << p.y();
    EXPECT_EQ(QCursor::pos(seletor.screen()), meioDoOk);
}

TEST_F(SeletorEmpresaTest, SemFixarEsperaOUsuario)
{
    bool fixada = false;
    TPesquisaEmpresa seletor(nullptr, *empresas, [&] { return fixada; });
    seletor.show();
    QTest::qWait(TPesquisaEmpresa::kConfirmacaoAutomaticaMs * 3);
    EXPECT_TRUE(seletor.isVisible());
    seletor.Button2()->click();
    EXPECT_EQ(seletor.result(), QDialog::Rejected);
}

// Uma outra estação grava no cadastro depois de o seletor ter lido a grade; o seletor
// mostrado de novo mostra e escolhe o que ela gravou: a empresa nova está na grade e
// no lugar dela na ordem (PgDn a partir de 0010), e a razão social alterada da empresa
// atual é a que o cadastro tem.
TEST_F(SeletorEmpresaTest, MostradoDeNovoVeOQueOutraEstacaoGravou)
{
    TPesquisaEmpresa seletor(nullptr, *empresas);
    seletor.show();
    QTest::keyClicks(seletor.Edit2(), QStringLiteral("0010"));
    QTest::keyClick(seletor.Edit2(), Qt::Key_Escape);
    ASSERT_FALSE(seletor.isVisible());
    ASSERT_EQ(valor("Código"), QStringLiteral("0010"));

    platform::db::Session outraEstacao;
    outraEstacao.setAlias(QStringLiteral("JubFisc2"), pasta.path());
    platform::db::Table outra(&outraEstacao);
    outra.setDatabaseName(QStringLiteral("JubFisc2"));
    outra.setTableName(QStringLiteral("EMPRESA2.DB"));
    ASSERT_TRUE(outra.open().ok());
    ASSERT_TRUE(outra.append().ok());
    outra.field(QStringLiteral("Código")).setAsString(QStringLiteral("0050"));
    outra.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Delta Transportes"));
    ASSERT_TRUE(outra.post().ok());
    ASSERT_TRUE(outra.locate(QStringLiteral("Código"), {QStringLiteral("0010")}).value());
    ASSERT_TRUE(outra.edit().ok());
    outra.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Alfa Comércio Ltda"));
    ASSERT_TRUE(outra.post().ok());

    seletor.show();
    seletor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&seletor));
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Alfa Comércio Ltda"));
    const QAbstractItemModel *grade = seletor.grid()->model();
    QStringList codigos;
    for (int l = 0; l < grade->rowCount(); ++l)
        codigos << grade->index(l, 0).data().toString();
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("0010"), QStringLiteral("0050"), QStringLiteral("0100"),
                                    QStringLiteral("0200")}));
    QTest::keyClick(seletor.Edit2(), Qt::Key_PageDown);
    QTest::keyClick(seletor.Edit2(), Qt::Key_Return);
    EXPECT_EQ(seletor.result(), QDialog::Accepted);
    EXPECT_EQ(valor("Código"), QStringLiteral("0050"));
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Delta Transportes"));
}

// O cadastro que conta as linhas que as grades leem, para a frente e para trás.
class EmpresasContadas : public platform::db::Table {
public:
    using Table::Table;
    int linhasLidas = 0;

protected:
    platform::Status cursorPeek(const Row *depois, int limite, std::vector<Row> &linhas, const QList<int> &campos) override
    {
        const size_t antes = linhas.size();
        platform::Status s = Table::cursorPeek(depois, limite, linhas, campos);
        linhasLidas += static_cast<int>(linhas.size() - antes);
        return s;
    }
    platform::Status cursorPeekBefore(const Row &antes, int limite, std::vector<Row> &linhas, const QList<int> &campos) override
    {
        const size_t lidas = linhas.size();
        platform::Status s = Table::cursorPeekBefore(antes, limite, linhas, campos);
        linhasLidas += static_cast<int>(linhas.size() - lidas);
        return s;
    }
    platform::Result<bool> cursorPrior(Row &linha) override
    {
        platform::Result<bool> r = Table::cursorPrior(linha);
        if (r && *r)
            ++linhasLidas;
        return r;
    }
};

// Cada vez que aparece, o seletor lê cada linha do cadastro uma vez (a releitura e a
// grade não leem duas vezes; a empresa atual a grade toma do cadastro, sem lê-la de
// novo), e a grade mostra a empresa atual.
TEST_F(SeletorEmpresaTest, LeOCadastroUmaVezACadaVezQueAparece)
{
    EmpresasContadas contadas(&sessao);
    contadas.setDatabaseName(QStringLiteral("JubFisc2"));
    contadas.setTableName(QStringLiteral("EMPRESA2.DB"));
    ASSERT_TRUE(contadas.setIndexName(QStringLiteral("CODIGO INDEX")).ok());
    ASSERT_TRUE(contadas.open().ok());
    ASSERT_TRUE(contadas.locate(QStringLiteral("Código"), {QStringLiteral("0100")}).value());

    TPesquisaEmpresa seletor(nullptr, contadas);
    EXPECT_EQ(contadas.linhasLidas, 0) << "a grade lê ao aparecer, não ao ser montada";
    for (int vez = 1; vez <= 2; ++vez) {
        contadas.linhasLidas = 0;
        seletor.show();
        EXPECT_EQ(contadas.linhasLidas, 2) << "vez " << vez;
        EXPECT_EQ(seletor.grid()->currentIndex().row(), 1) << "vez " << vez;
        QTest::keyClick(seletor.Edit2(), Qt::Key_Return);
        EXPECT_EQ(seletor.result(), QDialog::Accepted);
        EXPECT_EQ(contadas.field(QStringLiteral("Código")).asString(), QStringLiteral("0100"));
    }
}

// Um escritório grande: o seletor lê só as linhas em volta da empresa atual, quantas
// houver antes dela no cadastro; a empresa digitada é a escolhida, e subindo pela grade
// com as setas aparecem as empresas de cima, na ordem, até a escolhida.
TEST_F(SeletorEmpresaTest, EscritorioGrandeLeSoEmVoltaDaEmpresaAtual)
{
    const auto codigo = [](int n) { return QString::number(n).rightJustified(4, QLatin1Char('0')); };
    {
        platform::db::Transaction lote(*empresas);
        for (int n = 1; n <= 400; ++n) {
            ASSERT_TRUE(empresas->append().ok());
            empresas->field(QStringLiteral("Código")).setAsString(codigo(1000 + n));
            empresas->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Empresa %1").arg(n));
            ASSERT_TRUE(empresas->post().ok());
        }
        ASSERT_TRUE(lote.commit().ok());
    }
    EmpresasContadas contadas(&sessao);
    contadas.setDatabaseName(QStringLiteral("JubFisc2"));
    contadas.setTableName(QStringLiteral("EMPRESA2.DB"));
    ASSERT_TRUE(contadas.setIndexName(QStringLiteral("CODIGO INDEX")).ok());
    ASSERT_TRUE(contadas.open().ok());
    ASSERT_TRUE(contadas.locate(QStringLiteral("Código"), {codigo(1300)}).value());

    // Uma leitura em volta da empresa atual e uma em volta de cada empresa achada
    // fora dela: bem menos que as centenas de linhas antes da empresa.
    constexpr int kEmVolta = platform::ui::DatasetModel::kAbove + 1 + platform::ui::DatasetModel::kAfter;
    TPesquisaEmpresa seletor(nullptr, contadas);
    seletor.resize(640, 420);
    seletor.show();
    EXPECT_LE(contadas.linhasLidas, kEmVolta);
    EXPECT_EQ(seletor.grid()->currentIndex().data().toString(), codigo(1300));
    contadas.linhasLidas = 0;
    QTest::keyClicks(seletor.Edit2(), codigo(1250));
    EXPECT_LE(contadas.linhasLidas, 4 * kEmVolta);
    QTest::keyClick(seletor.Edit2(), Qt::Key_Return);
    ASSERT_EQ(seletor.result(), QDialog::Accepted);
    EXPECT_EQ(contadas.field(QStringLiteral("Código")).asString(), codigo(1250));

    contadas.linhasLidas = 0;
    seletor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seletor));
    EXPECT_LE(contadas.linhasLidas, kEmVolta);
    seletor.grid()->setFocus();
    QStringList vistas;
    for (int passo = 0; passo < 40; ++passo) {
        QTest::keyClick(seletor.grid(), Qt::Key_Up);
        QApplication::processEvents();
        vistas << seletor.grid()->currentIndex().data().toString();
    }
    QStringList esperadas;
    for (int n = 249; n >= 210; --n)
        esperadas << codigo(1000 + n);
    EXPECT_EQ(vistas, esperadas);
    QTest::keyClick(seletor.grid(), Qt::Key_Return);
    ASSERT_EQ(seletor.result(), QDialog::Accepted);
    EXPECT_EQ(contadas.field(QStringLiteral("Código")).asString(), codigo(1210));
}

class SelEmpresasTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *nome : {"A", "B", "C", "D"})
            dialogo.listas().acrescentarDisponivel({QString::fromUtf8(nome), {}, false});
        dialogo.show();
    }
    QStringList itens(QListWidget *lista)
    {
        QStringList t;
        for (int i = 0; i < lista->count(); ++i)
            t << lista->item(i)->text();
        return t;
    }
    TSelEmpresas dialogo;
};

TEST_F(SelEmpresasTest, TresMarcadasChegamInvertidas)
{
    EXPECT_FALSE(dialogo.ExcludeBtn()->isEnabled());
    for (int i : {0, 1, 2})
        dialogo.SrcList()->item(i)->setSelected(true);
    dialogo.IncludeBtn()->click();
    EXPECT_EQ(itens(dialogo.DstList()), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_TRUE(dialogo.ExcludeBtn()->isEnabled());
    EXPECT_TRUE(dialogo.ExAllBtn()->isEnabled());
}

TEST_F(SelEmpresasTest, UltimaIncluidaDesligaIncluir)
{
    for (int i : {0, 1, 2, 3})
        dialogo.SrcList()->item(i)->setSelected(true);
    dialogo.IncludeBtn()->click();
    EXPECT_EQ(dialogo.SrcList()->count(), 0);
    EXPECT_FALSE(dialogo.IncludeBtn()->isEnabled());
    EXPECT_FALSE(dialogo.IncAllBtn()->isEnabled());
    dialogo.ExAllBtn()->click();
    EXPECT_EQ(itens(dialogo.SrcList()),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
}

// Uma empresa só: o cursor está nela sem marcá-la (a seta não tem para onde ir); ">"
// pelo teclado a move assim mesmo.
TEST(SelEmpresasUmaSo, MaiorMoveAEmpresaDoCursor)
{
    TSelEmpresas dialogo;
    dialogo.listas().acrescentarDisponivel({QStringLiteral("0001 - ALFA"), {}, false});
    dialogo.show();
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab}) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), dialogo.IncludeBtn());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(dialogo.DstList()->count(), 1);
    EXPECT_EQ(dialogo.DstList()->item(0)->text(), QStringLiteral("0001 - ALFA"));
    EXPECT_EQ(dialogo.SrcList()->count(), 0);
}

// Só pelo teclado: as setas marcam, Tab chega aos botões e a barra de espaço os aperta;
// depois de um movimento as setas continuam do item que ficou marcado.
TEST_F(SelEmpresasTest, MovimentosPeloTeclado)
{
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    ASSERT_EQ(QApplication::focusWidget(), dialogo.SrcList());
    const auto teclas = [](std::initializer_list<Qt::Key> lista) {
        for (Qt::Key k : lista)
            QTest::keyClick(QApplication::focusWidget(), k);
    };
    // B marcado, Tab passa pelas selecionadas até ">".
    teclas({Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab});
    ASSERT_EQ(QApplication::focusWidget(), dialogo.IncludeBtn());
    teclas({Qt::Key_Space});
    EXPECT_EQ(itens(dialogo.DstList()), QStringList{QStringLiteral("B")});
    // Voltou às disponíveis com C marcado (o lugar de B): a seta desce para D.
    ASSERT_EQ(QApplication::focusWidget(), dialogo.SrcList());
    teclas({Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space});
    EXPECT_EQ(itens(dialogo.DstList()), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
    EXPECT_EQ(itens(dialogo.SrcList()), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // "<" pelo teclado: nas selecionadas a barra marca B, três Tabs chegam ao botão.
    teclas({Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    ASSERT_EQ(QApplication::focusWidget(), dialogo.ExcludeBtn());
    teclas({Qt::Key_Space});
    EXPECT_EQ(itens(dialogo.SrcList()), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // Enter confirma; o chamador lê as selecionadas.
    teclas({Qt::Key_Return});
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    ASSERT_EQ(dialogo.listas().selecionadas().size(), 1U);
    EXPECT_EQ(dialogo.listas().selecionadas().front().texto, QStringLiteral("D"));
}

} // namespace
