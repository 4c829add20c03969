// A caption that opens the search of the button beside it ("..."): its Alt letter and a
// click on it press the button, as does a click on any label of the value it names
// (the company name beside "Razão Social"). The button keeps its place in the Tab order.
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>

#include <initializer_list>

namespace platform::ui {

namespace detail {

// Presses the button on a left click of the labels it watches.
class ClickToButton : public QObject {
public:
    ClickToButton(QAbstractButton *button) : QObject(button), m_button(button) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_button && m_button->isEnabled()
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace detail

/// Makes `caption` (its text carries the Alt letter, "&Razão Social") and `values`
/// open the search of `button`: the letter presses it (QLabel presses a button buddy)
/// and a click on any of them does too. `button` takes the focus by Tab.
inline void linkSearchLabel(QLabel *caption, QAbstractButton *button, std::initializer_list<QLabel *> values = {})
{
    if (button->focusPolicy() == Qt::NoFocus)
        button->setFocusPolicy(Qt::StrongFocus);
    caption->setBuddy(button);
    auto *clicks = new detail::ClickToButton(button);
    caption->installEventFilter(clicks);
    caption->setCursor(Qt::PointingHandCursor);
    for (QLabel *value : values) {
        value->installEventFilter(clicks);
        value->setCursor(Qt::PointingHandCursor);
    }
}

} // namespace platform::ui
