// Os complementos de uma linha do RCPE pelo lançamento do RCPE do menu: a chave do
// complemento é a da linha do livro, e uma linha de nota sem letra (NotaA em branco)
// tem um só complemento de cada tipo.
#include "programafiscalteste.h"
#include "fiscal/estoque/janelas/lancarcpe.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace fiscal;
using platform::ui::Button;
using AcaoNavegador = platform::ui::Navigator::Action;

// Drives the RCPE entry window through its menu action and checks that a book line keeps a single
// medicine complement. The fixture starts the program and registers company 0002; the test writes
// the book line straight into its table, queues the answers to the coming questions and registers
// nested handlers before triggering the action, because the windows are driven from inside those
// handlers. What the handlers see is kept in locals and checked after the action returns, together
// with the rows left in the complement table.
class ComplementosRcpeMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        // A fatal ASSERT inside the base SetUp returns only from that function, so without this
        // check the setup would go on from a failed start.
        if (HasFatalFailure())
            return;
        partir();
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0002", "DUAS FARMACIA LTDA"));
    }
    // Finds the structure by its catalogue name, builds the file name for company 0002 from that
    // structure's prefix and opens it in the exercise folder. It uses ASSERT, so it must return
    // void, and callers wrap it in ASSERT_NO_FATAL_FAILURE to stop when it fails.
    void abrirDaEmpresa(platform::db::Table &t, const char *catalogo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr);
        const auto nome = tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0002"));
        ASSERT_TRUE(nome.ok());
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(*nome);
        ASSERT_TRUE(t.open().ok()) << nome->toStdString();
    }
};

// Dois medicamentos para a mesma linha do livro (nota sem letra): o segundo é
// recusado pela chave, com a mensagem, e o lote digitado continua na tela; só o
// primeiro fica gravado.
TEST_F(ComplementosRcpeMenuTest, SegundoMedicamentoDaMesmaLinhaERecusadoPelaChave)
{
    namespace cp = fiscal::campos;
    const QDate dia(estado.ExercicioAtual.toInt(), 2, 20);
    {
        // The inner block destroys this table object before the menu action runs, so the row is
        // posted and the object gone when the window opens.
        platform::db::Table rcpe(&sessao);
        ASSERT_NO_FATAL_FAILURE(abrirDaEmpresa(rcpe, "RCPE.DB"));
        ASSERT_TRUE(rcpe.append().ok());
        rcpe.field(cp::Data).setAsDate(dia);
        rcpe.field(cp::Especie_SemAcento).setAsString(QStringLiteral("NF"));
        rcpe.field(cp::Serie_SemAcento).setAsString(QStringLiteral("01"));
        rcpe.field(cp::Nota).setAsString(QStringLiteral("002002"));
        rcpe.field(cp::CNPJ).setAsString(QStringLiteral("11.444.777/0001-61"));
        rcpe.field(cp::CFOP).setAsString(QStringLiteral("5102"));
        rcpe.field(cp::TipoNF).setAsString(QStringLiteral("2"));
        ASSERT_TRUE(rcpe.post().ok()) << rcpe.lastError().text().toStdString();
    }

    // The answers have to be queued before the action is triggered, in the order in which the
    // questions come: the refusal of L2, then the cancel question.
    usuario.clearRequests();
    usuario.press(Button::Ok);   // a recusa do segundo medicamento
    usuario.press(Button::Yes);  // "Deseja cancelar as últimas alterações ?"
    bool viuOutras = false;
    QString loteNaTela;
    naJanela([&](QWidget *w) {
        auto *lancamento = dynamic_cast<estoque::janelas::TLancaRCPE *>(w);
        ASSERT_NE(lancamento, nullptr) << w->metaObject()->className();
        const auto fechaRcpe = ativarEFecharAoSair(lancamento);
        whenModalShows<estoque::janelas::TFrmRCPE_OutrasInf>([&](estoque::janelas::TFrmRCPE_OutrasInf *d) {
            viuOutras = true;
            const auto fecha = ativarEFecharAoSair(d);
            for (int n = 0; n < 6 && d->Paginas()->currentIndex() != 2; ++n)
                QTest::keyClick(d->Paginas(), Qt::Key_Tab, Qt::ControlModifier);
            ASSERT_EQ(d->Paginas()->currentIndex(), 2);
            QWidget *lote = d->controleComplemento(1, cp::Lote_Med);
            ASSERT_NE(lote, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([lote] { return lote->hasFocus(); }));
            platform::ui::Navigator *nav = d->Navegador(1);
            // L1 is posted and stays; L2 goes through the same steps for the same book line and is
            // refused, since the lot does not make its key different.
            for (const char *texto : {"L1", "L2"}) {
                QTest::mouseClick(nav->button(AcaoNavegador::Insert), Qt::LeftButton);
                QApplication::processEvents();
                for (int n = 0; n < 12 && !lote->hasFocus(); ++n)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_TRUE(lote->hasFocus());
                typeAtPace(lote, QString::fromLatin1(texto));
                QTest::mouseClick(nav->button(AcaoNavegador::Post), Qt::LeftButton);
                QApplication::processEvents();
            }
            // Read before Cancel, which discards the refused record and the typed text with it.
            if (auto *edit = qobject_cast<QLineEdit *>(lote))
                loteNaTela = edit->text();
            QTest::mouseClick(nav->button(AcaoNavegador::Cancel), Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible());
        });
        QTest::keyClick(lancamento, Qt::Key_I, Qt::AltModifier);  // "Outras &Informações"
        EXPECT_TRUE(QTest::qWaitFor([&viuOutras] { return viuOutras; }));
        QTest::keyClick(lancamento, Qt::Key_Escape);
    });
    acao(u"LanamentodeRCPEControleEstoqueProduo1Click")->trigger();
    // An ASSERT inside a handler leaves only that handler, so this flag is what shows here that
    // the second window was reached.
    ASSERT_TRUE(viuOutras) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(usuario.texts().join(u'|').contains(QStringLiteral("Key violation."))) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(semResposta().isEmpty()) << semResposta().toStdString();
    EXPECT_EQ(loteNaTela, QStringLiteral("L2"));

    platform::db::Table medicamentos(&sessao);
    ASSERT_NO_FATAL_FAILURE(abrirDaEmpresa(medicamentos, "OPMD.DB"));
    ASSERT_EQ(medicamentos.recordCount(), 1);
    ASSERT_TRUE(medicamentos.first().ok());
    EXPECT_EQ(medicamentos.field(cp::Lote_Med).asString(), QStringLiteral("L1"));
    EXPECT_EQ(medicamentos.field(cp::Nota).asString(), QStringLiteral("002002"));
    // The book line was written without NotaA, and its complement has the same blank.
    EXPECT_TRUE(medicamentos.field(cp::NotaA).isNull());
}

} // namespace
