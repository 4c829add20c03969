// A field of a dataset: its declared name, kind and size, and typed access to its
// value in the current row (or in the row being edited). Reads convert from the
// stored form; writes convert to it (texts cut to the field's size) and run the
// field's validate and change events.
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

namespace platform::db {

class Dataset;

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

} // namespace platform::db
