// The MIME text: headers a reader decodes to what was set, the body and every
// attachment back byte for byte, short CR LF lines, the same text whether read
// at once or in small streamed, and clear errors before anything is sent.
#include "platform/mail/mimestream.h"

#include "mimetestutil.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform::mail;
using platform::mail::fixtures::decodeBase64Body;
using platform::mail::fixtures::decodeWords;
using platform::mail::fixtures::MimeEntity;
using platform::mail::fixtures::parameter;
using platform::mail::fixtures::parseEntity;
using platform::mail::fixtures::splitMultipart;
using platform::mail::fixtures::wellFormedLines;

namespace {

// Checks the MIME text by composing messages, parsing them with the test helpers and comparing the
// decoded parts with what went in. The MimeStreamTest fixture supplies a valid message, a
// temporary folder and a fixed time; its compose() returns the parsed entity and keeps the raw
// text for checks on lines and leaks. Other tests read the stream directly to cover small reads
// and a file that disappears. A separate table spoils a valid message in one way per case and
// expects opening to fail.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Each test gets a new fixture, so changes to m_message do not reach the next one.
class MimeStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the folder the files of the attachment tests could not be written; a failed
        // assertion here stops the test before its body runs.
        ASSERT_TRUE(m_dir.isValid());
        m_message.from = {QStringLiteral("Escritório Contábil"), QStringLiteral("remetente@escritorio.com.br")};
        m_message.to = {{QStringLiteral("Cliente Um"), QStringLiteral("um@cliente.com.br")},
                        {{}, QStringLiteral("dois@cliente.com.br")}};
        m_message.cc = {{{}, QStringLiteral("copia@escritorio.com.br")}};
        m_message.bcc = {{{}, QStringLiteral("oculto@escritorio.com.br")}};
        m_message.subject = QStringLiteral("Relatório de Apuração - Março/2026");
        // Mixes the three kinds of line break, LF, CR and CR LF, which must all come out alike.
        m_message.body = QStringLiteral("Prezado cliente,\nsegue o relatório.\rAtenciosamente,\r\nEscritório");
    }

    // The file is closed when the function returns, so its bytes are on disk before a message
    // reads them.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // EXPECT is used because an ASSERT can only return from a void function.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Composes at the fixed time and parses the result. On failure it records the error and
    // returns an empty entity, so the calling test goes on and its header checks fail too.
    MimeEntity compose()
    {
        const auto text = composeMime(m_message, m_now);
        EXPECT_TRUE(text) << (text ? std::string() : text.error().text().toStdString());
        if (!text)
            return {};
        // 998 characters is the hard limit for a mail line; the attachment test asks for 78.
        EXPECT_TRUE(wellFormedLines(*text, 998));
        m_text = *text;
        return parseEntity(*text);
    }

    QTemporaryDir m_dir;
    Message m_message;
    // The offset is given in seconds: -3 * 3600 is -10800, written as -0300 in the Date header. A
    // fixed zone keeps the result the same on any machine.
    const QDateTime m_now{QDate(2026, 12, 13), QTime(10, 32, 52), QTimeZone(-3 * 3600)};
    QByteArray m_text;
};

TEST_F(MimeStreamTest, TextOnlyMessageCarriesEveryHeaderButBcc)
{
    const MimeEntity mail = compose();

    EXPECT_EQ(mail.header("Date"), "Sun, 13 Dec 2026 10:32:52 -0300");
    EXPECT_EQ(decodeWords(mail.header("From")), QStringLiteral("Escritório Contábil <remetente@escritorio.com.br>"));
    EXPECT_EQ(decodeWords(mail.header("To")), QStringLiteral("Cliente Um <um@cliente.com.br>, dois@cliente.com.br"));
    EXPECT_EQ(mail.header("Cc"), "copia@escritorio.com.br");
    // The header count alone would miss a blind copy that slipped into another place, so the raw
    // text is searched for the address as well.
    EXPECT_EQ(mail.headerCount("Bcc"), 0);
    EXPECT_FALSE(m_text.contains("oculto@"));
    EXPECT_EQ(decodeWords(mail.header("Subject")), m_message.subject);
    // The identifier changes with each message, so only its shape is checked: hexadecimal digits,
    // a dot, decimal digits and the sender's domain.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[0-9a-f]+\\.[0-9]+@escritorio\\.com\\.br>$"))
                    .match(QString::fromLatin1(mail.header("Message-ID"))).hasMatch());
    EXPECT_EQ(mail.header("MIME-Version"), "1.0");
    EXPECT_EQ(mail.header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(mail.header("Content-Transfer-Encoding"), "base64");
    // Optional headers must be absent when not set, not present and empty.
    EXPECT_EQ(mail.headerCount("Organization"), 0);
    EXPECT_EQ(mail.headerCount("X-Priority"), 0);
    // Every kind of line break in the text goes as CR LF.
    EXPECT_EQ(QString::fromUtf8(decodeBase64Body(mail)),
              QStringLiteral("Prezado cliente,\r\nsegue o relatório.\r\nAtenciosamente,\r\nEscritório"));
}

TEST_F(MimeStreamTest, HtmlBodyOrganizationAndPriority)
{
    m_message.format = BodyFormat::Html;
    m_message.body = QStringLiteral("<p>Olá, <b>cliente</b></p>");
    m_message.organization = QStringLiteral("Suporte Vorn");
    m_message.highestPriority = true;
    const MimeEntity mail = compose();

    EXPECT_EQ(mail.header("Content-Type"), "text/html; charset=UTF-8");
    EXPECT_EQ(mail.header("Organization"), "Suporte Vorn");
    EXPECT_EQ(mail.header("X-Priority"), "1 (Highest)");
    EXPECT_EQ(QString::fromUtf8(decodeBase64Body(mail)), m_message.body);
}

TEST_F(MimeStreamTest, HeaderInjectionThroughTheSubjectAddsNoHeader)
{
    m_message.subject = QStringLiteral("Oi\r\nBcc: intruso@fora.com");
    const MimeEntity mail = compose();
    EXPECT_EQ(mail.headerCount("Bcc"), 0);
    // CR and LF each become a blank, which is why two blanks stand before "Bcc:".
    EXPECT_EQ(mail.header("Subject"), "Oi  Bcc: intruso@fora.com");
}

TEST_F(MimeStreamTest, AttachmentsComeBackByteForByteWithTheirNames)
{
    // Larger than one read of the file and not a whole number of base64 lines.
    const QByteArray big = randomBytes(200 * 1024 + 7);
    // 100 bytes are 33 groups of three and one left over, so the base64 must end in padding.
    const QByteArray small = randomBytes(100);
    QByteArray everyByte;
    // Covers every byte value, with zero, CR and LF among them, which would show a text conversion
    // or a string cut at the first zero.
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    // The four cover a large file, an accented name, data held in memory and an empty file, which
    // must still make a part.
    m_message.attachments = {Attachment::fromFile(writeFile(QStringLiteral("VornEscrita.001"), big)),
                             Attachment::fromFile(writeFile(QStringLiteral("Relatório Março.pdf"), small)),
                             Attachment::fromData(QStringLiteral("Pagina1.jpg"), everyByte),
                             Attachment::fromFile(writeFile(QStringLiteral("vazio.txt"), {}))};
    const MimeEntity mail = compose();
    EXPECT_TRUE(wellFormedLines(m_text, 78));
    EXPECT_TRUE(mail.header("Content-Type").startsWith("multipart/mixed; boundary="));

    const QList<MimeEntity> parts = splitMultipart(mail);
    // The body comes first and the four attachments follow. The count is asserted because the
    // parts are indexed below.
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0].header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_TRUE(QString::fromUtf8(decodeBase64Body(parts[0])).startsWith(QStringLiteral("Prezado cliente,\r\n")));

    struct Expected {
        QString name;
        QByteArray type;
        QByteArray bytes;
    };
    const Expected expected[] = {
        {QStringLiteral("VornEscrita.001"), "application/octet-stream", big},
        {QStringLiteral("Relatório Março.pdf"), "application/pdf", small},
        {QStringLiteral("Pagina1.jpg"), "image/jpeg", everyByte},
        {QStringLiteral("vazio.txt"), "text/plain", {}},
    };
    for (int i = 0; i < 4; ++i) {
        // Adds the file name to any failure inside the loop, which would otherwise not tell which
        // attachment was wrong.
        SCOPED_TRACE(expected[i].name.toStdString());
        // One further on, because part 0 is the body.
        const MimeEntity &part = parts[i + 1];
        EXPECT_TRUE(part.header("Content-Type").startsWith(QByteArray(expected[i].type + ';'))) << part.header("Content-Type").constData();
        // The name must be the same in both headers, since mail readers differ in which one they
        // use.
        EXPECT_EQ(parameter(part.header("Content-Type"), "name"), expected[i].name);
        EXPECT_TRUE(part.header("Content-Disposition").startsWith("attachment;"));
        EXPECT_EQ(parameter(part.header("Content-Disposition"), "filename"), expected[i].name);
        EXPECT_EQ(part.header("Content-Transfer-Encoding"), "base64");
        EXPECT_EQ(decodeBase64Body(part), expected[i].bytes);
    }
}

TEST_F(MimeStreamTest, SmallReadsGiveTheSameTextAndTheAnnouncedSize)
{
    m_message.attachments = {Attachment::fromFile(writeFile(QStringLiteral("a.bin"), randomBytes(70000))),
                             Attachment::fromData(QStringLiteral("b.txt"), "texto")};
    auto stream = MimeStream::open(m_message, m_now);
    ASSERT_TRUE(stream);
    QByteArray streamed;
    // Seven bytes is less than a header line and not a multiple of the four characters of a base64
    // group, so reads stop in the middle of both and the stream must resume exactly there.
    char buffer[7];
    for (;;) {
        const auto n = (*stream)->read(buffer, sizeof buffer);
        ASSERT_TRUE(n);
        // Zero marks the end of the text; an error would have stopped the test one line earlier.
        if (*n == 0)
            break;
        streamed.append(buffer, *n);
    }
    // The size is announced for progress before the text is produced, so it must match to the
    // byte.
    EXPECT_EQ(streamed.size(), (*stream)->size());
    EXPECT_EQ((*stream)->position(), (*stream)->size());

    // Same layout as a second stream read at once, boundary and id aside.
    const auto whole = composeMime(m_message, m_now);
    ASSERT_TRUE(whole);
    // The sizes can only agree if the boundary and the identifier have the same length in each
    // stream, even when their characters differ.
    EXPECT_EQ(whole->size(), streamed.size());
    const QList<MimeEntity> a = splitMultipart(parseEntity(streamed));
    const QList<MimeEntity> b = splitMultipart(parseEntity(*whole));
    ASSERT_EQ(a.size(), 3);
    ASSERT_EQ(b.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decodeBase64Body(a[i]), decodeBase64Body(b[i]));
}

TEST_F(MimeStreamTest, AttachmentRemovedWhileSendingIsAnError)
{
    const QString path = writeFile(QStringLiteral("Pagina1.jpg"), randomBytes(1000));
    m_message.attachments = {Attachment::fromFile(path)};
    auto stream = MimeStream::open(m_message, m_now);
    ASSERT_TRUE(stream);
    // Removed after open() has accepted it, so the failure has to come from reading the text.
    ASSERT_TRUE(QFile::remove(path));
    const auto text = (*stream)->readAll();
    ASSERT_FALSE(text);
    // The full path is expected, so the user can tell which file went missing.
    EXPECT_TRUE(text.error().message.contains(path));
}

TEST_F(MimeStreamTest, BlindCopiesAloneMakeAMessageWithoutTo)
{
    // Leaves the blind copy as the only recipient, which still makes a valid message.
    m_message.to.clear();
    m_message.cc.clear();
    const MimeEntity mail = compose();
    EXPECT_EQ(mail.headerCount("To"), 0);
    EXPECT_EQ(mail.headerCount("Bcc"), 0);
    EXPECT_FALSE(m_text.contains("oculto@"));
}

// Holds a plain function pointer, which a lambda without captures converts to. Each one damages a
// message that is otherwise valid, so the error can only come from that change.
struct InvalidCase {
    const char *name;
    void (*spoil)(Message &);
    const char *expected;  // beginning of the message
};

void PrintTo(const InvalidCase &c, std::ostream *os)
{
    *os << c.name;
}

class MailInvalidMessageTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(MailInvalidMessageTest, IsRefusedWithAClearMessage)
{
    Message m;
    m.from = {{}, QStringLiteral("remetente@escritorio.com.br")};
    m.to = {{{}, QStringLiteral("cliente@cliente.com.br")}};
    GetParam().spoil(m);
    // Called without a time, as the SMTP client does.
    const auto stream = MimeStream::open(m);
    ASSERT_FALSE(stream);
    // Only the beginning is compared, because some messages go on with details such as the
    // system's reason for a file error.
    EXPECT_TRUE(stream.error().message.startsWith(QString::fromUtf8(GetParam().expected)))
        << stream.error().message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Mensagens, MailInvalidMessageTest,
    ::testing::Values(
        InvalidCase{"SemRemetente", [](Message &m) { m.from = {}; }, "Remetente do e-mail não informado."},
        InvalidCase{"RemetenteInvalido", [](Message &m) { m.from.email = QStringLiteral("voce"); },
                    "Endereço de e-mail inválido: \"voce\"."},
        InvalidCase{"SemDestinatario", [](Message &m) { m.to.clear(); }, "Nenhum destinatário informado"},
        InvalidCase{"OcultoInvalido", [](Message &m) {
                        // With "to" emptied, the wrong blind copy is the only recipient, and the
                        // error must name it instead of saying that there are no recipients. "x@y"
                        // is refused because its domain has no dot.
                        m.to.clear();
                        m.bcc = {{{}, QStringLiteral("x@y")}};
                    }, "Endereço de e-mail inválido: \"x@y\"."},
        InvalidCase{"CopiaInvalida", [](Message &m) { m.cc = {{{}, QStringLiteral("copia@")}}; },
                    "Endereço de e-mail inválido: \"copia@\"."},
        InvalidCase{"AnexoInexistente", [](Message &m) {
                        // fromFile accepts a path that does not exist; opening the stream is what
                        // finds out.
                        m.attachments = {Attachment::fromFile(QStringLiteral("/nao/existe/Pagina1.jpg"))};
                    }, "Não foi possível ler o anexo \"/nao/existe/Pagina1.jpg\""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
