// The application-wide keeper that hands the keyboard back when a window closes.
#include "platform/ui/keyboardreturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

constexpr const char *kName = "platform.ui.keyboardReturn";

/// Windows that pop over another and go without taking part: menus, tooltips.
bool isTransient(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop;
}

class KeyboardReturn : public QObject {
public:
    using QObject::QObject;

    void remember(QWidget *window)
    {
        std::erase_if(m_recent, [window](const QPointer<QWidget> &w) { return !w || w == window; });
        m_recent.insert(m_recent.begin(), window);
        if (m_recent.size() > 32)
            m_recent.pop_back();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowActivate && type != QEvent::Hide && type != QEvent::Show)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || !window->isWindow() || isTransient(window))
            return false;
        if (type == QEvent::WindowActivate) {
            remember(window);
        } else if (type == QEvent::Show) {
            // A window opened since (the register a search chose, the window a question
            // led to) is where the user goes on: it takes the keyboard itself.
            ++m_closing;
        } else if (!m_recent.empty() && m_recent.front() == window) {
            // The window the user was in is going. Now, and once more when the window
            // manager has dealt with it (it may hand the focus to the root window after
            // the first request).
            const int closing = ++m_closing;
            QTimer::singleShot(0, this, [this, closing] { giveBack(closing); });
            QTimer::singleShot(150, this, [this, closing] { giveBack(closing); });
        }
        return false;
    }

private:
    /// Only while no window of the application has the keyboard: a window opened
    /// since, or one the user went to, keeps it.
    void giveBack(int closing)
    {
        if (closing != m_closing)
            return;
        if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
            return;
        QWidget *target = QApplication::activeModalWidget();
        if (!target) {
            const auto it = std::find_if(m_recent.begin(), m_recent.end(), [](const QPointer<QWidget> &w) {
                return w && w->isVisible() && !w->isMinimized();
            });
            target = it == m_recent.end() ? nullptr : it->data();
        }
        if (target && target->isVisible())
            target->activateWindow();
    }

    std::vector<QPointer<QWidget>> m_recent;  // the windows that had the keyboard, last first
    int m_closing = 0;                        // the last window closed or opened
};

} // namespace

void installKeyboardReturn()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new KeyboardReturn(app);
    keeper->setObjectName(QLatin1String(kName));
    app->installEventFilter(keeper);
    // The window that has the keyboard now is where a first dialog returns to.
    if (QWidget *active = QApplication::activeWindow())
        keeper->remember(active);
}

} // namespace platform::ui
