// The input box window and its helpers.
#include "platform/ui/inputbox.h"
#include "platform/ui/fieldcontrols.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/keyboardreturn.h"
#include "platform/ui/messagebox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

InputDialog::InputDialog(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText,
                         bool password)
    : QDialog(parent)
    , m_prompt(new QLabel(displayText(prompt), this))
    , m_edit(new QLineEdit(defaultText, this))
{
    setWindowTitle(caption);
    m_prompt->setWordWrap(true);
    m_prompt->setBuddy(m_edit);
    if (password)
        hideTypedSecret(m_edit);
    m_edit->selectAll();

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(buttonCaption(Button::Ok), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(buttonCaption(Button::Cancel), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    setMinimumWidth(320);
    m_edit->setFocus();
}

QString InputDialog::answer() const { return m_edit->text(); }

void InputDialog::setButtonCaptions(const QString &ok, const QString &cancel)
{
    m_ok->setText(ok);
    m_cancel->setText(cancel);
}

std::optional<QString> inputQuery(QWidget *parent, const QString &caption, const QString &prompt,
                                  const QString &defaultText, bool password)
{
    if (hasDialogAnswerer()) {
        DialogRequest request;
        request.type = DialogRequest::Type::Input;
        request.caption = caption;
        request.text = prompt;
        request.defaultText = defaultText;
        request.password = password;
        const DialogAnswer a = answerDialog(request);
        if (a.button != Button::Ok)
            return std::nullopt;
        return a.text;
    }
    InputDialog dialog(parent, caption, prompt, defaultText, password);
    installKeyboardReturn();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

QString inputBox(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText)
{
    return inputQuery(parent, caption, prompt, defaultText).value_or(defaultText);
}

} // namespace platform::ui
