// Os registros da Paraíba dos postos de combustível: o tipo de declaração e o regime de
// pagamento que a janela recusa ao sair do campo também não se gravam pelo navegador
// (Ctrl+G): a mensagem volta, o foco fica no campo e nada é gravado até o valor certo.
#include "programafiscalteste.h"

#include "fiscal/combustiveis/janelas/postospbjanela.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace fiscal;

namespace {

namespace c = fiscal::campos;

// The tests drive the fuel station window with key events, opened by its menu action, so the
// fixture needs a running program and a PB company whose tables exist. The steps inside the window
// run in a callback handed to naJanela before the action is triggered. What they see goes to local
// variables of the test, and the main checks come after trigger() returns, starting with whether
// the callback ran.
class DeclaracaoPostosPBTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        // A fatal failure in the base SetUp returns only from that method, so without this check
        // the lines below would go on with a program that is not ready.
        if (HasFatalFailure())
            return;
        partir();
        platform::db::Table &e = dados->dm1().Empresas();
        ASSERT_TRUE(e.append());
        e.field(c::Codigo).setAsString(QStringLiteral("0001"));
        e.field(c::Razao_Social).setAsString(QStringLiteral("POSTO TESTE LTDA"));
        e.field(c::UF).setAsString(QStringLiteral("PB"));
        ASSERT_TRUE(e.post());
        auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0001"));
        ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
        // Drops whatever the start and the table creation said, so that a test reads only the
        // messages it caused.
        usuario.clearRequests();
    }
};

TEST_F(DeclaracaoPostosPBTest, ValorRecusadoNaoSeGravaPeloNavegador)
{
    struct Caso {
        const char *detalhe;
        Qt::Key pagina;      // a tecla da página, com Alt
        const char *campo;
        const char *errado;
        const char *certo;
        const char *mensagem;
        // The month grows from case to case: the two rows of table 04 get the periods 04 and 05,
        // so they differ and the newer one sorts after the older.
        const char *mes;
    };
    const Caso casos[] = {
        {"01", Qt::Key_2, c::TipoDecl, "n", "R", "Tipo de Declaração incorreta.", "03"},
        {"04", Qt::Key_4, c::TipoDecl, "x", "R", "Tipo de Declaração incorreta.", "04"},
        {"04", Qt::Key_4, c::RegimePagamento, "5", "7", "Regime de Pagamento incorreto.", "05"},
    };
    const QString ano = estado.ExercicioAtual;
    const auto focoEm = [](QWidget *w) { return QApplication::focusWidget() == w; };
    struct Visto {
        QStringList mensagens;
        bool focoNoCampo = false;
        // No row count can be -1, so a case that the callback did not reach fails instead of
        // passing for "nothing stored".
        int gravadasAposRecusa = -1;
        QString gravado;
    };
    std::vector<Visto> vistos(std::size(casos));
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<combustiveis::janelas::TFrmPostosCombustiveisPB *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        // Keeping the result in a variable makes it live until the callback ends, also when an
        // ASSERT returns early.
        const auto fecha = ativarEFecharAoSair(janela);
        for (size_t i = 0; i < std::size(casos); ++i) {
            const Caso &k = casos[i];
            SCOPED_TRACE(std::string(k.detalhe) + " " + k.campo);
            const QString d = QString::fromLatin1(k.detalhe);
            QTest::keyClick(QApplication::focusWidget(), k.pagina, Qt::AltModifier);
            QWidget *periodo = janela->controle(d, c::Periodo);
            auto *campo = qobject_cast<QLineEdit *>(janela->controle(d, QString::fromLatin1(k.campo)));
            // A control on a tab page that is not current is not visible, so isVisible also proves
            // that the Alt key changed the page.
            ASSERT_TRUE(periodo && campo && periodo->isVisible());
            QWidget *pagina = janela->paginas()->currentWidget();
            // The limit of 30 turns a broken tab order into the failure asserted below instead of
            // an endless loop.
            for (int t = 0; t < 30 && !pagina->isAncestorOf(QApplication::focusWidget()); ++t)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(pagina->isAncestorOf(QApplication::focusWidget())) << "o Tab não entra na página";
            // Uma linha nova pelo navegador, o período e o valor errado no campo.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_TRUE(windowtest::waitFor([&] { return focoEm(periodo); }, "o foco no período"));
            QTest::keyClicks(periodo, QString::fromLatin1(k.mes) + u'/' + ano);
            for (int t = 0; t < 30 && !focoEm(campo); ++t) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QApplication::processEvents();
            }
            ASSERT_TRUE(focoEm(campo)) << "o Tab não chega ao campo";
            // With the content selected, the wrong value replaces what the new row proposes in the
            // field instead of being added to it.
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(campo, QString::fromLatin1(k.errado));
            // From here texts() can hold only the messages of the two refusals, the Tab and the
            // Ctrl+G.
            usuario.clearRequests();
            // Sair do campo é recusado; a gravação pelo navegador também.
            QTest::keyClick(campo, Qt::Key_Tab);
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
            QApplication::processEvents();
            auto *tabela = dynamic_cast<platform::db::Table *>(janela->navegador(d)->dataSource()->dataset());
            ASSERT_NE(tabela, nullptr);
            // The three readings are taken before the right value is typed, because storing it
            // below would change the focus state, the messages and the row count.
            vistos[i].mensagens = usuario.texts();
            vistos[i].focoNoCampo = focoEm(campo);
            vistos[i].gravadasAposRecusa = gravadas(*tabela);
            // O valor certo grava a linha.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            // The keys go to the widget that has the focus, not to campo: the row only gets the
            // right value if the refusal really left the focus in the field.
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(k.certo));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
            ASSERT_TRUE(windowtest::waitFor([&] { return !tabela->isEditing(); }, "a linha gravada"));
            // A second Table opened on the same file reads the stored row, not the edit buffer of
            // the window's own table.
            platform::db::Table lida(&sessao);
            lida.setDatabaseName(tabela->databaseName());
            lida.setTableName(tabela->tableName());
            ASSERT_TRUE(lida.open().ok());
            ASSERT_TRUE(lida.last().ok());
            vistos[i].gravado = lida.field(QString::fromLatin1(k.campo)).asString();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    acao(u"PostosdeCombustveisDecreto285992007Anexo461Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso &k = casos[i];
        SCOPED_TRACE(std::string(k.detalhe) + " " + k.campo);
        const QString mensagem = QString::fromUtf8(k.mensagem);
        // The same message is expected twice, once for the Tab that tries to leave the field and
        // once for Ctrl+G.
        EXPECT_EQ(vistos[i].mensagens, (QStringList{mensagem, mensagem})) << "ao sair do campo e ao gravar";
        EXPECT_TRUE(vistos[i].focoNoCampo);
        // O 04 recebe duas linhas: a do tipo e a do regime.
        EXPECT_EQ(vistos[i].gravadasAposRecusa, i == 2 ? 1 : 0) << "nada gravado com o valor recusado";
        EXPECT_EQ(vistos[i].gravado, QString::fromLatin1(k.certo));
    }
}

} // namespace

// Uma linha nova dos encerrantes (88-19) ainda sem a descrição do produto é desfeita
// sem pergunta quando a janela fecha pelo Esc: nada é gravado e a janela fecha.
TEST_F(DeclaracaoPostosPBTest, FecharDesfazLinhaDosEncerrantesSemDescricao)
{
    // The starting values are the failing ones, so a callback that stops halfway cannot satisfy
    // the checks at the end.
    bool viu = false, fechou = false;
    QStringList perguntas;
    int gravadas19 = -1;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<combustiveis::janelas::TFrmPostosCombustiveisPB *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
        QWidget *periodo = janela->controle(QStringLiteral("19"), c::Periodo);
        ASSERT_TRUE(periodo && periodo->isVisible());
        for (int t = 0; t < 40 && QApplication::focusWidget() != periodo; ++t) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), periodo) << "o Tab não chega ao período dos encerrantes";
        QTest::keyClick(periodo, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        auto *tabela = dynamic_cast<platform::db::Table *>(janela->navegador(QStringLiteral("19"))->dataSource()->dataset());
        ASSERT_NE(tabela, nullptr);
        ASSERT_TRUE(windowtest::waitFor([&] { return tabela->isEditing(); }, "a linha nova"));
        // Only the period is typed. The product description stays empty, which is the state that
        // closing has to undo.
        QTest::keyClicks(QApplication::focusWidget(), u"03/"_qs + estado.ExercicioAtual);
        // Cleared right before Esc, so perguntas holds only what closing itself brings up.
        usuario.clearRequests();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        fechou = windowtest::waitFor([&] { return !janela->isVisible(); }, "a janela fechada");
        perguntas = usuario.texts();
        // Counted after the close and still inside the callback, while the table reached through
        // the window is at hand.
        gravadas19 = gravadas(*tabela);
    });
    acao(u"PostosdeCombustveisDecreto285992007Anexo461Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(fechou);
    EXPECT_EQ(perguntas, QStringList{});
    EXPECT_EQ(gravadas19, 0);
}
