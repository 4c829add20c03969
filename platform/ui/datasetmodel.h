// A table model over a DataSource's dataset, for a grid (QTableView): one row per
// row of the dataset's current view (index order, range, filter, master link), one
// column per chosen field, showing the fields' texts as the fields' display settings
// say (db::FieldDisplay: the label as the header, the display format and edit mask
// in the cells, the edit text in an editor, numbers to the right, read-only fields
// never edited). The model follows the dataset:
// the row being edited shows its values as they are typed into the fields, and a
// change of the view reads the rows again. The grid's current row and the
// dataset's current row are kept the same (setCurrentRow / currentRowChanged).
//
// When every column is a data field the rows are read ahead of the cursor
// (Dataset::readAhead), without moving the dataset or running its events. A column
// on a calculated or lookup field needs the dataset's own field values: then the
// rows are read by walking the dataset with its controls disabled and returning to
// the row it was on (this runs the scroll events). Either way the rows are read
// again when the view changes while browsing, never while a row is being edited,
// and in batches as the grid scrolls down (at least up to the current row), so a
// large table opens at once. Nothing is read or announced while the dataset's
// controls are disabled.
//
// Editing (when the model is not read-only): a cell takes a text, which goes into
// the field of that row as a control's text does (cut to the field's size,
// converted to the field's kind, through the field's validate and change events);
// the row becomes the dataset's current row first (posting a pending edit, as any
// move does) and a browsing dataset goes into edit. While the dataset inserts a row,
// the model shows that row: at the end when it was appended through appendRow(),
// before the current row otherwise; it goes away when the insert is cancelled and
// takes its place in index order when it is posted.
#pragma once

#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::ui {

/// The refusal of a text that leaves a required position of its mask empty.
QString InvalidMaskedValueMessage();

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        Column() = default;
        Column(QString fieldName, QString header)
            : field(std::move(fieldName))
            , title(std::move(header))
        {
        }
        QString field;         ///< the field's name
        QString title;         ///< the header; the field's label when empty
        bool readOnly = false; ///< never edited in the grid
        /// Texts offered in a drop-down; the chosen text goes into the field as
        /// typed text does (a one-character field keeps the first letter of "S= Sim").
        QStringList pickList;
        /// The pick list's drop-down also takes typed text: a choice fills the editor,
        /// and what it holds goes into the field when the editor closes.
        bool pickListTyped = false;
        /// What the user typed or chose turned into the text the field takes, or an
        /// error, shown, that keeps the editor open on the text. None: as it stands.
        std::function<Result<QString>(const QString &)> accept;
        bool button = false;   ///< the cell editor shows an ellipsis button
        /// The text shown for the field's text ("112" shown "1.12"); the editor
        /// still takes and shows the field's own text. None: shown as it is.
        std::function<QString(const QString &)> format;
    };

    explicit DatasetModel(DataSource *source, QObject *parent = nullptr);
    /// With its columns from the start: the rows are read once, for these columns only.
    /// `readNow` false: no row is read yet; the first read comes with the dataset's next
    /// change of its rows (a refresh, a filter...) or with read(), whichever is first
    /// (for a window that refreshes its dataset as it appears).
    DatasetModel(DataSource *source, const QList<Column> &columns, QObject *parent = nullptr, bool readNow = true);

    DataSource *dataSource() const { return m_source; }

    /// The columns shown, in order; with none set, every field of the dataset.
    void setColumns(const QList<Column> &columns);
    /// The column `column` as set (a default one for a field shown by default).
    Column column(int column) const;

    /// Read-only (the default): no cell can be edited.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Edit role: setCell(); the reason of a refusal is in lastError().
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    /// Rows read per batch.
    static constexpr int kBatch = 200;

    /// The row of the model that is the dataset's current row; -1 when none.
    int currentRow() const { return m_current; }
    /// Makes `row` the dataset's current row (posting a pending edit, as any move).
    Status setCurrentRow(int row);
    /// Reads the rows again.
    void reload();
    /// Reads the rows when they have not been read yet (see readNow); otherwise nothing.
    void read();
    /// True once the rows have been read.
    bool isRead() const { return !m_unread; }

    /// Reads only around the dataset's current row (for a look-up over a long register
    /// that opens on the row the user is on): a few rows above it and a page after it,
    /// more after as the grid scrolls down (fetchMore) and more above as it scrolls up
    /// (fetchAbove). A move of the dataset outside the rows read reads again around the
    /// new row. Only when every column is a data field; otherwise the rows are read from
    /// the first as usual. Set before the first read.
    void setReadAroundCurrent(bool on) { m_aroundCurrent = on; }
    /// Rows read above and after the current row when reading around it.
    static constexpr int kAbove = 16;
    static constexpr int kAfter = 32;
    /// True when rows above the first one read may exist (reading around the current row).
    bool canFetchAbove() const;
    /// Reads up to `count` rows above the first one read and shows them first; the
    /// number of rows added.
    int fetchAbove(int count = kAbove);

    /// True when the cell can be edited now: the model and its column are not
    /// read-only, the column is a data field and the dataset is editing or lets
    /// its controls start an edit.
    bool canEdit(const QModelIndex &index) const;
    /// Writes `text` into the cell's field: the row becomes current, a browsing
    /// dataset goes into edit, the field takes the text. On refusal nothing of
    /// the row changes and the dataset's message comes back.
    Status setCell(const QModelIndex &index, const QString &text);
    /// Puts the dataset in edit on `row` (making it current first), as typing in
    /// a cell does.
    Status beginEdit(int row);
    /// Appends a row at the end (posting a pending edit first). An inserted row not
    /// changed yet is left as it is.
    Status appendRow();
    /// Inserts a row before the current one (posting a pending edit first).
    Status insertRow();
    /// The row being inserted; -1 when none.
    int insertingRow() const { return m_inserting; }
    /// True when every row of the view has been read.
    bool isComplete() const { return m_complete; }
    /// Why the last setData() failed.
    const Error &lastError() const { return m_lastError; }

signals:
    void currentRowChanged(int row);
    /// The dataset is about to post: views write into the fields what the user
    /// is still typing.
    void updateRecordRequested();

private:
    struct Line {
        db::Bookmark bookmark;
        QStringList texts;  // as edited (the field's edit text)
        QStringList shown;  // as shown (the field's display text)
    };
    /// The texts of the dataset's current row.
    Line currentLine() const;
    Line currentLine(const std::vector<const db::Field *> &fields) const;
    /// The field of each column, looked up by name once for a whole read (null
    /// where the dataset has no such field).
    std::vector<const db::Field *> columnFields() const;
    /// The data field indexes of `fields`: what reading ahead or behind needs to read
    /// (the grid's columns).
    static QList<int> indexesOf(const std::vector<const db::Field *> &fields);
    /// The field shown in `column`; null when absent or the dataset is closed.
    db::Field *fieldAt(int column) const;
    QStringList fieldNames() const;
    /// True when every column is a data field of the dataset (rows can be read ahead).
    bool columnsAreData() const;
    /// Reading around the current row (chosen and possible).
    bool readsAround() const;
    void readAhead(int atLeast, bool untilCurrent);
    void walk(int atLeast, bool untilCurrent);
    void appendLines(std::vector<Line> &read);
    Line lineOf(const db::Dataset::Row &row, const std::vector<const db::Field *> &fields) const;
    /// lineOf() each of `rows`, added to `lines`.
    void appendLinesOf(const std::vector<db::Dataset::Row> &rows, const std::vector<const db::Field *> &fields,
                       std::vector<Line> &lines) const;
    /// The rows above `from` (up to `count`), nearest last, read without moving the
    /// dataset; `atTop` tells whether the first row of the view was reached. The first
    /// of them becomes the one further reading above goes on from.
    std::vector<Line> readAbove(const db::Dataset::Row &from, int count, bool &atTop);
    /// Reads the current row, the rows above it and a page after it (reading around it).
    void readAround();
    void onChanged(int change, int fieldIndex);
    void findCurrent();
    /// Shows or drops the row being inserted as the dataset's state says.
    void followInsert();
    /// Reads rows after the last one read, at least `atLeast`, and on until the
    /// dataset's current row is among them when `untilCurrent`.
    void readMore(int atLeast, bool untilCurrent);

    QPointer<DataSource> m_source;
    QList<Column> m_columns;
    std::vector<Line> m_lines;
    int m_current = -1;
    bool m_loading = false;
    bool m_unread = false;          // built with readNow false and not read since
    bool m_complete = true;
    bool m_readAhead = false;       // chosen at each reload
    db::Dataset::Row m_lastRead;    // where reading ahead goes on from
    db::Dataset::Row m_firstRead;   // where reading above goes on from (reading around)
    bool m_hasLastRead = false;
    bool m_readOnly = true;
    bool m_aroundCurrent = false;   // setReadAroundCurrent
    bool m_atTop = true;            // the first row read is the first of the view
    int m_inserting = -1;           // the row shown for the dataset's insert
    bool m_appending = false;       // the next insert shows at the end
    Error m_lastError;
    QList<bool> m_alignRight;       // per column, set at each reload
};

} // namespace platform::ui
