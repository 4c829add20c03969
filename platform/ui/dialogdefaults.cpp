// The guard that keeps destructive push buttons from being a dialog's default.
#include "platform/ui/dialogdefaults.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace platform::ui {

namespace {

// The first word of a caption, without "&" marks, in lower case.
QString firstWord(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            // "&&" is a literal ampersand; a single one marks the shortcut.
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                text += caption.at(++i);
            continue;
        }
        text += caption.at(i);
    }
    text = text.trimmed().toLower();
    const qsizetype end = text.indexOf(u' ');
    return end < 0 ? text : text.left(end);
}

// A push button of a dialog window.
QPushButton *dialogButton(QObject *object)
{
    auto *button = qobject_cast<QPushButton *>(object);
    if (!button || !qobject_cast<QDialog *>(button->window()))
        return nullptr;
    return button;
}

void guardButton(QPushButton *button)
{
    if (!isDestructiveCaption(button->text()))
        return;
    // Out of Qt's own choice of a default (the first button after the focus when the
    // dialog shows; the button that takes the focus).
    button->setAutoDefault(false);
}

// Every push button of the dialog window, shown or hidden.
void guardDialog(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->window() == dialog)
            guardButton(button);
    }
}

class DialogDefaultGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The buttons and then the dialog get their show events before the dialog
            // picks its default; the dialog's covers the buttons still hidden.
            if (QPushButton *button = dialogButton(watched))
                guardButton(button);
            else if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                guardDialog(dialog);
            break;
        case QEvent::KeyPress: {
            // Enter on a focused destructive button is the user's choice: it presses that
            // button, as Space does, not the dialog's default.
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                break;
            if (key->modifiers() & ~Qt::KeypadModifier)
                break;
            QPushButton *button = dialogButton(watched);
            if (!button || button->autoDefault() || button->isDefault() || !button->isEnabled()
                || !isDestructiveCaption(button->text()))
                break;
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

bool isDestructiveCaption(const QString &caption)
{
    static const QStringList stems = {
        QStringLiteral("exclu"),  QStringLiteral("apag"),    QStringLiteral("cancel"),  QStringLiteral("limp"),
        QStringLiteral("zera"),   QStringLiteral("remov"),   QStringLiteral("desfaz"),  QStringLiteral("elimin"),
        QStringLiteral("estorn"), QStringLiteral("delet"),   QStringLiteral("abort"),   QStringLiteral("descart"),
        QStringLiteral("anul"),   QStringLiteral("desmarc"), QStringLiteral("reinici"), QStringLiteral("restaur"),
    };
    const QString word = firstWord(caption);
    for (const QString &stem : stems) {
        if (word.startsWith(stem))
            return true;
    }
    return false;
}

void guardDialogDefaultButtons()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    static const char *const kName = "platform.ui.dialogDefaultGuard";
    if (app->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    auto *guard = new DialogDefaultGuard(app);
    guard->setObjectName(QLatin1String(kName));
    app->installEventFilter(guard);
}

} // namespace platform::ui
