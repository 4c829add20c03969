// The record navigator: a bar of buttons that move through a DataSource's dataset
// and edit it (first, prior, next, last, insert, delete, edit, post, cancel,
// refresh). Every action, from a button or from code (a menu shortcut), goes through
// run(): the before-action step first, then the dataset operation.
//
// The default before-action step is the data source's gate (DataSource::beforeAction:
// the window's declared rule or step), which asks by default (Yes/No; No is the
// silent abort and leaves the dataset as it was):
//   delete                                  "Confirma a exclusão destes dados ?"
//   first, prior, next, last, insert in edit "Confirma a gravação destes dados ?"
//   cancel                                  "Deseja cancelar as últimas alterações ?"
// A record action that has nothing to act on (a move or delete on an empty dataset,
// post or cancel while browsing) does nothing and asks nothing.
#pragma once

#include "platform/errors/result.h"
#include "platform/ui/datasource.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QToolButton;

namespace platform::ui {

class Navigator : public QWidget {
    Q_OBJECT
public:
    using Action = RecordAction;
    static constexpr int kActionCount = 10;

    /// The step run before each action; a failure stops the action (the silent
    /// abort stops it without a message).
    using BeforeAction = std::function<Status(Action)>;

    explicit Navigator(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }

    /// Replaces the before-action step (an empty function: none).
    void setBeforeAction(BeforeAction step) { m_before = std::move(step); }
    /// The record windows' confirmations described above, for `dataset`.
    static Status recordConfirmations(db::Dataset &dataset, Action action, QWidget *parent);

    /// Shows only these buttons (all ten by default).
    void setVisibleActions(const QList<Action> &actions);
    QToolButton *button(Action action) const { return m_buttons[static_cast<size_t>(action)]; }
    /// The button's hint, e.g. "Move para o primeiro registro".
    static QString hint(Action action);
    /// Shows only these buttons, each with the window's own hint in place of hint().
    void setVisibleActions(const std::vector<std::pair<Action, QString>> &actionsWithHints);
    /// The key that presses the button (Ctrl+Shift+PgUp, Ctrl+PgUp, Ctrl+PgDown,
    /// Ctrl+Shift+PgDown, Ctrl+Shift+I, Ctrl+Shift+X, Ctrl+Shift+E, Ctrl+G, Ctrl+Shift+C,
    /// Ctrl+Shift+A). As the
    /// navigator shows, each key is bound in its window (or in the part of the window
    /// that holds no other navigator) unless the window already uses it; the button's
    /// hint stays the hint alone.
    static QKeySequence key(Action action);
    /// The window's own navigator, in a window with others (a record window whose
    /// page holds a detail grid with its navigator): its keys act in the whole window,
    /// except inside the box of another navigator, where that one's keys act.
    void setMain(bool main) { m_main = main; }

    /// Runs `action` as its button does. Values typed in the bound controls are
    /// committed before a post and before anything that leaves the row.
    Status run(Action action);
    /// Runs `action` for a record window's menu item or key: as `run`, and nothing
    /// at all where there is nothing to move to (Prior on the first row, Next on
    /// the last) or no dataset open.
    Status runFromMenu(Action action);

    /// Enables the buttons that can act now (as the dataset's state and position allow).
    void updateButtons();

signals:
    /// An action ran to its end.
    void actionDone(platform::ui::Navigator::Action action);

protected:
    bool event(QEvent *event) override;

private:
    void bindKeys();
    /// A navigator key pressed: of the navigators of the window, the one whose part
    /// holds the focus most closely presses its button.
    void pressForFocus(Action action);
    bool hasNothingToDo(Action action) const;
    Status perform(db::Dataset &dataset, Action action);

    QPointer<DataSource> m_source;
    BeforeAction m_before;
    std::array<QToolButton *, kActionCount> m_buttons{};
    std::array<QAction *, kActionCount> m_keys{};
    QMetaObject::Connection m_changed;
    QPointer<QWidget> m_scope;  // where the keys act; none when they are not bound
    bool m_main = false;
};

} // namespace platform::ui
