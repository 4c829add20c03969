// O registro dos emails: as quatro linhas de cada envio, exatas, e o arquivo que
// cresce a cada envio em Windows-1252 com CR LF, criado quando falta.
#include "common/janelas/emaillog.h"

#include "common/regras/tests/impressaoqt.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace comum;

const QDateTime kQuando(QDate(2010, 3, 5), QTime(9, 7, 3));

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(EmailLogTest, QuatroLinhasNoFormatoDoHistorico)
{
    const QStringList linhas =
        LinhasEmailLog(QStringLiteral("Livro de Apuração do ICMS"), QStringLiteral("a@b.com.br; c@d.com.br"), kQuando);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QString(74, u'*'));
    EXPECT_EQ(linhas[1], QStringLiteral("Relatório: Livro de Apuração do ICMS"));
    EXPECT_EQ(linhas[2], QStringLiteral("Email: a@b.com.br; c@d.com.br"));
    EXPECT_EQ(linhas[3], QStringLiteral("Enviado em: 05/03/2010 às 09:07:03 hs."));
}

TEST(EmailLogTest, QuebraDeLinhaNoTituloNaoMudaAsQuatroLinhas)
{
    const QStringList linhas = LinhasEmailLog(QStringLiteral("Balanço\r\nPatrimonial\nAnual"), QStringLiteral("x@y.com"), kQuando);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[1], QStringLiteral("Relatório: Balanço Patrimonial Anual"));
}

class EmailLogArquivoTest : public testing::Test {
protected:
    QTemporaryDir m_dir;
    QString arquivo() const { return m_dir.path() + QStringLiteral("/Jub/DuroDazu/Email.log"); }
};

TEST_F(EmailLogArquivoTest, CriaOArquivoEAsPastasQueFaltam)
{
    ASSERT_TRUE(AcrescentarEmailLog(arquivo(), LinhasEmailLog(QStringLiteral("R"), QStringLiteral("a@b.com"), kQuando)).ok());
    const QByteArray esperado = QByteArray(74, '*') + "\r\nRelat\xf3rio: R\r\nEmail: a@b.com\r\n"
                                "Enviado em: 05/03/2010 \xe0s 09:07:03 hs.\r\n";
    EXPECT_EQ(conteudo(arquivo()), esperado);
}

TEST_F(EmailLogArquivoTest, CadaEnvioAcrescentaSemApagarOsAnteriores)
{
    const QStringList linhas = LinhasEmailLog(QStringLiteral("R"), QStringLiteral("a@b.com"), kQuando);
    ASSERT_TRUE(AcrescentarEmailLog(arquivo(), linhas).ok());
    ASSERT_TRUE(AcrescentarEmailLog(arquivo(), linhas).ok());
    const QByteArray texto = conteudo(arquivo());
    EXPECT_EQ(texto.count("\r\n"), 8);
    EXPECT_EQ(texto.left(texto.size() / 2), texto.mid(texto.size() / 2));
}

TEST_F(EmailLogArquivoTest, CaractereForaDoWindows1252ViraInterrogacao)
{
    ASSERT_TRUE(AcrescentarEmailLog(arquivo(), {QStringLiteral("Relatório ✓")}).ok());
    EXPECT_EQ(conteudo(arquivo()), QByteArray("Relat\xf3rio ?\r\n"));
}

TEST_F(EmailLogArquivoTest, ArquivoQueNaoPodeSerCriadoDaErroComONome)
{
    const QString bloqueio = m_dir.path() + QStringLiteral("/bloqueio");
    QFile f(bloqueio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto gravou = AcrescentarEmailLog(bloqueio + QStringLiteral("/Email.log"), {QStringLiteral("x")});
    ASSERT_FALSE(gravou.ok());
    EXPECT_TRUE(gravou.error().context.endsWith(QStringLiteral("Email.log")));
}

TEST(EmailLogTest, RegistroNovoNumaPastaDoGrupoFicaGravavelPeloGrupo)
{
    // A pasta de dados repartida pelo grupo dos usuários do escritório: o registro que
    // o primeiro cria (com a máscara de costume) recebe os envios dos outros.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 02775), 0);
    const QString arquivo = dir.filePath(QStringLiteral("Emails/EMAILLOG.TXT"));
    const mode_t antes = ::umask(022);
    const auto gravou = AcrescentarEmailLog(arquivo, {QStringLiteral("linha")});
    ::umask(antes);
    ASSERT_TRUE(gravou.ok());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u);
}

} // namespace
