// Enter numa pesquisa aberta pelo menu escolhe a linha mostrada, como o "&Ok": na
// pesquisa de empregado, o nome digitado posiciona e o Enter na caixa do nome fecha a
// pesquisa com esse empregado, que o comando usa.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"
#include "common/janelas/janelaprevia.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "platform/report/exports.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace folha;

namespace {

class EnterPesquisasTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        {
            platform::ui::ScriptedDialogs criar;
            criar.press(platform::ui::Button::Yes);
            ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
        }
        for (const auto &[codigo, nome] : {std::pair{"0007", "MARIA SOUZA"}, std::pair{"0009", "JOSE LIMA"}})
            ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QString::fromLatin1(codigo),
                                                         QString::fromLatin1(nome), QStringLiteral("01"),
                                                         QDate(2010, 3, 10)));
    }
};

// Declaração de opção pelo FGTS: na pesquisa, Shift+Tab até a caixa do nome, "jo" e
// Enter. A pesquisa fecha com JOSE LIMA e a declaração sai com o nome dele.
TEST_F(EnterPesquisasTest, EnterNaCaixaDoNomeEscolheOEmpregadoMostrado)
{
    bool pesquisou = false, fechouPeloEnter = false;
    QString naCaixa;
    QStringList texto;
    whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *pesquisa) {
        pesquisou = true;
        QPointer<janelas::TPesquisaFuncionario> viva = pesquisa;
        const auto fecha = qScopeGuard([viva] {
            if (viva && viva->isVisible())
                viva->reject();
        });
        if (!windowtest::waitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == pesquisa; },
                                 "a pesquisa com o teclado"))
            return;
        for (int i = 0; i < 3; ++i)
            pressLikeAPerson(Qt::Key_Backtab, Qt::ShiftModifier);
        auto *caixa = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(caixa, nullptr) << "o Shift+Tab chega à caixa do nome";
        typeLikeAPerson(QStringLiteral("jo"));
        naCaixa = caixa->text();
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
            for (const auto &pagina : p->documento().pages)
                texto << platform::report::pageTextLines(pagina);
            p->reject();
        });
        pressLikeAPerson(Qt::Key_Return);
        fechouPeloEnter = !viva || !viva->isVisible();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"TermodeOpoFGTS1Click")->trigger();
    ASSERT_TRUE(pesquisou) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(naCaixa, QStringLiteral("jo"));
    EXPECT_TRUE(fechouPeloEnter) << "o Enter na caixa do nome não escolheu";
    const QString tudo = texto.join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("JOSE LIMA"))) << tudo.toStdString();
    EXPECT_FALSE(tudo.contains(QStringLiteral("MARIA SOUZA"))) << tudo.toStdString();
}

} // namespace
