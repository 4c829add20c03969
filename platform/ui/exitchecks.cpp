// Field exit checks: catching the focus move before it happens where Qt lets us
// (clicks reach the window before the widget, keys reach the focused widget before
// it moves the focus), and judging it right after it everywhere else.
#include "platform/ui/exitchecks.h"

#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace platform::ui {

namespace {

/// The widget that keeps the focus for `w`: the end of its focus-proxy chain.
QWidget *focusTarget(QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

bool acceptsFocus(QWidget *w, Qt::FocusPolicy policy)
{
    if ((w->focusPolicy() & policy) != policy)
        return false;
    QWidget *f = focusTarget(w);
    return f == w || (f->focusPolicy() & policy) == policy;
}

/// The widget a click on `hit` gives the focus to, as the application does it;
/// null when the click leaves the focus where it is.
QWidget *clickFocusWidget(QWidget *hit)
{
    for (QWidget *w = hit; w; w = w->parentWidget()) {
        if (w->isEnabled() && acceptsFocus(w, Qt::ClickFocus))
            return focusTarget(w);
        if (w->isWindow())
            return nullptr;
        if (focusTarget(w)->hasFocus())
            return nullptr;
    }
    return nullptr;
}

/// Fields where Tab is typed rather than moving on.
bool tabIsText(QWidget *w)
{
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return !t->tabChangesFocus() && !t->isReadOnly();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return !t->tabChangesFocus() && !t->isReadOnly();
    return false;
}

} // namespace

ExitChecks::ExitChecks(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

ExitChecks::~ExitChecks()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void ExitChecks::addSkipTarget(QWidget *target) { m_skip << QPointer<QWidget>(target); }

void ExitChecks::attach(QWidget *field, ExitCheck check, const QList<QWidget *> &skipTargets)
{
    detach(field);
    Entry e;
    e.field = field;
    e.check = std::move(check);
    for (QWidget *w : skipTargets)
        e.skip << QPointer<QWidget>(w);
    m_entries.push_back(std::move(e));
}

void ExitChecks::detach(QWidget *field)
{
    std::erase_if(m_entries, [field](const Entry &e) { return e.field == field || e.field.isNull(); });
}

bool ExitChecks::check(QWidget *field, QWidget *destination)
{
    for (Entry &e : m_entries) {
        if (e.field == field) {
            const bool leave = judge(e, destination, nullptr);
            m_sendTo = nullptr;  // the caller moves on by itself
            return leave;
        }
    }
    return true;
}

ExitChecks::Entry *ExitChecks::entryFor(QWidget *widget)
{
    if (!widget)
        return nullptr;
    for (Entry &e : m_entries) {
        if (e.field && isInside(e, widget))
            return &e;
    }
    return nullptr;
}

bool ExitChecks::isInside(const Entry &entry, const QWidget *widget) const
{
    if (!widget || !entry.field)
        return false;
    // The field's own pop-ups (the list of a combo box opened by Alt+Down) are part of
    // it: going into one is no exit.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == entry.field)
            return true;
        if (w->isWindow() && w->windowType() != Qt::Popup)
            return false;
    }
    return false;
}

bool ExitChecks::isSkipTarget(const Entry &entry, const QWidget *destination) const
{
    if (!destination)
        return false;
    auto hits = [destination](const QList<QPointer<QWidget>> &targets) {
        for (const QPointer<QWidget> &t : targets) {
            if (t && (t == destination || t->isAncestorOf(destination)))
                return true;
        }
        return false;
    };
    return hits(m_skip) || hits(entry.skip);
}

bool ExitChecks::judge(Entry &entry, QWidget *destination, QWidget *left)
{
    if (m_closing || m_running || !entry.field || !entry.field->isVisible())
        return true;
    if (isSkipTarget(entry, destination))
        return true;

    // A bound control hands its typed value to the field first, so that the check
    // judges what was typed; a value the field refuses keeps the focus.
    if (auto *control = dynamic_cast<FieldControl *>(entry.field.data())) {
        if (Status s = control->commit(); !s) {
            if (!isSilentAbort(s))
                showError(m_window, s.error());
            restoreFocus(entry, left);
            return false;
        }
    }

    // The entry may be detached (or the window closed) while the check asks the user.
    QPointer<QWidget> field = entry.field;
    QPointer<QWidget> back = left ? left : entry.field.data();
    const ExitCheck check = entry.check;
    FieldExit exit(field, destination);
    m_running = true;
    Status status = check ? check(exit) : Status();
    m_running = false;
    if (!status.ok() && !isSilentAbort(status))
        showError(m_window, status.error());
    const bool leave = status.ok() && !exit.focusKept();
    m_sendTo = leave ? exit.focusSentTo() : nullptr;
    if (!leave && field) {
        // The entry may be gone; look it up again.
        for (Entry &e : m_entries) {
            if (e.field == field)
                restoreFocus(e, back);
        }
    }
    return leave;
}

void ExitChecks::restoreFocus(const Entry &entry, QWidget *left)
{
    if (isInside(entry, QApplication::focusWidget()))
        return;
    QWidget *target = left && isInside(entry, left) ? left : entry.field.data();
    m_restoring = true;
    target->setFocus(Qt::OtherFocusReason);
    m_restoring = false;
}

void ExitChecks::moveFocusUnchecked(QWidget *destination)
{
    if (!destination)
        return;
    m_restoring = true;
    destination->setFocus(Qt::OtherFocusReason);
    m_restoring = false;
}

void ExitChecks::markPassed(QWidget *field)
{
    m_passed = field;
    // The focus change may not come (a control that refuses it): forget the mark.
    QTimer::singleShot(0, this, [this] { m_passed = nullptr; });
}

bool ExitChecks::clickWouldLeave(QWindow *window, QMouseEvent *event)
{
    Entry *entry = entryFor(QApplication::focusWidget());
    if (!entry || m_running || QApplication::activePopupWidget())
        return true;
    QWidget *top = entry->field->window();
    if (top->windowHandle() != window)
        return true;
    QWidget *hit = top->childAt(event->position().toPoint());
    QWidget *destination = clickFocusWidget(hit ? hit : top);
    if (!destination || isInside(*entry, destination))
        return true;
    // The check may attach or detach fields: keep the field, not the entry.
    QPointer<QWidget> field = entry->field;
    if (!judge(*entry, destination, QApplication::focusWidget()))
        return false;
    markPassed(field);
    // The check sends the focus elsewhere: there, once the click has put it where it
    // was going.
    if (QPointer<QWidget> alvo = std::exchange(m_sendTo, nullptr))
        QMetaObject::invokeMethod(
            this, [this, alvo] { if (alvo && alvo->isVisible()) moveFocusUnchecked(alvo); }, Qt::QueuedConnection);
    return true;
}

bool ExitChecks::tabWouldLeave(QWidget *receiver, bool forward)
{
    Entry *entry = entryFor(receiver);
    if (!entry || m_running || tabIsText(receiver))
        return true;
    QWidget *destination = nullptr;
    QWidget *w = receiver;
    // Walk the tab chain as the window does: the next visible, enabled widget of the
    // same window that takes focus by Tab.
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == receiver)
            break;
        if (w->window() != receiver->window() || !w->isVisible() || !w->isEnabled() || w->focusProxy())
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        destination = w;
        break;
    }
    // A move between the widgets of one field is no exit.
    if (!destination || isInside(*entry, destination))
        return true;
    QPointer<QWidget> field = entry->field;
    if (!forward) {
        // Set before the check runs: its own move of the focus is queued while it runs.
        m_backTo = destination;
        m_backFrom = field;
    }
    if (!judge(*entry, destination, receiver)) {
        m_backTo = nullptr;
        return false;
    }
    markPassed(field);
    if (!forward)
        QMetaObject::invokeMethod(this, [this] { m_backTo = nullptr; }, Qt::QueuedConnection);
    if (QPointer<QWidget> alvo = std::exchange(m_sendTo, nullptr); alvo && alvo->isVisible()) {
        // The check sends the focus elsewhere: the Tab goes no further.
        m_backTo = nullptr;
        moveFocusUnchecked(alvo);
        return false;
    }
    return true;
}

void ExitChecks::focusLeft(QWidget *field, QWidget *left, QWidget *destination)
{
    QPointer<QWidget> f = field;
    QPointer<QWidget> l = left;
    QPointer<QWidget> d = destination;
    QMetaObject::invokeMethod(
        this,
        [this, f, l, d] {
            if (!f)
                return;
            // Judge only when the focus did not come back by itself.
            Entry *entry = entryFor(f);
            if (!entry || isInside(*entry, QApplication::focusWidget()))
                return;
            // A typed value the field refused has been reported on leaving already.
            if (auto *control = dynamic_cast<FieldControl *>(f.data()); control && control->hasPendingValue())
                return;
            if (judge(*entry, d, l))
                if (QPointer<QWidget> alvo = std::exchange(m_sendTo, nullptr); alvo && alvo->isVisible())
                    moveFocusUnchecked(alvo);
        },
        Qt::QueuedConnection);
}

bool ExitChecks::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (auto *window = qobject_cast<QWindow *>(watched))
            return !clickWouldLeave(window, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            break;
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w == QApplication::focusWidget()) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            return !tabWouldLeave(w, forward);
        }
        break;
    }
    case QEvent::FocusIn: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !m_backTo || w == m_backTo || m_backTo->isAncestorOf(w) || m_restoring)
            break;
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::OtherFocusReason || w->window() != m_backTo->window()
            || (m_backFrom && (w == m_backFrom || m_backFrom->isAncestorOf(w))))
            break;
        if (!m_backTo->isVisible() || !m_backTo->isEnabled())
            break;
        QPointer<QWidget> back = m_backTo;
        m_backTo = nullptr;
        m_restoring = true;
        back->setFocus(Qt::BacktabFocusReason);
        m_restoring = false;
        return true;
    }
    case QEvent::FocusOut: {
        auto *w = qobject_cast<QWidget *>(watched);
        Entry *entry = entryFor(w);
        if (!entry)
            break;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (m_restoring || m_running || m_closing)
            break;
        if (m_passed == entry->field) {
            m_passed = nullptr;
            break;
        }
        QWidget *destination = QApplication::focusWidget();
        if (isInside(*entry, destination))
            break;
        focusLeft(entry->field, w, destination);
        break;
    }
    case QEvent::Close:
        if (watched == m_window) {
            m_closing = true;
            // A close the window refused leaves it open: its checks work again.
            QTimer::singleShot(0, this, [this] {
                if (m_window && m_window->isVisible())
                    m_closing = false;
            });
        }
        break;
    case QEvent::Show:
        if (watched == m_window)
            m_closing = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::ui
