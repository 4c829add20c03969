// The grid model over a dataset.
#include "platform/ui/datasetmodel.h"

#include "platform/db/field.h"

#include <algorithm>

namespace platform::ui {

using db::DatasetChange;

namespace {

// Models walking a dataset right now. The walk ends by telling every view that the
// data may have changed; it has not, and another model re-reading then would walk
// again and bounce the notice back.
int g_walking = 0;

} // namespace

DatasetModel::DatasetModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
    if (m_source)
        connect(m_source, &DataSource::changed, this, &DatasetModel::onChanged);
    reload();
}

void DatasetModel::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    reload();
}

QStringList DatasetModel::fieldNames() const
{
    QStringList names;
    if (!m_columns.isEmpty()) {
        for (const Column &c : m_columns)
            names << c.field;
        return names;
    }
    if (m_source && m_source->dataset() && m_source->dataset()->isActive())
        names = m_source->dataset()->fieldNames();
    return names;
}

QStringList DatasetModel::currentTexts() const
{
    QStringList texts;
    db::Dataset *ds = m_source->dataset();
    for (const QString &name : fieldNames()) {
        const db::Field *f = ds->findField(name);
        texts << (f ? f->asString() : QString());
    }
    return texts;
}

bool DatasetModel::columnsAreData() const
{
    db::Dataset *ds = m_source->dataset();
    const auto dataFields = static_cast<int>(ds->fieldDefs().size());
    for (const QString &name : fieldNames()) {
        const db::Field *f = ds->findField(name);
        if (f && (f->isCalculated() || f->index() >= dataFields))
            return false;
    }
    return true;
}

void DatasetModel::reload()
{
    if (m_loading)
        return;
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    // Walking would post or drop the row being edited: keep the rows read before.
    if (ds && ds->isEditing())
        return;
    beginResetModel();
    m_lines.clear();
    m_current = -1;
    m_complete = !ds || !ds->isActive() || ds->isEmpty();
    m_hasLastRead = false;
    m_readAhead = !m_complete && columnsAreData();
    endResetModel();
    if (!m_complete)
        readMore(kBatch, true);
    findCurrent();
}

void DatasetModel::readMore(int atLeast, bool untilCurrent)
{
    if (m_readAhead)
        readAhead(atLeast, untilCurrent);
    else
        walk(atLeast, untilCurrent);
}

void DatasetModel::readAhead(int atLeast, bool untilCurrent)
{
    db::Dataset *ds = m_source->dataset();
    const db::Bookmark here = ds->bookmark();
    std::vector<Line> read;
    bool sawCurrent = !untilCurrent || !here.isValid();
    bool atEnd = false;
    while (!atEnd && (static_cast<int>(read.size()) < atLeast || !sawCurrent)) {
        std::vector<db::Dataset::Row> rows;
        const int want = std::max(kBatch, atLeast - static_cast<int>(read.size()));
        if (!ds->readAhead(m_hasLastRead ? &m_lastRead : nullptr, want, rows)) {
            atEnd = true;
            break;
        }
        atEnd = static_cast<int>(rows.size()) < want;
        for (const db::Dataset::Row &row : rows) {
            QStringList texts;
            for (const QString &name : fieldNames()) {
                const db::Field *f = ds->findField(name);
                texts << (f ? db::storedToString(f->kind(), row.values.value(f->index())) : QString());
            }
            read.push_back({db::Bookmark{row.rowId, {}}, texts});
            sawCurrent = sawCurrent || read.back().bookmark == here;
        }
        if (!rows.empty()) {
            m_lastRead = std::move(rows.back());
            m_hasLastRead = true;
        }
    }
    m_complete = atEnd;
    appendLines(read);
}

void DatasetModel::walk(int atLeast, bool untilCurrent)
{
    db::Dataset *ds = m_source->dataset();
    const db::Bookmark here = ds->bookmark();
    std::vector<Line> read;
    m_loading = true;
    ++g_walking;
    ds->disableControls();
    Status walked = m_lines.empty() ? ds->first() : ds->gotoBookmark(m_lines.back().bookmark);
    if (walked && !m_lines.empty())
        walked = ds->next();
    bool sawCurrent = !untilCurrent;
    while (walked && !ds->eof() && (static_cast<int>(read.size()) < atLeast || !sawCurrent)) {
        read.push_back({ds->bookmark(), currentTexts()});
        sawCurrent = sawCurrent || read.back().bookmark == here;
        walked = ds->next();
    }
    const bool atEnd = !walked || ds->eof();
    (void)ds->gotoBookmark(here);
    ds->enableControls();
    --g_walking;
    m_loading = false;

    m_complete = atEnd;
    appendLines(read);
}

void DatasetModel::appendLines(std::vector<Line> &read)
{
    if (read.empty())
        return;
    const int first = static_cast<int>(m_lines.size());
    beginInsertRows({}, first, first + static_cast<int>(read.size()) - 1);
    for (Line &line : read)
        m_lines.push_back(std::move(line));
    endInsertRows();
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_complete && m_source && m_source->dataset()
           && !m_source->dataset()->isEditing();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        readMore(kBatch, false);
}

void DatasetModel::findCurrent()
{
    int row = -1;
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (ds && ds->isActive() && !ds->isEmpty()) {
        const db::Bookmark here = ds->bookmark();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].bookmark == here) {
                row = static_cast<int>(i);
                break;
            }
        }
    }
    if (row != m_current) {
        m_current = row;
        emit currentRowChanged(row);
    }
}

void DatasetModel::onChanged(int change, int)
{
    if (m_loading || g_walking > 0)
        return;
    switch (static_cast<DatasetChange>(change)) {
    case DatasetChange::Data: reload(); break;
    case DatasetChange::Scroll:
        findCurrent();
        if (m_current < 0 && !m_complete) {
            readMore(0, true);
            findCurrent();
        }
        break;
    case DatasetChange::Record:
    case DatasetChange::FieldValue:
    case DatasetChange::State:
        if (m_current >= 0 && m_source->dataset()->state() != db::DatasetState::Insert) {
            m_lines[static_cast<size_t>(m_current)].texts = currentTexts();
            emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
        }
        break;
    case DatasetChange::UpdateRecord:
        // The controls write their pending text; the row is read again when it posts.
        break;
    }
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fieldNames().size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const QStringList &texts = m_lines[static_cast<size_t>(index.row())].texts;
    return index.column() < texts.size() ? QVariant(texts.at(index.column())) : QVariant();
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < m_columns.size() && !m_columns.at(section).title.isEmpty())
        return m_columns.at(section).title;
    const QStringList names = fieldNames();
    return section < names.size() ? QVariant(names.at(section)) : QVariant();
}

Status DatasetModel::setCurrentRow(int row)
{
    if (!m_source || row < 0 || row >= rowCount())
        return {};
    db::Dataset *ds = m_source->dataset();
    if (ds->isEditing()) {
        if (Status s = m_source->updateRecord(); !s)
            return s;
    }
    const Status s = ds->gotoBookmark(m_lines[static_cast<size_t>(row)].bookmark);
    findCurrent();
    return s;
}

} // namespace platform::ui
