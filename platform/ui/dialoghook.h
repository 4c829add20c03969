// What the base dialogs ask (message boxes, the input box, the calculator and the
// dual list) and the process-wide hook that answers them without showing a window.
//
// Every base dialog first describes itself as a DialogRequest. When an answerer is
// installed, the dialog is not shown: the answerer's DialogAnswer is taken as what
// the user did. Tests of rules and windows install a ScriptedDialogs to run headless,
// script the answers and read back the texts that were asked. The hook is for the
// GUI thread only, as the dialogs themselves are.
#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace platform::ui {

/// The icon and default caption of a message box.
enum class MessageKind {
    Plain,         ///< no icon; caption: the application's name
    Information,   ///< "Informação"
    Warning,       ///< "Aviso"
    Error,         ///< "Erro"
    Confirmation,  ///< "Confirmação"
};

/// Buttons of the dialogs. A message box shows the ones asked for in this order:
/// "&Sim", "&Não", "OK", "Cancelar", "&Abortar".
enum class Button {
    None = 0,
    Yes = 0x01,
    No = 0x02,
    Ok = 0x04,
    Cancel = 0x08,
    Abort = 0x10,
};
using Buttons = QFlags<Button>;
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

/// One request to the user.
struct DialogRequest {
    enum class Type { Message, Input, Calculator, DualList };
    Type type = Type::Message;
    MessageKind kind = MessageKind::Plain;  ///< messages only
    QString caption;                         ///< the window caption as it would be shown
    QString text;                            ///< message text or input prompt, as given
    Buttons buttons;                         ///< messages: the buttons offered
    Button defaultButton = Button::None;     ///< messages: the button Enter presses
    QString defaultText;                     ///< input box: the proposed answer
    bool password = false;                   ///< input box: the answer is masked
    QStringList available;                   ///< dual list: the left list
    QStringList selected;                    ///< dual list: the right list
};

/// What the user did.
struct DialogAnswer {
    Button button = Button::Ok;  ///< the button pressed; Ok or Cancel for the non-message dialogs
    QString text;                ///< input box: the answer typed
    double value = 0;            ///< calculator: the value confirmed
    QStringList selected;        ///< dual list: the chosen list
    bool enter = false;          ///< scripted: the message's default button (Enter), whatever `button` says
};

using DialogAnswerer = std::function<DialogAnswer(const DialogRequest &)>;

/// Installs `answerer` (an empty function removes it: dialogs are shown again) and
/// gives back the one it replaces.
DialogAnswerer setDialogAnswerer(DialogAnswerer answerer);
bool hasDialogAnswerer();
/// Runs the installed answerer; only meaningful when hasDialogAnswerer().
DialogAnswer answerDialog(const DialogRequest &request);

/// The button a message box takes for Esc or for closing the box: Cancel, else No,
/// else Abort, else Ok.
Button escapeButton(Buttons buttons);
/// The button focused when the box opens: the first one offered.
Button defaultButton(Buttons buttons);

/// A scripted user for tests: installs itself as the answerer for its lifetime
/// (restoring the previous one afterwards), answers from a queue in order and
/// records every request.
///
/// With the queue empty, a message with a single button is answered with it (an
/// information box needs no script); anything else is answered as the user who
/// presses Esc would (the escape button, Cancel for the other dialogs) and is also
/// listed in unscripted(), so a test can tell an unexpected question.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    /// The next request is answered with this button.
    ScriptedDialogs &press(Button button);
    /// The next request (a message) is answered as Enter does: with its default button.
    ScriptedDialogs &pressEnter();
    /// The next request (an input box) is confirmed with this text.
    ScriptedDialogs &type(const QString &text);
    /// The next request (the calculator) is confirmed with this value.
    ScriptedDialogs &calculate(double value);
    /// The next request (a dual list) is confirmed with this chosen list.
    ScriptedDialogs &choose(const QStringList &selected);
    /// The next request is answered with `answer` as it stands.
    ScriptedDialogs &answer(DialogAnswer answer);

    const std::vector<DialogRequest> &requests() const { return m_requests; }
    /// The texts asked, in order (message texts and input prompts).
    QStringList texts() const;
    /// Requests that found no scripted answer.
    const std::vector<DialogRequest> &unscripted() const { return m_unscripted; }
    /// Scripted answers not used yet.
    int pending() const { return static_cast<int>(m_answers.size()); }
    /// Forgets the requests recorded so far.
    void clearRequests();

private:
    DialogAnswer respond(const DialogRequest &request);

    DialogAnswerer m_previous;
    std::deque<DialogAnswer> m_answers;
    std::vector<DialogRequest> m_requests;
    std::vector<DialogRequest> m_unscripted;
};

} // namespace platform::ui
