// A mailbox: the display name and the address, as written in From, To and Cc and
// as handed to the server in the envelope. Addresses are checked before anything
// is sent so that a typing error gives a clear message instead of a server
// refusal half-way through.
#pragma once

#include "platform/errors/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::mail {

struct Address {
    QString name;   ///< Display name; may be empty.
    QString email;  ///< "conta@dominio.com.br"

    bool operator==(const Address &) const = default;

    /// The address for the envelope (MAIL FROM / RCPT TO): ASCII, an
    /// internationalised domain in its ACE form. Fails with a Portuguese message
    /// naming the address when it is not one.
    Result<QByteArray> envelope() const;

    /// The header form: `Nome <conta@dominio>` with the name encoded as needed,
    /// or the bare address when there is no name. Call only after envelope() succeeded.
    QByteArray header() const;

    /// Splits what a user types in a recipient field: addresses separated by
    /// commas or semicolons, each either bare or as `Nome <conta@dominio>`;
    /// blanks and empty items are ignored. Fails on the first item that is not
    /// an address, naming it.
    static Result<QList<Address>> parseList(const QString &text);
};

} // namespace platform::mail
