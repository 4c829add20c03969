// A query dataset: local SQL (file-named tables, :named parameters) translated to
// SQLite, each table file ATTACHed to a private connection, parameters bound (never
// spliced), and the result rows kept as a read-only dataset. execSql() runs
// statements without rows (INSERT, UPDATE, DELETE, ALTER TABLE).
#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

/// Texts read from many rows, each different one kept once: rows that repeat a text
/// (an account code, a history line) share one QString, found by its bytes.
class TextPool {
public:
    QString text(std::string_view utf8);

private:
    // Open addressing over small slots (the texts stand apart), at most half full.
    struct Slot {
        size_t hash = 0;
        size_t entry = 0;  ///< 1 + index into m_entries; 0: free
    };
    struct Entry {
        std::string bytes;
        QString text;
    };
    void grow();
    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
};

/// One result row of Query::forEachRow, read where it lies: the same conversions as
/// the fields of an open query give (Field::asString, asInteger...), by column.
class RowReader {
public:
    bool isNull(int column) const;
    QString asString(int column) const;
    /// The same text, kept in `pool`.
    QString asString(int column, TextPool &pool) const;
    qint64 asInteger(int column) const;
    double asFloat(int column) const;
    text::Currency asCurrency(int column) const;
    QDate asDate(int column) const;

private:
    friend class Query;
    /// Whether the column's text reads as it is stored (not a date, number...).
    bool plainText(int column) const;
    RowReader(const Statement &statement, const std::vector<FieldDef> &defs) : m_st(statement), m_defs(defs) {}
    const Statement &m_st;
    const std::vector<FieldDef> &m_defs;
};

class Query : public Dataset {
public:
    explicit Query(Session *session = nullptr);
    ~Query() override;

    /// The database of tables named without a folder or alias: an alias or a folder.
    void setDatabaseName(const QString &database) { m_database = database; }
    QString databaseName() const { return m_database; }
    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }

    /// Value of the named parameter `name` (":Name" in the text; case-insensitive).
    /// QDate, QTime and QDateTime bind in the stored forms; invalid binds NULL.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams() { m_params.clear(); }

    /// Runs a statement that returns no rows; gives the number of rows it changed.
    Result<qint64> execSql();

    /// Reads a large result once, forward: runs the SELECT (with the parameters set)
    /// and hands each row in order to `row`, which returns false to stop. No row is
    /// kept and the dataset is not opened.
    Status forEachRow(const std::function<bool(const RowReader &row)> &row);

protected:
    Status cursorOpen(std::vector<FieldDef> &defs) override;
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
    Status cursorPeek(const Row *after, int limit, std::vector<Row> &out, const QList<int> &fields) override;
    Status cursorPeekBefore(const Row &before, int limit, std::vector<Row> &out, const QList<int> &fields) override;

private:
    struct Prepared;
    Result<std::unique_ptr<Prepared>> prepare(bool forRows);
    static std::vector<FieldDef> resultDefs(const Prepared &prepared);
    Status run();

    QString m_database, m_sql;
    QHash<QString, QVariant> m_params;  // lower-case name -> value
    std::vector<FieldDef> m_resultDefs;
    std::vector<Row> m_rows;            // every result row (rowId = position in the full result)
    std::vector<size_t> m_visible;      // rows shown (after the filter)
    int m_pos = -1;
    SqlCondition m_filter;
    bool m_filterOn = false;
};

} // namespace platform::db
