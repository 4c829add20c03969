/*
 * Fixes how a password becomes the stored text and how a typed one is checked against it.
 * ResumoSenhaContador gives a salted text that starts with "$" and must fit the table field;
 * ConfereSenhaContador takes the typed text first and the stored one second, and also accepts
 * stored values without the prefix, which it compares as plain text.
 */
#include "fiscal/pesquisas/senhacontador.h"

#include <gtest/gtest.h>

using fiscal::pesquisas::ConfereSenhaContador;
using fiscal::pesquisas::RecusaConfirmacaoSenha;
using fiscal::pesquisas::ResumoSenhaContador;

namespace {

TEST(SenhaContadorTeste, GravaResumoQueCabeNoCampoESemOTexto)
{
    const QString senha = QStringLiteral("Contabil@2010");
    const QString gravada = ResumoSenhaContador(senha);
    EXPECT_TRUE(gravada.startsWith(QLatin1Char('$')));
    EXPECT_LE(gravada.size(), 20);  // "Senha" tem 20 caracteres: cortado, o resumo não conferiria
    EXPECT_FALSE(gravada.contains(senha));
    EXPECT_NE(gravada, ResumoSenhaContador(senha)) << "cada gravação tem sal novo";
}

TEST(SenhaContadorTeste, ConfereSoASenhaCerta)
{
    const QString gravada = ResumoSenhaContador(QStringLiteral("segredo"));
    EXPECT_TRUE(ConfereSenhaContador(QStringLiteral("segredo"), gravada));
    EXPECT_FALSE(ConfereSenhaContador(QStringLiteral("Segredo"), gravada));
    EXPECT_FALSE(ConfereSenhaContador(QString(), gravada));
    EXPECT_FALSE(ConfereSenhaContador(gravada, gravada)) << "o próprio resumo não é a senha";
}

// Um resumo gravado antes (PBKDF2-HMAC-SHA256 de 200.000 iterações, 8 bytes, com 6
// de sal) continua conferindo.
TEST(SenhaContadorTeste, ResumoJaGravadoContinuaConferindo)
{
    // Six salt bytes and eight digest bytes make 14, which take 19 Base64 characters without
    // padding. With the "$" in front that is exactly the 20 the field can hold.
    const QByteArray sal("\x01\x02\x03\xfa\xfb\xfc", 6);
    const QByteArray resumo = QByteArray::fromHex("4984103cb023e96f");  // calculado à parte
    const QString gravada = QLatin1Char('$')
        + QString::fromLatin1(QByteArray(sal + resumo).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    EXPECT_TRUE(ConfereSenhaContador(QStringLiteral("Contábil"), gravada));
    EXPECT_FALSE(ConfereSenhaContador(QStringLiteral("Contabil"), gravada));
}

TEST(SenhaContadorTeste, SemSenhaEValoresAntigos)
{
    // No password is stored as an empty text, and only an empty entry matches it.
    EXPECT_EQ(ResumoSenhaContador(QString()), QString());
    EXPECT_TRUE(ConfereSenhaContador(QString(), QString()));
    EXPECT_FALSE(ConfereSenhaContador(QStringLiteral("x"), QString()));
    // Gravada em claro por versão antiga.
    EXPECT_TRUE(ConfereSenhaContador(QStringLiteral("antiga"), QStringLiteral("antiga")));
    EXPECT_FALSE(ConfereSenhaContador(QStringLiteral("outra"), QStringLiteral("antiga")));
    // Resumo estragado não confere com nada.
    EXPECT_FALSE(ConfereSenhaContador(QStringLiteral("a"), QStringLiteral("$!!")));
    // A lone "$" is a damaged digest and not a missing password, so even an empty entry is
    // refused.
    EXPECT_FALSE(ConfereSenhaContador(QString(), QStringLiteral("$")));
}

TEST(SenhaContadorTeste, ConfirmacaoDiferenteEhRecusada)
{
    EXPECT_EQ(RecusaConfirmacaoSenha(QStringLiteral("abc"), QStringLiteral("abd")),
              QStringLiteral("Senha não confirmada corretamente !"));
    // An empty result means the confirmation was accepted; otherwise the result is the message to
    // show.
    EXPECT_EQ(RecusaConfirmacaoSenha(QStringLiteral("abc"), QStringLiteral("abc")), QString());
}

} // namespace
