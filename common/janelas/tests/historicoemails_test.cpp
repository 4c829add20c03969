// A janela do histórico dos e-mails enviados: mostra o registro com as contagens,
// limpa e salva de volta.
#include "common/janelas/historicoemails.h"

#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(HistoricoEmailsJanelaTest, MostraLimpaESalvaORegistro)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Email.log"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("****\r\nRelat\xf3rio: Livro Caixa\r\nEmail: a@b.com\r\nEnviado em: 01/02/2010 \xe0s 10:00:00 hs.\r\n");
    }
    comum::TFrmHistoricoEmails janela(nullptr, QStringLiteral("C:\\Jub\\DuroDazu\\Email.log"), arquivo);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Histórico de Emails enviados --> C:\\Jub\\DuroDazu\\Email.log"));
    EXPECT_TRUE(janela.Memo1()->toPlainText().contains(QStringLiteral("Relatório: Livro Caixa")));
    EXPECT_EQ(janela.LbelLinhas()->text(), QStringLiteral("Linhas: 4"));
    // Cada quebra de linha conta os dois caracteres que tem no arquivo (um byte por caractere).
    EXPECT_EQ(janela.LbelCaracteres()->text(), QStringLiteral("Caracteres: %1").arg(QFile(arquivo).size()));

    janela.BttnLimpar()->click();
    EXPECT_EQ(janela.LbelLinhas()->text(), QStringLiteral("Linhas: 0"));
    // Limpar não toca no arquivo; só Salvar.
    EXPECT_GT(QFile(arquivo).size(), 0);
    janela.BttnSalvar()->click();
    EXPECT_EQ(QFile(arquivo).size(), 0);

    // As contagens sob "Informações:", e "Fechar janela" (Esc) no menu do botão direito.
    QStringList rotulos;
    for (const QLabel *l : janela.findChildren<QLabel *>())
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Informações:")));
    EXPECT_EQ(janela.contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(janela.actions().contains(janela.Fecharjanela1()));
    EXPECT_EQ(janela.Fecharjanela1()->text(), QStringLiteral("Fechar janela"));
    EXPECT_EQ(janela.Fecharjanela1()->shortcut(), QKeySequence(Qt::Key_Escape));
    janela.show();
    janela.Fecharjanela1()->trigger();
    EXPECT_FALSE(janela.isVisible());
}

} // namespace
