// Typing into a line edit as a user does: the field takes the focus, its text is
// selected and typed over (an empty text clears it), and Tab leaves the field.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

/// Types `text` over the line edit `field`, then leaves it with Tab.
inline void typeOver(QWidget *field, const QString &text)
{
    auto *e = qobject_cast<QLineEdit *>(field);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
}
