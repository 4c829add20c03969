// The rows a report runs over. Reports see their data only through this
// interface (first/next/prior, end of data, a field's value by name), so the
// report layer does not depend on any particular dataset; an adapter over a
// table or query cursor implements it. MemoryDataSource holds rows in memory.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform::report {

class DataSource {
public:
    virtual ~DataSource() = default;
    /// Goes to the first row; false when there is none (eof() is then true).
    virtual bool first() = 0;
    /// Goes to the next row. At the last row it returns false, sets eof() and
    /// leaves the last row current, as table cursors do.
    virtual bool next() = 0;
    /// Goes back one row and clears eof(); false (nothing moves) at the first row.
    virtual bool prior() = 0;
    virtual bool eof() const = 0;
    /// The current row's value of a field; an invalid QVariant for an unknown
    /// field or when there is no current row. A blank value is a null QVariant.
    virtual QVariant value(const QString &field) const = 0;
    /// The display format a field declares (a dataset field's, for example); a
    /// field element without a format of its own prints through it. Empty: none.
    virtual QString displayFormat(const QString &field) const
    {
        Q_UNUSED(field);
        return {};
    }
    /// The edit mask a text field declares, used the same way. Empty: none.
    virtual QString editMask(const QString &field) const
    {
        Q_UNUSED(field);
        return {};
    }
};

/// Rows held in memory, for tests and for reports built from computed lines.
class MemoryDataSource final : public DataSource {
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(QStringList fields);

    void setFields(QStringList fields);
    const QStringList &fields() const { return m_fields; }
    /// Appends a row; missing trailing values are null.
    void append(std::vector<QVariant> row);
    void clear();
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    /// Index of the current row, -1 when there is none.
    int position() const { return m_pos; }

    bool first() override;
    bool next() override;
    bool prior() override;
    bool eof() const override { return m_eof; }
    QVariant value(const QString &field) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<std::vector<QVariant>> m_rows;
    int m_pos = -1;
    bool m_eof = true;
};

} // namespace platform::report
