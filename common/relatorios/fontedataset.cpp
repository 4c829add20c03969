// Dataset como fonte de dados de relatório.
#include "common/relatorios/fontedataset.h"

#include "platform/db/field.h"

namespace comum {

// Lets a report walk a borrowed dataset and read its fields by name. Movement changes the position
// of the dataset itself, so whoever else uses it sees the cursor move. A failed move is reported
// as false, the same as running out of rows.
bool FonteDataset::first()
{
    return m_dataset.first().ok() && !m_dataset.isEmpty();
}

bool FonteDataset::next()
{
    if (!m_dataset.next().ok())
        return false;
    return !m_dataset.eof();
}

bool FonteDataset::prior()
{
    if (m_dataset.bof())
        return false;
    return m_dataset.prior().ok() && !m_dataset.bof();
}

bool FonteDataset::eof() const
{
    return m_dataset.eof() || m_dataset.isEmpty();
}

QVariant FonteDataset::value(const QString &field) const
{
    // With no rows there is no current value to read; the format and mask lookups skip this test
    // because they come from the field.
    if (m_dataset.isEmpty())
        return {};
    const platform::db::Field *campo = m_dataset.findField(field);
    return campo ? campo->value() : QVariant();
}

QString FonteDataset::displayFormat(const QString &field) const
{
    const platform::db::Field *campo = m_dataset.findField(field);
    return campo ? campo->displayFormat() : QString();
}

QString FonteDataset::editMask(const QString &field) const
{
    const platform::db::Field *campo = m_dataset.findField(field);
    return campo && campo->kind() == platform::db::FieldKind::Text ? campo->editMask() : QString();
}

} // namespace comum
