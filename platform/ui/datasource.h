// The link between a dataset and the controls of a window bound to it. Controls
// show the fields of the current row and follow the dataset as it moves, changes
// state or changes a value. What the user types stays in the control until it is
// committed: when the user leaves the control or presses Enter, when the window
// calls updateRecord(), and before the dataset posts (a move posts too). Typing into a bound
// control puts a browsing dataset into edit first (auto-edit), as the user expects.
//
// A control follows its field's display settings (db::FieldDisplay): a read-only
// field is never edited through it, and the field controls show and take values
// through the field's edit mask and formats and are as wide as its display width.
//
// The DataSource is also the gate for leaving an edited row: every record action of
// the user's (a grid's key or click, a navigator button, a menu shortcut) asks it
// first (beforeAction), and so does the close of the window that shows its controls
// (Alt+F4, the close button, close(), an Esc no control took; see leavegate.h).
// What typed text is still in a control is committed before anything is judged. A
// window declares once what leaving does (setLeaveRules); one that declares nothing
// asks. A row being inserted whose key fields are all empty is never stored: leaving
// it drops it.
//
// The dataset belongs to a data module and must outlive the DataSource.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform::ui {

class FieldControl;

/// The record actions of the navigator and of the grids, and the close of the window.
enum class RecordAction { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

/// What leaving an edited row does.
enum class LeaveRule {
    /// "Confirma a gravação destes dados ?": Yes stores and leaves, No stays (on a
    /// window's close: Yes, No drops the changes and closes, Cancel stays).
    Ask,
    /// "Deseja salvar estes dados?": Yes stores, No drops the changes, Cancel stays.
    AskSave,
    /// Stores without a question (a refused post stays).
    Post,
    /// Drops the changes without a question.
    Cancel,
    /// "Deseja cancelar as últimas alterações ?": Yes drops the changes, No stays.
    AskCancel,
    /// As Ask, but No to a move off a new row drops the row (a grid whose new rows
    /// exist only once stored); a stored row being changed stays, as with Ask.
    AskDropNew,
};

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(db::Dataset *dataset, QObject *parent = nullptr);
    ~DataSource() override;

    db::Dataset *dataset() const { return m_dataset; }

    /// When true (the default), typing into a bound control starts the edit.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    /// Puts the dataset in edit when it is browsing (insert when it is empty).
    Status edit();
    /// Writes into their fields the values typed in the bound controls and in an
    /// open grid cell, not committed yet. Stops at the first value refused, with the
    /// control's error (a grid's refused cell: the silent abort, the grid has told).
    Status updateRecord();
    /// Called by a grid while updateRecord() runs: the text of its open cell was refused.
    void refuseCellText() { m_cellRefused = true; }

    /// The window's declaration: what moving off an edited row does (`row`), what
    /// closing the window with an edited row does (`window`) and what its Esc does
    /// (`esc`: a grid's Esc once no cell is open, an Esc that reaches the window; the
    /// window rule when not given). Ask for all by default.
    void setLeaveRules(LeaveRule row, LeaveRule window, std::optional<LeaveRule> esc = std::nullopt);
    LeaveRule rowRule() const { return m_rowRule; }
    LeaveRule windowRule() const { return m_windowRule; }
    LeaveRule escRule() const { return m_escRule; }

    /// False when the dataset's own rule asks before a delete (its beforeDelete): the
    /// gate then asks nothing of its own, so the user meets one question.
    void setAsksBeforeDelete(bool asks) { m_asksBeforeDelete = asks; }

    /// The window's own step run before the record actions of the user's, in place of
    /// the declared questions (a failure stops the action; the silent abort stops it
    /// without a message). The blank new row is still dropped before a move.
    using BeforeAction = std::function<Status(RecordAction)>;
    void setBeforeAction(BeforeAction step) { m_before = std::move(step); }

    /// The gate before a record action of the user's: commits what is typed; drops a
    /// new row whose key is blank before a move; then the window's step, or the
    /// declared questions (delete: "Confirma a exclusão destes dados ?"; cancel:
    /// "Deseja cancelar as últimas alterações ?"; a move or insert off an edited row:
    /// the row rule). Failure: the action must not run.
    Status beforeAction(RecordAction action, QWidget *parent);
    /// The window's own step for its close, run by leave() in place of the window rule
    /// once what is typed is committed (a window whose close depends on the row's
    /// values). It must leave nothing being edited, or fail to keep the window.
    void setWindowLeave(std::function<Status()> step) { m_windowLeave = std::move(step); }
    /// The window's step also judges a new row nobody changed, which a close otherwise
    /// drops without a word (a window that refuses every close while a row is open).
    void setWindowLeaveForUntouchedRows(bool judged) { m_leaveJudgesUntouched = judged; }
    /// How the window stores its row when a close stores it (the Yes of the close's
    /// question, or a close that posts): what its own save button does (the row's
    /// checks, the values it stamps, the rows stored with it), in place of a plain post.
    /// It must leave nothing being edited, or fail to keep the window.
    void setStore(std::function<Status()> store) { m_store = std::move(store); }

    /// True when the edited row holds something of the user's: a stored row put in
    /// edit, a new row with a value changed, or a value typed in a control and not
    /// committed yet. A new row nobody typed into (only its defaults) does not.
    bool rowTouched() const;

    /// The user's cancel of the edited row from a grid (its Esc once no cell is open):
    /// a new row nobody changed, or one of a window that declares that its Esc drops the
    /// row (Esc rule Cancel), goes at once; any other goes through the cancel
    /// gate (beforeAction(Cancel): "Deseja cancelar as últimas alterações ?", or the
    /// window's own step) first. Failure: the row stays as typed.
    Status cancelRow(QWidget *parent);

    /// The row is typed in `window`: an entry dialog opened over the row of a grid
    /// window, whose row ends when the dialog closes. That window's close leaves the row
    /// (see leavegate.h) although the window under it shows the row too; a dialog of
    /// details over the entry window, bound to this source as well, still does not.
    void setEntryWindow(QWidget *window) { m_entryWindow = window; }
    QWidget *entryWindow() const { return m_entryWindow; }

    /// The gate before the window showing the controls closes: commits what is typed,
    /// drops a blank new row, then applies the window rule (`byEsc`: the window closes
    /// by its Esc, and an Esc rule declared apart from the window rule applies
    /// instead). Success: nothing is being edited any more (stored or dropped).
    /// Failure: the window stays.
    Status leave(QWidget *parent, bool byEsc = false);

    /// True when the dataset inserts a row whose key fields (of a table's primary key
    /// that the user fills) are all empty.
    bool isBlankNewRow() const;

    /// A widget showing the dataset (a grid, a navigator): the window it is in closes
    /// through the gate.
    void addView(QWidget *view);
    /// True when a control or view of this source is in `window`.
    bool isShownIn(const QWidget *window) const;
    /// Every DataSource alive.
    static const std::vector<DataSource *> &all();

    void attach(FieldControl *control);
    void detach(FieldControl *control);
    const std::vector<FieldControl *> &controls() const { return m_controls; }

signals:
    /// The dataset told its views about a change (see db::DatasetChange).
    void changed(int change, int fieldIndex);
    /// updateRecord() runs: the grids write the text of their open cell editor.
    void updateRecordRequested();
    /// leave() left the row (stored or dropped): an open cell editor closes with
    /// nothing more to write.
    void rowLeft();
    /// The user cancels the row's changes: an open cell editor holding a refused text
    /// closes without writing it (it is neither stored nor refused again).
    void cellEditsDropped();

private:
    db::Dataset *m_dataset;
    int m_listener = 0;
    bool m_autoEdit = true;
    bool m_cellRefused = false;
    std::vector<FieldControl *> m_controls;
    std::vector<QPointer<QWidget>> m_views;
    LeaveRule m_rowRule = LeaveRule::Ask;
    LeaveRule m_windowRule = LeaveRule::Ask;
    LeaveRule m_escRule = LeaveRule::Ask;
    bool m_asksBeforeDelete = true;
    BeforeAction m_before;
    std::function<Status()> m_windowLeave;
    bool m_leaveJudgesUntouched = false;
    std::function<Status()> m_store;
    QPointer<QWidget> m_entryWindow;
};

/// A control bound to one field of a DataSource's dataset. The widget classes in
/// fieldcontrols.h implement the three hooks; the binding logic lives here.
class FieldControl {
public:
    virtual ~FieldControl();

    /// Binds to `fieldName` of `source`'s dataset (null unbinds) and shows its value.
    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const { return m_source; }
    QString fieldName() const { return m_fieldName; }
    /// The field of the current row; null when unbound, the dataset is closed or the
    /// field is unknown.
    db::Field *field() const;
    /// The field's display label (its name when none was set), also while the
    /// dataset is closed.
    QString fieldLabel() const;

    /// True when the user typed a value not committed yet.
    bool hasPendingValue() const { return m_modified; }
    /// Writes a typed value into the field. On refusal the value stays typed and
    /// the error (the dataset's message) comes back.
    Status commit();
    /// Shows the field's value again, dropping what was typed.
    void reload();

    virtual QWidget *widget() = 0;

protected:
    /// Shows `field` (null: nothing to show, an empty control).
    virtual void showValue(db::Field *field) = 0;
    /// Writes the control's value into `field` (in edit state).
    virtual Status storeValue(db::Field &field) = 0;
    /// Makes the control read-only or editable.
    virtual void setEditAllowed(bool editable) = 0;
    /// A post is about to run and nothing typed is pending: a control whose empty
    /// field shows as a value (a box shown unticked) may write that value, so the row
    /// stored is the row shown. `field` is editable and the dataset is editing.
    virtual Status settleEmptyValue(db::Field &field)
    {
        (void)field;
        return {};
    }

    /// Called by the control when the user changed its value: starts the edit when
    /// needed. False when the dataset refused (the control shows the field again).
    bool userEdited();
    /// Commits when the user leaves the control; a refusal is shown and the focus
    /// goes back to the control.
    void commitOnLeave();
    /// For controls whose every change is a whole choice (a box ticked, an item
    /// picked): starts the edit and writes the value at once; a refusal is shown
    /// and the control shows the field again. `editable` false: nothing changes.
    void commitChoice(bool editable);

private:
    friend class DataSource;
    void datasetChanged(int change, int fieldIndex);
    bool canEdit() const;

    DataSource *m_source = nullptr;
    QString m_fieldName;
    bool m_modified = false;
    bool m_busy = false;  // the control itself is changing the dataset
};

} // namespace platform::ui
