// A control that takes no focus (a "..." beside a field, a flat help caption) is still
// reached by the keyboard: the window says which key does what the control does ("F2
// no código"), and the survey of every menu window takes that key as the control's way
// in. A key bound to the window (a menu item, a shortcut) needs no declaration.
#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

namespace platform::ui {

inline constexpr char kReachKeyProperty[] = "vornReachKey";

/// Declares that `how` (the key and where it is pressed) does what `control` does.
inline void declareReachKey(QWidget *control, const QString &how)
{
    control->setProperty(kReachKeyProperty, how);
}

/// The key declared for `control` ("" when none).
inline QString reachKey(const QWidget *control)
{
    return control->property(kReachKeyProperty).toString();
}

} // namespace platform::ui
