// The services a window asks of the rest of the program (its "Servicos..." struct of
// functions and tables) are set by the program's opener. A window declares them when it
// is built: each hook by name, whether it was set, and whether the window works without
// it (a button that goes disabled, a step that is skipped). The names of the required
// hooks left empty stay on the window, where the survey that opens every menu window
// through its opener reads them: an unconnected service shows when the window is
// built, not when a user presses the button that needs it.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace platform::ui {

struct ServiceHook {
    const char *name;
    bool set;
    /// The window has a declared behaviour without it.
    bool optional = false;
};

inline constexpr char kEmptyHooksProperty[] = "vornEmptyHooks";

/// Records on `window` the required hooks of `hooks` that are empty (added to those of
/// an earlier call, for a window built from several structs).
inline void declareHooks(QObject *window, std::initializer_list<ServiceHook> hooks)
{
    QStringList empty = window->property(kEmptyHooksProperty).toStringList();
    for (const ServiceHook &h : hooks)
        if (!h.set && !h.optional)
            empty << QString::fromLatin1(h.name);
    window->setProperty(kEmptyHooksProperty, empty);
}

/// The required hooks `window` was built without (empty when all are connected).
inline QStringList emptyHooks(const QObject *window)
{
    return window->property(kEmptyHooksProperty).toStringList();
}

} // namespace platform::ui
