// Delivery of a message to an SMTP server through libcurl.
//
// Security first: by default the connection must be upgraded with STARTTLS (or
// start in TLS on the SMTPS port) and the server's certificate and host name
// are checked; a user name and password are never sent over a connection
// without TLS unless the settings say so explicitly. The password never appears
// in the conversation log (category "vorn.mail.smtp", debug level) nor in an
// error text.
#pragma once

#include "platform/mail/message.h"
#include "platform/errors/result.h"

#include <QString>
#include <functional>

namespace platform::mail {

enum class Security {
    StartTls,  ///< Plain connection upgraded with STARTTLS before anything else; refused when the server cannot.
    Smtps,     ///< TLS from the first byte (port 465).
    None,      ///< No TLS at all: only when the user chose it.
};

enum class Authentication { Automatic, Login, Plain };

struct SmtpSettings {
    QString host;                   ///< "smtp.dominio.com.br"
    int port = 0;                   ///< 0: 587 with StartTls, 465 with Smtps, 25 with None.
    QString user;                   ///< Empty: send without authenticating.
    QString password;
    Security security = Security::StartTls;
    /// With Security::None, lets the user name and password cross the network
    /// in clear; without it such a send is refused before connecting.
    bool allowPasswordWithoutTls = false;
    Authentication authentication = Authentication::Automatic;
    QString caFile;                 ///< Trusted certificates (PEM); empty: the system's.
    QString caPath;                 ///< Folder of trusted certificates; empty: the system's.
    int connectTimeoutSeconds = 30;
    /// Longest wait for a server reply, and longest stall while the message goes out.
    int responseTimeoutSeconds = 60;
};

/// What a window shows while a message goes out.
struct SendProgress {
    enum class Stage { Connecting, Sending, Done, Failed };
    Stage stage = Stage::Connecting;
    QString text;            ///< Portuguese, ready for a status bar.
    qint64 bytesSent = 0;    ///< Of the message text, during Sending and at Done.
    qint64 bytesTotal = 0;
};

using ProgressHandler = std::function<void(const SendProgress &)>;

class SmtpClient {
public:
    explicit SmtpClient(SmtpSettings settings);

    /// Called on the thread that calls send(), at each stage and as bytes go out.
    void setProgressHandler(ProgressHandler handler);

    /// Connects, sends the message to every recipient and disconnects, also on
    /// failure. Blocks; run it away from the window's thread. A failure comes
    /// back with a Portuguese message, the transfer library's own text and, when
    /// the server refused something, the server's reply; the code is curl's.
    Status send(const Message &message) const;

private:
    SmtpSettings m_settings;
    ProgressHandler m_progress;
};

} // namespace platform::mail
