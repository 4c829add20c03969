// Header text: plain where it can be, encoded words that decode back to the same
// text, lines kept short, and no way for a value to start a header of its own.
#include "platform/mail/headerencoding.h"

#include "mimetestutil.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace platform::mail;
using platform::mail::fixtures::decodeWords;
using platform::mail::fixtures::parameter;
using platform::mail::fixtures::wellFormedLines;

namespace {

// Checks the three header encoders: free text for subjects, phrases for display names, and
// parameters for file names. Each has a table of cases and one parameterized test that compares
// the exact text, decodes it back, or does both. Line length and folding are checked as well,
// since a line break in the wrong place would let a value begin a header of its own.
struct SubjectCase {
    const char *name;
    QString text;
    bool plain;          // expected without encoded words
};

void PrintTo(const SubjectCase &c, std::ostream *os)
{
    *os << c.name;
}

class SubjectEncodingTest : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(SubjectEncodingTest, DecodesBackOnShortLines)
{
    const SubjectCase &c = GetParam();
    // The 9 is the length of "Subject: ", which already takes up room on the first line. The same
    // prefix is put in front below to measure the real line.
    const QByteArray encoded = encodeUnstructured(c.text, 9);
    const QByteArray line = "Subject: " + encoded;

    // The prefix of an encoded word tells the two forms apart: a plain case must not contain it,
    // the others must.
    EXPECT_EQ(!encoded.contains("=?UTF-8?"), c.plain) << encoded.constData();
    EXPECT_TRUE(wellFormedLines(line, 78)) << line.constData();
    // Continuation lines start with a blank: the value cannot open another header.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\r\n[^ ]")).match(QString::fromLatin1(line)).hasMatch());
    // Only the CR LF pairs are removed, so the blank that begins a continuation line stays, as a
    // reader unfolding the header would have it. The comparison is with singleLine(), because line
    // breaks in the subject are not meant to survive.
    EXPECT_EQ(decodeWords(QByteArray(encoded).replace("\r\n", "")), singleLine(c.text));

    // Each word is at most 75 characters and holds whole UTF-8 characters.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    auto it = word.globalMatch(QString::fromLatin1(encoded));
    // Does nothing for plain cases, which have no encoded words.
    while (it.hasNext()) {
        const auto m = it.next();
        EXPECT_LE(m.capturedLength(), 75);
        // Each word gets a fresh stateless decoder, so a character cut between two words shows up
        // as an error instead of being completed by the next word.
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decodedWord = strict.decode(QByteArray::fromBase64(m.captured(1).toLatin1()));
        EXPECT_FALSE(strict.hasError()) << m.captured(0).toStdString();
        EXPECT_FALSE(decodedWord.isEmpty());
    }
}

// "MarcadorDePalavraCodificada" is plain ASCII but looks like an encoded word, and a reader would
// decode it if it were left as it is. "PalavraAsciiMaiorQueALinha" has 90 letters without a blank,
// more than the 78 of a line, so it cannot be folded and must be encoded.
// "AsciiLongoDobradoNosBrancos" is also too long but has blanks to fold at.
INSTANTIATE_TEST_SUITE_P(
    Assuntos, SubjectEncodingTest,
    ::testing::Values(
        SubjectCase{"Ascii", QStringLiteral("Backup para Suporte Vorn SP"), true},
        SubjectCase{"Acentos", QStringLiteral("Relatório de Apuração do ICMS - Março/2026"), false},
        SubjectCase{"AcentosLongos", QStringLiteral("Ação ").repeated(40), false},
        SubjectCase{"ForaDoPlanoBasico", QStringLiteral("Relatório 😀").repeated(12), false},
        SubjectCase{"MarcadorDePalavraCodificada", QStringLiteral("Assunto =?UTF-8?B?abc?= literal"), false},
        SubjectCase{"QuebraDeLinhaInjetada", QStringLiteral("Oi\r\nBcc: intruso@fora.com"), true},
        SubjectCase{"AsciiLongoDobradoNosBrancos", QStringLiteral("Livro Registro de Entradas ").repeated(5), true},
        SubjectCase{"PalavraAsciiMaiorQueALinha", QStringLiteral("Anexo ") + QString(90, u'x'), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HeaderEncodingTest, EmptySubjectStaysEmpty)
{
    // No encoded word may be made from nothing.
    EXPECT_TRUE(encodeUnstructured(u"", 9).isEmpty());
}

struct PhraseCase {
    const char *name;
    QString text;
    QByteArray expected;  // empty: only check that it decodes back
};

void PrintTo(const PhraseCase &c, std::ostream *os)
{
    *os << c.name;
}

class PhraseEncodingTest : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(PhraseEncodingTest, FormsADisplayName)
{
    const PhraseCase &c = GetParam();
    const QByteArray encoded = encodePhrase(c.text);
    // Accented and long names have no fixed expected text, since where the words are divided is
    // the encoder's choice; they are checked by decoding.
    if (!c.expected.isEmpty()) {
        EXPECT_EQ(encoded, c.expected);
    }
    // Folded, if at all, only where a blank follows.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\r\n[^ ]|\r[^\n]|[^\r]\n")).match(QString::fromLatin1(encoded)).hasMatch());
    // A quoted or plain phrase has nothing to decode and is covered by the exact comparison.
    if (encoded.startsWith("=?")) {
        EXPECT_EQ(decodeWords(QByteArray(encoded).replace("\r\n", "")), c.text);
    }
}

// Quotes inside a name force the quoted form and are escaped with a backslash. "Longo" repeats the
// name eight times so that it cannot fit on one line.
INSTANTIATE_TEST_SUITE_P(
    Nomes, PhraseEncodingTest,
    ::testing::Values(
        PhraseCase{"Atomos", QStringLiteral("Escritorio Central"), "Escritorio Central"},
        PhraseCase{"VirgulaExigeAspas", QStringLiteral("Silva, Joao"), "\"Silva, Joao\""},
        PhraseCase{"AspasEscapadas", QStringLiteral("Escritorio \"Central\""), "\"Escritorio \\\"Central\\\"\""},
        PhraseCase{"Acentos", QStringLiteral("Contabilidade São João"), {}},
        PhraseCase{"Longo", QStringLiteral("Organização Contábil ").repeated(8).trimmed(), {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ParameterCase {
    const char *name;
    QString fileName;
    QByteArray expected;
};

void PrintTo(const ParameterCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParameterEncodingTest : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterEncodingTest, NamesTheFile)
{
    const ParameterCase &c = GetParam();
    const QByteArray encoded = encodeParameter("filename", c.fileName);
    EXPECT_EQ(encoded, c.expected);
    // Reads the name back through the test parser, with "attachment; " in front because a
    // parameter follows a header's main value.
    EXPECT_EQ(parameter("attachment; " + encoded, "filename"), c.fileName);
}

// ASCII names use the quoted form. Accents switch to the extended form, with an asterisk, the
// charset and percent-encoded UTF-8 bytes: "ó" is the bytes C3 B3, hence %C3%B3.
INSTANTIATE_TEST_SUITE_P(
    Arquivos, ParameterEncodingTest,
    ::testing::Values(
        ParameterCase{"Ascii", QStringLiteral("Pagina1.jpg"), "filename=\"Pagina1.jpg\""},
        ParameterCase{"AspasNoNome", QStringLiteral("nota \"fiscal\".pdf"), "filename=\"nota \\\"fiscal\\\".pdf\""},
        ParameterCase{"Acentos", QStringLiteral("Relatório Março.pdf"),
                      "filename*=UTF-8''Relat%C3%B3rio%20Mar%C3%A7o.pdf"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
