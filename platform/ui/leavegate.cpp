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
        const Status s = leaveWindow(window);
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

Status leaveWindow(QWidget *window)
{
    // A source may go while a question is shown (the window deleted): copy the list.
    std::vector<QPointer<DataSource>> shown;
    for (DataSource *source : DataSource::all())
        if (source->dataset() && source->dataset()->isActive() && source->dataset()->isEditing()
            && source->isShownIn(window))
            shown.emplace_back(source);
    for (const QPointer<DataSource> &source : shown) {
        if (!source)
            continue;
        if (Status s = source->leave(window); !s)
            return s;
    }
    return {};
}

} // namespace platform::ui
