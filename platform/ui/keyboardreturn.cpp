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
            // led to) is where the user goes on: it takes the keyboard, from the window
            // manager or, when that gives it to no one, from here.
            const int closing = ++m_closing;
            addShown(window);
            if (!window->testAttribute(Qt::WA_ShowWithoutActivating)
                && !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
                QPointer<QWidget> shown(window);
                for (const int ms : {0, 150, 400})
                    QTimer::singleShot(ms, this, [this, closing, shown] { offer(closing, shown); });
            }
        } else if (!m_recent.empty() && m_recent.front() == window) {
            // The window the user was in is going. Now, and once more when the window
            // manager has dealt with it (it may hand the focus to the root window after
            // the first request).
            const int closing = ++m_closing;
            for (const int ms : {0, 150, 400})
                QTimer::singleShot(ms, this, [this, closing] { giveBack(closing); });
        }
        return false;
    }

private:
    void addShown(QWidget *window)
    {
        std::erase_if(m_shown, [window](const QPointer<QWidget> &w) { return !w || w == window; });
        m_shown.insert(m_shown.begin(), window);
        if (m_shown.size() > 32)
            m_shown.pop_back();
    }

    /// No window of the application has the keyboard, or only `target`: the window
    /// manager may take the keyboard back from a window after the application thinks
    /// it went there, so the request is made again.
    static bool noWindowHasTheKeyboard(const QWidget *target = nullptr)
    {
        QWidget *active = QApplication::activeWindow();
        return !active || !active->isVisible() || (target && active == target);
    }

    static QWidget *firstOpen(const std::vector<QPointer<QWidget>> &windows)
    {
        const auto it = std::find_if(windows.begin(), windows.end(), [](const QPointer<QWidget> &w) {
            return w && w->isVisible() && !w->isMinimized();
        });
        return it == windows.end() ? nullptr : it->data();
    }

    /// A window just opened that the window manager left without the keyboard gets it,
    /// unless a modal window other than it is open or nothing happened since.
    void offer(int closing, const QPointer<QWidget> &shown)
    {
        if (closing != m_closing || !shown || !shown->isVisible() || !noWindowHasTheKeyboard(shown))
            return;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != shown)
            return;
        shown->activateWindow();
    }

    /// Only while no window of the application has the keyboard: a window opened
    /// since, or one the user went to, keeps it. A window that never had the keyboard
    /// (the main window under the questions of the start) is the last resort.
    void giveBack(int closing)
    {
        if (closing != m_closing)
            return;
        QWidget *target = QApplication::activeModalWidget();
        if (!target)
            target = firstOpen(m_recent);
        if (!target)
            target = firstOpen(m_shown);
        if (target && target->isVisible() && noWindowHasTheKeyboard(target))
            target->activateWindow();
    }

    std::vector<QPointer<QWidget>> m_recent;  // the windows that had the keyboard, last first
    std::vector<QPointer<QWidget>> m_shown;   // the windows opened, last first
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
