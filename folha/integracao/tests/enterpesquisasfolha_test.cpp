// O Enter nas pesquisas da folha abertas pelos cadastros do menu, digitando como o
// usuário (o laço de eventos corre entre as teclas): na caixa de busca ele escolhe a
// linha mostrada, como o "&Ok", e o cadastro vai a ela.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "platform/ui/lookupdialog.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace folha;

namespace {

struct CasoEnter {
    const char *nome;
    const char16_t *comando;
    /// Do cadastro aberto, as teclas que abrem a pesquisa.
    std::function<void()> abrirPesquisa;
    /// Na pesquisa aberta, os Shift+Tab do foco inicial até a caixa de busca.
    int voltas;
    const char *digitado;
    /// A linha atual do cadastro (a da pesquisa é a mesma: ela posiciona o cadastro).
    std::function<QString(integracao::ProgramaFolha &)> linha;
    const char *esperado;
};

void PrintTo(const CasoEnter &k, std::ostream *os) { *os << k.nome; }

// Tab até o botão de dica "Pesquisar verbas" e Espaço.
void botaoPesquisarVerbas()
{
    for (int t = 0; t < 60; ++t) {
        auto *b = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (b && b->toolTip() == QStringLiteral("Pesquisar verbas"))
            break;
        pressLikeAPerson(Qt::Key_Tab);
    }
    auto *b = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    ASSERT_TRUE(b && b->toolTip() == QStringLiteral("Pesquisar verbas")) << "o Tab chega ao botão de pesquisa";
    pressLikeAPerson(Qt::Key_Space);
}

const CasoEnter kCasos[] = {
    // A pesquisa abre com o foco no "&Ok"; três Shift+Tab (grade, código) chegam ao nome.
    {"PesquisaDeEmpregado", u"Empregados1Click", [] { pressLikeAPerson(Qt::Key_F2); }, 3, "jo",
     [](integracao::ProgramaFolha &p) { return p.dm2().Func.field(campos::Nome).asString(); }, "JOSE LIMA"},
    {"PesquisaDeVerba", u"Cadastro1Click", [] { botaoPesquisarVerbas(); }, 0, "inss",
     [](integracao::ProgramaFolha &p) { return p.dm2().Verbas.field(campos::Descricao).asString(); }, nullptr},
};

class EnterPesquisasFolhaTest : public testes::ProgramaFolhaTeste, public testing::WithParamInterface<CasoEnter> {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
        for (const auto &[codigo, nome] : {std::pair{"0007", "ANA MARIA"}, std::pair{"0009", "JOSE LIMA"}})
            ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QString::fromLatin1(codigo),
                                                         QString::fromLatin1(nome), QStringLiteral("01"),
                                                         QDate(2010, 3, 10)));
    }
};

TEST_P(EnterPesquisasFolhaTest, EnterNaCaixaDeBuscaEscolheALinhaMostrada)
{
    const CasoEnter &k = GetParam();
    bool viuCadastro = false, pesquisou = false, fechouNoEnter = false;
    QString naAbertura, mostrada, noCadastro, naCaixa;
    esperarModal([&](QDialog *janela) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
            janela->accept();
            return false;
        }
        if (!janela->isVisible())
            return false;
        viuCadastro = true;
        QPointer<QDialog> cadastro = janela;
        const auto fecha = qScopeGuard([cadastro] {
            if (cadastro && cadastro->isVisible())
                cadastro->reject();
        });
        if (!windowtest::waitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == janela; },
                                 "o cadastro com o teclado"))
            return true;
        whenModalShows<platform::ui::LookupDialog>([&](platform::ui::LookupDialog *pesquisa) {
            pesquisou = true;
            QPointer<platform::ui::LookupDialog> viva = pesquisa;
            const auto fechaPesquisa = qScopeGuard([viva] {
                if (viva && viva->isVisible())
                    viva->reject();
            });
            if (!windowtest::waitFor(
                    [&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == pesquisa; },
                    "a pesquisa com o teclado"))
                return;
            naAbertura = k.linha(*programa);
            for (int i = 0; i < k.voltas; ++i)
                pressLikeAPerson(Qt::Key_Backtab, Qt::ShiftModifier);
            auto *caixa = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(caixa, nullptr) << "o foco está numa caixa de busca";
            typeLikeAPerson(QString::fromUtf8(k.digitado));
            naCaixa = caixa->text();
            mostrada = k.linha(*programa);
            pressLikeAPerson(Qt::Key_Return);
            fechouNoEnter = !viva || !viva->isVisible();
        });
        k.abrirPesquisa();
        noCadastro = k.linha(*programa);
        return true;
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(k.comando)->trigger();
    ASSERT_TRUE(viuCadastro) << dialogos.texts().join(u'|').toStdString();
    ASSERT_TRUE(pesquisou) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(naCaixa, QString::fromUtf8(k.digitado));
    EXPECT_NE(mostrada, naAbertura) << "o que se digitou moveu a pesquisa";
    if (k.esperado)
        EXPECT_EQ(mostrada, QString::fromUtf8(k.esperado));
    EXPECT_TRUE(fechouNoEnter) << "o Enter na caixa de busca não escolheu";
    EXPECT_EQ(noCadastro, mostrada) << "o cadastro fica na linha que a pesquisa mostrava";
}

INSTANTIATE_TEST_SUITE_P(Casos, EnterPesquisasFolhaTest, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<CasoEnter> &info) { return std::string(info.param.nome); });

} // namespace
