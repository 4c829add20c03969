// Checks that run when the focus leaves a field. An entry window attaches a check to
// an edit; when the user moves on (Tab, a click on another control, or any other
// focus change) the check judges the field:
//   - it returns success: the focus moves on;
//   - it shows its own message and returns the silent abort (abort.h): the focus
//     stays in the field ("stays": the move is cancelled, the rest of the check does
//     not run);
//   - it returns another error: that error is shown in an error box and the focus
//     stays;
//   - it calls FieldExit::keepFocus() and goes on ("focus back": the message has
//     been shown, the remaining steps still run, the focus ends in the field).
// A check that only warns shows its message and returns success.
//
// A check may send the focus on to another field (made for the forward order); when
// the field was left by Shift+Tab, that move is undone and the focus goes where
// Shift+Tab put it, so that Shift+Tab walks the Tab order backwards. A move back into
// the field itself stays.
//
// Checks are skipped when the focus is going to a skip target (the window's
// "&Fechar" or "&Cancelar" button, a grid...) or one of its children, and while the
// window is closing, so that a window can always be closed.
//
// How the focus move is caught: a click or a Tab that would move the focus is seen
// before it happens, and a refusal swallows it (the control clicked is neither
// focused nor clicked). Any other focus change (code calling setFocus, a mnemonic)
// is judged right after it, from the event loop, and a refusal brings the focus
// back. Changes of the active window (a message box opening, another program) are
// not leaving the field.
#pragma once

#include "platform/errors/result.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QMouseEvent;
class QWindow;

namespace platform::ui {

/// What a check knows about the focus move it judges.
class FieldExit {
public:
    FieldExit(QWidget *field, QWidget *destination) : m_field(field), m_destination(destination) {}

    QWidget *field() const { return m_field; }
    /// Where the focus is going; null when unknown or nowhere.
    QWidget *destination() const { return m_destination; }
    /// "Focus back": the focus returns to the field when the check ends, even if it
    /// ends with success.
    void keepFocus() { m_keep = true; }
    bool focusKept() const { return m_keep; }
    /// The field, once left, sends the focus to `target` instead of `destination`:
    /// the focus goes there straight, and no field on the way is judged.
    void sendFocusTo(QWidget *target) { m_sendTo = target; }
    QWidget *focusSentTo() const { return m_sendTo; }

private:
    QWidget *m_field;
    QWidget *m_destination;
    QWidget *m_sendTo = nullptr;
    bool m_keep = false;
};

using ExitCheck = std::function<Status(FieldExit &exit)>;

class ExitChecks : public QObject {
    Q_OBJECT
public:
    /// The checks of the fields of `window` (owned by it).
    explicit ExitChecks(QWidget *window);
    ~ExitChecks() override;

    /// Checks never run when the focus goes to `target` or one of its children.
    void addSkipTarget(QWidget *target);
    /// Attaches `check` to `field` (replacing an earlier one); `skipTargets` are
    /// skipped for this field only, besides the window's.
    void attach(QWidget *field, ExitCheck check, const QList<QWidget *> &skipTargets = {});
    void detach(QWidget *field);

    /// While closing, no check runs. Set on the window's close and cleared when it
    /// shows again; windows that close in code may set it themselves.
    void setClosing(bool closing) { m_closing = closing; }
    bool isClosing() const { return m_closing; }

    /// Judges `field` now, as if the focus were going to `destination`, with the
    /// same skip rules. True when the field may be left; on false the focus has
    /// been put back in the field. For code that moves on without a focus change.
    bool check(QWidget *field, QWidget *destination = nullptr);

    /// Puts the focus in `destination` without judging the field it leaves: for a
    /// move made on behalf of a skip target (a navigator key that takes the user to
    /// the first field of the row it has just started), which a click on that
    /// target would not have judged either.
    void moveFocusUnchecked(QWidget *destination);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> field;
        ExitCheck check;
        QList<QPointer<QWidget>> skip;
    };

    Entry *entryFor(QWidget *widget);
    bool isInside(const Entry &entry, const QWidget *widget) const;
    bool isSkipTarget(const Entry &entry, const QWidget *destination) const;
    /// `left`: the widget of the field that had the focus, where it goes back.
    bool judge(Entry &entry, QWidget *destination, QWidget *left);
    bool clickWouldLeave(QWindow *window, QMouseEvent *event);
    bool tabWouldLeave(QWidget *receiver, bool forward);
    void focusLeft(QWidget *field, QWidget *left, QWidget *destination);
    void restoreFocus(const Entry &entry, QWidget *left);
    void markPassed(QWidget *field);

    QPointer<QWidget> m_window;
    std::vector<Entry> m_entries;
    QList<QPointer<QWidget>> m_skip;
    QPointer<QWidget> m_passed;  // judged before its focus change; its focus-out is not judged again
    // Shift+Tab left a field for this control: a check's move of the focus elsewhere
    // (made for the forward order) is sent back here until the event loop runs again.
    QPointer<QWidget> m_backTo;
    QPointer<QWidget> m_sendTo;  // where the last passed check sends the focus
    QPointer<QWidget> m_backFrom;
    bool m_closing = false;
    bool m_running = false;
    bool m_restoring = false;
};

} // namespace platform::ui
