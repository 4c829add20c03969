// A survey of the ways out of an edited row: in a dialog, a value is typed into the
// first editable grid (or, without one, the first bound line edit) reached by Tab,
// and the row is left by each key a user leaves by (Down, PgDn, Ctrl+End, in a grid
// Return then Esc, Ctrl+Tab then Esc, Esc, the window's close event as Alt+F4 and the
// title bar send it). After each, the value must not be gone without a word: a
// question came, or a post ran, or the row is still being edited, or it was dropped
// where the binding declares that this way out drops it (its row, Esc or window
// rule).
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
#include <QTimer>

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

    // The rule the binding declares for a way out.
    enum class Rule { Row, Esc, Window };
    struct Way {
        const char *name;
        Rule rule;
        // Leaves the row; false when this way does not apply here (nothing done).
        std::function<bool()> leave;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [k, m] {
            if (QWidget *f = QApplication::focusWidget())
                QTest::keyClick(f, k, m);
            return true;
        };
    };
    // The close event, as Alt+F4 or the title bar's button send it.
    const auto closeEvent = [window] {
        if (window)
            window->close();
        return true;
    };
    std::vector<Way> ways;
    if (grid) {
        ways = {{"Down", Rule::Row, key(Qt::Key_Down)},
                {"PgDn", Rule::Row, key(Qt::Key_PageDown)},
                {"Ctrl+End", Rule::Row, key(Qt::Key_End, Qt::ControlModifier)},
                {"Return, Esc", Rule::Esc,
                 [&user, ds, grid] {
                     // The cell closes with its value in the row; the grid's Esc is
                     // then the row's cancel.
                     if (QWidget *f = QApplication::focusWidget())
                         QTest::keyClick(f, Qt::Key_Return);
                     settle();
                     if (!ds->isActive() || !ds->isEditing() || grid->cellEditor()
                         || (QApplication::focusWidget() != grid && !grid->isAncestorOf(QApplication::focusWidget())))
                         return false;
                     user.clearRequests();
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                     return true;
                 }},
                {"Ctrl+Tab, Esc", Rule::Esc,
                 [] {
                     if (QWidget *f = QApplication::focusWidget())
                         QTest::keyClick(f, Qt::Key_Tab, Qt::ControlModifier);
                     settle();
                     // Only an Esc outside the grids is the window's (a grid's is the
                     // way above).
                     QWidget *f = QApplication::focusWidget();
                     for (QWidget *w = f; w; w = w->parentWidget())
                         if (qobject_cast<platform::ui::DbGrid *>(w))
                             return false;
                     if (f)
                         QTest::keyClick(f, Qt::Key_Escape);
                     return true;
                 }},
                {"close event", Rule::Window, closeEvent}};
    } else {
        ways = {{"PgDn", Rule::Row, key(Qt::Key_PageDown)},
                {"Ctrl+End", Rule::Row, key(Qt::Key_End, Qt::ControlModifier)},
                {"close event", Rule::Window, closeEvent},
                {"Esc", Rule::Esc, key(Qt::Key_Escape)}};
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
        // A dialog that a key opens over the window (a look-up, a detail) is closed as
        // Esc would; opening one is a word to the user.
        bool opened = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&opened, window] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (modal && modal != window && modal->isVisible()) {
                opened = true;
                modal->QDialog::done(QDialog::Rejected);
            }
        });
        watch.start();
        user.clearRequests();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        settle();
        if (!ds->isEditing())
            break;  // this window takes no value typed here
        surveyed = true;
        *posts = 0;
        user.clearRequests();
        opened = false;
        const bool applies = way.leave();
        settle();
        watch.stop();
        if (!alive)
            break;
        const bool asked = askedSince(user) || opened;
        const bool stored = *posts > 0;
        const bool editing = ds->isActive() && ds->isEditing();
        const platform::ui::LeaveRule rule = way.rule == Rule::Row ? source->rowRule()
            : way.rule == Rule::Esc                               ? source->escRule()
                                                                  : source->windowRule();
        if (applies && !asked && !stored && !editing && rule != platform::ui::LeaveRule::Cancel)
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
