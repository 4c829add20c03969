// The declared structure of a table file: its fields in order (name, kind, size) and
// its indexes (the primary key on the leading fields, named secondary indexes). This
// is what the catalogue declares and what a table file records about itself.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform::db {

enum class FieldKind {
    Text,           ///< up to `size` characters
    Money,          ///< amount in reais, 8-byte float
    Number,         ///< 8-byte float
    Logical,
    Date,
    Time,
    Timestamp,
    Integer,        ///< 32-bit signed
    SmallInt,       ///< 16-bit signed
    AutoIncrement,  ///< 32-bit number handed out on insert
    Memo,           ///< text of any length
    Graphic,        ///< picture bytes
    Binary,         ///< other bytes
};

/// Short name of a kind as recorded in the file ("text", "money"...).
QString kindName(FieldKind kind);
std::optional<FieldKind> kindFromName(const QString &name);
bool isTextKind(FieldKind kind);     ///< Text or Memo
bool isFloatKind(FieldKind kind);    ///< Money or Number
bool isIntegerKind(FieldKind kind);  ///< Integer, SmallInt or AutoIncrement

struct FieldDef {
    QString name;       ///< exactly as declared: accents, blanks, dots and slashes kept
    FieldKind kind = FieldKind::Text;
    int size = 0;       ///< characters of a text field; 0 for the other kinds

    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

struct IndexDef {
    QString name;           ///< empty for the primary key
    QStringList fields;     ///< key fields in order
    bool primary = false;   ///< the primary key: leading fields, unique
    bool unique = false;
    bool caseInsensitive = true;  ///< text keys ordered and matched under PTBR
    bool descending = false;

    /// Field list from the catalogue's "A;B;C" form.
    static QStringList splitFields(const QString &list);
    friend bool operator==(const IndexDef &, const IndexDef &) = default;
};

struct TableDef {
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    /// Field position by name, case-insensitive; -1 when absent.
    int fieldIndex(const QString &name) const;
    const FieldDef *field(const QString &name) const;
    /// The primary key, or nullptr when the table has none.
    const IndexDef *primaryKey() const;
    /// A secondary index by name (case-insensitive), or nullptr.
    const IndexDef *index(const QString &name) const;
    /// The autoincrement field's position, or -1. With several, the last one counts.
    int autoIncrementField() const;
};

/// Converts a value given by a caller to the storage form of a field of `kind`:
/// QString for text, memo, date ('yyyy-mm-dd'), time and timestamp; double; qint64;
/// QByteArray; an invalid QVariant for blank. Text is cut to `size` characters.
/// Gives nothing when the value does not convert.
std::optional<QVariant> toStorage(const FieldDef &field, const QVariant &value);

/// SQLite column type for a kind.
QString sqlType(FieldKind kind);

} // namespace platform::db
