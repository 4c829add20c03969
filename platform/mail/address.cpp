// Mailbox checks and formatting.
#include "platform/mail/address.h"

#include "platform/mail/headerencoding.h"

#include <QRegularExpression>
#include <QUrl>

namespace platform::mail {

namespace {

Error invalidAddress(const QString &text)
{
    return makeError(QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(text));
}

} // namespace

Result<QByteArray> Address::envelope() const
{
    const QString text = email.trimmed();
    const qsizetype at = text.lastIndexOf(u'@');
    if (at <= 0 || at == text.size() - 1)
        return invalidAddress(text);
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    // The local part is sent as typed, so it must be plain ASCII with none of the
    // characters that would change the SMTP command or the header around it.
    static const QRegularExpression localPart(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+$"));
    if (!localPart.match(local).hasMatch() || local.startsWith(u'.') || local.endsWith(u'.') || local.contains(u".."))
        return invalidAddress(text);
    const QByteArray ace = QUrl::toAce(domain);
    static const QRegularExpression domainPart(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    if (ace.isEmpty() || !domainPart.match(QString::fromLatin1(ace)).hasMatch())
        return invalidAddress(text);
    return QByteArray(local.toLatin1() + '@' + ace);
}

QByteArray Address::header() const
{
    const QByteArray address = envelope().valueOr(email.toUtf8());
    const QString display = singleLine(name).trimmed();
    if (display.isEmpty())
        return address;
    return encodePhrase(display) + " <" + address + '>';
}

Result<QList<Address>> Address::parseList(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    static const QRegularExpression named(QStringLiteral("^(.*)<([^<>]*)>$"));
    QList<Address> out;
    for (const QString &entry : text.split(separators, Qt::SkipEmptyParts)) {
        const QString item = entry.trimmed();
        if (item.isEmpty())
            continue;
        Address address;
        if (const auto m = named.match(item); m.hasMatch()) {
            address.name = m.captured(1).trimmed();
            if (address.name.size() >= 2 && address.name.startsWith(u'"') && address.name.endsWith(u'"'))
                address.name = address.name.mid(1, address.name.size() - 2);
            address.email = m.captured(2).trimmed();
        } else {
            address.email = item;
        }
        if (const auto checked = address.envelope(); !checked)
            return checked.error();
        out.append(address);
    }
    return out;
}

} // namespace platform::mail
