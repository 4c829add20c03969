// The grid model over a dataset.
#include "platform/ui/datasetmodel.h"

#include "platform/db/errors.h"
#include "platform/db/editmask.h"
#include "platform/db/field.h"

#include <algorithm>
#include <iterator>

namespace platform::ui {

using db::DatasetChange;

namespace {

// Models walking a dataset right now. The walk ends by telling every view that the
// data may have changed; it has not, and another model re-reading then would walk
// again and bounce the notice back.
int g_walking = 0;

} // namespace

QString InvalidMaskedValueMessage()
{
    return QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações.");
}

DatasetModel::DatasetModel(DataSource *source, QObject *parent)
    : DatasetModel(source, {}, parent)
{
}

// With `readNow` false the model listens to the source but holds no rows until read() is called or
// the dataset announces a Data change.
DatasetModel::DatasetModel(DataSource *source, const QList<Column> &columns, QObject *parent, bool readNow)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_columns(columns)
    , m_unread(!readNow)
{
    if (m_source)
        connect(m_source, &DataSource::changed, this, &DatasetModel::onChanged);
    if (readNow)
        reload();
}

// Does the postponed first read and nothing after that. If the dataset is being edited, reload()
// leaves m_unread set, so a later call tries again.
void DatasetModel::read()
{
    if (m_unread)
        reload();
}

// Lines store their texts by column position, so another set of columns needs the rows read again.
void DatasetModel::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    reload();
}

// Without configured columns, a column is made from the dataset's field at that position. Out of
// range gives a Column with no field name.
DatasetModel::Column DatasetModel::column(int column) const
{
    if (column >= 0 && column < m_columns.size())
        return m_columns.at(column);
    const QStringList names = fieldNames();
    Column c;
    if (column >= 0 && column < names.size())
        c.field = names.at(column);
    return c;
}

void DatasetModel::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    // No text changes, but flags() now answers differently for the cells, so views are told to
    // look again.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The configured columns decide the names; without them the fields of the open dataset do. A
// closed dataset then gives no names and columnCount() is zero.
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

// Keeps one entry per column, null where the dataset has no such field, so positions here match
// the columns. Reads fetch this list once and use it for all their rows.
std::vector<const db::Field *> DatasetModel::columnFields() const
{
    std::vector<const db::Field *> fields;
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    const QStringList names = fieldNames();
    fields.reserve(size_t(names.size()));
    for (const QString &name : names)
        fields.push_back(ds ? ds->findField(name) : nullptr);
    return fields;
}

DatasetModel::Line DatasetModel::currentLine() const { return currentLine(columnFields()); }

// Reads the record the dataset stands on, so the caller needs a source with a dataset. A null
// field gives empty texts, which keeps the later columns in place.
DatasetModel::Line DatasetModel::currentLine(const std::vector<const db::Field *> &fields) const
{
    Line line;
    line.bookmark = m_source->dataset()->bookmark();
    line.texts.reserve(qsizetype(fields.size()));
    line.shown.reserve(qsizetype(fields.size()));
    for (const db::Field *f : fields) {
        line.texts << (f ? f->editText() : QString());
        line.shown << (f ? f->displayText() : QString());
    }
    return line;
}

db::Field *DatasetModel::fieldAt(int column) const
{
    if (!m_source || !m_source->dataset() || !m_source->dataset()->isActive())
        return nullptr;
    const QStringList names = fieldNames();
    if (column < 0 || column >= names.size())
        return nullptr;
    return m_source->dataset()->findField(names.at(column));
}

// Tells whether rows can be built from stored values alone. A calculated field, or one whose index
// lies past the field definitions, rules that out, and reload() then makes the model walk the
// dataset. Names without a field do not count against it.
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

// Drops the lines and reads a first part of the dataset again: around the current row, or from the
// top until that row is included. Views first see an empty model, then the rows arriving as
// insertions.
void DatasetModel::reload()
{
    if (m_loading)
        return;
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    m_alignRight.clear();
    for (int c = 0; c < columnCount(); ++c) {
        const db::Field *f = fieldAt(c);
        // A column with its own format is left-aligned even when its field would align right.
        m_alignRight.append(f && f->alignsRight() && !(c < m_columns.size() && m_columns.at(c).format));
    }
    // Walking would post or drop the row being edited: keep the rows read before.
    if (ds && ds->isEditing())
        return;
    // Cleared only past the editing check, so a read refused there still counts as outstanding.
    m_unread = false;
    beginResetModel();
    m_lines.clear();
    m_current = -1;
    m_inserting = -1;
    // With no dataset, a closed one or an empty one there is nothing to fetch, so the model counts
    // as complete at once.
    m_complete = !ds || !ds->isActive() || ds->isEmpty();
    m_hasLastRead = false;
    m_readAhead = !m_complete && columnsAreData();
    m_atTop = true;
    endResetModel();
    if (!m_complete) {
        // Reading around needs a row to start from; without a valid bookmark the rows are read
        // from the top.
        if (readsAround() && ds->bookmark().isValid())
            readAround();
        else
            readMore(kBatch, true);
    }
    findCurrent();
}

bool DatasetModel::readsAround() const { return m_aroundCurrent && m_readAhead; }

// Columns without a field are left out, so this list can be shorter than the columns and must not
// be indexed by column.
QList<int> DatasetModel::indexesOf(const std::vector<const db::Field *> &fields)
{
    QList<int> indexes;
    indexes.reserve(qsizetype(fields.size()));
    for (const db::Field *f : fields)
        if (f)
            indexes << f->index();
    return indexes;
}

// Builds a line from fetched values without moving the dataset. The values are looked up by field
// index, not by column, and the bookmark is made from the row id so that findCurrent() can compare
// it.
DatasetModel::Line DatasetModel::lineOf(const db::Dataset::Row &row, const std::vector<const db::Field *> &fields) const
{
    Line line{db::Bookmark{row.rowId, {}}, {}, {}};
    line.texts.reserve(qsizetype(fields.size()));
    line.shown.reserve(qsizetype(fields.size()));
    for (const db::Field *f : fields) {
        const QVariant stored = f ? row.values.value(f->index()) : QVariant();
        line.texts << (f ? f->editString(stored) : QString());
        line.shown << (f ? f->displayString(stored) : QString());
    }
    return line;
}

void DatasetModel::appendLinesOf(const std::vector<db::Dataset::Row> &rows, const std::vector<const db::Field *> &fields,
                                 std::vector<Line> &lines) const
{
    lines.reserve(lines.size() + rows.size());
    for (const db::Dataset::Row &row : rows)
        lines.push_back(lineOf(row, fields));
}

// Reads up to `count` rows that come before `from`, topmost first, and moves m_firstRead up to the
// new top. With nothing read, m_firstRead stays as it was.
std::vector<DatasetModel::Line> DatasetModel::readAbove(const db::Dataset::Row &from, int count, bool &atTop)
{
    const std::vector<const db::Field *> fields = columnFields();
    std::vector<db::Dataset::Row> rows;
    const Status read = m_source->dataset()->readBehind(from, count, rows, indexesOf(fields));
    // Rows may remain above when the read stopped at the count.
    atTop = !read || static_cast<int>(rows.size()) < count;
    if (!rows.empty())
        m_firstRead = rows.front();
    std::vector<Line> above;
    appendLinesOf(rows, fields, above);
    return above;
}

// Reads the current row with a limited number of rows on each side. The outermost rows are kept in
// m_firstRead and m_lastRead, from which fetchAbove() and readAhead() go on later.
void DatasetModel::readAround()
{
    db::Dataset *ds = m_source->dataset();
    const db::Dataset::Row current = ds->currentRowData();
    const std::vector<const db::Field *> fields = columnFields();
    std::vector<db::Dataset::Row> above, below;
    const Status read = ds->readAround(current, kAbove, kAfter, above, below, indexesOf(fields));
    // Rows may remain above or below when a side stopped at its count.
    m_atTop = !read || static_cast<int>(above.size()) < kAbove;
    m_complete = !read || static_cast<int>(below.size()) < kAfter;
    // When a side brings no rows, the current row itself is the end on that side.
    m_firstRead = above.empty() ? current : above.front();
    m_lastRead = below.empty() ? current : below.back();
    m_hasLastRead = true;
    std::vector<Line> lines;
    lines.reserve(above.size() + 1 + below.size());
    appendLinesOf(above, fields, lines);
    lines.push_back(lineOf(current, fields));
    appendLinesOf(below, fields, lines);
    appendLines(lines);
}

// Rows can be added on top only when the first read started in the middle. During an edit or
// insert the line numbers must hold still, so nothing is fetched.
bool DatasetModel::canFetchAbove() const
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    return readsAround() && !m_atTop && !m_lines.empty() && m_inserting < 0 && ds && ds->isActive()
           && !ds->isEditing();
}

// Returns how many rows were put on top; a row number held by the caller shifts by that many.
int DatasetModel::fetchAbove(int count)
{
    if (!canFetchAbove())
        return 0;
    bool atTop = true;
    std::vector<Line> above = readAbove(m_firstRead, count, atTop);
    m_atTop = atTop;
    const int added = static_cast<int>(above.size());
    if (added == 0)
        return 0;
    beginInsertRows({}, 0, added - 1);
    m_lines.insert(m_lines.begin(), std::make_move_iterator(above.begin()), std::make_move_iterator(above.end()));
    // The same record stays current under a new number, with no currentRowChanged: row 3 becomes
    // 43 after 40 rows are added. A value of -1 means no current row and must not shift.
    if (m_current >= 0)
        m_current += added;
    endInsertRows();
    return added;
}

void DatasetModel::readMore(int atLeast, bool untilCurrent)
{
    if (m_readAhead)
        readAhead(atLeast, untilCurrent);
    else
        walk(atLeast, untilCurrent);
}

// Fetches batches after the last row read until `atLeast` rows are there and, if asked, the
// dataset's current row is among them. The lines are collected first and handed to the views in
// one insertion.
void DatasetModel::readAhead(int atLeast, bool untilCurrent)
{
    db::Dataset *ds = m_source->dataset();
    const db::Bookmark here = ds->bookmark();
    std::vector<Line> read;
    // An invalid bookmark would match no row, and waiting for it would read the whole dataset.
    bool sawCurrent = !untilCurrent || !here.isValid();
    bool atEnd = false;
    const std::vector<const db::Field *> fields = columnFields();
    const QList<int> indexes = indexesOf(fields);
    while (!atEnd && (static_cast<int>(read.size()) < atLeast || !sawCurrent)) {
        std::vector<db::Dataset::Row> rows;
        // Asks for a normal batch, or for all that is still missing when that is more: with a
        // batch of 100 and 250 rows missing, it asks for 250.
        const int want = std::max(readsAround() ? kAfter : kBatch, atLeast - static_cast<int>(read.size()));
        // A failed read ends the loop and marks the model complete, so views do not keep asking
        // for more.
        if (!ds->readAhead(m_hasLastRead ? &m_lastRead : nullptr, want, rows, indexes)) {
            atEnd = true;
            break;
        }
        // A batch shorter than asked for means the end. A full one proves nothing, so the next
        // read may come back empty.
        atEnd = static_cast<int>(rows.size()) < want;
        for (const db::Dataset::Row &row : rows) {
            read.push_back(lineOf(row, fields));
            sawCurrent = sawCurrent || read.back().bookmark == here;
        }
        // The last row is moved out only after its line has been built. An empty batch leaves the
        // former continuation point in place.
        if (!rows.empty()) {
            m_lastRead = std::move(rows.back());
            m_hasLastRead = true;
        }
    }
    m_complete = atEnd;
    appendLines(read);
}

// Reads by moving the dataset itself, for columns whose values exist only on the current record.
// The dataset is put back on its row before any view hears of the new lines.
void DatasetModel::walk(int atLeast, bool untilCurrent)
{
    db::Dataset *ds = m_source->dataset();
    const db::Bookmark here = ds->bookmark();
    std::vector<Line> read;
    // Set before the first move: m_loading makes this model ignore the notices of its own walk and
    // blocks a nested reload(), while g_walking does the same for notices in the other models.
    m_loading = true;
    ++g_walking;
    ds->disableControls();
    // A later walk resumes at the last line already held, then steps once so that this row is not
    // added twice.
    Status walked = m_lines.empty() ? ds->first() : ds->gotoBookmark(m_lines.back().bookmark);
    if (walked && !m_lines.empty())
        walked = ds->next();
    bool sawCurrent = !untilCurrent;
    const std::vector<const db::Field *> fields = columnFields();
    while (walked && !ds->eof() && (static_cast<int>(read.size()) < atLeast || !sawCurrent)) {
        read.push_back(currentLine(fields));
        sawCurrent = sawCurrent || read.back().bookmark == here;
        walked = ds->next();
    }
    const bool atEnd = !walked || ds->eof();
    (void)ds->gotoBookmark(here);
    // The flags drop only after this call, because enabling the controls sends the notice that
    // they are there to ignore.
    ds->enableControls();
    --g_walking;
    m_loading = false;

    // The lines go in after the flags are down, so a view that reacts to the insertion finds a
    // working model and the dataset back on its row.
    m_complete = atEnd;
    appendLines(read);
}

void DatasetModel::appendLines(std::vector<Line> &read)
{
    // beginInsertRows() needs at least one row; an empty read would give it a last row before the
    // first.
    if (read.empty())
        return;
    const int first = static_cast<int>(m_lines.size());
    beginInsertRows({}, first, first + static_cast<int>(read.size()) - 1);
    for (Line &line : read)
        m_lines.push_back(std::move(line));
    endInsertRows();
}

// Refused during an edit, since a walk would leave the row being edited.
bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_complete && m_source && m_source->dataset()
           && !m_source->dataset()->isEditing();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        readMore(readsAround() ? kAfter : kBatch, false);
}

// Finds the line whose bookmark equals the dataset's, or -1 when that row has not been read.
// Signals only when the number changes, so a caller that needs a signal for the same number must
// reset m_current first.
void DatasetModel::findCurrent()
{
    int row = -1;
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (m_inserting >= 0) {
        // The dataset's bookmark is still the row the insert started on.
        row = m_inserting;
    } else if (ds && ds->isActive() && !ds->isEmpty()) {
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

// Turns the dataset's notices into changes of the lines. Notices sent while any model walks are
// dropped, because the position they report is only passing.
void DatasetModel::onChanged(int change, int)
{
    if (m_loading || g_walking > 0)
        return;
    // Not read yet: nothing shown to follow; a change of the rows is the first read.
    if (m_unread && static_cast<DatasetChange>(change) != DatasetChange::Data)
        return;
    switch (static_cast<DatasetChange>(change)) {
    case DatasetChange::Data: reload(); break;
    case DatasetChange::Scroll:
        findCurrent();
        // Outside the rows read around the former row: read around the new one.
        if (m_current < 0 && readsAround() && (!m_complete || !m_atTop)) {
            reload();
        } else if (m_current < 0 && !m_complete) {
            // A minimum of zero rows means reading on just until the current row appears; it then
            // has to be looked up again among the new lines.
            readMore(0, true);
            findCurrent();
        }
        break;
    case DatasetChange::State:
        // Runs before the refresh below, so that on entering an insert the new line exists and is
        // the current one.
        followInsert();
        [[fallthrough]];
    case DatasetChange::Record:
    case DatasetChange::FieldValue: {
        // While inserting, the current row shown is the new one: never write the
        // new row's values over the row the insert started on.
        const bool inserting = m_source->dataset()->state() == db::DatasetState::Insert;
        if (m_current >= 0 && m_current < rowCount() && (!inserting || m_current == m_inserting)) {
            // currentLine() brings the dataset's bookmark, which during an insert belongs to
            // another row. Keeping the line's own one leaves the new line without a bookmark.
            const db::Bookmark kept = m_lines[static_cast<size_t>(m_current)].bookmark;
            m_lines[static_cast<size_t>(m_current)] = currentLine();
            m_lines[static_cast<size_t>(m_current)].bookmark = kept;
            emit dataChanged(index(m_current, 0), index(m_current, columnCount() - 1));
        }
        break;
    }
    case DatasetChange::UpdateRecord:
        // The controls write their pending text; the row is read again when it posts.
        emit updateRecordRequested();
        break;
    }
}

// Keeps one extra line while the dataset is in the Insert state. It appears when the state starts
// and goes when it ends, whether the row was posted or cancelled.
void DatasetModel::followInsert()
{
    db::Dataset *ds = m_source->dataset();
    const bool inserting = ds && ds->state() == db::DatasetState::Insert;
    if (inserting && m_inserting < 0) {
        const int rows = rowCount();
        // An append goes to the end and an insert to the current row's place: with row 4 of 10
        // current, the new line is 4 and the former one becomes 5. Without a current row, -1 is
        // raised to 0.
        const int at = m_appending ? rows : std::clamp(m_current, 0, rows);
        m_appending = false;
        beginInsertRows({}, at, at);
        Line line = currentLine();
        // The dataset still gives the bookmark of the row the insert started on; left here, two
        // lines would match it.
        line.bookmark = {};
        m_lines.insert(m_lines.begin() + at, std::move(line));
        endInsertRows();
        m_inserting = at;
        m_current = at;
        emit currentRowChanged(at);
    } else if (!inserting && m_inserting >= 0) {
        const int at = m_inserting;
        m_inserting = -1;
        beginRemoveRows({}, at, at);
        m_lines.erase(m_lines.begin() + at);
        endRemoveRows();
        // Forgetting the old number makes findCurrent() signal even when the row found has the
        // number the new line had.
        m_current = -1;
        findCurrent();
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

// Answers from the stored texts and never moves the dataset. The edit role gets the plain edit
// text, while the display role prefers the column's format, then the field's display text.
QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const bool right = index.column() < m_alignRight.size() && m_alignRight.at(index.column());
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Line &line = m_lines[static_cast<size_t>(index.row())];
    // Lines kept during an edit may be older than the present columns and hold fewer texts.
    if (index.column() >= line.texts.size())
        return {};
    const QString &text = line.texts.at(index.column());
    if (role == Qt::DisplayRole && index.column() < m_columns.size() && m_columns.at(index.column()).format)
        return m_columns.at(index.column()).format(text);
    if (role == Qt::DisplayRole && index.column() < line.shown.size())
        return line.shown.at(index.column());
    return text;
}

// Takes the first that exists: the column's title, the field's label, the bare field name.
QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < m_columns.size() && !m_columns.at(section).title.isEmpty())
        return m_columns.at(section).title;
    if (const db::Field *f = fieldAt(section))
        return f->displayLabel();
    const QStringList names = fieldNames();
    return section < names.size() ? QVariant(names.at(section)) : QVariant();
}

// Moves the dataset to a line. A row out of range, or the line being inserted, is left alone and
// reported as success.
Status DatasetModel::setCurrentRow(int row)
{
    if (!m_source || row < 0 || row >= rowCount() || row == m_inserting)
        return {};
    // A copy: posting the pending edit reads the rows again.
    const db::Bookmark target = m_lines[static_cast<size_t>(row)].bookmark;
    db::Dataset *ds = m_source->dataset();
    // The pending edit is completed first; if that fails, the dataset stays on its row and the
    // caller gets the error.
    if (ds->isEditing()) {
        if (Status s = m_source->updateRecord(); !s)
            return s;
    }
    const Status s = ds->gotoBookmark(target);
    findCurrent();
    return s;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (canEdit(index))
        f |= Qt::ItemIsEditable;
    return f;
}

// The model, the column and the field must each allow the change. Finally, the dataset must
// already be editing or the source must be set to start an edit by itself.
bool DatasetModel::canEdit(const QModelIndex &index) const
{
    if (m_readOnly || !index.isValid() || index.row() >= rowCount() || !m_source)
        return false;
    db::Dataset *ds = m_source->dataset();
    if (!ds || !ds->isActive())
        return false;
    if (index.column() < m_columns.size() && m_columns.at(index.column()).readOnly)
        return false;
    const QStringList names = fieldNames();
    if (index.column() >= names.size())
        return false;
    const db::Field *f = ds->findField(names.at(index.column()));
    if (!f || f->isCalculated() || f->isReadOnly())
        return false;
    return ds->isEditing() || m_source->autoEdit();
}

// Moves to the row before starting the edit, so a pending edit on another row is completed or its
// error returned. An edit already running on this row continues.
Status DatasetModel::beginEdit(int row)
{
    if (!m_source || !m_source->dataset() || !m_source->dataset()->isActive())
        return {};
    if (row != m_current) {
        if (Status s = setCurrentRow(row); !s)
            return s;
    }
    if (m_source->dataset()->isEditing())
        return {};
    return m_source->edit();
}

Status DatasetModel::setCell(const QModelIndex &index, const QString &text)
{
    const QString name = column(index.column()).field;
    if (!canEdit(index))
        return db::dbError(db::DbErrorCode::InvalidState, QStringLiteral("O campo %1 não pode ser alterado.").arg(name));
    if (Status s = beginEdit(index.row()); !s)
        return s;
    db::Dataset *ds = m_source->dataset();
    db::Field *f = ds->findField(name);
    if (!f)
        return db::dbError(db::DbErrorCode::InvalidState, QStringLiteral("O campo %1 não existe.").arg(name));
    QString value = text;
    // A mask applies to text fields only, and the value stored may differ from the text typed. A
    // rejected text leaves the field unchanged, though the edit has already started.
    if (f->kind() == db::FieldKind::Text && !f->editMask().isEmpty()) {
        const std::optional<QString> stored = db::EditMask(f->editMask()).storedIfAccepted(text);
        if (!stored)
            return db::dbError(db::DbErrorCode::InvalidValue, InvalidMaskedValueMessage());
        value = *stored;
    }
    if (!f->setAsString(value))
        return ds->lastError();
    return {};
}

// A view gets only true or false, so the reason for a refusal is kept in m_lastError. The changed
// cell is announced from onChanged(), not here.
bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const Status s = setCell(index, value.toString());
    if (!s) {
        m_lastError = s.error();
        return false;
    }
    return true;
}

Status DatasetModel::appendRow()
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return {};
    // A new row that is still untouched already serves the request, so no second one is started.
    if (ds->state() == db::DatasetState::Insert && !ds->isModified())
        return {};
    // followInsert() reads this flag while append() is still running, so it must be set before the
    // call. Clearing it afterwards covers an append that failed before any notice, which would
    // otherwise send the next insert to the end.
    m_appending = true;
    const Status s = ds->append();
    m_appending = false;
    return s;
}

// Unlike appendRow() it leaves m_appending false, so followInsert() puts the new line at the
// current row.
Status DatasetModel::insertRow()
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return {};
    if (ds->state() == db::DatasetState::Insert && !ds->isModified())
        return {};
    return ds->insert();
}

} // namespace platform::ui
