// The one-line input box: a caption, a prompt, a proposed answer, OK and Cancel.
// With a dialog answerer installed (dialoghook.h) no window is shown.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui {

/// The input box's window: the prompt (word-wrapped), the answer with the proposed
/// text selected, "OK" (default) and "Cancelar". Windows that need more than
/// inputQuery() gives (a typing aid on the answer) may build it themselves.
class InputDialog : public QDialog {
    Q_OBJECT
public:
    InputDialog(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText,
                bool password = false);

    QLineEdit *lineEdit() const { return m_edit; }
    QString answer() const;
    /// Captions of its own for the two buttons (with their letters, "&OK", "&Cancelar").
    void setButtonCaptions(const QString &ok, const QString &cancel);

private:
    QLabel *m_prompt;
    QLineEdit *m_edit;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

/// Asks for one line of text. The answer typed on OK; nothing on Cancel or Esc.
/// `password` masks what is typed.
std::optional<QString> inputQuery(QWidget *parent, const QString &caption, const QString &prompt,
                                  const QString &defaultText = {}, bool password = false);

/// The same, but a cancelled box gives back `defaultText`, as the programs' plain
/// input box does.
QString inputBox(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText = {});

} // namespace platform::ui
