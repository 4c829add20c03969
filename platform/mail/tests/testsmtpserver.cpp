// Test SMTP server on Qt Network's blocking socket calls.
#include "testsmtpserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <optional>

namespace platform::mail::fixtures {

namespace {

constexpr int kServerLifetimeMs = 60000;  // the thread ends by itself after this
constexpr int kSessionMs = 30000;         // one connection at most this long

// Hands the accepted descriptor over instead of a QTcpSocket, so the session
// can wrap it in a QSslSocket and choose when TLS starts.
class DescriptorServer : public QTcpServer {
public:
    std::optional<qintptr> take()
    {
        auto d = m_pending;
        m_pending.reset();
        return d;
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_pending = descriptor; }

private:
    std::optional<qintptr> m_pending;
};

} // namespace

TestCertificate TestCertificate::make(const QString &dir, const QString &baseName, const QString &host)
{
    TestCertificate c{QDir(dir).filePath(baseName + QStringLiteral(".crt")),
                      QDir(dir).filePath(baseName + QStringLiteral(".key"))};
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=") + host,
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:") + host,
                   QStringLiteral("-keyout"), c.keyFile, QStringLiteral("-out"), c.certFile});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        openssl.kill();
        openssl.waitForFinished(1000);
        return {};
    }
    return c;
}

TestSmtpServer::TestSmtpServer(Options options) : m_options(std::move(options))
{
    m_thread = std::thread([this] { run(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_ready; });
}

TestSmtpServer::~TestSmtpServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

TestSmtpServer::Record TestSmtpServer::record(int waitMs) const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_inSession; });
    return m_record;
}

void TestSmtpServer::run()
{
    DescriptorServer server;
    const bool listening = server.listen(QHostAddress::LocalHost, 0);
    {
        std::lock_guard lock(m_mutex);
        m_port = listening ? server.serverPort() : 0;
        m_ready = true;
    }
    m_changed.notify_all();
    if (!listening)
        return;

    const QDeadlineTimer lifetime(kServerLifetimeMs);
    while (!lifetime.hasExpired()) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        server.waitForNewConnection(50);
        if (const auto descriptor = server.take()) {
            {
                std::lock_guard lock(m_mutex);
                m_inSession = true;
                ++m_record.connections;
            }
            serve(*descriptor);
            {
                std::lock_guard lock(m_mutex);
                m_inSession = false;
            }
            m_changed.notify_all();
        }
    }
}

void TestSmtpServer::serve(qintptr descriptor)
{
    QSslSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        return;
    const QDeadlineTimer session(kSessionMs);
    auto stopping = [this] {
        std::lock_guard lock(m_mutex);
        return m_stop;
    };
    auto update = [this](auto change) {
        std::lock_guard lock(m_mutex);
        change(m_record);
    };
    auto send = [&](const QByteArray &line) {
        socket.write(line + "\r\n");
        socket.waitForBytesWritten(2000);
    };
    // Input is gathered in bulk and cut here: line by line reads from the
    // socket are too slow for a large message under the sanitizers.
    QByteArray input;
    auto waitFor = [&](const QByteArray &marker) -> qsizetype {
        for (;;) {
            if (const qsizetype at = input.indexOf(marker); at >= 0)
                return at;
            if (session.hasExpired() || stopping())
                return -1;
            if (socket.bytesAvailable() == 0 && socket.state() != QAbstractSocket::ConnectedState)
                return -1;
            if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(100))
                input += socket.readAll();
        }
    };
    auto readLine = [&]() -> std::optional<QByteArray> {
        const qsizetype end = waitFor("\r\n");
        if (end < 0)
            return std::nullopt;
        QByteArray line = input.left(end);
        input.remove(0, end + 2);
        return line;
    };
    // The message text up to the line with a single dot, dots unstuffed.
    auto readData = [&]() -> std::optional<QByteArray> {
        input.prepend("\r\n");  // so that an empty message is found too
        const qsizetype end = waitFor("\r\n.\r\n");
        if (end < 0)
            return std::nullopt;
        QByteArray data = input.mid(2, end);
        input.remove(0, end + 5);
        data.replace("\r\n..", "\r\n.");
        if (data.startsWith(".."))
            data.remove(0, 1);
        return data;
    };
    auto startTls = [&] {
        QSslConfiguration config = socket.sslConfiguration();
        QFile certFile(m_options.certificate.certFile);
        QFile keyFile(m_options.certificate.keyFile);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        config.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(config);
        socket.startServerEncryption();
        const bool ok = socket.waitForEncrypted(5000);
        update([ok](Record &r) {
            r.tlsEstablished = r.tlsEstablished || ok;
            r.tlsHandshakeFailed = r.tlsHandshakeFailed || !ok;
        });
        return ok;
    };

    if (m_options.mode == Mode::Silent) {
        while (!session.hasExpired() && !stopping() && socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForReadyRead(100);
        return;
    }
    if (m_options.mode == Mode::ImplicitTls && !startTls())
        return;
    send("220 localhost ESMTP test");

    while (const auto line = readLine()) {
        const QByteArray upper = line->toUpper();
        if (upper.startsWith("EHLO") || upper.startsWith("HELO")) {
            QList<QByteArray> lines{"localhost"};
            if (m_options.mode == Mode::StartTls && !socket.isEncrypted())
                lines.append("STARTTLS");
            if (!m_options.authMechanisms.isEmpty())
                lines.append("AUTH " + m_options.authMechanisms);
            lines.append("8BITMIME");
            for (qsizetype i = 0; i < lines.size(); ++i)
                send("250" + QByteArray(i + 1 < lines.size() ? "-" : " ") + lines[i]);
        } else if (upper == "STARTTLS" && m_options.mode == Mode::StartTls && !socket.isEncrypted()) {
            send("220 2.0.0 Ready to start TLS");
            if (!startTls())
                return;
        } else if (upper.startsWith("AUTH ")) {
            const QList<QByteArray> words = line->split(' ');
            const QByteArray mechanism = words.value(1).toUpper();
            const bool tls = socket.isEncrypted();
            update([&](Record &r) {
                r.authSeen = true;
                r.authOverTls = tls;
                r.authMechanism = mechanism;
            });
            QString user, password;
            if (mechanism == "PLAIN") {
                QByteArray response = words.value(2);
                if (response.isEmpty()) {
                    send("334 ");
                    response = readLine().value_or(QByteArray());
                }
                const QList<QByteArray> fields = QByteArray::fromBase64(response).split('\0');
                user = QString::fromUtf8(fields.value(1));
                password = QString::fromUtf8(fields.value(2));
            } else if (mechanism == "LOGIN") {
                QByteArray name = words.value(2);
                if (name.isEmpty()) {
                    send("334 VXNlcm5hbWU6");
                    name = readLine().value_or(QByteArray());
                }
                send("334 UGFzc3dvcmQ6");
                user = QString::fromUtf8(QByteArray::fromBase64(name));
                password = QString::fromUtf8(QByteArray::fromBase64(readLine().value_or(QByteArray())));
            } else {
                send("504 5.5.4 Unrecognized authentication type");
                continue;
            }
            update([&](Record &r) {
                r.user = user;
                r.password = password;
            });
            send(m_options.authReply);
        } else if (upper.startsWith("MAIL FROM:")) {
            update([&](Record &r) { r.mailFrom = line->mid(10).trimmed(); });
            send("250 2.1.0 Ok");
        } else if (upper.startsWith("RCPT TO:")) {
            const QByteArray to = line->mid(8).trimmed();
            update([&](Record &r) { r.rcptTo.append(to); });
            if (!m_options.rejectRecipient.isEmpty() && to.contains(m_options.rejectRecipient))
                send(m_options.rejectReply);
            else
                send("250 2.1.5 Ok");
        } else if (upper == "DATA") {
            send("354 End data with <CR><LF>.<CR><LF>");
            const auto data = readData();
            if (!data)
                return;
            update([&](Record &r) { r.data = *data; });
            send("250 2.0.0 Ok: queued");
        } else if (upper == "QUIT") {
            update([](Record &r) { r.quit = true; });
            send("221 2.0.0 Bye");
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            return;
        } else if (upper == "RSET" || upper == "NOOP") {
            send("250 2.0.0 Ok");
        } else {
            send("502 5.5.2 Command not recognized");
        }
    }
}

} // namespace platform::mail::fixtures
