// Item model over a dataset: paged read-ahead and change tracking.
#include "platform/db/datasetmodel.h"

namespace platform::db {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    m_listener = m_dataset->addListener([this](DatasetChange change, int field) { onChange(change, field); });
    reload();
}

DatasetModel::~DatasetModel() { m_dataset->removeListener(m_listener); }

void DatasetModel::reload()
{
    beginResetModel();
    m_rows.clear();
    m_defs.clear();
    m_atEnd = true;
    if (m_dataset->isActive()) {
        m_defs = m_dataset->fieldDefs();
        m_atEnd = false;
        if (!m_dataset->readAhead(nullptr, kPage, m_rows).ok() || static_cast<int>(m_rows.size()) < kPage)
            m_atEnd = true;
    }
    endResetModel();
}

int DatasetModel::rowOf(qint64 rowId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].rowId == rowId)
            return static_cast<int>(i);
    return -1;
}

int DatasetModel::currentRow() const
{
    if (!m_dataset->isActive() || m_dataset->isEmpty())
        return -1;
    return rowOf(m_dataset->currentRowData().rowId);
}

Status DatasetModel::setCurrentRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return dbError(DbErrorCode::InvalidState, QStringLiteral("Linha inexistente."));
    return m_dataset->gotoBookmark(Bookmark{m_rows[size_t(row)].rowId, {}});
}

void DatasetModel::onChange(DatasetChange change, int fieldIndex)
{
    switch (change) {
    case DatasetChange::Data:
    case DatasetChange::State:
        if (change == DatasetChange::Data || !m_dataset->isActive() || m_defs.empty())
            reload();
        emit currentRowChanged(currentRow());
        break;
    case DatasetChange::Scroll:
        emit currentRowChanged(currentRow());
        break;
    case DatasetChange::Record:
    case DatasetChange::FieldValue: {
        // Edits show in the grid as they are typed; the row itself is rewritten on post.
        const int row = currentRow();
        if (row < 0 || !m_dataset->isEditing())
            break;
        Dataset::Row &r = m_rows[size_t(row)];
        for (int i = 0; i < r.values.size() && i < m_dataset->fieldCount(); ++i)
            r.values[i] = m_dataset->storedValue(i);
        const int first = fieldIndex >= 0 ? fieldIndex : 0;
        const int last = fieldIndex >= 0 ? fieldIndex : columnCount() - 1;
        emit dataChanged(index(row, first), index(row, last));
        break;
    }
    case DatasetChange::UpdateRecord:
        break;
    }
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_defs.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()) || index.column() >= columnCount())
        return {};
    const QVariant &stored = m_rows[size_t(index.row())].values[index.column()];
    const FieldDef &def = m_defs[size_t(index.column())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return storedToString(def.kind, stored);
    if (role == Qt::UserRole)
        return stored;
    if (role == Qt::TextAlignmentRole && (isFloatKind(def.kind) || isIntegerKind(def.kind)))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_defs[size_t(section)].name;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !m_atEnd; }

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    std::vector<Dataset::Row> more;
    const Dataset::Row *after = m_rows.empty() ? nullptr : &m_rows.back();
    if (!m_dataset->readAhead(after, kPage, more).ok()) {
        m_atEnd = true;
        return;
    }
    if (static_cast<int>(more.size()) < kPage)
        m_atEnd = true;
    if (more.empty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    for (auto &row : more)
        m_rows.push_back(std::move(row));
    endInsertRows();
}

} // namespace platform::db
