// Delivery against a small SMTP server started by the test on 127.0.0.1, with a
// certificate made for the run: the message arrives whole over STARTTLS, SMTPS
// and (only when allowed) in clear; every unsafe or failed connection is refused
// with a Portuguese message; the password never shows in the log or an error.
#include "platform/mail/smtpclient.h"

#include "mimetestutil.h"
#include "testsmtpserver.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <mutex>

using namespace platform::mail;
using platform::mail::fixtures::decodeBase64Body;
using platform::mail::fixtures::decodeWords;
using platform::mail::fixtures::parameter;
using platform::mail::fixtures::parseEntity;
using platform::mail::fixtures::splitMultipart;
using platform::mail::fixtures::TestCertificate;
using platform::mail::fixtures::TestSmtpServer;
using Mode = TestSmtpServer::Mode;

namespace {

const QString kUser = QStringLiteral("conta@escritorio.com.br");
const QString kPassword = QStringLiteral("S3nh@-Secr3ta!");

// Qt may call a message handler from any thread, so s_log is read and written only under this
// mutex.
std::mutex s_logMutex;
QStringList s_log;

// Takes the place of Qt's own handler during a test: text of every level and category that gets
// through the filter rules is stored, not printed.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard lock(s_logMutex);
    s_log.append(text);
}

// Every form in which the password could leak: as typed, in base64, and inside
// the base64 of an AUTH PLAIN answer.
QStringList secretForms()
{
    const QByteArray password = kPassword.toUtf8();
    // The whole PLAIN answers are listed because base64 works in groups of three bytes. With an
    // empty identity 25 bytes come before the password (a NUL, the 23 of the user, a NUL), so its
    // own base64 does not appear inside that answer. The last form repeats the user as the
    // identity.
    return {kPassword, QString::fromLatin1(password.toBase64()),
            QString::fromLatin1(QByteArray(QByteArray(1, '\0') + kUser.toUtf8() + '\0' + password).toBase64()),
            QString::fromLatin1(QByteArray(kUser.toUtf8() + '\0' + kUser.toUtf8() + '\0' + password).toBase64())};
}

// Base of all the suites here. The certificates are made once per suite, while the log, the
// message handler and the progress list belong to a single test. The derived suites inherit the
// same static members, but googletest runs the suite set-up and tear-down for each of them in
// turn, so the directory is made anew every time.
class SmtpClientTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_server = TestCertificate::make(s_dir->path(), QStringLiteral("servidor"), QStringLiteral("localhost"));
        // Made for the same name as the server's certificate, so a refusal based on it can only
        // come from the issuer and not from the host name.
        s_other = TestCertificate::make(s_dir->path(), QStringLiteral("outro"), QStringLiteral("localhost"));
    }
    static void TearDownTestSuite()
    {
        // Deleting the object also removes the directory with the certificate files and whatever a
        // test wrote there; the paths kept in s_server and s_other lead nowhere until the next
        // suite set-up.
        delete s_dir;
        s_dir = nullptr;
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline TestCertificate s_server;  // the test server's own
    static inline TestCertificate s_other;   // an unrelated one

protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test starts a server
        // without its certificate.
        ASSERT_FALSE(s_server.certFile.isEmpty()) << "the openssl program could not make a certificate";
        ASSERT_FALSE(s_other.certFile.isEmpty());
        {
            // Emptied before the handler is installed, so the log checks see only lines of the
            // current test.
            std::lock_guard lock(s_logMutex);
            s_log.clear();
        }
        // The delivery test looks for lines of the SMTP conversation in the captured log, so debug
        // output of this category is switched on explicitly.
        QLoggingCategory::setFilterRules(QStringLiteral("vorn.mail.smtp.debug=true"));
        m_previousHandler = qInstallMessageHandler(captureLog);
    }

    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        QLoggingCategory::setFilterRules(QString());
    }

    // Returned by value so that a test can change the options before it starts the server with
    // them.
    static TestSmtpServer::Options serverOptions(Mode mode)
    {
        TestSmtpServer::Options o;
        o.mode = mode;
        o.certificate = s_server;
        return o;
    }

    // Needs a server already started, since the port is read from it. The host is the name the
    // certificate was made for, and the certificate itself serves as the CA file, so verification
    // succeeds unless a test changes one of the two.
    static SmtpSettings settingsFor(const TestSmtpServer &server, Security security)
    {
        SmtpSettings s;
        s.host = QStringLiteral("localhost");
        s.port = server.port();
        s.user = kUser;
        s.password = kPassword;
        s.security = security;
        s.caFile = s_server.certFile;
        // Generous: the machine may be busy; no test here waits for them to run out.
        s.connectTimeoutSeconds = 15;
        s.responseTimeoutSeconds = 15;
        return s;
    }

    // One recipient of each kind, accents in the sender, subject and a file name, and two
    // attachments: nine bytes of binary data and 5000 bytes that need many base64 lines. The
    // delivery test compares what arrives with these values.
    static Message message()
    {
        Message m;
        m.from = {QStringLiteral("Escritório Contábil"), QStringLiteral("remetente@escritorio.com.br")};
        m.to = {{QStringLiteral("Cliente"), QStringLiteral("cliente@cliente.com.br")}};
        m.cc = {{{}, QStringLiteral("copia@escritorio.com.br")}};
        m.bcc = {{{}, QStringLiteral("oculto@escritorio.com.br")}};
        m.subject = QStringLiteral("Relatório de Apuração do ICMS - Março/2026");
        // The bare LF is deliberate input: the delivery test expects it to arrive as CR LF.
        m.body = QStringLiteral("Segue o relatório.\nAtenciosamente.");
        m.attachments = {Attachment::fromData(QStringLiteral("Página 1.jpg"), QByteArray("\xff\xd8\xff\xe0 jpeg", 9)),
                         Attachment::fromData(QStringLiteral("VornEscrita.001"), QByteArray(5000, 'x'))};
        return m;
    }

    // Uses a new client for each call and collects its progress in m_progress. googletest creates
    // a new fixture object per test, so the list starts empty; a second call in the same test
    // would add to it.
    platform::Status send(const SmtpSettings &settings, const Message &m)
    {
        SmtpClient client(settings);
        client.setProgressHandler([this](const SendProgress &p) { m_progress.append(p); });
        return client.send(m);
    }

    // Returns a copy taken under the lock, so the caller can go through it while more lines
    // arrive.
    static QStringList log()
    {
        std::lock_guard lock(s_logMutex);
        return s_log;
    }

    static void expectNoSecretIn(const QString &text)
    {
        for (const QString &secret : secretForms())
            EXPECT_FALSE(text.contains(secret)) << "secret found in: " << text.toStdString();
    }

    QList<SendProgress> m_progress;
    // Stays null when SetUp stops at its certificate checks. TearDown runs even then, and
    // installing a null handler restores Qt's default.
    QtMessageHandler m_previousHandler = nullptr;
};

struct DeliveryCase {
    const char *name;
    Mode mode;
    Security security;
    Authentication authentication;
    bool allowPasswordWithoutTls;
    bool withCredentials;
    QByteArray mechanism;  // empty: whichever the client chose
};

// googletest finds this by argument lookup and prints the case name in its reports; without it the
// struct would appear as raw bytes.
void PrintTo(const DeliveryCase &c, std::ostream *os)
{
    *os << c.name;
}

class SmtpDeliveryTest : public SmtpClientTest, public ::testing::WithParamInterface<DeliveryCase> {};

// Sends the same message once per case, then compares four views of it: the server's record of
// link and login, the envelope, the received text parsed back into parts, and the progress and log
// on the client's side.
TEST_P(SmtpDeliveryTest, MessageArrivesWhole)
{
    const DeliveryCase &c = GetParam();
    TestSmtpServer server(serverOptions(c.mode));
    ASSERT_NE(server.port(), 0);
    SmtpSettings settings = settingsFor(server, c.security);
    settings.authentication = c.authentication;
    settings.allowPasswordWithoutTls = c.allowPasswordWithoutTls;
    // Both must go: the refusal cases show that a user name alone is already turned down on a link
    // in clear.
    if (!c.withCredentials) {
        settings.user.clear();
        settings.password.clear();
    }
    const Message sent = message();

    const platform::Status status = send(settings, sent);
    // Fatal, because the checks below mean something only for a delivered message.
    ASSERT_TRUE(status) << status.error().text().toStdString();
    const TestSmtpServer::Record rec = server.record();

    // Security of the link and the credentials.
    EXPECT_EQ(rec.tlsEstablished, c.security != Security::None);
    EXPECT_EQ(rec.authSeen, c.withCredentials);
    if (c.withCredentials) {
        EXPECT_EQ(rec.authOverTls, c.security != Security::None);
        EXPECT_EQ(rec.user, kUser);
        EXPECT_EQ(rec.password, kPassword);
        // The automatic cases name no mechanism; for them it is enough that a login took place
        // with the right user and password.
        if (!c.mechanism.isEmpty()) {
            EXPECT_EQ(rec.authMechanism, c.mechanism);
        }
    }

    // Envelope: every recipient, the blind copy included.
    EXPECT_TRUE(rec.mailFrom.startsWith("<remetente@escritorio.com.br>")) << rec.mailFrom.constData();
    const QList<QByteArray> recipients{"<cliente@cliente.com.br>", "<copia@escritorio.com.br>", "<oculto@escritorio.com.br>"};
    // The list comparison also fixes the order: To, then Cc, then Bcc.
    EXPECT_EQ(rec.rcptTo, recipients);
    EXPECT_TRUE(rec.quit);

    // The text as received.
    const auto mail = parseEntity(rec.data);
    EXPECT_EQ(decodeWords(mail.header("Subject")), sent.subject);
    EXPECT_EQ(mail.headerCount("Bcc"), 0);
    // The blind copy was in the envelope just checked, but its address must appear nowhere in the
    // text the other recipients get.
    EXPECT_FALSE(rec.data.contains("oculto@"));
    const auto parts = splitMultipart(mail);
    // The body and two attachments. The body is part 0, so attachment `i` is found at `i + 1`
    // below. The assertion is fatal because those indexes rely on it.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(QString::fromUtf8(decodeBase64Body(parts[0])), QStringLiteral("Segue o relatório.\r\nAtenciosamente."));
    for (int i = 0; i < 2; ++i) {
        const Attachment &a = sent.attachments[i];
        EXPECT_EQ(parameter(parts[i + 1].header("Content-Disposition"), "filename"), a.fileName);
        EXPECT_EQ(parameter(parts[i + 1].header("Content-Type"), "name"), a.fileName);
        EXPECT_EQ(decodeBase64Body(parts[i + 1]), a.data);
    }

    // What a window saw.
    ASSERT_GE(m_progress.size(), 3);
    EXPECT_EQ(m_progress.first().stage, SendProgress::Stage::Connecting);
    EXPECT_EQ(m_progress.last().stage, SendProgress::Stage::Done);
    EXPECT_EQ(m_progress.last().text, QStringLiteral("Mensagem enviada."));
    // The total counts encoded data: the 5000-byte attachment alone becomes 1667 groups of four,
    // 6668 characters.
    EXPECT_GT(m_progress.last().bytesTotal, 5000);
    EXPECT_EQ(m_progress.last().bytesSent, m_progress.last().bytesTotal);
    EXPECT_TRUE(std::any_of(m_progress.begin(), m_progress.end(),
                            [](const SendProgress &p) { return p.stage == SendProgress::Stage::Sending; }));

    // The conversation was logged, its credentials masked.
    const QString joined = log().join(u'\n');
    // Proves that the conversation was captured at all; with an empty log the search for secrets
    // below would pass without testing anything.
    EXPECT_TRUE(joined.contains(QStringLiteral("> MAIL FROM:"))) << joined.toStdString();
    if (c.withCredentials) {
        EXPECT_TRUE(joined.contains(QStringLiteral("> AUTH "))) << joined.toStdString();
    }
    expectNoSecretIn(joined);
}

// The last two cases both use a link in clear: one sends the password because the settings allow
// it, the other needs no permission because it has no credentials. The case names become test
// names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Entregas, SmtpDeliveryTest,
    ::testing::Values(
        DeliveryCase{"StartTlsLogin", Mode::StartTls, Security::StartTls, Authentication::Login, false, true, "LOGIN"},
        DeliveryCase{"StartTlsPlain", Mode::StartTls, Security::StartTls, Authentication::Plain, false, true, "PLAIN"},
        DeliveryCase{"SmtpsAutomatico", Mode::ImplicitTls, Security::Smtps, Authentication::Automatic, false, true, {}},
        DeliveryCase{"SmtpsLogin", Mode::ImplicitTls, Security::Smtps, Authentication::Login, false, true, "LOGIN"},
        DeliveryCase{"SemCriptografiaPermitidaExpressamente", Mode::Plain, Security::None, Authentication::Login, true,
                     true, "LOGIN"},
        DeliveryCase{"SemCriptografiaESemSenha", Mode::Plain, Security::None, Authentication::Automatic, false, false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusalCase {
    const char *name;
    Mode mode;
    Security security;
    // A plain function pointer, so the lambdas in the table can capture nothing. The test calls it
    // twice, and it must give the same result both times.
    void (*adjust)(SmtpSettings &, TestSmtpServer::Options &);
    int curlCode;           // 0: refused before connecting
    const char *fragment;   // part of the message
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class SmtpRefusalTest : public SmtpClientTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each case breaks one condition for delivery and expects the matching code and message, a final
// Failed step with the same text as the error, no form of the password in error or log, and no
// message data at the server.
TEST_P(SmtpRefusalTest, FailsWithoutLeakingThePassword)
{
    const RefusalCase &c = GetParam();
    TestSmtpServer::Options options = serverOptions(c.mode);
    // Takes the client-side changes of the first call and is then discarded; the real settings
    // need the port of a server that is not running yet.
    SmtpSettings probe;
    c.adjust(probe, options);  // the server side first: it must be started with its options
    TestSmtpServer server(options);
    ASSERT_NE(server.port(), 0);
    SmtpSettings settings = settingsFor(server, c.security);
    // Comes after settingsFor so that the case overrides its defaults. A case that edits the
    // options merely sets the same values again, as the server has already been started.
    c.adjust(settings, options);

    const platform::Status status = send(settings, message());
    ASSERT_FALSE(status);
    const platform::Error &error = status.error();
    EXPECT_EQ(error.code, c.curlCode);
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.fragment))) << error.text().toStdString();
    expectNoSecretIn(error.text());
    expectNoSecretIn(log().join(u'\n'));
    ASSERT_FALSE(m_progress.isEmpty());
    EXPECT_EQ(m_progress.last().stage, SendProgress::Stage::Failed);
    EXPECT_EQ(m_progress.last().text, error.text());

    const TestSmtpServer::Record rec = server.record();
    // Ties the two kinds of refusal to what the server saw: with code 0 no connection may have
    // been opened, with any curl code at least one must have been.
    EXPECT_EQ(rec.connections > 0, c.curlCode != 0);
    // Some cases fail before any login, so this is checked only if one was tried, as in
    // LoginRecusado.
    if (rec.authSeen) {
        EXPECT_TRUE(rec.authOverTls);
    }
    EXPECT_TRUE(rec.data.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, SmtpRefusalTest,
    ::testing::Values(
        RefusalCase{"CertificadoDeEmissorDesconhecidoStartTls", Mode::StartTls, Security::StartTls,
                    [](SmtpSettings &s, TestSmtpServer::Options &) { s.caFile = SmtpClientTest::s_other.certFile; },
                    CURLE_PEER_FAILED_VERIFICATION, "certificado do servidor SMTP"},
        RefusalCase{"CertificadoDeEmissorDesconhecidoSmtps", Mode::ImplicitTls, Security::Smtps,
                    [](SmtpSettings &s, TestSmtpServer::Options &) { s.caFile = SmtpClientTest::s_other.certFile; },
                    CURLE_PEER_FAILED_VERIFICATION, "certificado do servidor SMTP"},
        RefusalCase{"CertificadoDeOutroNome", Mode::StartTls, Security::StartTls,
                    [](SmtpSettings &s, TestSmtpServer::Options &) { s.host = QStringLiteral("127.0.0.1"); },
                    CURLE_PEER_FAILED_VERIFICATION, "certificado do servidor SMTP"},
        RefusalCase{"StartTlsNaoOferecido", Mode::Plain, Security::StartTls,
                    [](SmtpSettings &, TestSmtpServer::Options &) {}, CURLE_USE_SSL_FAILED,
                    "não ofereceu conexão segura"},
        RefusalCase{"SenhaSemCriptografiaSemPermissao", Mode::Plain, Security::None,
                    [](SmtpSettings &, TestSmtpServer::Options &) {}, 0, "sem criptografia"},
        RefusalCase{"UsuarioSemCriptografiaSemPermissao", Mode::Plain, Security::None,
                    [](SmtpSettings &s, TestSmtpServer::Options &) { s.password.clear(); }, 0, "sem criptografia"},
        RefusalCase{"LoginRecusado", Mode::StartTls, Security::StartTls,
                    [](SmtpSettings &, TestSmtpServer::Options &o) { o.authReply = "535 5.7.8 Authentication credentials invalid"; },
                    CURLE_LOGIN_DENIED, "recusou o usuário ou a senha"},
        RefusalCase{"ServidorMudo", Mode::Silent, Security::StartTls,
                    [](SmtpSettings &s, TestSmtpServer::Options &) { s.responseTimeoutSeconds = 1; },
                    CURLE_OPERATION_TIMEDOUT, "não respondeu a tempo"},
        RefusalCase{"ServidorComPortaNoNome", Mode::StartTls, Security::StartTls,
                    [](SmtpSettings &s, TestSmtpServer::Options &) { s.host = QStringLiteral("localhost:25"); }, 0,
                    "Servidor SMTP inválido"},
        RefusalCase{"ServidorNaoInformado", Mode::StartTls, Security::StartTls,
                    [](SmtpSettings &s, TestSmtpServer::Options &) { s.host = QStringLiteral("  "); }, 0,
                    "Servidor SMTP não informado."}),
    [](const auto &info) { return std::string(info.param.name); });

// One refused address out of three must fail the whole delivery: no data reaches the server, not
// even for the two recipients it would accept. The error must quote the server's reply word for
// word.
TEST_F(SmtpClientTest, RejectedRecipientGivesTheServersReply)
{
    const QByteArray reply = "550 5.1.1 <ninguem@cliente.com.br>: Recipient address rejected: User unknown";
    TestSmtpServer::Options options = serverOptions(Mode::StartTls);
    options.rejectRecipient = "ninguem@cliente.com.br";
    options.rejectReply = reply;
    TestSmtpServer server(options);
    Message m = message();
    m.cc = {{{}, QStringLiteral("ninguem@cliente.com.br")}};

    const platform::Status status = send(settingsFor(server, Security::StartTls), m);
    ASSERT_FALSE(status);
    // Code 0 stands for a refusal before connecting in the cases above, so here it must be
    // something else.
    EXPECT_NE(status.error().code, 0);
    EXPECT_TRUE(status.error().message.startsWith(QStringLiteral("Não foi possível enviar o e-mail.")));
    EXPECT_TRUE(status.error().message.contains(QString::fromLatin1(reply))) << status.error().text().toStdString();
    // Compared only up to the colon because the port is not known until the server runs.
    EXPECT_TRUE(status.error().context.startsWith(QStringLiteral("SMTP localhost:")));
    EXPECT_TRUE(server.record().data.isEmpty());
}

TEST_F(SmtpClientTest, LargeFileAttachmentIsStreamedWhole)
{
    // 1 MiB and 11 bytes make 1048587, a multiple of three, so the base64 has no padding. The
    // array can start uninitialised because the loop fills every byte.
    QByteArray bytes(1024 * 1024 + 11, Qt::Uninitialized);
    // Only the low byte is kept: for `i` = 1 the shift gives 989, stored as 0xDD. The pattern
    // repeats every 2048 bytes.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) >> 3);
    const QString path = s_dir->filePath(QStringLiteral("VornEscrita.002"));
    {
        // The inner block closes the file, and so flushes it, before the client reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TestSmtpServer server(serverOptions(Mode::StartTls));
    Message m = message();
    // Replaces both default attachments, hence two parts below: the body and this file.
    m.attachments = {Attachment::fromFile(path)};

    SmtpSettings settings = settingsFor(server, Security::StartTls);
    settings.responseTimeoutSeconds = 30;  // the test server is slow under the sanitizers

    const platform::Status status = send(settings, m);
    ASSERT_TRUE(status) << status.error().text().toStdString();
    const auto parts = splitMultipart(parseEntity(server.record().data));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(decodeBase64Body(parts[1]), bytes);

    // Progress climbs in several steps to the announced total.
    qint64 previous = -1;
    int sendingSteps = 0;
    for (const SendProgress &p : m_progress) {
        if (p.stage != SendProgress::Stage::Sending)
            continue;
        ++sendingSteps;
        EXPECT_GE(p.bytesSent, previous);
        previous = p.bytesSent;
    }
    EXPECT_GT(sendingSteps, 3);
    // The last Sending step must already reach the total that the final step reports.
    EXPECT_EQ(previous, m_progress.last().bytesTotal);
    // The base64 of the file alone takes 349529 groups of four, 1398116 characters, exactly the
    // value on the right. Line breaks, headers and the text body must push the total above it.
    EXPECT_GT(m_progress.last().bytesTotal, bytes.size() * 4 / 3);
}

TEST_F(SmtpClientTest, NobodyListeningIsAConnectionError)
{
    quint16 port = 0;
    {
        // Started only to obtain a port, then destroyed at the end of the block, so that nothing
        // should be listening there when the client connects.
        TestSmtpServer closed(serverOptions(Mode::Plain));
        port = closed.port();
    }
    // Built by hand because settingsFor needs a live server. No user or password is set, so the
    // test is about the connection and not about credentials.
    SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    // Limits the wait should the connection attempt hang instead of being refused at once.
    settings.connectTimeoutSeconds = 2;
    const platform::Status status = send(settings, message());
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, CURLE_COULDNT_CONNECT);
    EXPECT_TRUE(status.error().message.startsWith(QStringLiteral("Não foi possível conectar ao servidor SMTP.")));
}

} // namespace
