// Message boxes over QMessageBox with our own buttons and captions.
#include "platform/ui/messagebox.h"

#include "platform/errors/abort.h"

#include "platform/settings/paths.h"
#include "platform/ui/keyboardreturn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace platform::ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(Button button)
{
    switch (button) {
    case Button::Yes: return QMessageBox::YesRole;
    case Button::No: return QMessageBox::NoRole;
    case Button::Ok: return QMessageBox::AcceptRole;
    case Button::Cancel: return QMessageBox::RejectRole;
    case Button::Abort: return QMessageBox::DestructiveRole;
    case Button::None: break;
    }
    return QMessageBox::InvalidRole;
}

} // namespace

QString defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Informação");
    case MessageKind::Warning: return QStringLiteral("Aviso");
    case MessageKind::Error: return QStringLiteral("Erro");
    case MessageKind::Confirmation: return QStringLiteral("Confirmação");
    case MessageKind::Plain: break;
    }
    return QGuiApplication::applicationDisplayName();
}

QString buttonCaption(Button button)
{
    switch (button) {
    case Button::Yes: return QStringLiteral("&Sim");
    case Button::No: return QStringLiteral("&Não");
    case Button::Ok: return QStringLiteral("OK");
    case Button::Cancel: return QStringLiteral("Cancelar");
    case Button::Abort: return QStringLiteral("&Abortar");
    case Button::None: break;
    }
    return {};
}

QString displayText(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

Button showMessage(QWidget *parent, MessageKind kind, const QString &text, Buttons buttons, const QString &caption,
                   Button defaultChoice)
{
    if (!buttons)
        buttons = Button::Ok;
    if (defaultChoice == Button::None || !buttons.testFlag(defaultChoice))
        defaultChoice = defaultButton(buttons);
    DialogRequest request;
    request.type = DialogRequest::Type::Message;
    request.kind = kind;
    request.caption = caption.isEmpty() ? defaultCaption(kind) : caption;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultChoice;
    if (hasDialogAnswerer())
        return answerDialog(request).button;

    QMessageBox box(iconOf(kind), request.caption, displayText(text), QMessageBox::NoButton, parent);
    std::vector<std::pair<QAbstractButton *, Button>> shown;
    for (Button b : {Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Abort}) {
        if (!buttons.testFlag(b))
            continue;
        QPushButton *pb = box.addButton(buttonCaption(b), roleOf(b));
        shown.emplace_back(pb, b);
        if (b == defaultChoice)
            box.setDefaultButton(pb);
        if (b == escapeButton(buttons))
            box.setEscapeButton(pb);
    }
    // The keyboard goes back to the window the user was in when the box closes.
    installKeyboardReturn();
    box.exec();
    for (const auto &[pb, b] : shown) {
        if (box.clickedButton() == pb)
            return b;
    }
    return escapeButton(buttons);
}

void showPlain(QWidget *parent, const QString &text, const QString &caption)
{
    showMessage(parent, MessageKind::Plain, text, Button::Ok, caption);
}

void showInformation(QWidget *parent, const QString &text, const QString &caption)
{
    showMessage(parent, MessageKind::Information, text, Button::Ok, caption);
}

void showWarning(QWidget *parent, const QString &text, const QString &caption)
{
    showMessage(parent, MessageKind::Warning, text, Button::Ok, caption);
}

void showError(QWidget *parent, const QString &text, const QString &caption)
{
    showMessage(parent, MessageKind::Error, text, Button::Ok, caption);
}

QString userText(const Error &error)
{
    // A file of the data root is named as the office knows it (C:\...), never by
    // where this machine keeps it.
    if (!error.context.isEmpty()) {
        if (const auto office = settings::Paths::windowsPath(error.context))
            return Error{error.message, *office, error.code}.text();
    }
    return error.text();
}

void showError(QWidget *parent, const Error &error)
{
    // A cancellation was the user's own or has been told already: nothing to show.
    if (isSilentAbort(error))
        return;
    showError(parent, userText(error));
}

bool askYesNo(QWidget *parent, const QString &text, const QString &caption)
{
    return showMessage(parent, MessageKind::Confirmation, text, Button::Yes | Button::No, caption) == Button::Yes;
}

bool askYesCancel(QWidget *parent, const QString &text, const QString &caption)
{
    return showMessage(parent, MessageKind::Confirmation, text, Button::Yes | Button::Cancel, caption) == Button::Yes;
}

bool askYesCancelSafe(QWidget *parent, const QString &text, const QString &caption)
{
    return showMessage(parent, MessageKind::Confirmation, text, Button::Yes | Button::Cancel, caption, Button::Cancel)
        == Button::Yes;
}

bool askOkCancel(QWidget *parent, const QString &text, const QString &caption)
{
    return showMessage(parent, MessageKind::Confirmation, text, Button::Ok | Button::Cancel, caption) == Button::Ok;
}

} // namespace platform::ui
