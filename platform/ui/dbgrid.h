// A grid over a DataSource's dataset: a table view of a DatasetModel whose
// selected row is the dataset's current row. Clicking or moving to another row
// moves the dataset (posting a pending edit, as any move does); a move of the
// dataset selects its row in the grid.
//
// The grid is read-only until setReadOnly(false). Then it edits the dataset the
// way the record windows expect of a data grid:
//   - typing in a cell (or F2, a double click, a click on the current cell) opens
//     the cell's editor; the first change typed puts the dataset in edit on that
//     row; the text goes into the field when the editor closes (Enter, Tab, leaving
//     the cell), cut to size and converted as the field does, through its events;
//     a refused text is shown and the editor stays open on it;
//   - moving to another row (an arrow, a Tab that wraps, PgUp/PgDn, Ctrl+Home/End,
//     a click) leaves the row through its DataSource's gate, which commits the cell
//     and asks, stores or drops as the window declared; a refused leave or post
//     keeps the grid on the row;
//   - Esc in the editor drops what was typed in the cell; Esc again cancels the
//     row's changes through the DataSource's gate (DataSource::cancelRow: the
//     cancel question, unless nothing was changed or the window declares that
//     leaving drops the row);
//   - Insert inserts a row before the current one; Down on the last row (or on an
//     empty grid) appends one, unless the row being inserted was not changed;
//   - Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next or previous control,
//     also from an open cell editor, whose text goes into the field first (Tab and
//     Shift+Tab move between the cells); they never change rows;
//   - Ctrl+Delete deletes the current row after the gate's question
//     ("Confirma a exclusão destes dados ?"); a row being inserted is dropped;
//   - read-only columns, read-only fields and calculated fields are never edited; a pick-list column
//     edits in a drop-down (one that also takes typed text when the column says so);
//     a column's accept turns the text into the field's or refuses it, shown as the
//     field's refusals are; a button column shows an ellipsis in its editor (also
//     Ctrl+Enter), reported by editButtonClicked().
// With a model that reads around its current row, scrolling up to the first row read
// (the scroll bar or Up on the first row) reads the rows above it.
// A column's title is the field's label and its width the field's display width
// (in digits, or the title's width when wider), set once the fields are known and
// again when the columns change; the grid asks for the width of all its columns; a
// cell editor of a masked field takes only what the mask allows.
// What is typed in an open editor goes into the field before the dataset posts,
// whoever asks for the post (a navigator button, a menu shortcut).
// The grid's record actions ask what the navigator's do: both go through the
// DataSource's gate (DataSource::beforeAction), where the window declares its rule
// or its own step.
#pragma once

#include "platform/ui/datasetmodel.h"
#include "platform/ui/navigator.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace platform::ui {

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    /// Shows `source`'s dataset with `columns` (every field when empty). `readNow`
    /// false: the rows are read later (DatasetModel::read()).
    void setDataSource(DataSource *source, const QList<DatasetModel::Column> &columns = {}, bool readNow = true);
    DatasetModel *datasetModel() const { return m_model; }

    /// Read-only (the default): the grid only shows and moves.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    /// The editor open on a cell, or null.
    QWidget *cellEditor() const { return m_editor; }

    /// Wide enough for every visible column at its width (at most the screen's).
    QSize sizeHint() const override;

signals:
    /// The ellipsis button of the column on `field` was pressed (or Ctrl+Enter); the
    /// cell's typed text has gone into the field and the editor is closed.
    void editButtonClicked(const QString &field);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    friend class DbGridDelegate;

    void selectCurrent(int row);
    /// Reads the rows above the first one read (a model reading around its current
    /// row), keeping the rows on screen where they are.
    void fetchAbove();
    /// Sizes the columns to their fields' display widths (once per column set).
    void fitColumns();
    QStringList columnFields() const;
    void userMoved(const QModelIndex &current);
    /// The delegate opened `editor` on `index`.
    void editorOpened(QWidget *editor, const QModelIndex &index);
    /// The user changed the editor's text: the dataset goes into edit on its row.
    void editorTyped(QWidget *editor);
    /// Writes the editor's text into its cell; false (after showing why) when refused.
    bool storeEditor(QWidget *editor, const QString &text, const QModelIndex &index);
    /// The ellipsis of `editor` was pressed.
    void editorButton(QWidget *editor);
    /// Writes what the open editor holds (before a post).
    void commitOpenEditor();
    void pressButton(const QModelIndex &index);
    Status deleteCurrent();
    /// The gate of the data source: Prior or Next before a move of the user's to
    /// another row (a key, a click), Insert before Insert and before the row Down
    /// appends, Delete before Ctrl+Delete. A failure keeps the grid where it was.
    Status before(RecordAction action);
    /// Ctrl+Tab or Ctrl+Shift+Tab in the open editor: its text goes in, it closes and
    /// the focus leaves the grid.
    void leaveFromEditor(QWidget *editor, bool back);


    DatasetModel *m_model = nullptr;
    bool m_following = false;
    int m_modelRemoving = 0;  // the model is removing rows (not a move of the user's)
    bool m_readOnly = true;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editorIndex;
    QPointer<QWidget> m_refused;  // the editor whose text the field refused
    bool m_storing = false;
    bool m_fitted = false;
    QStringList m_fittedFields;  // the column set the widths were fitted for
    QTimer m_clickEdit;           // opens the current cell a double-click time after a click on it
    bool m_pressOnCurrent = false;
};

/// Enter on `grid` itself (no cell open) runs `action` (opens the current row, looks up
/// its value) instead of reaching the window's default button.
void onEnterInGrid(DbGrid *grid, std::function<void()> action);

} // namespace platform::ui
