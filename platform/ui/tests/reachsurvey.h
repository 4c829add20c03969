// What a survey of every menu window checks besides the Tab walk (dialogsurvey.h):
// a control that takes no focus is still reached by a key (its Alt letter, a label
// whose letter leads to it, or the key the window declares for it), the Alt letters of
// one window name one control each, and every service the window declares is connected.
#pragma once

#include "platform/ui/navigator.h"
#include "platform/ui/reachkey.h"
#include "platform/ui/servicehooks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <map>

/// Whether `w` sits inside a control of its own that handles it (a grid's cell editor
/// or scroll bar, a tab bar's scroll arrows, a navigator's button, a spin box's edit, a
/// calendar's month arrows).
inline bool partOfCompound(const QWidget *w, const QWidget *window)
{
    for (const QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QTabBar *>(up)
            || qobject_cast<const QScrollBar *>(up) || qobject_cast<const platform::ui::Navigator *>(up)
            || qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up)
            || qobject_cast<const QMenuBar *>(up) || qobject_cast<const QCalendarWidget *>(up))
            return true;
        // A scroll area's own bars and corner.
        if (up->objectName() == u"qt_scrollarea_hcontainer" || up->objectName() == u"qt_scrollarea_vcontainer")
            return true;
    }
    return false;
}

/// The controls a user works that neither Tab nor a key reaches in `window`: visible,
/// enabled buttons, boxes and fields that take no focus by Tab, with no Alt letter of
/// their own, no label whose letter leads to them and no key the window declares for
/// them (platform/ui/reachkey.h); read-only fields only show a value and are left out.
inline QString unreachedControls(QWidget *window)
{
    QSet<const QWidget *> buddies;
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() && !QKeySequence::mnemonic(l->text()).isEmpty())
            buddies.insert(l->buddy());
    QStringList missing;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || w->focusProxy())
            continue;
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                             || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                             || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
        if (!control || (w->focusPolicy() & Qt::TabFocus) || partOfCompound(w, window))
            continue;
        // A field that only shows a value is not worked.
        const auto *line = qobject_cast<QLineEdit *>(w);
        const auto *spin = qobject_cast<QAbstractSpinBox *>(w);
        const auto *plain = qobject_cast<QPlainTextEdit *>(w);
        const auto *rich = qobject_cast<QTextEdit *>(w);
        if ((line && line->isReadOnly()) || (spin && spin->isReadOnly()) || (plain && plain->isReadOnly())
            || (rich && rich->isReadOnly()))
            continue;
        if (const auto *b = qobject_cast<QAbstractButton *>(w); b && !b->shortcut().isEmpty())
            continue;
        if (buddies.contains(w))
            continue;
        // A radio button of a group the Tab enters is reached by the arrow keys.
        if (const auto *r = qobject_cast<QRadioButton *>(w); r && r->autoExclusive()) {
            bool grupo = false;
            for (const QRadioButton *irmao : r->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                grupo = grupo || (irmao->isVisible() && irmao->isEnabled() && (irmao->focusPolicy() & Qt::TabFocus));
            if (grupo)
                continue;
        }
        // A key the window declares as the control's way in.
        if (!platform::ui::reachKey(w).isEmpty())
            continue;
        QString text;
        if (const auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text().isEmpty() ? b->toolTip() : b->text();
        QString label = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            label += u'#' + w->objectName();
        if (!text.isEmpty())
            label += u'"' + text + u'"';
        missing << label;
    }
    return missing.join(QStringLiteral(", "));
}

/// The Alt letters that more than one shown control of `window` carries (buttons,
/// labels with a buddy, checkable frames, tabs of the shown tab bars, menu bar items),
/// as "Alt+X=caption/caption"; a collision whose captions are all in `allowed` (the
/// window's own captions that collide by design) is not listed.
inline QString collidingLetters(QWidget *window, const QSet<QString> &allowed = {})
{
    std::map<QString, QStringList> owners;
    const auto add = [&](const QString &caption) {
        const QKeySequence k = QKeySequence::mnemonic(caption);
        if (!k.isEmpty())
            owners[k.toString()] << caption;
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b->text());
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            add(l->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w); g && g->isCheckable())
            add(g->title());
        else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i))
                    add(t->tabText(i));
        } else if (auto *m = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : m->actions())
                if (a->isVisible() && a->isEnabled())
                    add(a->text());
        }
    }
    QStringList out;
    for (const auto &[key, captions] : owners) {
        if (captions.size() < 2)
            continue;
        bool permitted = true;
        for (const QString &c : captions)
            permitted = permitted && allowed.contains(c);
        if (!permitted)
            out << key + u'=' + captions.join(u'/');
    }
    return out.join(QStringLiteral(", "));
}

/// The services `window` was built without ("" when every required one is connected).
inline QString unconnectedHooks(const QWidget *window)
{
    return platform::ui::emptyHooks(window).join(QStringLiteral(", "));
}

/// The findings of a survey (one line per window) that are not in `known`: the lines a
/// survey lists as faults. `known` holds whole lines, each with the reason it stays.
inline QStringList newFindings(const QStringList &found, const QSet<QString> &known)
{
    QStringList out;
    for (const QString &f : found)
        if (!known.contains(f))
            out << f;
    return out;
}
