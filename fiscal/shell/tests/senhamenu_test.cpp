// Senha do menu guardada como resumo e as regras da troca de senha.
#include "fiscal/shell/senhamenu.h"

#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fiscal::shell;
using platform::settings::Hive;
using platform::settings::RegistryIni;

namespace {

// The tests work on one password kept in cfg under Sgnc/Pswd. They set it through SenhaMenu or
// write it directly, then look at the raw value with guardada() to see what was really stored. The
// field senha uses cfg and has to be declared after it, because fields are built in the order of
// declaration.
class SenhaTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }
    QString guardada() const { return cfg.readString(u"Sgnc", u"Pswd"); }

    QTemporaryDir raiz;
    RegistryIni cfg{Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    SenhaMenu senha{cfg};
};

} // namespace

// The same password gives two different texts because each has its own salt. ConfereSenha must
// therefore take the salt from the stored text, as comparing two new digests would never match.
TEST(ResumoSenha, NaoGuardaOTextoEUsaSalNovo)
{
    const QString a = ResumoSenha(QStringLiteral("1234"));
    const QString b = ResumoSenha(QStringLiteral("1234"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(a.contains(QStringLiteral("1234$")));
    EXPECT_NE(a, b);
    EXPECT_TRUE(ConfereSenha(QStringLiteral("1234"), a));
    EXPECT_TRUE(ConfereSenha(QStringLiteral("1234"), b));
    EXPECT_FALSE(ConfereSenha(QStringLiteral("1235"), a));
    EXPECT_FALSE(ConfereSenha(QString(), a));
}

TEST(ResumoSenha, ValoresGuardadosEstranhos)
{
    // With nothing stored there is no password, and only an empty entry passes.
    EXPECT_TRUE(ConfereSenha(QString(), QString()));
    EXPECT_FALSE(ConfereSenha(QStringLiteral("1234"), QString()));
    // Stored text with the right prefix but unusable fields counts as a mismatch. That includes an
    // empty salt and digest after a valid count of 1000, which no entry may match.
    EXPECT_FALSE(ConfereSenha(QStringLiteral("1234"), QStringLiteral("pbkdf2-sha256$x$y$z")));
    EXPECT_FALSE(ConfereSenha(QStringLiteral("1234"), QStringLiteral("pbkdf2-sha256$1000$$")));
}

TEST_F(SenhaTest, GravaResumoEConfere)
{
    EXPECT_FALSE(senha.definida());
    ASSERT_TRUE(senha.gravar(QStringLiteral("ab12")).ok());
    EXPECT_TRUE(senha.definida());
    EXPECT_FALSE(guardada().contains(QStringLiteral("ab12")));
    EXPECT_TRUE(senha.confere(QStringLiteral("ab12")));
    // Upper and lower case are different passwords.
    EXPECT_FALSE(senha.confere(QStringLiteral("AB12")));
    ASSERT_TRUE(senha.gravar(QString()).ok());
    EXPECT_FALSE(senha.definida());
    // The default "ausente" tells a missing value from one kept as empty text: after the removal,
    // the read must not come back empty.
    EXPECT_FALSE(cfg.readString(u"Sgnc", u"Pswd", QStringLiteral("ausente")).isEmpty());
}

// Covers a value stored as plain text, without the digest prefix. A wrong entry leaves it alone;
// the first right one replaces it with a digest as a side effect of confere, and the last check
// then runs against that digest.
TEST_F(SenhaTest, SenhaAntigaEmClaroViraResumo)
{
    ASSERT_TRUE(cfg.writeString(u"Sgnc", u"Pswd", QStringLiteral("4321")).ok());
    EXPECT_FALSE(senha.confere(QStringLiteral("1234")));
    EXPECT_EQ(guardada(), QStringLiteral("4321"));
    EXPECT_TRUE(senha.confere(QStringLiteral("4321")));
    EXPECT_FALSE(SenhaEmClaro(guardada()));
    EXPECT_TRUE(senha.confere(QStringLiteral("4321")));
}

struct CasoTroca {
    const char *nome;
    const char16_t *guardada;  // vazia: sem senha
    const char16_t *atual;
    const char16_t *nova;
    const char16_t *confirmacao;
    ResultadoTrocaSenha esperado;
};

// TEST_P needs the parameter interface as well as a fixture, and SenhaTest brings the
// configuration and senha.
class TrocaSenhaTest : public SenhaTest, public testing::WithParamInterface<CasoTroca> {};

TEST_P(TrocaSenhaTest, RegrasDoOk)
{
    const auto &c = GetParam();
    // Tests the first character, not the pointer: an empty text skips the write and leaves the
    // configuration without a password.
    if (*c.guardada) {
        ASSERT_TRUE(senha.gravar(QString::fromUtf16(c.guardada)).ok());
    }
    EXPECT_EQ(AvaliarTrocaSenha(senha, QString::fromUtf16(c.atual), QString::fromUtf16(c.nova),
                                QString::fromUtf16(c.confirmacao)),
              c.esperado);
}

// Each refusal breaks one rule and keeps the others. For "123" the confirmation matches, so only
// the length of 4 fails; 1243 against 1234 has the right length and differs only in order. An
// empty new password is exempt from the length rule, since it removes the password, and a new one
// equal to the current one ends as SemAlteracao.
INSTANTIATE_TEST_SUITE_P(
    Casos, TrocaSenhaTest,
    testing::Values(
        CasoTroca{"PrimeiraSenha", u"", u"", u"1234", u"1234", ResultadoTrocaSenha::Confirmar},
        CasoTroca{"SemSenhaCampoUmPreenchido", u"", u"1234", u"5678", u"5678", ResultadoTrocaSenha::SenhaAtualNaoConfere},
        CasoTroca{"AtualErrada", u"1234", u"1243", u"5678", u"5678", ResultadoTrocaSenha::SenhaAtualNaoConfere},
        CasoTroca{"RemoverSenha", u"1234", u"1234", u"", u"", ResultadoTrocaSenha::Confirmar},
        CasoTroca{"MesmaSenhaFechaSemPerguntar", u"1234", u"1234", u"1234", u"1234", ResultadoTrocaSenha::SemAlteracao},
        CasoTroca{"TresCaracteres", u"", u"", u"123", u"123", ResultadoTrocaSenha::TamanhoInvalido},
        CasoTroca{"ConfirmacaoDiferente", u"", u"", u"1234", u"1243", ResultadoTrocaSenha::ConfirmacaoNaoConfere},
        CasoTroca{"LetrasValem", u"", u"", u"abcd", u"abcd", ResultadoTrocaSenha::Confirmar}),
    [](const testing::TestParamInfo<CasoTroca> &i) { return std::string(i.param.nome); });

// The numbers in the texts match the order of the arguments of AvaliarTrocaSenha: current, new,
// confirmation. Confirmar is not a refusal, so it has no text.
TEST(MensagemTrocaSenha, TextosDasRecusas)
{
    EXPECT_EQ(MensagemTrocaSenha(ResultadoTrocaSenha::SenhaAtualNaoConfere),
              QStringLiteral("A senha atual (campo 1) não confere."));
    EXPECT_EQ(MensagemTrocaSenha(ResultadoTrocaSenha::TamanhoInvalido),
              QStringLiteral("A nova senha (campo 2) deve ter 4 dígitos."));
    EXPECT_EQ(MensagemTrocaSenha(ResultadoTrocaSenha::ConfirmacaoNaoConfere),
              QStringLiteral("A confirmação da senha (campo 3) não confere."));
    EXPECT_TRUE(MensagemTrocaSenha(ResultadoTrocaSenha::Confirmar).isEmpty());
}
