// A table dataset: the rows of one table file in the order of its primary key or of
// a named index, read in small windows with keyset queries (never the whole table),
// with key search, nearest key, ranges on the index fields and emptying. Each post
// is one transaction unless a Transaction is open on the file.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/tabledef.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class TableLocks;

class Table : public Dataset {
public:
    explicit Table(Session *session = nullptr);
    ~Table() override;

    /// An alias (JubFisc2, ":JubFisc2:") or a folder path.
    void setDatabaseName(const QString &database) { m_database = database; }
    QString databaseName() const { return m_database; }
    /// The table file, e.g. "ENTR0001.DB" (any case; ".DB" added when missing).
    void setTableName(const QString &file) { m_tableName = file; }
    QString tableName() const { return m_tableName; }
    /// Orders by the named secondary index; empty orders by the primary key (or by
    /// insertion when the table has none). The current row stays current.
    Status setIndexName(const QString &name);
    QString indexName() const { return m_indexName; }
    /// The fields of the current order's key.
    QStringList indexFields() const;

    QString filePath() const override { return m_path; }
    const TableDef &definition() const { return m_def; }
    /// The shared connection to the file (while open).
    std::shared_ptr<Connection> connection() const { return m_conn; }
    /// True when the table file exists.
    bool exists() const;

    /// Makes current the first row whose leading index fields equal `values`.
    /// False (cursor unmoved) when none does.
    Result<bool> findKey(const QVariantList &values);
    /// Makes current the first row whose key is at or after `values` (the last row,
    /// at eof, when every key is before them).
    Status findNearest(const QVariantList &values);
    /// Shows only the rows whose index key lies between `start` and `end`
    /// (inclusive; compared on as many leading fields as the values give).
    Status setRange(const QVariantList &start, const QVariantList &end);
    Status cancelRange();
    /// Deletes every row of the table file.
    Status emptyTable();
    /// Stores each value in `field` of the row with that row id (Bookmark::rowId),
    /// with no events, rules or record locks, inside the caller's open Transaction
    /// (or one of its own): for a column a batch recomputes, such as a running
    /// balance, where a post per row would reread the cursor each time. The current
    /// row must not be in edit; the cursor rereads its rows afterwards.
    Status updateField(const QString &field, const std::vector<std::pair<qint64, QVariant>> &values);

protected:
    Status cursorOpen(std::vector<FieldDef> &defs) override;
    void cursorOpenRead() override;
    void cursorClose() override;
    Result<bool> cursorFirst(Row &row) override;
    Result<bool> cursorLast(Row &row) override;
    Result<bool> cursorNext(Row &row) override;
    Result<bool> cursorPrior(Row &row) override;
    Result<bool> cursorGoto(const Bookmark &bookmark, Row &row) override;
    Result<qint64> cursorCount() override;
    void cursorInvalidate() override;
    Status cursorApplyFilter(const FilterExpression &expression, const FilterOptions &options, bool on) override;
    Status cursorApplyMaster(const QStringList &detailFields, const std::optional<QVariantList> &values) override;
    Status cursorInsert(Row &row) override;
    Status cursorUpdate(Row &row, const std::vector<bool> &changed) override;
    Status cursorDelete(const Row &row) override;
    Result<bool> cursorSeekRow(qint64 rowId, Row &row) override;
    Result<bool> cursorBeginEdit(qint64 rowId, Row &row) override;
    void cursorEndEdit() override;
    Status cursorPeek(const Row *after, int limit, std::vector<Row> &out, const QList<int> &fields) override;
    Status cursorPeekBefore(const Row &before, int limit, std::vector<Row> &out, const QList<int> &fields) override;
    Status cursorPeekAround(const Row &row, int before, int after, std::vector<Row> &above, std::vector<Row> &below,
                            const QList<int> &fields) override;
    Result<bool> cursorLocate(const QStringList &fields, const QVariantList &values, const LocateOptions &options,
                              Row &row) override;
    QVariantList rowKey(const Row &row) const override;

private:
    struct OrderColumn {
        int field;
        QString expr;  // quoted column with its collation
        bool descending;
    };
    struct Condition {
        QString sql;
        QVariantList binds;
    };
    enum class Direction { Forward, Backward };

    Status buildOrder();
    QString orderBy(Direction direction) const;
    QString whereClause() const;
    QVariantList whereBinds() const;
    /// Some of the table's fields: the column list that reads them and, in the same
    /// order, where each goes in a row.
    struct Projection {
        QString select;
        std::vector<int> fields;
    };
    /// Rows of `sql`, whose columns are the row id and then every field in order, or
    /// with `only` the fields it names (the others null).
    Result<bool> readRows(const QString &sql, const QVariantList &binds, int limit, std::vector<Row> &out,
                          const Projection *only = nullptr);
    /// Rows after (Forward) or before (Backward) `anchor` in index order, nearest first,
    /// every field or `only` its fields.
    Status fetch(Direction direction, const Row *anchor, int limit, std::vector<Row> &out,
                 const Projection *only = nullptr);
    /// `fields` and the order's fields, the others left null. None (read everything)
    /// without `fields` or with a filter callback, which may look at any field.
    std::optional<Projection> selectOnly(const QList<int> &fields) const;
    Result<bool> loadRow(qint64 rowId, Row &row);
    /// The statements that take the next value of the file's counter for its
    /// autoincrement field (empty when the table has none).
    struct CounterSql {
        QString update, insert;
    };
    static CounterSql counterSql(const TableDef &def);
    /// The next value of the autoincrement field's counter. Inside a write
    /// transaction the value is kept by the connection and written back by its
    /// commit, shared by every writer of the file on that connection.
    Result<qint64> nextCounterValue(int field);
    bool stale() const;
    /// " LIMIT 1" unless a filter callback may reject rows (then rows are read on).
    QString firstOnly() const;
    /// Runs one write in its own transaction, or inside the caller's open batch.
    Status runWrite(const std::function<Status()> &work);
    /// Fails when the stored row differs from the one read when the edit began.
    Status checkUnchanged(const Row &row);
    Status positionOnFound(std::vector<Row> &found);

    QString m_database, m_tableName, m_indexName, m_path;
    std::shared_ptr<Connection> m_conn;
    std::optional<ReadTogether> m_openRead;  // the reads of an open, while it runs
    TableDef m_def;
    const IndexDef *m_index = nullptr;
    std::vector<OrderColumn> m_order;
    QString m_select;  // "rowid, "a", "b" ..."
    QString m_insertSql;
    CounterSql m_counterSql;
    Row m_written;     // the row the last insert or update wrote, as stored
    std::shared_ptr<TableLocks> m_locks;  // this process's locks on the file
    qint64 m_lockedRow = -1;               // row locked for the current edit
    Row m_editBase;                        // that row as read under the lock
    Condition m_filter, m_master, m_range;
    bool m_masterEmpty = false;
    std::vector<Row> m_window;
    int m_pos = -1;
    quint64 m_stamp = 0;
    std::optional<qint64> m_count;
    quint64 m_countStamp = 0;
};

} // namespace platform::db
