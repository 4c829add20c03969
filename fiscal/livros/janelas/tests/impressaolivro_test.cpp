// A janela de andamento dos livros pelo teclado: nos livros de registro ela fecha ao
// fim de toda execução e guarda o erro para quem a abriu; na apuração do IPI o
// "&Iniciar" passa a "&Fechar", que fecha sem apurar de novo.
#include "fiscal/livros/janelas/impressaolivro.h"

#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace fiscal::livros::janelas;

TEST(JanelaImpressaoLivroTest, FechaOuPassaAFecharConformeOLivro)
{
    struct Caso {
        bool fecharAoTerminar, falha;
        int execucoes;
        QDialog::DialogCode fim;
    };
    for (const Caso &k : {Caso{true, false, 1, QDialog::Accepted}, Caso{true, true, 1, QDialog::Rejected},
                          Caso{false, false, 1, QDialog::Accepted}}) {
        SCOPED_TRACE(testing::Message() << k.fecharAoTerminar << k.falha);
        int execucoes = 0;
        OpcoesImpressaoLivro o;
        o.texto = QStringLiteral("Impressão do livro de entradas ...");
        o.fecharAoTerminar = k.fecharAoTerminar;
        o.executar = [&](JanelaImpressaoLivro &j) -> platform::Status {
            ++execucoes;
            j.avancar(200);
            if (k.falha)
                return platform::makeError(QStringLiteral("Tabela ausente."));
            return {};
        };
        JanelaImpressaoLivro janela(nullptr, o);
        QString botaoDepois;
        whenModalShows<JanelaImpressaoLivro>([&](JanelaImpressaoLivro *w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, windowtest::waitLimitMs()));
            windowtest::pressKey(w, Qt::Key_I);
            botaoDepois = w->botao()->text();
            if (w->isVisible())
                windowtest::pressKey(w, Qt::Key_F);
        });
        EXPECT_EQ(janela.exec(), k.fim);
        EXPECT_EQ(execucoes, k.execucoes);
        EXPECT_EQ(janela.resultado().ok(), !k.falha);
        EXPECT_EQ(botaoDepois, k.fecharAoTerminar ? QStringLiteral("&Iniciar") : QStringLiteral("&Fechar"));
    }
}

} // namespace
