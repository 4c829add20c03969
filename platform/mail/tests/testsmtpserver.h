// A small SMTP server for the delivery tests: listens on 127.0.0.1 at a free
// port, serves one session at a time on its own thread with blocking sockets,
// and records what the client did (TLS, credentials, envelope, message text).
// Every wait is bounded, so a client that misbehaves fails a test instead of
// hanging it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::mail::fixtures {

/// A self-signed certificate and its key, made by the openssl program.
struct TestCertificate {
    QString certFile;
    QString keyFile;

    /// Makes one in `dir` for the host name `host`; empty files on failure.
    static TestCertificate make(const QString &dir, const QString &baseName, const QString &host);
};

class TestSmtpServer {
public:
    enum class Mode {
        Plain,        ///< No TLS offered.
        StartTls,     ///< STARTTLS offered until the link is encrypted.
        ImplicitTls,  ///< TLS from the first byte.
        Silent,       ///< Accepts and never says a word.
    };

    struct Options {
        Mode mode = Mode::Plain;
        TestCertificate certificate;
        QByteArray authMechanisms = "PLAIN LOGIN";  ///< Empty: no AUTH offered.
        QByteArray rejectRecipient;                 ///< RCPT TO this address gets rejectReply.
        QByteArray rejectReply;
        QByteArray authReply = "235 2.7.0 Authentication successful";  ///< Verdict on any credentials.
    };

    /// What the client did, over every connection so far.
    struct Record {
        int connections = 0;
        bool tlsEstablished = false;
        bool tlsHandshakeFailed = false;
        bool authSeen = false;         ///< Any AUTH command.
        bool authOverTls = false;
        QByteArray authMechanism;
        QString user;
        QString password;
        QByteArray mailFrom;
        QList<QByteArray> rcptTo;
        QByteArray data;               ///< The message text, dots unstuffed, CR LF kept.
        bool quit = false;
    };

    explicit TestSmtpServer(Options options);
    ~TestSmtpServer();

    quint16 port() const { return m_port; }

    /// The record once the running session ended (QUIT or the peer closed), or
    /// as it is after `waitMs`.
    Record record(int waitMs = 5000) const;

private:
    void run();
    void serve(qintptr descriptor);

    Options m_options;
    quint16 m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_ready = false;
    bool m_stop = false;
    bool m_inSession = false;
    Record m_record;
};

} // namespace platform::mail::fixtures
