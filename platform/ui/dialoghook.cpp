// The process-wide dialog answerer and the scripted user for tests.
#include "platform/ui/dialoghook.h"

namespace platform::ui {

namespace {

DialogAnswerer &installed()
{
    static DialogAnswerer answerer;
    return answerer;
}

} // namespace

DialogAnswerer setDialogAnswerer(DialogAnswerer answerer)
{
    DialogAnswerer previous = std::move(installed());
    installed() = std::move(answerer);
    return previous;
}

bool hasDialogAnswerer() { return static_cast<bool>(installed()); }

DialogAnswer answerDialog(const DialogRequest &request)
{
    // A copy, so that an answerer that replaces itself while answering stays alive.
    const DialogAnswerer answerer = installed();
    return answerer ? answerer(request) : DialogAnswer{Button::Cancel, {}, 0, {}};
}

Button escapeButton(Buttons buttons)
{
    // The order decides, not the bit values: Yes|No gives No here and Yes in defaultButton(). An
    // empty set falls through to Ok.
    for (Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ok, Button::Yes}) {
        if (buttons.testFlag(b))
            return b;
    }
    return Button::Ok;
}

Button defaultButton(Buttons buttons)
{
    for (Button b : {Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Abort}) {
        if (buttons.testFlag(b))
            return b;
    }
    return Button::Ok;
}

ScriptedDialogs::ScriptedDialogs()
{
    // The installed function holds `this`, so the object must stay at its address while installed.
    m_previous = setDialogAnswerer([this](const DialogRequest &request) { return respond(request); });
}

ScriptedDialogs::~ScriptedDialogs() { setDialogAnswerer(std::move(m_previous)); }

ScriptedDialogs &ScriptedDialogs::press(Button button)
{
    DialogAnswer a;
    a.button = button;
    return answer(std::move(a));
}

ScriptedDialogs &ScriptedDialogs::pressEnter()
{
    DialogAnswer a;
    a.enter = true;
    return answer(std::move(a));
}

// The answer's button stays at its initial Ok, which is what confirms the box; calculate() and
// choose() rely on the same.
ScriptedDialogs &ScriptedDialogs::type(const QString &text)
{
    DialogAnswer a;
    a.text = text;
    return answer(std::move(a));
}

ScriptedDialogs &ScriptedDialogs::calculate(double value)
{
    DialogAnswer a;
    a.value = value;
    return answer(std::move(a));
}

ScriptedDialogs &ScriptedDialogs::choose(const QStringList &selected)
{
    DialogAnswer a;
    a.selected = selected;
    return answer(std::move(a));
}

ScriptedDialogs &ScriptedDialogs::answer(DialogAnswer answer)
{
    m_answers.push_back(std::move(answer));
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const DialogRequest &r : m_requests)
        out << r.text;
    return out;
}

// Answers still queued are kept.
void ScriptedDialogs::clearRequests()
{
    m_requests.clear();
    m_unscripted.clear();
}

DialogAnswer ScriptedDialogs::respond(const DialogRequest &request)
{
    m_requests.push_back(request);
    // Answers are used strictly in order, with no check that their kind suits the request: a
    // press() meant for a message is used up by an input box that comes first.
    if (!m_answers.empty()) {
        DialogAnswer a = std::move(m_answers.front());
        m_answers.pop_front();
        // With Yes|No and no default named, Enter gives Yes. For other dialogs `enter` changes
        // nothing and the button stays as scripted.
        if (a.enter && request.type == DialogRequest::Type::Message)
            a.button = request.defaultButton != Button::None ? request.defaultButton : defaultButton(request.buttons);
        return a;
    }
    DialogAnswer a;
    if (request.type == DialogRequest::Type::Message) {
        // True only when the escape button is the whole set: Ok alone passes, while Yes|No (escape
        // No) and an empty set go on to be listed as unscripted.
        const bool single = request.buttons == Buttons(escapeButton(request.buttons));
        a.button = escapeButton(request.buttons);
        if (single)
            return a;
    } else {
        a.button = Button::Cancel;
    }
    m_unscripted.push_back(request);
    return a;
}

} // namespace platform::ui
