// Labels that answer a click. A caption that opens the search of the button beside it
// ("..."): its Alt letter and a click on it press the button, as does a click on any
// label of the value it names (the company name beside "Razão Social"); the button
// keeps its place in the Tab order. A caption whose click focuses its field.
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>

namespace platform::ui {

namespace detail {

// Runs an action on a left click of the labels it watches.
class ClickDoes : public QObject {
public:
    ClickDoes(QObject *owner, std::function<void()> action) : QObject(owner), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace detail

/// A left click on `label` runs `action` (a label that answers the click).
inline void onLabelClick(QLabel *label, std::function<void()> action)
{
    label->installEventFilter(new detail::ClickDoes(label, std::move(action)));
}

/// A click on `caption` puts the focus in `field`, as its Alt letter does.
inline void focusOnLabelClick(QLabel *caption, QWidget *field)
{
    caption->setBuddy(field);
    onLabelClick(caption, [target = QPointer<QWidget>(field)] {
        if (target && target->isEnabled())
            target->setFocus(Qt::MouseFocusReason);
    });
}

/// Makes `caption` (its text carries the Alt letter, "&Razão Social") and `values`
/// open the search of `button`: the letter presses it (QLabel presses a button buddy)
/// and a click on any of them does too. `button` takes the focus by Tab.
inline void linkSearchLabel(QLabel *caption, QAbstractButton *button, std::initializer_list<QLabel *> values = {})
{
    if (button->focusPolicy() == Qt::NoFocus)
        button->setFocusPolicy(Qt::StrongFocus);
    caption->setBuddy(button);
    auto *clicks = new detail::ClickDoes(button, [b = QPointer<QAbstractButton>(button)] {
        if (b && b->isEnabled())
            b->click();
    });
    caption->installEventFilter(clicks);
    caption->setCursor(Qt::PointingHandCursor);
    for (QLabel *value : values) {
        value->installEventFilter(clicks);
        value->setCursor(Qt::PointingHandCursor);
    }
}

} // namespace platform::ui
