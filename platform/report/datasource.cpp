// In-memory rows behind the report data interface.
#include "platform/report/datasource.h"

namespace platform::report {

MemoryDataSource::MemoryDataSource(QStringList fields) { setFields(std::move(fields)); }

void MemoryDataSource::setFields(QStringList fields)
{
    m_fields = std::move(fields);
    m_index.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields.at(i), i);
}

void MemoryDataSource::append(std::vector<QVariant> row)
{
    row.resize(static_cast<size_t>(m_fields.size()));
    m_rows.push_back(std::move(row));
}

void MemoryDataSource::clear()
{
    m_rows.clear();
    m_pos = -1;
    m_eof = true;
}

bool MemoryDataSource::first()
{
    m_pos = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    return !m_eof;
}

bool MemoryDataSource::next()
{
    if (m_pos < 0 || m_pos + 1 >= rowCount()) {
        m_eof = true;
        return false;
    }
    ++m_pos;
    return true;
}

bool MemoryDataSource::prior()
{
    if (m_pos <= 0)
        return false;
    --m_pos;
    m_eof = false;
    return true;
}

QVariant MemoryDataSource::value(const QString &field) const
{
    if (m_pos < 0)
        return {};
    const auto it = m_index.constFind(field);
    if (it == m_index.constEnd())
        return {};
    return m_rows[static_cast<size_t>(m_pos)][static_cast<size_t>(it.value())];
}

} // namespace platform::report
