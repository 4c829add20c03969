// A survey of the ways out of an edited row: in a dialog, a value is typed into the
// first editable grid (or, without one, the first bound line edit) reached by Tab,
// and the row is left by each key a user leaves by (Down, PgDn, Ctrl+End, Ctrl+Tab
// then Esc, Esc, the window's close). After each, the value must not be gone without
// a word: a question came, or a post ran, or the row is still being edited, or it was
// dropped where the binding declares that leaving drops it.
#pragma once

#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace leavesurvey {

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

/// True when one of the requests since the last clear is a question (more than a
/// plain OK).
inline bool askedSince(const platform::ui::ScriptedDialogs &user)
{
    using platform::ui::Button;
    for (const platform::ui::DialogRequest &r : user.requests())
        if (r.type == platform::ui::DialogRequest::Type::Message
            && (r.buttons.testFlag(Button::Yes) || r.buttons.testFlag(Button::Cancel)))
            return true;
    return false;
}

/// The first visible, enabled, editable grid of `dialog` over an open dataset.
inline platform::ui::DbGrid *editableGrid(QDialog *dialog)
{
    for (platform::ui::DbGrid *g : dialog->findChildren<platform::ui::DbGrid *>()) {
        if (g->window() != dialog || !g->isVisible() || !g->isEnabled() || g->isReadOnly() || !g->datasetModel())
            continue;
        platform::ui::DataSource *source = g->datasetModel()->dataSource();
        if (source && source->dataset() && source->dataset()->isActive())
            return g;
    }
    return nullptr;
}

/// The first visible, enabled, editable bound line edit of `dialog`.
inline platform::ui::DbLineEdit *editableField(QDialog *dialog)
{
    for (platform::ui::DbLineEdit *e : dialog->findChildren<platform::ui::DbLineEdit *>()) {
        if (e->window() != dialog || !e->isVisible() || !e->isEnabled() || e->isReadOnly() || !e->field())
            continue;
        if ((e->focusPolicy() & Qt::TabFocus) && e->dataSource() && e->dataSource()->dataset()->isActive())
            return e;
    }
    return nullptr;
}

/// Moves the focus by Tab (at most 60 keys) to `target` or into it.
inline bool tabTo(QWidget *target)
{
    for (int i = 0; i < 60; ++i) {
        QWidget *f = QApplication::focusWidget();
        if (!f)
            return false;
        if (f == target || target->isAncestorOf(f))
            return true;
        QTest::keyClick(f, Qt::Key_Tab);
        settle();
    }
    return false;
}

/// Surveys `dialog` (see above), answering every question as Esc does. Returns the
/// ways out that dropped the value silently, as "way: what happened"; `surveyed` is
/// set when a value could be typed.
inline QStringList surveyLeaving(QDialog *dialog, platform::ui::ScriptedDialogs &user, bool &surveyed)
{
    surveyed = false;
    QStringList faults;
    QPointer<QDialog> window = dialog;
    platform::ui::DbGrid *grid = editableGrid(dialog);
    platform::ui::DbLineEdit *field = grid ? nullptr : editableField(dialog);
    QWidget *target = grid ? static_cast<QWidget *>(grid) : field;
    if (!target)
        return faults;
    platform::ui::DataSource *source = grid ? grid->datasetModel()->dataSource() : field->dataSource();
    platform::db::Dataset *ds = source->dataset();
    QPointer<platform::ui::DataSource> alive = source;
    auto posts = std::make_shared<int>(0);
    auto previous = ds->events().afterPost;
    ds->events().afterPost = [posts, previous](platform::db::Dataset &d) -> platform::Status {
        ++*posts;
        return previous ? previous(d) : platform::Status{};
    };

    struct Way {
        const char *name;
        bool closes;  // the window's own way out (Esc, close)
        std::function<void()> leave;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [k, m] {
            if (QWidget *f = QApplication::focusWidget())
                QTest::keyClick(f, k, m);
        };
    };
    std::vector<Way> ways;
    if (grid) {
        ways = {{"Down", false, key(Qt::Key_Down)},
                {"PgDn", false, key(Qt::Key_PageDown)},
                {"Ctrl+End", false, key(Qt::Key_End, Qt::ControlModifier)},
                {"Ctrl+Tab, Esc", true,
                 [] {
                     if (QWidget *f = QApplication::focusWidget())
                         QTest::keyClick(f, Qt::Key_Tab, Qt::ControlModifier);
                     settle();
                     // An Esc that a grid takes is the grid's own (it drops the row, as
                     // declared): only an Esc outside the grids is the window's.
                     QWidget *f = QApplication::focusWidget();
                     for (QWidget *w = f; w; w = w->parentWidget())
                         if (qobject_cast<platform::ui::DbGrid *>(w))
                             return;
                     if (f)
                         QTest::keyClick(f, Qt::Key_Escape);
                 }},
                {"close", true, [window] { if (window) window->close(); }}};
    } else {
        ways = {{"PgDn", false, key(Qt::Key_PageDown)},
                {"Ctrl+End", false, key(Qt::Key_End, Qt::ControlModifier)},
                {"Esc", true, key(Qt::Key_Escape)},
                {"close", true, [window] { if (window) window->close(); }}};
    }
    for (const Way &way : ways) {
        if (!window || !window->isVisible() || !alive || !ds->isActive())
            break;
        if (!tabTo(target))
            break;
        settle();
        if (grid) {
            // The first editable cell of the current row (Home: its first column).
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QModelIndex i = grid->currentIndex();
                if (!i.isValid() || (grid->model()->flags(i) & Qt::ItemIsEditable))
                    break;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            }
        }
        user.clearRequests();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        settle();
        if (!ds->isEditing())
            break;  // this window takes no value typed here
        surveyed = true;
        *posts = 0;
        user.clearRequests();
        way.leave();
        settle();
        if (!alive)
            break;
        const bool asked = askedSince(user);
        const bool stored = *posts > 0;
        const bool editing = ds->isActive() && ds->isEditing();
        const platform::ui::LeaveRule rule = way.closes ? source->windowRule() : source->rowRule();
        if (!asked && !stored && !editing && rule != platform::ui::LeaveRule::Cancel)
            faults << QString::fromLatin1(way.name) + QStringLiteral(": dropped without a question");
        if (grid && grid->cellEditor())
            QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
        if (ds->isActive() && ds->isEditing())
            (void)ds->cancel();
        settle();
    }
    // The dataset outlives its data source: restored while the source is there.
    if (alive)
        ds->events().afterPost = previous;
    return faults;
}

} // namespace leavesurvey
