// The application-wide filter that puts a window's close through the rows it edits.
#include "platform/ui/leavegate.h"

#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

namespace platform::ui {

namespace {

class LeaveGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Close && type != QEvent::KeyPress)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || !window->isWindow() || !window->isVisible() || m_busy)
            return false;
        if (type == QEvent::KeyPress) {
            // An Esc that reached the dialog itself: no control took it (a grid's Esc
            // cancelling its row, a drop-down closing) and the dialog would close.
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
                || !qobject_cast<QDialog *>(window))
                return false;
        }
        m_busy = true;
        const Status s = leaveWindow(window, type == QEvent::KeyPress);
        m_busy = false;
        if (s)
            return false;
        if (!isSilentAbort(s))
            showError(window, s.error());
        event->ignore();
        return true;
    }

private:
    bool m_busy = false;
};

} // namespace

void installLeaveGate()
{
    static QPointer<LeaveGate> gate;
    if (gate || !qApp)
        return;
    gate = new LeaveGate(qApp);
    qApp->installEventFilter(gate);
}

Status leaveWindow(QWidget *window, bool byEsc)
{
    // A source may go while a question is shown (the window deleted): copy the list.
    // A row also shown by another open window (a dialog of details over the row of the
    // window under it) is not left when that dialog closes: the row stays in the other.
    const auto shownElsewhere = [window](const DataSource *source) {
        for (QWidget *other : QApplication::topLevelWidgets()) {
            if (other == window || !other->isVisible() || window->isAncestorOf(other))
                continue;
            // The same dataset, through this source or another one of the other window.
            for (const DataSource *s : DataSource::all())
                if (s->dataset() == source->dataset() && s->isShownIn(other))
                    return true;
        }
        return false;
    };
    std::vector<QPointer<DataSource>> shown;
    for (DataSource *source : DataSource::all())
        if (source->dataset() && source->dataset()->isActive() && source->dataset()->isEditing()
            && source->isShownIn(window) && (source->entryWindow() == window || !shownElsewhere(source)))
            shown.emplace_back(source);
    for (const QPointer<DataSource> &source : shown) {
        if (!source)
            continue;
        if (Status s = source->leave(window, byEsc); !s)
            return s;
    }
    return {};
}

} // namespace platform::ui
