// The common dataset: a current row over an ordered set of rows, with the engine's
// state machine (browse, edit, insert; a pending edit is posted when the cursor
// moves), its events, typed fields, calculated and lookup fields, filters, locate,
// bookmarks, master-detail links and the disable/enable-controls counter. Table and
// Query supply the rows through the protected cursor hooks.
#pragma once

#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/filterexpression.h"
#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Session;

enum class DatasetState { Inactive, Browse, Edit, Insert };

/// Answer of a post-error, delete-error or edit-error handler.
enum class ErrorAction {
    Fail,   ///< the operation fails with the error (the default)
    Abort,  ///< the operation fails with the silent abort
    Retry,  ///< the operation runs again
};

struct LocateOptions {
    bool caseInsensitive = false;  ///< texts compared under PTBR
    bool partialKey = false;       ///< a text value matches the fields that start with it
};

/// What a view is told when the dataset changes.
enum class DatasetChange {
    Data,      ///< the rows may all have changed (open, close, refresh, filter, post...)
    Record,    ///< the values of the current row changed
    Scroll,    ///< another row became current
    State,     ///< the state changed (browse, edit, insert, inactive)
    FieldValue, ///< one field of the current row changed (its index is passed)
    UpdateRecord ///< a post is about to run: views write the values they hold into the fields
};

/// Identity of a row, to come back to it later (Dataset::gotoBookmark).
struct Bookmark {
    qint64 rowId = -1;
    QVariantList key;
    bool isValid() const { return rowId >= 0; }
    friend bool operator==(const Bookmark &a, const Bookmark &b) { return a.rowId == b.rowId; }
};

class Dataset;

/// Answers whether `field` is declared for the table in `tableFile` (the dataset's
/// file path; empty for queries). Consulted only when a field looked up by name is
/// not in the dataset: a declared field that an old file lacks must answer true; a
/// false answer is a programming error and stops the program (qFatal) naming the
/// table and the field. Installed once at start-up, before any lookup; none by default.
using FieldNameCheck = std::function<bool(const QString &tableFile, const QString &field)>;
void setFieldNameCheck(FieldNameCheck check);

/// Dataset events. Before-events and handlers that return an error cancel the
/// operation with that error (abortError() for a silent abort).
struct DatasetEvents {
    using Handler = std::function<Status(Dataset &)>;
    using ErrorHandler = std::function<ErrorAction(Dataset &, const Error &)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, beforeScroll, afterScroll;
    Handler beforeRefresh, afterRefresh;
    Handler onNewRecord;   ///< fills the defaults of a new row; does not mark it modified
    Handler onCalcFields;  ///< sets the calculated fields of the current row
    ErrorHandler onPostError, onDeleteError, onEditError;
};

class Dataset {
public:
    /// One row as read: the row id and the stored values of the data fields.
    struct Row {
        qint64 rowId = -1;
        QVariantList values;
    };

    explicit Dataset(Session *session = nullptr);
    virtual ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    /// Name of the dataset object (for messages, e.g. "Entradas").
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    Session &session() const { return *m_session; }
    /// Full path of the table file behind the dataset (empty for queries).
    virtual QString filePath() const { return {}; }

    // --- open and close ---------------------------------------------------------
    Status open();
    /// Closes; a pending edit or insert is discarded, as the engine does.
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }
    DatasetState state() const { return m_state; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    /// True when the row being edited or inserted holds values written since.
    bool isModified() const { return m_modified; }
    /// Like isModified, but a new row counts only what was written into it after its
    /// new-row events (the master link, onNewRecord and afterInsert): their values are
    /// the row's defaults, not something a user typed.
    bool isChangedSinceNew() const
    {
        return m_state == DatasetState::Insert ? m_changedSinceNew : m_modified;
    }
    /// The values written so far into the row being inserted are its defaults, as those
    /// of its new-row events are (a window that fills in the row it has just opened):
    /// isChangedSinceNew stays false until something else is written.
    void markNewRowDefaults()
    {
        if (m_state == DatasetState::Insert)
            m_changedSinceNew = false;
    }

    // --- navigation (a pending edit or insert is posted first) -------------------
    Status first();
    Status last();
    Status next();
    Status prior();
    /// Moves `distance` rows forward (negative: back); stops at either end.
    Status moveBy(int distance);
    bool eof() const
    {
        syncMaster();
        return m_eof;
    }
    bool bof() const
    {
        syncMaster();
        return m_bof;
    }
    bool isEmpty() const
    {
        syncMaster();
        return !m_hasRow && m_state != DatasetState::Insert;
    }
    /// Rows in the current view (range, master link, filters); cached until a change.
    qint64 recordCount();

    // --- editing -----------------------------------------------------------------
    Status insert();
    Status append();
    /// Puts the current row in edit state; on an empty dataset it inserts instead.
    Status edit();
    /// Writes the row being edited or inserted, in one transaction (or in the
    /// caller's Transaction when one is open), and makes it the current row.
    Status post();
    Status cancel();
    /// Deletes the current row; the next row becomes current (the prior at the end).
    Status deleteRecord();
    /// Reads the rows again, keeping the current row when it still exists.
    Status refresh();

    // --- fields ------------------------------------------------------------------
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field &field(int index) { return *m_fields[static_cast<size_t>(index)]; }
    /// Field by name, case-insensitive; nullptr when absent (and the name passes
    /// the FieldNameCheck, if one is installed).
    Field *findField(const QString &name) const;
    /// Field by name; for an unknown name, an invalid stand-in (reads blank, writes
    /// fail) and lastError() says which.
    Field &field(const QString &name);
    QStringList fieldNames() const;
    /// The declared data fields (without calculated fields).
    const std::vector<FieldDef> &fieldDefs() const { return m_defs; }
    /// The display settings of the field `name` (case-insensitive), created empty
    /// when none were set; they are kept across close and open.
    FieldDisplay &fieldDisplay(const QString &name);
    /// The settings of `name`, or defaults when none were set.
    FieldDisplay fieldDisplayOf(const QString &name) const;
    /// Adds a calculated field (before open); its value comes from onCalcFields.
    Status addCalculatedField(const FieldDef &def);
    /// Adds a lookup field (before open).
    Status addLookupField(const FieldDef &def, const QString &keys, Dataset *source, const QString &sourceKeys,
                          const QString &resultField);

    // --- filters -----------------------------------------------------------------
    /// The filter text, in the engine's expression syntax; applied while filtered.
    Status setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    Status setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    Status setFilterOptions(const FilterOptions &options);
    FilterOptions filterOptions() const { return m_filterOptions; }
    /// A C++ predicate applied (while filtered) to each row after the expression;
    /// it reads the row through the dataset's fields.
    Status setFilterCallback(std::function<bool(Dataset &)> accept);

    // --- searching ---------------------------------------------------------------
    /// Makes the first row (in the current order) whose `fields` (";"-list) match
    /// `values` current. Gives false (cursor unmoved) when none matches.
    Result<bool> locate(const QString &fields, const QVariantList &values, const LocateOptions &options = {});
    /// The values of `resultFields` of the first row matching, without moving the
    /// cursor: one value, or a list for several result fields; invalid when none.
    QVariant lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields);

    /// Up to `limit` rows after `after` (from the first row when null) in the current
    /// order and view, without moving the cursor or running events: for views that
    /// show many rows at once. With `fields` (indexes of data fields), a dataset may
    /// leave the values of the other fields null, except those of its order: the rows
    /// serve to show those fields and to go on reading from, not as whole rows.
    Status readAhead(const Row *after, int limit, std::vector<Row> &out, const QList<int> &fields = {});
    /// Up to `limit` rows just before `before`, in the current order and view (the
    /// first of the view first), without moving the cursor or running events;
    /// `fields` as in readAhead().
    Status readBehind(const Row &before, int limit, std::vector<Row> &out, const QList<int> &fields = {});
    /// readBehind(`row`, `before`) into `above` and readAhead(`row`, `after`) into
    /// `below` in one read of the data: for a view that shows the rows around one.
    Status readAround(const Row &row, int before, int after, std::vector<Row> &above, std::vector<Row> &below,
                      const QList<int> &fields = {});
    /// The current row as read (the last posted values while browsing).
    const Row &currentRowData() const
    {
        syncMaster();
        return m_row;
    }

    Bookmark bookmark() const;
    Status gotoBookmark(const Bookmark &bookmark);
    bool bookmarkValid(const Bookmark &bookmark);

    // --- master-detail -------------------------------------------------------------
    /// Shows only the rows whose `detailFields` equal the master's `masterFields` in
    /// its current row, following the master as it moves. nullptr removes the link.
    /// A detail that no view watches and that has no scroll handler follows lazily:
    /// when the master's key changes it only notes it, and re-reads its rows the next
    /// time it is used (read, moved, searched, edited); walking the master over many
    /// rows then reads nothing from its details. What the detail shows when used is
    /// the same as if it had followed each move. A row inserted in the detail starts
    /// with the master's values in `detailFields` (onNewRecord may change them).
    Status setMasterSource(Dataset *master, const QString &masterFields, const QString &detailFields);
    Dataset *masterSource() const { return m_master; }

    // --- views -----------------------------------------------------------------------
    void disableControls() { ++m_disableCount; }
    /// Ends one disableControls(); the last one tells views and details that
    /// everything may have changed.
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    using Listener = std::function<void(DatasetChange change, int fieldIndex)>;
    int addListener(Listener listener);
    void removeListener(int id);

    DatasetEvents &events()
    {
        syncMaster();
        return m_events;
    }
    /// The error of the last failed operation (also of field writes and counts).
    const Error &lastError() const { return m_lastError; }

    /// Internal: reads of fields go through these.
    const QVariant &storedValue(int fieldIndex) const;
    const QVariant &oldStoredValue(int fieldIndex) const;
    bool writeField(Field &field, const QVariant &value);
    void detachSession() { m_session = nullptr; }

protected:
    // Cursor hooks. Each loads the row it reaches into `row` and returns true, or
    // returns false when there is none (the cursor then stays where it was).
    virtual Status cursorOpen(std::vector<FieldDef> &defs) = 0;
    /// Called by open() once the first rows are read (or the open failed), before any
    /// listener or event runs: ends what cursorOpen began for the reads of the open.
    virtual void cursorOpenRead() {}
    virtual void cursorClose() = 0;
    virtual Result<bool> cursorFirst(Row &row) = 0;
    virtual Result<bool> cursorLast(Row &row) = 0;
    virtual Result<bool> cursorNext(Row &row) = 0;
    virtual Result<bool> cursorPrior(Row &row) = 0;
    /// Positions on the row with this bookmark (false when it left the view).
    virtual Result<bool> cursorGoto(const Bookmark &bookmark, Row &row) = 0;
    virtual Result<qint64> cursorCount() = 0;
    /// Re-reads after a change of view (filter, range, master) or a refresh.
    virtual void cursorInvalidate() = 0;
    virtual Status cursorApplyFilter(const FilterExpression &expression, const FilterOptions &options, bool on) = 0;
    virtual Status cursorApplyMaster(const QStringList &detailFields, const std::optional<QVariantList> &values) = 0;
    /// Writes: the inserted row's id comes back in `row.rowId`.
    virtual Status cursorInsert(Row &row) = 0;
    virtual Status cursorUpdate(Row &row, const std::vector<bool> &changed) = 0;
    virtual Status cursorDelete(const Row &row) = 0;
    /// Moves onto `row` (already read) after a write, keeping index order.
    virtual Result<bool> cursorSeekRow(qint64 rowId, Row &row) = 0;
    /// Puts the row in edit: locks it against other processes where the dataset can,
    /// and reads it afresh. The default only reads it.
    virtual Result<bool> cursorBeginEdit(qint64 rowId, Row &row) { return cursorSeekRow(rowId, row); }
    /// The edit ended (posted, cancelled): releases what cursorBeginEdit took.
    virtual void cursorEndEdit() {}
    /// SQL-backed datasets locate with a query; the default scans the rows.
    virtual Result<bool> cursorLocate(const QStringList &fields, const QVariantList &values,
                                      const LocateOptions &options, Row &row);
    /// Rows after `after` (from the start when null), leaving the cursor where it is.
    /// `fields`: the data fields needed (empty: all), as in readAhead().
    virtual Status cursorPeek(const Row *after, int limit, std::vector<Row> &out, const QList<int> &fields) = 0;
    /// Up to `limit` rows before `before`, leaving the cursor where it is: the nearest
    /// first.
    virtual Status cursorPeekBefore(const Row &before, int limit, std::vector<Row> &out, const QList<int> &fields) = 0;
    /// cursorPeekBefore() into `above` and cursorPeek() into `below`; a dataset that can
    /// read them from one state of its data at less cost does so.
    virtual Status cursorPeekAround(const Row &row, int before, int after, std::vector<Row> &above,
                                    std::vector<Row> &below, const QList<int> &fields);
    /// Bookmark key of a row (the index key values); default none.
    virtual QVariantList rowKey(const Row &row) const;

    /// True when the row passes the filter callback (always true without one).
    bool acceptRow(const Row &row);
    bool hasFilterCallback() const { return m_filtered && static_cast<bool>(m_filterCallback); }
    Error fail(Error error);
    Status failStatus(Error error) { return fail(std::move(error)); }
    void notify(DatasetChange change, int fieldIndex = -1);
    /// Asks views to write the values they hold (also while controls are disabled).
    void updateRecord();
    /// Positions on `row` after a cursor move: loads it, clears eof/bof.
    void setCurrent(const Row &row);
    void setNoRow();
    Status checkBrowseMode();
    Status runEvent(const DatasetEvents::Handler &handler);
    /// Called by datasets that change the set of rows (range, index) to move to
    /// the first row and tell views and details.
    Status resetToFirst();
    Status afterViewChange();
    /// The master moved or changed: follows it now, or notes it for later (see
    /// setMasterSource).
    void followMaster();
    /// Re-reads the rows for the master's current key now.
    void applyMaster();
    /// Applies a master change noted by followMaster, before the dataset is used.
    void syncMaster() const
    {
        if (m_master)
            m_master->syncMaster();  // a master that is itself a waiting detail goes first
        if (m_masterPending)
            const_cast<Dataset *>(this)->applyPendingMaster();
    }
    /// Makes `row` (found by a subclass's own search) current, with the scroll events.
    Status positionOn(const Row &row);
    bool hasRow() const
    {
        syncMaster();
        return m_hasRow;
    }
    const Row &currentRow() const
    {
        syncMaster();
        return m_row;
    }
    void setEofFlag(bool on) { m_eof = on; }
    /// Closes without events or notifications, for destructors.
    void closeForDestruction();
    const FieldDef &defAt(int index) const { return m_defs[static_cast<size_t>(index)]; }

    Session *m_session = nullptr;

private:
    Status moveTo(Result<bool> (Dataset::*step)(Row &), bool forward);
    Status scrolled();
    void computeCalculatedFields() const;
    Status doPost();
    void buildFields();
    Status applyFilter();
    QVariantList masterValues() const;
    void applyPendingMaster();
    /// A row inserted under a master takes the master's link values in its detail
    /// fields, before onNewRecord: it belongs to the rows the detail shows.
    void fillMasterLink();
    /// True when following the master can wait until the dataset is used: nothing
    /// watches it or runs on its scroll, and the same holds for its own details.
    bool canFollowLazily() const;

    QString m_name;
    DatasetState m_state = DatasetState::Inactive;
    std::vector<FieldDef> m_defs;             // data fields as the cursor reports them
    std::vector<FieldDef> m_extraDefs;        // calculated and lookup fields
    std::vector<Field::LookupLink> m_extraLinks;
    std::vector<std::unique_ptr<Field>> m_fields;   // in field order; objects kept across reopen
    std::vector<std::unique_ptr<Field>> m_retired;  // fields a reopen no longer has
    mutable QHash<QString, Field *> m_fieldByName;  // findField's answers, by the name as asked
    std::unique_ptr<Field> m_invalidField;
    std::vector<std::pair<QString, FieldDisplay>> m_display;  // by lower-case field name
    Row m_row;                                // current row as read
    Row m_buffer;                             // row being edited or inserted
    std::vector<bool> m_changed;              // data fields written since edit/insert
    mutable QVariantList m_calcValues;
    mutable bool m_calcValid = false;
    mutable bool m_inCalc = false;
    bool m_hasRow = false;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    bool m_changedSinceNew = false;  ///< a value written after the new-row events
    bool m_inNewRowEvents = false;
    Row m_savedRow;                           // current row before an insert
    bool m_savedHasRow = false;
    DatasetEvents m_events;
    Error m_lastError;

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    FilterExpression m_filterExpression;
    std::function<bool(Dataset &)> m_filterCallback;
    const Row *m_probe = nullptr;             // row read by fields while a filter callback runs

    Dataset *m_master = nullptr;
    QStringList m_masterFields, m_detailFields;
    std::optional<QVariantList> m_masterValuesApplied;
    bool m_masterPending = false;             // the master's key changed since the rows were read
    std::vector<Dataset *> m_details;

    int m_disableCount = 0;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
};

} // namespace platform::db
