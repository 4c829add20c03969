// O registro dos e-mails enviados como a janela do histórico o lê e grava: em
// Windows-1252 com CR LF, vazio quando ainda não existe, e as contagens.
#include "common/janelas/registroemails.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace comum;

TEST(HistoricoEmailsTest, ArquivoAusenteEVazio)
{
    QTemporaryDir pasta;
    const auto texto = LerHistoricoEmails(pasta.filePath(QStringLiteral("Email.log")));
    ASSERT_TRUE(texto);
    EXPECT_TRUE(texto->isEmpty());
}

TEST(HistoricoEmailsTest, LeEGravaEmWindows1252ComCrLf)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Jub/Email.log"));
    const QString texto = QStringLiteral("Relatório: Balancete\nEmail: contábil@exemplo.com.br\n");
    ASSERT_TRUE(GravarHistoricoEmails(arquivo, texto));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Relat\xf3rio: Balancete\r\nEmail: cont\xe1" "bil@exemplo.com.br\r\n"));
    f.close();
    const auto lido = LerHistoricoEmails(arquivo);
    ASSERT_TRUE(lido);
    EXPECT_EQ(*lido, texto);
    EXPECT_EQ(LinhasDoTexto(*lido), 2);

    // Limpo e salvo, o arquivo fica vazio.
    ASSERT_TRUE(GravarHistoricoEmails(arquivo, QString()));
    EXPECT_EQ(QFile(arquivo).size(), 0);
}

TEST(HistoricoEmailsTest, ContaALinhaSemQuebraNoFim)
{
    EXPECT_EQ(LinhasDoTexto(QString()), 0);
    EXPECT_EQ(LinhasDoTexto(QStringLiteral("a")), 1);
    EXPECT_EQ(LinhasDoTexto(QStringLiteral("a\nb")), 2);
    EXPECT_EQ(LinhasDoTexto(QStringLiteral("a\nb\n")), 2);
}

} // namespace
