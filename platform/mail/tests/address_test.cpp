// Addresses: what is accepted for the envelope, how it shows in a header, and
// how a typed recipient list is split.
#include "platform/mail/address.h"

#include "mimetestutil.h"

#include <gtest/gtest.h>

using namespace platform::mail;

namespace {

// Checks how an Address is validated for the SMTP envelope, written in a header and parsed from a
// typed list. Two tables drive parameterized tests in which an expected value left empty, or a bad
// item filled in, turns a case from accepted to refused. The header test stands apart because its
// encoded name is compared after decoding.
struct EnvelopeCase {
    const char *name;
    QString typed;
    QByteArray expected;  // empty: must be refused
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const EnvelopeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MailEnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(MailEnvelopeTest, AcceptsOnlyAddresses)
{
    const EnvelopeCase &c = GetParam();
    const auto result = Address{{}, c.typed}.envelope();
    // The table has no separate flag: an empty expected address means refusal, so an accepted case
    // must give its full result.
    if (c.expected.isEmpty()) {
        ASSERT_FALSE(result) << result->constData();
        EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Endereço de e-mail inválido")));
        // The error has to quote what was typed, without the outer blanks, so the user can find
        // the wrong address.
        EXPECT_TRUE(result.error().message.contains(c.typed.trimmed()));
    } else {
        ASSERT_TRUE(result) << result.error().text().toStdString();
        EXPECT_EQ(*result, c.expected);
    }
}

// The domain may have accents, since it has an ASCII form, but the account part may not.
// "ComandoInjetado" would close the angle bracket and add a second RCPT command if it got through.
// The last argument names each test after its case, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Enderecos, MailEnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"Simples", QStringLiteral("conta@dominio.com.br"), "conta@dominio.com.br"},
        EnvelopeCase{"BrancosEmVolta", QStringLiteral("  conta@dominio.com.br "), "conta@dominio.com.br"},
        EnvelopeCase{"PontoEMais", QStringLiteral("nome.sobrenome+nf@x.com"), "nome.sobrenome+nf@x.com"},
        EnvelopeCase{"DominioAcentuado", QStringLiteral("fiscal@contábil.com.br"), "fiscal@xn--contbil-kwa.com.br"},
        EnvelopeCase{"Vazio", QString(), {}},
        EnvelopeCase{"SemArroba", QStringLiteral("contadominio.com.br"), {}},
        EnvelopeCase{"SemConta", QStringLiteral("@dominio.com.br"), {}},
        EnvelopeCase{"SemDominio", QStringLiteral("conta@"), {}},
        EnvelopeCase{"DominioSemPonto", QStringLiteral("conta@dominio"), {}},
        EnvelopeCase{"BrancoNoMeio", QStringLiteral("con ta@x.com"), {}},
        EnvelopeCase{"ComandoInjetado", QStringLiteral("a@x.com>\r\nRCPT TO:<b@y.com"), {}},
        EnvelopeCase{"EntreSinais", QStringLiteral("<a@x.com>"), {}},
        EnvelopeCase{"ContaAcentuada", QStringLiteral("joão@x.com"), {}},
        EnvelopeCase{"PontosSeguidos", QStringLiteral("a..b@x.com"), {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MailAddressTest, HeaderEncodesTheNameAndKeepsTheAddress)
{
    EXPECT_EQ((Address{QString(), QStringLiteral("a@x.com")}.header()), "a@x.com");
    // The comma separates addresses in a header, so a name that holds one must be quoted.
    EXPECT_EQ((Address{QStringLiteral("Silva, Joao"), QStringLiteral("a@x.com")}.header()), "\"Silva, Joao\" <a@x.com>");

    const QByteArray accented = Address{QStringLiteral("Escritório São João"), QStringLiteral("a@x.com")}.header();
    EXPECT_TRUE(accented.endsWith(" <a@x.com>"));
    EXPECT_EQ(platform::mail::fixtures::decodeWords(accented.chopped(10)), QStringLiteral("Escritório São João"));

    const QByteArray injected = Address{QStringLiteral("Nome\r\nBcc: b@y.com"), QStringLiteral("a@x.com")}.header();
    // Without a line break the "Bcc:" in the name stays part of the name and cannot begin a
    // header.
    EXPECT_FALSE(injected.contains('\r'));
    EXPECT_FALSE(injected.contains('\n'));
}

struct ListCase {
    const char *name;
    QString typed;
    QList<Address> expected;
    QString badItem;  // non-empty: the error names it
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class MailAddressListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(MailAddressListTest, SplitsWhatTheUserTyped)
{
    const ListCase &c = GetParam();
    const auto result = Address::parseList(c.typed);
    if (!c.badItem.isEmpty()) {
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().message.contains(c.badItem)) << result.error().message.toStdString();
        return;
    }
    ASSERT_TRUE(result) << result.error().text().toStdString();
    EXPECT_EQ(*result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Listas, MailAddressListTest,
    ::testing::Values(
        ListCase{"PontoEVirgulaEVirgula", QStringLiteral("a@x.com; b@y.com.br, c@z.com"),
                 {{{}, QStringLiteral("a@x.com")}, {{}, QStringLiteral("b@y.com.br")}, {{}, QStringLiteral("c@z.com")}},
                 {}},
        ListCase{"ComNome", QStringLiteral("Fulano de Tal <a@x.com>; \"Beltrano\" <b@y.com>"),
                 {{QStringLiteral("Fulano de Tal"), QStringLiteral("a@x.com")},
                  {QStringLiteral("Beltrano"), QStringLiteral("b@y.com")}},
                 {}},
        ListCase{"ItensVazios", QStringLiteral(" ;; a@x.com ; "), {{{}, QStringLiteral("a@x.com")}}, {}},
        ListCase{"Vazia", QString(), {}, {}},
        ListCase{"ItemErrado", QStringLiteral("a@x.com; errado"), {}, QStringLiteral("errado")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
