// The record navigator.
#include "platform/ui/navigator.h"

#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace platform::ui {

namespace {

// The keys go with Ctrl+Shift or with the pages, never with what a text field takes for
// itself (Ctrl+Home, Ctrl+Ins, Ctrl+Del...), so that they work from a bound field.
struct ButtonLook {
    // The caption shows only where the style supplies no icon, since a QToolButton with an icon
    // displays the icon alone by default.
    const char16_t *text;
    QStyle::StandardPixmap icon;
    const char16_t *hint;
    QKeyCombination key;
};

// Rows are found by the numeric value of an Action (`hint`, `key` and the constructor's loop), so
// their order has to follow that enumeration; a row moved on its own would give a button another
// action's icon, hint and key.
constexpr ButtonLook kLooks[Navigator::kActionCount] = {
    {u"|<", QStyle::SP_MediaSkipBackward, u"Move para o primeiro registro", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_PageUp)},
    {u"<", QStyle::SP_MediaSeekBackward, u"Move para o registro anterior", QKeyCombination(Qt::ControlModifier, Qt::Key_PageUp)},
    {u">", QStyle::SP_MediaSeekForward, u"Move para o próximo registro", QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown)},
    {u">|", QStyle::SP_MediaSkipForward, u"Move para o último registro", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_PageDown)},
    {u"+", QStyle::SP_FileDialogNewFolder, u"Inclui um registro", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_I)},
    {u"-", QStyle::SP_TrashIcon, u"Exclui um registro", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_X)},
    {u"^", QStyle::SP_FileDialogDetailedView, u"Permite alteração no registro atual", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_E)},
    {u"\u2713", QStyle::SP_DialogApplyButton, u"Grava as últimas alterações", QKeyCombination(Qt::ControlModifier, Qt::Key_G)},
    {u"x", QStyle::SP_DialogCancelButton, u"Cancela as últimas alterações", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C)},
    {u"\u21BB", QStyle::SP_BrowserReload, u"Atualiza os dados", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A)},
};

bool isMove(Navigator::Action a)
{
    return a == Navigator::Action::First || a == Navigator::Action::Prior || a == Navigator::Action::Next
           || a == Navigator::Action::Last;
}

} // namespace

// Builds one button and one key action per table row, both stored at the action's index. A click
// goes through `run`, while a key goes through `pressForFocus`, which ends in a click on the
// button of whichever navigator the focus selects.
Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf16(kLooks[i].text));
        b->setIcon(style()->standardIcon(kLooks[i].icon));
        b->setToolTip(QString::fromUtf16(kLooks[i].hint));
        // Without this a click would move the focus out of the field being edited. As the field
        // keeps it, `perform` has to collect the typed values explicitly.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, action] { runCommand(this, [this, action] { return run(action); }); });
        layout->addWidget(b);
        // The navigator must be the action's parent: `bindKeys` recognises navigator keys by it
        // and leaves them out of the keys already taken.
        m_buttons[static_cast<size_t>(i)] = b;
        // The button's key: pressing it is clicking the button (bound as the window shows).
        auto *key = new QAction(this);
        key->setShortcut(QKeySequence(kLooks[i].key));
        connect(key, &QAction::triggered, this, [this, action] { pressForFocus(action); });
        m_keys[static_cast<size_t>(i)] = key;
    }
    m_before = [this](Action action) -> Status {
        if (!m_source || !m_source->dataset())
            return {};
        return m_source->beforeAction(action, this);
    };
    updateButtons();
}

// Reads the table, so a hint replaced through `setVisibleActions` shows in the button's tooltip
// but not here.
QString Navigator::hint(Action action) { return QString::fromUtf16(kLooks[static_cast<int>(action)].hint); }

// A button left out of the list is hidden and keeps its former tooltip; if an action is listed
// twice, the later hint stays.
void Navigator::setVisibleActions(const std::vector<std::pair<Action, QString>> &actionsWithHints)
{
    QList<Action> actions;
    for (const auto &[action, hint] : actionsWithHints) {
        actions << action;
        m_buttons[static_cast<size_t>(action)]->setToolTip(hint);
    }
    setVisibleActions(actions);
}

void Navigator::setDataSource(DataSource *source)
{
    // Drops the link to the previous source, whose changes would otherwise go on refreshing these
    // buttons. With a null source no new link is made and `updateButtons` disables every button.
    if (m_changed)
        disconnect(m_changed);
    m_source = source;
    if (m_source)
        m_source->addView(this);
    if (m_source)
        m_changed = connect(m_source, &DataSource::changed, this, [this] { updateButtons(); });
    updateButtons();
}

QKeySequence Navigator::key(Action action) { return QKeySequence(kLooks[static_cast<int>(action)].key); }

// Binding waits for the show event because it depends on the window's other navigators, actions
// and shortcuts, which may not exist yet in the constructor. It runs again on each show.
bool Navigator::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        bindKeys();
    return QWidget::event(event);
}

void Navigator::bindKeys()
{
    // Undoes the bindings of an earlier show, so that a key does not stay attached to a scope that
    // no longer applies.
    for (QAction *key : m_keys) {
        for (QObject *o : key->associatedObjects()) {
            if (auto *w = qobject_cast<QWidget *>(o))
                w->removeAction(key);
        }
    }
    // Where the keys act: the largest part of the window holding no other navigator
    // (the whole window when this is its only one). A navigator beside another one in
    // the same part gets no keys: they would be ambiguous.
    QWidget *scope = this;
    const QList<Navigator *> all = window()->findChildren<Navigator *>();
    const bool anotherIsMain = std::any_of(all.begin(), all.end(), [this](const Navigator *n) { return n != this && n->m_main; });
    if (m_main) {
        scope = window();
    } else if (anotherIsMain) {
        // Beside the window's own navigator: only the box that holds this one.
        scope = parentWidget() && !parentWidget()->isWindow() ? parentWidget() : nullptr;
    } else {
        // Climbs while the parent holds this navigator alone. With one navigator on each of two
        // pages, the climb ends at the widget just below their first common ancestor, so each page
        // keeps its own keys.
        while (!scope->isWindow() && scope->parentWidget()) {
            QWidget *up = scope->parentWidget();
            if (up->findChildren<Navigator *>().size() > 1)
                break;
            scope = up;
        }
    }
    const bool wholeWindow = scope && scope->isWindow();
    // No climb was possible: another navigator shares the direct parent. The exception is a
    // navigator that is itself the window.
    if (scope == this && !wholeWindow)
        scope = nullptr;
    // Stored even when the keys stay unbound below, because the main navigator's keys use it to
    // find the box holding the focus.
    m_scope = scope;
    // The keys the window already gives to its menus, buttons and shortcuts stay theirs.
    QList<QKeySequence> taken;
    QWidget *top = window();
    // Hidden actions do not reserve their keys, and navigator keys are skipped so that navigators
    // do not block one another.
    const auto takeAll = [&taken](const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (!qobject_cast<Navigator *>(a->parent()) && a->isVisible())
                taken += a->shortcuts();
        }
    };
    takeAll(top->actions());
    takeAll(top->findChildren<QAction *>());
    // A widget can carry actions owned by an object outside this window, which the search by
    // ownership above does not find.
    for (QWidget *w : top->findChildren<QWidget *>())
        takeAll(w->actions());
    for (QShortcut *s : top->findChildren<QShortcut *>())
        taken += s->keys();
    // Each key is decided separately: a window that already uses Ctrl+G loses only the post key,
    // and the other nine are still bound.
    for (int i = 0; i < kActionCount; ++i) {
        QAction *key = m_keys[static_cast<size_t>(i)];
        // Beside the window's own navigator the keys are that one's: it hands them on
        // where the focus is in this one's box.
        const bool bound = scope && !anotherIsMain && !taken.contains(key->shortcut());
        if (bound) {
            // A window shortcut acts throughout the window from any widget in it, so the navigator
            // can carry it. A narrower one must be added to the scope widget, since it acts only
            // while the focus is there or in a child.
            key->setShortcutContext(wholeWindow ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
            (wholeWindow ? static_cast<QWidget *>(this) : scope)->addAction(key);
        }
    }
}

// Considers each visible navigator with a scope that is the whole window or contains the focus,
// and picks the deepest scope. Depth is 0 for the window, 1 for a box directly inside it, 2 for a
// box within that; with the focus in a detail box, the detail navigator therefore beats the main
// one. On equal depth the first found stays.
void Navigator::pressForFocus(Action action)
{
    QWidget *focus = QApplication::focusWidget();
    Navigator *closest = nullptr;
    // Starts below 0 so that a whole-window scope, whose depth is 0, can still be chosen.
    int closestDepth = -1;
    for (Navigator *n : window()->findChildren<Navigator *>()) {
        QWidget *scope = n->m_scope;
        if (!scope || !n->isVisible())
            continue;
        if (!scope->isWindow() && !(focus && (scope == focus || scope->isAncestorOf(focus))))
            continue;
        int depth = 0;
        for (QWidget *w = scope; w && !w->isWindow(); w = w->parentWidget())
            ++depth;
        if (depth > closestDepth) {
            closest = n;
            closestDepth = depth;
        }
    }
    if (!closest)
        return;
    QToolButton *b = closest->m_buttons[static_cast<size_t>(action)];
    // `click` would also act on a hidden button, so the visibility test is what keeps the key of
    // an action removed by `setVisibleActions` from running it.
    if (b->isVisible() && b->isEnabled())
        b->click();
}

void Navigator::setVisibleActions(const QList<Action> &actions)
{
    for (int i = 0; i < kActionCount; ++i)
        m_buttons[static_cast<size_t>(i)]->setVisible(actions.contains(static_cast<Action>(i)));
}

// Post, edit and refresh pass without a question, as do moves and insert when nothing is being
// edited. A No comes back as a failed Status, which `run` returns before it touches the dataset.
Status Navigator::recordConfirmations(db::Dataset &dataset, Action action, QWidget *parent)
{
    QString question;
    if (action == Action::Delete)
        question = QStringLiteral("Confirma a exclusão destes dados ?");
    else if (action == Action::Cancel)
        question = QStringLiteral("Deseja cancelar as últimas alterações ?");
    else if ((isMove(action) || action == Action::Insert) && dataset.isEditing())
        question = QStringLiteral("Confirma a gravação destes dados ?");
    if (question.isEmpty())
        return {};
    if (!askYesNo(parent, question))
        return silentAbort();
    return {};
}

// Looks only at whether the dataset is open, empty or in edit, not at its position: Prior on the
// first row still counts as something to do here, and `runFromMenu` filters it.
bool Navigator::hasNothingToDo(Action action) const
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return true;
    switch (action) {
    case Action::First:
    case Action::Prior:
    case Action::Next:
    case Action::Last:
    case Action::Delete: return ds->isEmpty();
    case Action::Post:
    case Action::Cancel: return !ds->isEditing();
    case Action::Insert:
    case Action::Edit:
    case Action::Refresh: return false;
    }
    return true;
}

Status Navigator::runFromMenu(Action action)
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return {};
    // Stopping here keeps Prior on the first row from asking to save or taking typed values when
    // no move can follow. First and Last are not filtered.
    if ((action == Action::Prior && !ds->isEmpty() && ds->bof()) || (action == Action::Next && !ds->isEmpty() && ds->eof()))
        return {};
    return run(action);
}

// The order matters: the check comes first so that nothing is asked in vain, then the
// before-action step, then the operation. `actionDone` is emitted only after success; an action
// with nothing to do also returns success, but without the signal.
Status Navigator::run(Action action)
{
    if (hasNothingToDo(action))
        return {};
    // The check above returns early when the source or dataset is null, which makes this
    // dereference valid.
    db::Dataset &ds = *m_source->dataset();
    if (m_before) {
        if (Status s = m_before(action); !s)
            return s;
    }
    if (Status s = perform(ds, action); !s)
        return s;
    updateButtons();
    emit actionDone(action);
    return {};
}

Status Navigator::perform(db::Dataset &ds, Action action)
{
    // Whatever leaves the row or writes it takes the values still being typed.
    const bool dropsTheRow = action == Action::Cancel || action == Action::Delete;
    // Cancel and delete discard the row, so a bad value still being typed must not stop them. For
    // the others a failed `updateRecord` ends the action with the dataset operation not yet
    // called.
    if (!dropsTheRow && action != Action::Edit && ds.isEditing()) {
        if (Status s = m_source->updateRecord(); !s)
            return s;
    }
    switch (action) {
    case Action::First: return ds.first();
    case Action::Prior: return ds.prior();
    case Action::Next: return ds.next();
    case Action::Last: return ds.last();
    case Action::Insert: return ds.insert();
    case Action::Delete:
        // Deleting the row being inserted is dropping it.
        if (ds.state() == db::DatasetState::Insert)
            return ds.cancel();
        return ds.deleteRecord();
    case Action::Edit: return ds.edit();
    case Action::Post: return ds.post();
    case Action::Cancel: return ds.cancel();
    case Action::Refresh: return ds.refresh();
    }
    return {};
}

// Also governs the keys, since `pressForFocus` ignores a disabled button. Insert stays enabled
// during an edit because `run` handles the open row first.
void Navigator::updateButtons()
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    // Being inactive counts as empty, and the short-circuit keeps a null dataset from being
    // dereferenced.
    const bool empty = !active || ds->isEmpty();
    auto set = [this](Action a, bool on) { m_buttons[static_cast<size_t>(a)]->setEnabled(on); };
    set(Action::First, active && !empty && !ds->bof());
    set(Action::Prior, active && !empty && !ds->bof());
    set(Action::Next, active && !empty && !ds->eof());
    set(Action::Last, active && !empty && !ds->eof());
    set(Action::Insert, active);
    set(Action::Delete, active && !empty);
    set(Action::Edit, active && !editing);
    set(Action::Post, editing);
    set(Action::Cancel, editing);
    set(Action::Refresh, active);
}

} // namespace platform::ui
