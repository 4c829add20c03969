// SMTP delivery over libcurl: settings to curl options, the MIME stream as the
// upload, curl's conversation to the log with the credentials masked, curl codes
// to Portuguese errors.
#include "platform/mail/smtpclient.h"

#include "platform/mail/mimestream.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <QFile>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

// Sends one mail message through libcurl's easy interface. SmtpClient::send checks the host, the
// port and whether a password may travel in clear, opens the MIME stream and builds the recipient
// list before it creates a curl handle. While curl_easy_perform blocks, curl pulls the message
// through Transfer::read and passes its conversation to Transfer::debug. Transfer keeps what those
// callbacks learn, a read error, the last refusal and whether AUTH is under way, so that send can
// build the error text once the handle is closed. Failures in send leave through one lambda that
// logs, reports and returns them.
Q_LOGGING_CATEGORY(lcSmtp, "vorn.mail.smtp", QtInfoMsg)

namespace platform::mail {

namespace {

// One deleter serves both curl types by overload. unique_ptr does not call it for a null pointer,
// so a failed curl_easy_init needs no cleanup.
struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlDeleter>;

// Global setup has to come before the first easy handle. call_once makes simultaneous first sends
// wait for it, instead of leaving curl_easy_init to do the setup itself from several threads.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Consulted only when the settings give no positive port. The return after the switch covers a
// value outside the enumeration.
int defaultPort(Security security)
{
    switch (security) {
    case Security::StartTls: return 587;
    case Security::Smtps: return 465;
    case Security::None: return 25;
    }
    return 587;
}

// The host for the URL: a name or an IPv4 address as typed (IDN in ACE form), an
// IPv6 address in brackets. Anything that could add a user, a port or a path to
// the URL is refused.
Result<QByteArray> urlHost(const QString &typed)
{
    const QString host = typed.trimmed();
    const auto invalid = makeError(QStringLiteral("Servidor SMTP inválido: \"%1\".").arg(host));
    // A host name cannot hold a colon, so one means IPv6. "smtp.x.com:25" also comes here and is
    // refused, because "s" is not a hexadecimal digit: the port has a setting of its own.
    if (host.contains(u':')) {
        // The brackets are optional in what was typed and are put back on return, so "::1" and
        // "[::1]" both give "[::1]".
        static const QRegularExpression ipv6(QStringLiteral("^\\[?([0-9A-Fa-f:.]+)\\]?$"));
        const auto m = ipv6.match(host);
        if (!m.hasMatch())
            return invalid;
        return QByteArray('[' + m.captured(1).toLatin1() + ']');
    }
    // toAce gives an empty result for a name it cannot convert. The pattern then allows letters,
    // digits, dots and hyphens, with a letter or digit at both ends, so "user@host" and
    // "host/path" are refused.
    const QByteArray ace = QUrl::toAce(host);
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (ace.isEmpty() || !name.match(QString::fromLatin1(ace)).hasMatch())
        return invalid;
    return ace;
}

// Gives only the opening sentence of the error. send() adds curl's detail in parentheses and the
// server's refusal, so codes without a sentence of their own still say what happened.
QString leadMessage(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Servidor SMTP não encontrado.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor SMTP.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor SMTP não respondeu a tempo.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("O servidor SMTP não ofereceu conexão segura (STARTTLS); nada foi enviado.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("O certificado do servidor SMTP não foi reconhecido como válido; nada foi enviado.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Não foi possível estabelecer conexão segura com o servidor SMTP.");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Não foi possível ler o arquivo de certificados confiáveis.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("O servidor SMTP recusou o usuário ou a senha.");
    default:
        return QStringLiteral("Não foi possível enviar o e-mail.");
    }
}

// State of one send shared with curl's callbacks.
class Transfer {
public:
    // The stream and the handler are held by reference and must outlive the Transfer; the settings
    // are only read here.
    Transfer(MimeStream &stream, const ProgressHandler &progress, const SmtpSettings &settings)
        : m_stream(stream), m_progress(progress)
    {
        // Forms the secret could take in the conversation, masked wherever they
        // show as a second line of defence behind the AUTH masking. A password of
        // a few characters would mask common words and is no secret anyway.
        if (settings.password.size() >= 4) {
            const QByteArray password = settings.password.toUtf8();
            const QByteArray user = settings.user.toUtf8();
            // Beside the password itself come the base64 forms: the password alone, as LOGIN
            // answers it, and the PLAIN triple without and with an authorization identity. For
            // "ana" and "senha" the triples are \0ana\0senha and ana\0ana\0senha before encoding.
            m_secrets = {password, password.toBase64(),
                         QByteArray(QByteArray(1, '\0') + user + '\0' + password).toBase64(),
                         QByteArray(user + '\0' + user + '\0' + password).toBase64()};
        }
    }

    // Curl's upload callback: it fills the buffer with the next piece of the MIME text. Returning
    // 0 ends the message, and the abort value stops the transfer.
    static size_t read(char *buffer, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const auto n = t->m_stream.read(buffer, qint64(size * count));
        if (!n) {
            // Curl can only be told to abort, so the real cause is kept here and send() returns it
            // in place of curl's code.
            t->m_readError = n.error();
            return CURL_READFUNC_ABORT;
        }
        // Reported after the read, so the position includes the bytes just handed to curl. They
        // may not have reached the server yet.
        t->report(SendProgress::Stage::Sending,
                  QStringLiteral("Enviando a mensagem: %1 de %2 bytes.")
                      .arg(t->m_stream.position())
                      .arg(t->m_stream.size()));
        return size_t(*n);
    }

    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        // Curl's data carries no terminating zero, so the size has to be given.
        const QByteArray bytes(data, qsizetype(size));
        switch (type) {
        case CURLINFO_TEXT:
            t->log("* ", bytes.trimmed());
            break;
        case CURLINFO_HEADER_IN:
            // One call may bring several lines. Splitting at the line feed and trimming drops the
            // carriage return, and the empty piece after the last line feed is skipped.
            for (const QByteArray &line : bytes.split('\n')) {
                if (!line.trimmed().isEmpty())
                    t->serverLine(line.trimmed());
            }
            break;
        case CURLINFO_HEADER_OUT:
            for (const QByteArray &line : bytes.split('\n')) {
                if (!line.trimmed().isEmpty())
                    t->clientLine(line.trimmed());
            }
            break;
        default:
            // The message text and the TLS records stay out of the log.
            break;
        }
        return 0;
    }

    void report(SendProgress::Stage stage, const QString &text) const
    {
        // Calling an empty std::function would throw, and a handler is optional.
        if (m_progress)
            m_progress({stage, text, m_stream.position(), m_stream.size()});
    }

    // Works on its own copy of the text. With a password shorter than four characters the list is
    // empty and the text comes back unchanged.
    QString scrub(QString text) const
    {
        for (const QByteArray &secret : m_secrets)
            text.replace(QString::fromUtf8(secret), QStringLiteral("***"));
        return text;
    }

    const std::optional<Error> &readError() const { return m_readError; }
    /// The server's last refusal (a 4xx or 5xx reply), empty when none.
    const QString &lastRefusal() const { return m_lastRefusal; }

private:
    void clientLine(const QByteArray &line)
    {
        QByteArray shown = line;
        // "AUTH PLAIN xyz" is shown as "AUTH PLAIN ***", while a bare "AUTH LOGIN" is shown whole
        // and the answers that follow it become "***". The mechanism stays readable for diagnosis.
        if (line.toUpper().startsWith("AUTH ")) {
            // Everything the client says from AUTH until the server's verdict is
            // the credentials (an initial response, or the LOGIN/PLAIN answers).
            m_inAuth = true;
            const QList<QByteArray> words = line.split(' ');
            shown = "AUTH " + words.value(1) + (words.size() > 2 ? " ***" : "");
        } else if (m_inAuth) {
            shown = "***";
        }
        log("> ", shown);
    }

    void serverLine(const QByteArray &line)
    {
        // 334 is the server asking for the next answer, which LOGIN does twice, so masking must
        // last through it. Any other reply ends the exchange.
        if (m_inAuth && !line.startsWith("334"))
            m_inAuth = false;
        m_replyLines.append(QString::fromUtf8(line));
        // "250-..." continues a reply, "250 ..." ends it. Only a refusal is kept:
        // curl sends QUIT itself after a failure, and its reply says nothing.
        if (line.size() < 4 || line[3] == ' ') {
            // For "550-No such user" followed by "550 Check the address", the first line is only
            // stored and the second ends the reply, so both are joined into one refusal. A later
            // refusal replaces an earlier one, and a success leaves it in place.
            if (line.startsWith('4') || line.startsWith('5'))
                m_lastRefusal = m_replyLines.join(u' ');
            m_replyLines.clear();
        }
        log("< ", line);
    }

    void log(const char *prefix, const QByteArray &line) const
    {
        // The category starts at info level, so these lines appear only when debug is enabled. The
        // test also spares the conversion and masking of each line when it is not.
        if (lcSmtp().isDebugEnabled())
            qCDebug(lcSmtp).noquote() << QString::fromLatin1(prefix) + scrub(QString::fromUtf8(line));
    }

    MimeStream &m_stream;
    const ProgressHandler &m_progress;
    QList<QByteArray> m_secrets;
    // True from the client's AUTH line until a server line that is not a 334.
    bool m_inAuth = false;
    // Lines of the reply still arriving; emptied when its last line comes.
    QStringList m_replyLines;
    QString m_lastRefusal;
    std::optional<Error> m_readError;
};

} // namespace

SmtpClient::SmtpClient(SmtpSettings settings) : m_settings(std::move(settings)) {}

void SmtpClient::setProgressHandler(ProgressHandler handler)
{
    m_progress = std::move(handler);
}

Status SmtpClient::send(const Message &message) const
{
    const SmtpSettings &s = m_settings;
    // Zero or a negative port takes the default: 0 with Smtps gives 465, while 2525 stays 2525.
    const int port = s.port > 0 ? s.port : defaultPort(s.security);
    const QString context = QStringLiteral("SMTP %1:%2").arg(s.host.trimmed()).arg(port);
    // An error that already has a context keeps it; others get the server and port. The byte
    // counts are zero because a failure can come before there is a stream to measure.
    auto fail = [&](Error error) -> Status {
        if (error.context.isEmpty())
            error.context = context;
        qCWarning(lcSmtp).noquote() << error.text();
        if (m_progress)
            m_progress({SendProgress::Stage::Failed, error.text(), 0, 0});
        return error;
    };

    // Tested before urlHost, which would report an empty host as invalid instead of missing.
    if (s.host.trimmed().isEmpty())
        return fail(makeError(QStringLiteral("Servidor SMTP não informado.")));
    const auto host = urlHost(s.host);
    if (!host)
        return fail(host.error());
    // Only the upper limit needs a test, since the port is at least 1 by now.
    if (port > 65535)
        return fail(makeError(QStringLiteral("Porta do servidor SMTP inválida: %1.").arg(port)));
    // Either a user or a password is enough to ask for authentication, and so to bring in the
    // refusal below.
    const bool authenticate = !s.user.isEmpty() || !s.password.isEmpty();
    if (authenticate && s.security == Security::None && !s.allowPasswordWithoutTls) {
        return fail(makeError(QStringLiteral(
            "Por segurança, a senha do e-mail não é enviada em conexão sem criptografia. Escolha STARTTLS "
            "ou SMTPS na configuração da conta de e-mail, ou permita expressamente o envio sem criptografia.")));
    }

    // Opening the stream also validates the sender, the recipients and the attachments, so a bad
    // message fails before any connection. The later uses of the envelope addresses without a test
    // depend on this.
    auto stream = MimeStream::open(message);
    if (!stream)
        return fail(stream.error());
    const auto from = message.from.envelope();
    CurlList recipients;
    for (const Address &a : message.recipients()) {
        // Checked by MimeStream::open already.
        const QByteArray rcpt = '<' + a.envelope().value() + '>';
        // curl_slist_append copies the text, so the temporary may go. On failure it returns null
        // and leaves the old list intact, still owned by recipients.
        curl_slist *grown = curl_slist_append(recipients.get(), rcpt.constData());
        if (!grown)
            return fail(makeError(QStringLiteral("Memória insuficiente para preparar o e-mail.")));
        // After the first address the returned head is the same pointer already owned. Without
        // release(), reset() would free the list it is about to keep.
        recipients.release();
        recipients.reset(grown);
    }

    // Declared before the handle: closing it still talks to the server and may
    // call back into the transfer and write the error buffer.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer(**stream, m_progress, s);

    initCurlOnce();
    CurlHandle curl(curl_easy_init());
    if (!curl)
        return fail(makeError(QStringLiteral("Não foi possível iniciar o envio de e-mail.")));
    CURL *c = curl.get();

    const QByteArray scheme = s.security == Security::Smtps ? "smtps" : "smtp";
    const QByteArray url = scheme + "://" + *host + ':' + QByteArray::number(port);
    const QByteArray mailFrom = '<' + *from + '>';
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(s.caFile);
    const QByteArray caPath = QFile::encodeName(s.caPath);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for its timeouts, which would disturb a program that sends
    // from a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Zero would select curl's own default wait instead of a short one, so the least is one
    // second.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, s.connectTimeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, s.responseTimeoutSeconds)));
    // Gives up when less than one byte per second moves during the whole response timeout. There
    // is no limit on the total time, so a large message may take as long as it keeps moving.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, s.responseTimeoutSeconds)));

    if (s.security == Security::None) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    } else {
        // Curl then fails with CURLE_USE_SSL_FAILED when TLS cannot be had, before credentials or
        // message go out, instead of continuing in clear.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 requires the certificate to name the host being contacted.
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        // Left unset when empty, so that curl's default certificate store stays in use.
        if (!caFile.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
        if (!caPath.isEmpty())
            curl_easy_setopt(c, CURLOPT_CAPATH, caPath.constData());
    }

    if (authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        // Automatic sets no option: curl then picks among the mechanisms the server offers.
        if (s.authentication == Authentication::Login)
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
        else if (s.authentication == Authentication::Plain)
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
    }

    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    // Curl does not copy this list, so it must live until the transfer is over.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &Transfer::read);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    // Always on: the server's replies are needed for the error text even when
    // the log is off; Transfer decides what reaches the log.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Transfer::debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);

    transfer.report(SendProgress::Stage::Connecting,
                    QStringLiteral("Conectando ao servidor %1:%2...").arg(QString::fromLatin1(*host)).arg(port));
    const CURLcode code = curl_easy_perform(c);
    // Closing the handle ends the conversation; done before the outcome is reported.
    curl.reset();

    if (code == CURLE_OK) {
        transfer.report(SendProgress::Stage::Done, QStringLiteral("Mensagem enviada."));
        return {};
    }
    // Comes before curl's own text, which would only say that a callback aborted, not which
    // attachment could not be read.
    if (transfer.readError())
        return fail(*transfer.readError());
    // Curl does not fill the buffer for every failure; the generic text for the code stands in
    // when it is empty.
    const QString detail = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
    QString text = leadMessage(code) % QStringLiteral(" (") % detail % u')';
    if (!transfer.lastRefusal().isEmpty())
        text += QStringLiteral(" Resposta do servidor: \"%1\".").arg(transfer.lastRefusal());
    // Both curl's detail and the server's reply are outside text that could repeat a credential,
    // so the finished message is masked as a whole.
    return fail(makeError(transfer.scrub(text), context, int(code)));
}

} // namespace platform::mail
