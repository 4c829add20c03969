// A field of a dataset: its declared name, kind and size, and typed access to its
// value in the current row (or in the row being edited). Reads convert from the
// stored form; writes convert to it (texts cut to the field's size) and run the
// field's validate and change events. A field also carries how views show and
// edit it (label, edit mask, display format, read-only, width): see FieldDisplay.
#pragma once

#include "platform/db/tabledef.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <optional>

namespace platform::db {

class Dataset;

/// How views (controls, grids, reports) show and edit a field. The dataset's owner
/// sets it, by field name, before or after the dataset opens; it stays with the
/// dataset across close and open.
struct FieldDisplay {
    QString label;          ///< caption and column title; empty: the field's name
    /// Edit mask in the engine's picture language ("999.999-9;1;_", see editmask.h):
    /// applied to text fields, shown and typed through it.
    QString editMask;
    /// Numbers: a FormatFloat picture ("#,##0.00", "0.000"); dates and times:
    /// d, m, y, h, n (minutes), s letters ("dd/mm/yyyy"). Empty: the kind's form.
    QString displayFormat;
    /// Numbers while edited; empty: the plain form (money with two decimals).
    QString editFormat;
    bool readOnly = false;  ///< views never edit it (code may still write it)
    int displayWidth = 0;   ///< characters a view gives it; 0: from kind and size
    /// Alignment of the value; nullopt: numbers to the right, the rest to the left.
    std::optional<bool> alignRight;
};

class Field {
public:
    /// Events of a field; an error from a validate event refuses the value, an error
    /// from a change event is passed back to the code that wrote the value.
    using Handler = std::function<Status(Field &)>;

    enum class Origin { Data, Calculated, Lookup };

    Field(Dataset *dataset, int index, FieldDef def, Origin origin);

    Dataset &dataset() const { return *m_dataset; }
    const QString &name() const { return m_def.name; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    const FieldDef &definition() const { return m_def; }
    int index() const { return m_index; }
    Origin origin() const { return m_origin; }
    bool isCalculated() const { return m_origin != Origin::Data; }
    /// False for the stand-in returned by Dataset::field() for an unknown name.
    bool isValid() const { return m_dataset != nullptr; }

    bool isNull() const;
    /// The value in natural form: QString, double, bool, QDate, QTime, QDateTime,
    /// qint64 or QByteArray; an invalid QVariant when blank.
    QVariant value() const;
    /// The stored form (see toStorage()).
    QVariant storedValue() const;
    /// The value before the current edit began.
    QVariant oldValue() const;

    /// Brazilian text form: "1234,5" (shortest, decimal comma), "dd/mm/yyyy",
    /// "hh:mm:ss", "True"/"False"; blank gives "".
    QString asString() const;
    /// Nearest ten-thousandth of the stored amount; blank gives 0.
    text::Currency asCurrency() const;
    double asFloat() const;
    qint64 asInteger() const;
    bool asBool() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // --- display ----------------------------------------------------------------
    /// The display settings (the dataset's, by this field's name).
    FieldDisplay display() const;
    void setDisplay(const FieldDisplay &display);
    /// The label, or the field's name when none was set.
    QString displayLabel() const;
    void setDisplayLabel(const QString &label);
    QString editMask() const { return display().editMask; }
    void setEditMask(const QString &mask);
    QString displayFormat() const { return display().displayFormat; }
    void setDisplayFormat(const QString &format);
    QString editFormat() const { return display().editFormat; }
    void setEditFormat(const QString &format);
    bool isReadOnly() const { return display().readOnly; }
    void setReadOnly(bool readOnly);
    /// The width set, or the kind's: a text's size (or its mask's length), 10 for
    /// amounts, numbers, dates and times, 11 for integers, 6 for small integers, 5
    /// for logicals, 18 for timestamps.
    int displayWidth() const;
    void setDisplayWidth(int characters);
    bool alignsRight() const;

    /// The value as a view shows it: numbers through the display format (money
    /// without one as "1.234,56", negative "(1.234,56)"), dates and times through
    /// theirs ("dd/mm/yyyy" without), texts through the edit mask; blank gives "".
    QString displayText() const { return displayString(storedValue()); }
    /// The value as an editor starts with it: numbers through the edit format
    /// (money without one with two decimals, "1234,50"), the rest as asString().
    QString editText() const { return editString(storedValue()); }
    /// The same for a stored value of this field read elsewhere (a grid's row).
    QString displayString(const QVariant &stored) const;
    QString editString(const QVariant &stored) const;

    /// Writers: the dataset must be in edit or insert state (calculated fields only
    /// while their values are being computed). False when the value was refused; the
    /// reason is in dataset().lastError().
    bool setValue(const QVariant &value);
    bool setAsString(const QString &text) { return setValue(text.isEmpty() ? QVariant() : QVariant(text)); }
    bool setAsCurrency(text::Currency amount) { return setValue(amount.toDouble()); }
    bool setAsFloat(double value) { return setValue(value); }
    bool setAsInteger(qint64 value) { return setValue(value); }
    bool setAsBool(bool value) { return setValue(value); }
    bool setAsDate(const QDate &date) { return setValue(date.isValid() ? QVariant(date) : QVariant()); }
    bool setAsTime(const QTime &time) { return setValue(time.isValid() ? QVariant(time) : QVariant()); }
    bool setAsDateTime(const QDateTime &dt) { return setValue(dt.isValid() ? QVariant(dt) : QVariant()); }
    bool clear() { return setValue(QVariant()); }

    /// Internal: the dataset moves a field to its place after a reopen.
    void rebind(int index, FieldDef def) { m_index = index; m_def = std::move(def); }
    void detach() { m_dataset = nullptr; }

    void setOnChange(Handler handler) { m_onChange = std::move(handler); }
    void setOnValidate(Handler handler) { m_onValidate = std::move(handler); }
    const Handler &onChange() const { return m_onChange; }
    const Handler &onValidate() const { return m_onValidate; }

    /// Lookup fields: the value is `resultField` of the row of `source` whose
    /// `sourceKeys` equal this dataset's `keys` (";"-separated lists).
    struct LookupLink {
        QString keys;
        Dataset *source = nullptr;
        QString sourceKeys;
        QString resultField;
    };
    const LookupLink &lookupLink() const { return m_lookup; }
    void setLookupLink(LookupLink link) { m_lookup = std::move(link); }

private:
    Dataset *m_dataset;
    int m_index;
    FieldDef m_def;
    Origin m_origin;
    Handler m_onChange;
    Handler m_onValidate;
    LookupLink m_lookup;
};

/// Text form of a stored value of `kind`, as Field::asString gives it.
QString storedToString(FieldKind kind, const QVariant &stored);
/// The stored value as Field::asCurrency, asFloat, asInteger and asDate give it.
text::Currency storedToCurrency(const QVariant &stored);
double storedToFloat(const QVariant &stored);
qint64 storedToInteger(const QVariant &stored);
QDate storedToDate(const QVariant &stored);
/// An amount read as a double, to the nearest ten-thousandth (the ends of the range
/// stay at the ends; not a number gives 0).
text::Currency doubleToCurrency(double value);

} // namespace platform::db
