// The dataset state machine, events, fields, filters, locate, bookmarks and links.
#include "platform/db/dataset.h"

#include "platform/db/collation.h"
#include "platform/db/session.h"

#include <QtGlobal>

#include <algorithm>

namespace platform::db {
namespace {

const QVariant &nullValue()
{
    static const QVariant v;
    return v;
}

Error notActive() { return dbError(DbErrorCode::InvalidState, QStringLiteral("Operação não permitida: tabela fechada.")); }

bool valuesMatch(const FieldDef &def, const QVariant &stored, const QVariant &wanted, const LocateOptions &options)
{
    const auto target = toStorage(FieldDef{def.name, def.kind, 0}, wanted);
    if (!target)
        return false;
    if (!target->isValid() || !stored.isValid())
        return !target->isValid() && !stored.isValid();
    if (isTextKind(def.kind)) {
        QString a = stored.toString(), b = target->toString();
        if (options.caseInsensitive) {
            a = foldPtBr(a);
            b = foldPtBr(b);
        }
        return options.partialKey ? a.startsWith(b) : a == b;
    }
    if (isFloatKind(def.kind))
        return stored.toDouble() == target->toDouble();
    if (isIntegerKind(def.kind) || def.kind == FieldKind::Logical)
        return stored.toLongLong() == target->toLongLong();
    return stored == *target;
}

} // namespace

Dataset::Dataset(Session *session) : m_session(session ? session : &Session::defaultSession())
{
    m_session->registerDataset(this);
}

Dataset::~Dataset()
{
    for (Dataset *d : m_details)
        d->m_master = nullptr;
    if (m_master)
        m_master->m_details.erase(std::remove(m_master->m_details.begin(), m_master->m_details.end(), this),
                                  m_master->m_details.end());
    if (m_session)
        m_session->unregisterDataset(this);
}

Error Dataset::fail(Error error)
{
    m_lastError = error;
    return error;
}

Status Dataset::runEvent(const DatasetEvents::Handler &handler)
{
    if (!handler)
        return {};
    Status s = handler(*this);
    if (!s)
        return fail(s.error());
    return {};
}

void Dataset::notify(DatasetChange change, int fieldIndex)
{
    if (m_disableCount > 0)
        return;
    const auto listeners = m_listeners;
    for (const auto &[id, listener] : listeners)
        listener(change, fieldIndex);
    if (change == DatasetChange::Data || change == DatasetChange::Scroll || change == DatasetChange::Record) {
        const auto details = m_details;
        for (Dataset *d : details)
            d->followMaster();
    }
}

void Dataset::updateRecord()
{
    if (!isEditing())
        return;
    const auto listeners = m_listeners;
    for (const auto &[id, listener] : listeners)
        listener(DatasetChange::UpdateRecord, -1);
}

void Dataset::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0)
        notify(DatasetChange::Data);
}

int Dataset::addListener(Listener listener)
{
    syncMaster();
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void Dataset::removeListener(int id)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), [&](const auto &p) { return p.first == id; }),
                      m_listeners.end());
}

// --- fields -------------------------------------------------------------------------

void Dataset::buildFields()
{
    std::vector<std::unique_ptr<Field>> old = std::move(m_fields);
    m_fields.clear();
    m_fieldByName.clear();
    auto reuse = [&](const FieldDef &def, int index, Field::Origin origin) {
        for (auto &f : old) {
            if (f && f->name().compare(def.name, Qt::CaseInsensitive) == 0 && f->origin() == origin) {
                f->rebind(index, def);
                m_fields.push_back(std::move(f));
                return;
            }
        }
        m_fields.push_back(std::make_unique<Field>(this, index, def, origin));
    };
    int index = 0;
    for (const FieldDef &def : m_defs)
        reuse(def, index++, Field::Origin::Data);
    for (size_t i = 0; i < m_extraDefs.size(); ++i) {
        const bool lookup = m_extraLinks[i].source != nullptr;
        reuse(m_extraDefs[i], index++, lookup ? Field::Origin::Lookup : Field::Origin::Calculated);
        if (lookup)
            m_fields.back()->setLookupLink(m_extraLinks[i]);
    }
    for (auto &f : old) {
        if (f) {
            f->detach();
            m_retired.push_back(std::move(f));
        }
    }
    m_calcValues = QVariantList(int(m_extraDefs.size()));
    m_calcValid = false;
}

namespace {

FieldNameCheck &installedFieldNameCheck()
{
    static FieldNameCheck check;
    return check;
}

} // namespace

void setFieldNameCheck(FieldNameCheck check)
{
    installedFieldNameCheck() = std::move(check);
}

FieldDisplay &Dataset::fieldDisplay(const QString &name)
{
    const QString key = name.toLower();
    for (auto &[k, d] : m_display)
        if (k == key)
            return d;
    m_display.emplace_back(key, FieldDisplay{});
    return m_display.back().second;
}

FieldDisplay Dataset::fieldDisplayOf(const QString &name) const
{
    // Asked for every cell a grid reads: no lower-case copy of the name.
    for (const auto &[k, d] : m_display)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return {};
}

Field *Dataset::findField(const QString &name) const
{
    // Callers look the same names up row after row: the answer is kept until the
    // fields are built again.
    if (Field *known = m_fieldByName.value(name))
        return known;
    for (const auto &f : m_fields)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0) {
            m_fieldByName.insert(name, f.get());
            return f.get();
        }
    // Calculated and lookup fields are the dataset's own, before open too.
    for (const FieldDef &def : m_extraDefs)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return nullptr;
    if (const FieldNameCheck &check = installedFieldNameCheck(); check && !check(filePath(), name))
        qFatal("Field \"%s\" is not declared for table %s (dataset %s)", qUtf8Printable(name),
               qUtf8Printable(filePath()), qUtf8Printable(m_name));
    return nullptr;
}

Field &Dataset::field(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    fail(dbError(DbErrorCode::FieldNotFound, QStringLiteral("Campo não encontrado: ") + name, m_name));
    if (!m_invalidField)
        m_invalidField = std::make_unique<Field>(nullptr, -1, FieldDef{}, Field::Origin::Data);
    return *m_invalidField;
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_fields)
        names << f->name();
    return names;
}

Status Dataset::addCalculatedField(const FieldDef &def)
{
    if (isActive())
        return fail(dbError(DbErrorCode::InvalidState, QStringLiteral("Campos calculados são definidos com a tabela fechada.")));
    m_extraDefs.push_back(def);
    m_extraLinks.push_back({});
    return {};
}

Status Dataset::addLookupField(const FieldDef &def, const QString &keys, Dataset *source, const QString &sourceKeys,
                               const QString &resultField)
{
    if (isActive())
        return fail(dbError(DbErrorCode::InvalidState, QStringLiteral("Campos de consulta são definidos com a tabela fechada.")));
    if (!source)
        return fail(dbError(DbErrorCode::InvalidState, QStringLiteral("Tabela de consulta não informada.")));
    m_extraDefs.push_back(def);
    m_extraLinks.push_back({keys, source, sourceKeys, resultField});
    return {};
}

const QVariant &Dataset::storedValue(int index) const
{
    if (!m_probe)
        syncMaster();
    const int dataCount = static_cast<int>(m_defs.size());
    if (index < 0)
        return nullValue();
    if (index >= dataCount) {
        computeCalculatedFields();
        const int i = index - dataCount;
        return i < m_calcValues.size() ? m_calcValues[i] : nullValue();
    }
    const Row *row = m_probe ? m_probe
                     : (m_state == DatasetState::Edit || m_state == DatasetState::Insert) ? &m_buffer
                     : m_hasRow ? &m_row
                                : nullptr;
    if (!row || index >= row->values.size())
        return nullValue();
    return row->values[index];
}

const QVariant &Dataset::oldStoredValue(int index) const
{
    syncMaster();
    if (index < 0 || index >= static_cast<int>(m_defs.size()) || !m_hasRow || m_state == DatasetState::Insert)
        return index >= static_cast<int>(m_defs.size()) ? storedValue(index) : nullValue();
    return m_row.values[index];
}

void Dataset::computeCalculatedFields() const
{
    if (m_calcValid || m_inCalc || m_extraDefs.empty())
        return;
    auto *self = const_cast<Dataset *>(this);
    self->m_inCalc = true;
    m_calcValues = QVariantList(int(m_extraDefs.size()));
    const int dataCount = static_cast<int>(m_defs.size());
    for (size_t i = 0; i < m_extraDefs.size(); ++i) {
        const Field::LookupLink &link = m_extraLinks[i];
        if (!link.source)
            continue;
        QVariantList keys;
        for (const QString &k : IndexDef::splitFields(link.keys))
            if (const Field *f = findField(k))
                keys << f->value();
        const QVariant found = link.source->lookup(link.sourceKeys, keys, link.resultField);
        if (found.isValid())
            if (auto stored = toStorage(m_extraDefs[i], found))
                m_calcValues[int(i)] = *stored;
    }
    if (m_events.onCalcFields && (m_hasRow || m_probe || m_state == DatasetState::Insert))
        (void)m_events.onCalcFields(*self);
    (void)dataCount;
    self->m_inCalc = false;
    m_calcValid = true;
}

bool Dataset::writeField(Field &field, const QVariant &value)
{
    const int dataCount = static_cast<int>(m_defs.size());
    const int index = field.index();
    if (index >= dataCount) {
        // Calculated fields take values only while onCalcFields runs.
        if (!m_inCalc) {
            fail(dbError(DbErrorCode::InvalidState, QStringLiteral("Campo calculado: ") + field.name(), m_name));
            return false;
        }
        auto stored = toStorage(field.definition(), value);
        if (!stored) {
            fail(dbError(DbErrorCode::InvalidValue, QStringLiteral("Valor inválido para o campo ") + field.name(), m_name));
            return false;
        }
        m_calcValues[index - dataCount] = *stored;
        return true;
    }
    if (!isEditing()) {
        fail(dbError(DbErrorCode::InvalidState, QStringLiteral("A tabela não está em modo de edição ou inclusão."), m_name));
        return false;
    }
    auto stored = toStorage(field.definition(), value);
    if (!stored) {
        fail(dbError(DbErrorCode::InvalidValue,
                     QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(value.toString(), field.displayLabel()),
                     m_name));
        return false;
    }
    const QVariant previous = m_buffer.values[index];
    m_buffer.values[index] = *stored;
    m_calcValid = false;
    // Handlers run from copies: a handler may detach or replace itself while it runs.
    if (const Field::Handler validate = field.onValidate()) {
        Status s = validate(field);
        if (!s) {
            m_buffer.values[index] = previous;
            m_calcValid = false;
            fail(s.error());
            return false;
        }
    }
    m_changed[size_t(index)] = true;
    m_modified = true;
    if (!m_inNewRowEvents)
        m_changedSinceNew = true;
    if (const Field::Handler change = field.onChange()) {
        Status s = change(field);
        if (!s) {
            fail(s.error());
            notify(DatasetChange::FieldValue, index);
            return false;
        }
    }
    notify(DatasetChange::FieldValue, index);
    return true;
}

// --- open and close -----------------------------------------------------------------

Status Dataset::open()
{
    if (isActive())
        return {};
    if (Status s = runEvent(m_events.beforeOpen); !s)
        return s;
    std::vector<FieldDef> defs;
    if (Status s = cursorOpen(defs); !s)
        return fail(s.error());
    m_defs = std::move(defs);
    buildFields();
    m_state = DatasetState::Browse;
    m_masterValuesApplied.reset();
    m_masterPending = false;
    if (m_filtered || m_filterCallback) {
        if (Status s = applyFilter(); !s) {
            cursorClose();
            m_state = DatasetState::Inactive;
            return fail(s.error());
        }
    }
    if (m_master) {
        const auto values = masterValues();
        std::optional<QVariantList> applied;
        if (m_master->isActive() && m_master->hasRow())
            applied = values;
        if (Status s = cursorApplyMaster(m_detailFields, applied); !s) {
            cursorClose();
            m_state = DatasetState::Inactive;
            return fail(s.error());
        }
        m_masterValuesApplied = applied;
    }
    Row row;
    auto r = cursorFirst(row);
    cursorOpenRead();
    if (!r) {
        cursorClose();
        m_state = DatasetState::Inactive;
        return fail(r.error());
    }
    if (*r)
        setCurrent(row);
    else
        setNoRow();
    m_bof = true;
    notify(DatasetChange::State);
    notify(DatasetChange::Data);
    if (Status s = runEvent(m_events.afterOpen); !s)
        return s;
    if (m_hasRow)
        return runEvent(m_events.afterScroll);
    return {};
}

void Dataset::close()
{
    if (!isActive())
        return;
    if (Status s = runEvent(m_events.beforeClose); !s)
        return;
    cursorClose();
    m_state = DatasetState::Inactive;
    m_masterPending = false;
    m_hasRow = false;
    m_eof = m_bof = true;
    m_modified = false;
    m_row = Row();
    m_buffer = Row();
    m_calcValid = false;
    notify(DatasetChange::State);
    notify(DatasetChange::Data);
    (void)runEvent(m_events.afterClose);
}

void Dataset::closeForDestruction()
{
    if (!isActive())
        return;
    m_events = DatasetEvents();
    m_listeners.clear();
    cursorClose();
    m_state = DatasetState::Inactive;
    m_hasRow = false;
}

// --- navigation ---------------------------------------------------------------------

void Dataset::setCurrent(const Row &row)
{
    m_row = row;
    m_hasRow = true;
    m_eof = m_bof = false;
    m_calcValid = false;
}

void Dataset::setNoRow()
{
    m_row = Row();
    m_hasRow = false;
    m_eof = m_bof = true;
    m_calcValid = false;
}

Status Dataset::checkBrowseMode()
{
    syncMaster();
    if (!isActive())
        return fail(notActive());
    if (isEditing()) {
        updateRecord();
        if (m_modified)
            return post();
        return cancel();
    }
    return {};
}

Status Dataset::scrolled()
{
    notify(DatasetChange::Scroll);
    return runEvent(m_events.afterScroll);
}

Status Dataset::first()
{
    if (Status s = checkBrowseMode(); !s)
        return s;
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s;
    Row row;
    auto r = cursorFirst(row);
    if (!r)
        return fail(r.error());
    if (*r)
        setCurrent(row);
    else
        setNoRow();
    m_bof = true;
    return scrolled();
}

Status Dataset::last()
{
    if (Status s = checkBrowseMode(); !s)
        return s;
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s;
    Row row;
    auto r = cursorLast(row);
    if (!r)
        return fail(r.error());
    if (*r)
        setCurrent(row);
    else
        setNoRow();
    m_eof = true;
    return scrolled();
}

Status Dataset::moveTo(Result<bool> (Dataset::*step)(Row &), bool forward)
{
    if (Status s = checkBrowseMode(); !s)
        return s;
    if (!m_hasRow) {
        m_eof = m_bof = true;
        return {};
    }
    if (forward ? m_eof : m_bof)
        return {};
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s;
    Row row;
    auto r = (this->*step)(row);
    if (!r)
        return fail(r.error());
    if (!*r) {
        (forward ? m_eof : m_bof) = true;
        return {};
    }
    setCurrent(row);
    return scrolled();
}

Status Dataset::next() { return moveTo(&Dataset::cursorNext, true); }
Status Dataset::prior() { return moveTo(&Dataset::cursorPrior, false); }

Status Dataset::moveBy(int distance)
{
    while (distance > 0) {
        if (Status s = next(); !s)
            return s;
        if (m_eof)
            break;
        --distance;
    }
    while (distance < 0) {
        if (Status s = prior(); !s)
            return s;
        if (m_bof)
            break;
        ++distance;
    }
    return {};
}

qint64 Dataset::recordCount()
{
    if (!isActive())
        return 0;
    syncMaster();
    auto n = cursorCount();
    if (!n) {
        fail(n.error());
        return 0;
    }
    return *n;
}

// --- editing ------------------------------------------------------------------------

Status Dataset::insert()
{
    if (!isActive())
        return fail(notActive());
    if (Status s = checkBrowseMode(); !s)
        return s;
    if (Status s = runEvent(m_events.beforeInsert); !s)
        return s;
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s;
    m_savedRow = m_row;
    m_savedHasRow = m_hasRow;
    m_buffer = Row();
    m_buffer.values = QVariantList(int(m_defs.size()));
    m_changed.assign(m_defs.size(), false);
    m_state = DatasetState::Insert;
    m_calcValid = false;
    fillMasterLink();
    if (m_events.onNewRecord) {
        Status s = m_events.onNewRecord(*this);
        if (!s) {
            m_state = DatasetState::Browse;
            m_calcValid = false;
            return fail(s.error());
        }
    }
    m_modified = false;
    m_changedSinceNew = false;
    notify(DatasetChange::State);
    notify(DatasetChange::Record);
    m_inNewRowEvents = true;
    Status after = runEvent(m_events.afterInsert);
    m_inNewRowEvents = false;
    if (!after)
        return after;
    return runEvent(m_events.afterScroll);
}

Status Dataset::append() { return insert(); }

Status Dataset::edit()
{
    if (!isActive())
        return fail(notActive());
    syncMaster();
    if (isEditing())
        return {};
    if (!m_hasRow)
        return insert();
    if (Status s = runEvent(m_events.beforeEdit); !s)
        return s;
    while (true) {
        // Lock the row and read it again: another workstation may have changed it since.
        Row fresh;
        auto r = cursorBeginEdit(m_row.rowId, fresh);
        if (r && *r) {
            m_row = fresh;
            break;
        }
        const Error error = r ? dbError(DbErrorCode::InvalidState,
                                        QStringLiteral("O registro foi apagado por outro usuário."), m_name)
                              : r.error();
        const ErrorAction action = m_events.onEditError ? m_events.onEditError(*this, error) : ErrorAction::Fail;
        if (action == ErrorAction::Retry)
            continue;
        return fail(action == ErrorAction::Abort ? abortError() : error);
    }
    m_buffer = m_row;
    m_changed.assign(m_defs.size(), false);
    m_state = DatasetState::Edit;
    m_modified = false;
    m_calcValid = false;
    notify(DatasetChange::State);
    notify(DatasetChange::Record);
    return runEvent(m_events.afterEdit);
}

Status Dataset::doPost()
{
    if (m_state == DatasetState::Insert)
        return cursorInsert(m_buffer);
    return cursorUpdate(m_buffer, m_changed);
}

Status Dataset::post()
{
    if (!isActive())
        return fail(notActive());
    if (!isEditing())
        return {};
    updateRecord();
    if (Status s = runEvent(m_events.beforePost); !s)
        return s;
    while (true) {
        Status s = doPost();
        if (s)
            break;
        const ErrorAction action = m_events.onPostError ? m_events.onPostError(*this, s.error()) : ErrorAction::Fail;
        if (action == ErrorAction::Retry)
            continue;
        if (!isEditing())
            return fail(s.error());  // the handler closed or cancelled the dataset
        return fail(action == ErrorAction::Abort ? abortError() : s.error());
    }
    const qint64 rowId = m_buffer.rowId;
    cursorEndEdit();
    m_state = DatasetState::Browse;
    m_modified = false;
    Row row;
    auto r = cursorSeekRow(rowId, row);
    if (r && *r)
        setCurrent(row);
    else if (m_savedHasRow && m_buffer.rowId < 0)
        setCurrent(m_savedRow);
    else {
        Row any;
        auto f = cursorFirst(any);
        if (f && *f)
            setCurrent(any);
        else
            setNoRow();
    }
    notify(DatasetChange::State);
    notify(DatasetChange::Data);
    return runEvent(m_events.afterPost);
}

Status Dataset::cancel()
{
    if (!isEditing())
        return {};
    if (Status s = runEvent(m_events.beforeCancel); !s)
        return s;
    const bool wasInsert = m_state == DatasetState::Insert;
    cursorEndEdit();
    m_state = DatasetState::Browse;
    m_modified = false;
    m_calcValid = false;
    if (wasInsert) {
        if (m_savedHasRow)
            setCurrent(m_savedRow);
        else
            setNoRow();
    }
    notify(DatasetChange::State);
    notify(DatasetChange::Record);
    return runEvent(m_events.afterCancel);
}

Status Dataset::deleteRecord()
{
    if (!isActive())
        return fail(notActive());
    syncMaster();
    if (m_state == DatasetState::Insert)
        return cancel();
    if (!m_hasRow)
        return fail(dbError(DbErrorCode::InvalidState, QStringLiteral("Não há registro para apagar."), m_name));
    if (Status s = runEvent(m_events.beforeDelete); !s)
        return s;
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s;
    while (true) {
        Status s = cursorDelete(m_row);
        if (s)
            break;
        const ErrorAction action = m_events.onDeleteError ? m_events.onDeleteError(*this, s.error()) : ErrorAction::Fail;
        if (action == ErrorAction::Retry)
            continue;
        return fail(action == ErrorAction::Abort ? abortError() : s.error());
    }
    m_state = DatasetState::Browse;
    m_modified = false;
    Row row;
    auto r = cursorNext(row);
    if (r && *r) {
        setCurrent(row);
    } else {
        auto p = cursorPrior(row);
        if (p && *p) {
            setCurrent(row);
            m_eof = true;
        } else {
            setNoRow();
        }
    }
    notify(DatasetChange::State);
    notify(DatasetChange::Data);
    if (Status s = runEvent(m_events.afterDelete); !s)
        return s;
    return runEvent(m_events.afterScroll);
}

Status Dataset::refresh()
{
    if (Status s = checkBrowseMode(); !s)
        return s;
    if (Status s = runEvent(m_events.beforeRefresh); !s)
        return s;
    const Bookmark mark = bookmark();
    cursorInvalidate();
    Row row;
    Result<bool> r = mark.isValid() ? cursorGoto(mark, row) : Result<bool>(false);
    if (!r)
        return fail(r.error());
    if (!*r) {
        r = cursorFirst(row);
        if (!r)
            return fail(r.error());
    }
    if (*r)
        setCurrent(row);
    else
        setNoRow();
    notify(DatasetChange::Data);
    return runEvent(m_events.afterRefresh);
}

Status Dataset::resetToFirst()
{
    Row row;
    auto r = cursorFirst(row);
    if (!r)
        return fail(r.error());
    if (*r)
        setCurrent(row);
    else
        setNoRow();
    m_bof = true;
    notify(DatasetChange::Data);
    if (m_hasRow)
        return runEvent(m_events.afterScroll);
    return {};
}

Status Dataset::positionOn(const Row &row)
{
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s;
    setCurrent(row);
    return scrolled();
}

Status Dataset::afterViewChange()
{
    return resetToFirst();
}

// --- filters ------------------------------------------------------------------------

Status Dataset::applyFilter()
{
    return cursorApplyFilter(m_filterExpression, m_filterOptions, m_filtered);
}

Status Dataset::setFilter(const QString &expression)
{
    auto parsed = FilterExpression::parse(expression);
    if (!parsed)
        return fail(parsed.error());
    if (isActive())
        if (Status s = checkBrowseMode(); !s)
            return s;
    m_filterText = expression;
    m_filterExpression = *parsed;
    if (isActive() && m_filtered) {
        if (Status s = applyFilter(); !s)
            return fail(s.error());
        return resetToFirst();
    }
    return {};
}

Status Dataset::setFiltered(bool on)
{
    if (isActive())
        if (Status s = checkBrowseMode(); !s)
            return s;
    if (m_filtered == on)
        return {};
    m_filtered = on;
    if (isActive()) {
        if (Status s = applyFilter(); !s) {
            m_filtered = !on;
            return fail(s.error());
        }
        return resetToFirst();
    }
    return {};
}

Status Dataset::setFilterOptions(const FilterOptions &options)
{
    m_filterOptions = options;
    if (isActive() && m_filtered) {
        if (Status s = checkBrowseMode(); !s)
            return s;
        if (Status s = applyFilter(); !s)
            return fail(s.error());
        return resetToFirst();
    }
    return {};
}

Status Dataset::setFilterCallback(std::function<bool(Dataset &)> accept)
{
    m_filterCallback = std::move(accept);
    if (isActive() && m_filtered) {
        if (Status s = checkBrowseMode(); !s)
            return s;
        cursorInvalidate();
        return resetToFirst();
    }
    return {};
}

bool Dataset::acceptRow(const Row &row)
{
    if (!hasFilterCallback())
        return true;
    const Row *saved = m_probe;
    m_probe = &row;
    m_calcValid = false;
    const bool ok = m_filterCallback(*this);
    m_probe = saved;
    m_calcValid = false;
    return ok;
}

// --- searching ----------------------------------------------------------------------

QVariantList Dataset::rowKey(const Row &) const { return {}; }

Result<bool> Dataset::cursorLocate(const QStringList &fields, const QVariantList &values, const LocateOptions &options,
                                   Row &row)
{
    std::vector<int> indexes;
    for (const QString &name : fields) {
        const Field *f = findField(name);
        if (!f || f->index() >= static_cast<int>(m_defs.size()))
            return dbError(DbErrorCode::FieldNotFound, QStringLiteral("Campo não encontrado: ") + name, m_name);
        indexes.push_back(f->index());
    }
    const Bookmark saved = bookmark();
    Row candidate;
    auto r = cursorFirst(candidate);
    while (r && *r) {
        bool match = true;
        for (size_t i = 0; i < indexes.size() && match; ++i)
            match = valuesMatch(m_defs[size_t(indexes[i])], candidate.values[indexes[i]],
                                i < size_t(values.size()) ? values[int(i)] : QVariant(), options);
        if (match) {
            row = candidate;
            return true;
        }
        r = cursorNext(candidate);
    }
    if (!r)
        return r.error();
    Row back;
    if (saved.isValid())
        (void)cursorGoto(saved, back);
    return false;
}

Result<bool> Dataset::locate(const QString &fields, const QVariantList &values, const LocateOptions &options)
{
    if (Status s = checkBrowseMode(); !s)
        return s.error();
    Row row;
    auto r = cursorLocate(IndexDef::splitFields(fields), values, options, row);
    if (!r)
        return fail(r.error());
    if (!*r)
        return false;
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s.error();
    setCurrent(row);
    if (Status s = scrolled(); !s)
        return s.error();
    return true;
}

QVariant Dataset::lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields)
{
    if (!isActive())
        return {};
    Row row;
    const Bookmark saved = bookmark();
    auto r = cursorLocate(IndexDef::splitFields(keyFields), values, {}, row);
    if (!r) {
        fail(r.error());
        return {};
    }
    QVariant result;
    if (*r) {
        const QStringList names = IndexDef::splitFields(resultFields);
        QVariantList list;
        const Row *savedProbe = m_probe;
        m_probe = &row;
        m_calcValid = false;
        for (const QString &name : names)
            if (const Field *f = findField(name))
                list << f->value();
        m_probe = savedProbe;
        m_calcValid = false;
        result = list.size() == 1 ? list.first() : QVariant(list);
    }
    Row back;
    if (saved.isValid())
        (void)cursorGoto(saved, back);
    return result;
}

Status Dataset::readAhead(const Row *after, int limit, std::vector<Row> &out, const QList<int> &fields)
{
    if (!isActive())
        return fail(notActive());
    syncMaster();
    if (Status s = cursorPeek(after, limit, out, fields); !s)
        return fail(s.error());
    return {};
}

Status Dataset::readBehind(const Row &before, int limit, std::vector<Row> &out, const QList<int> &fields)
{
    if (!isActive())
        return fail(notActive());
    syncMaster();
    std::vector<Row> rows;
    if (Status s = cursorPeekBefore(before, limit, rows, fields); !s)
        return fail(s.error());
    out.insert(out.end(), std::make_move_iterator(rows.rbegin()), std::make_move_iterator(rows.rend()));
    return {};
}

Status Dataset::readAround(const Row &row, int before, int after, std::vector<Row> &above, std::vector<Row> &below,
                           const QList<int> &fields)
{
    if (!isActive())
        return fail(notActive());
    syncMaster();
    std::vector<Row> nearestFirst;
    const Status s = cursorPeekAround(row, before, after, nearestFirst, below, fields);
    above.insert(above.end(), std::make_move_iterator(nearestFirst.rbegin()), std::make_move_iterator(nearestFirst.rend()));
    if (!s)
        return fail(s.error());
    return {};
}

Status Dataset::cursorPeekAround(const Row &row, int before, int after, std::vector<Row> &above, std::vector<Row> &below,
                                 const QList<int> &fields)
{
    if (Status s = cursorPeekBefore(row, before, above, fields); !s)
        return s;
    return cursorPeek(&row, after, below, fields);
}

Bookmark Dataset::bookmark() const
{
    syncMaster();
    if (!m_hasRow)
        return {};
    return Bookmark{m_row.rowId, rowKey(m_row)};
}

Status Dataset::gotoBookmark(const Bookmark &mark)
{
    if (Status s = checkBrowseMode(); !s)
        return s;
    if (!mark.isValid())
        return fail(dbError(DbErrorCode::InvalidState, QStringLiteral("Marcador inválido."), m_name));
    if (Status s = runEvent(m_events.beforeScroll); !s)
        return s;
    Row row;
    auto r = cursorGoto(mark, row);
    if (!r)
        return fail(r.error());
    if (!*r)
        return fail(dbError(DbErrorCode::InvalidState, QStringLiteral("Registro não encontrado."), m_name));
    setCurrent(row);
    return scrolled();
}

bool Dataset::bookmarkValid(const Bookmark &mark)
{
    if (!isActive() || !mark.isValid())
        return false;
    syncMaster();
    Row row;
    const Bookmark saved = bookmark();
    auto r = cursorGoto(mark, row);
    Row back;
    if (saved.isValid())
        (void)cursorGoto(saved, back);
    return r && *r;
}

// --- master-detail ------------------------------------------------------------------

QVariantList Dataset::masterValues() const
{
    QVariantList values;
    if (!m_master)
        return values;
    for (const QString &name : m_masterFields) {
        const Field *f = m_master->findField(name);
        values << (f ? f->storedValue() : QVariant());
    }
    return values;
}

void Dataset::fillMasterLink()
{
    if (!m_master || !m_master->isActive()
        || !(m_master->hasRow() || m_master->m_state == DatasetState::Insert))
        return;
    const QVariantList values = masterValues();
    for (qsizetype i = 0; i < m_detailFields.size() && i < values.size(); ++i) {
        if (values[i].isNull())
            continue;
        const Field *f = findField(m_detailFields[i]);
        if (!f || f->index() >= static_cast<int>(m_defs.size()))
            continue;
        const auto index = static_cast<size_t>(f->index());
        if (auto stored = toStorage(m_defs[index], values[i])) {
            m_buffer.values[f->index()] = *stored;
            m_changed[index] = true;
        }
    }
}

Status Dataset::setMasterSource(Dataset *master, const QString &masterFields, const QString &detailFields)
{
    if (m_master)
        m_master->m_details.erase(std::remove(m_master->m_details.begin(), m_master->m_details.end(), this),
                                  m_master->m_details.end());
    m_master = master;
    m_masterFields = IndexDef::splitFields(masterFields);
    m_detailFields = IndexDef::splitFields(detailFields);
    m_masterValuesApplied.reset();
    m_masterPending = false;
    if (master)
        master->m_details.push_back(this);
    if (isActive()) {
        if (Status s = checkBrowseMode(); !s)
            return s;
        if (!master) {
            if (Status s = cursorApplyMaster({}, std::nullopt); !s)
                return fail(s.error());
            return resetToFirst();
        }
        applyMaster();
    }
    return {};
}

bool Dataset::canFollowLazily() const
{
    if (!m_listeners.empty() || m_events.afterScroll || m_state != DatasetState::Browse)
        return false;
    for (const Dataset *d : m_details)
        if (d->isActive() && !d->canFollowLazily())
            return false;
    return true;
}

void Dataset::followMaster()
{
    if (!isActive() || !m_master)
        return;
    std::optional<QVariantList> values;
    if (m_master->isActive() && (m_master->hasRow() || m_master->m_state == DatasetState::Insert))
        values = masterValues();
    if (m_masterValuesApplied.has_value() == values.has_value() && (!values || *m_masterValuesApplied == *values))
        return;
    // A master being edited or inserted is followed at once, as before: its key may
    // still change before the detail is used.
    if (m_master->m_state == DatasetState::Browse && canFollowLazily()) {
        m_masterPending = true;
        return;
    }
    m_masterPending = false;
    applyMaster();
}

void Dataset::applyPendingMaster()
{
    m_masterPending = false;
    if (!isActive() || !m_master)
        return;
    std::optional<QVariantList> values;
    if (m_master->isActive() && (m_master->hasRow() || m_master->m_state == DatasetState::Insert))
        values = masterValues();
    if (m_masterValuesApplied.has_value() == values.has_value() && (!values || *m_masterValuesApplied == *values)) {
        // The master came back to the key already read: had the detail followed each
        // move, it would stand on the first row again.
        (void)resetToFirst();
        return;
    }
    applyMaster();
}

void Dataset::applyMaster()
{
    if (!isActive() || !m_master)
        return;
    std::optional<QVariantList> values;
    if (m_master->isActive() && (m_master->hasRow() || m_master->m_state == DatasetState::Insert))
        values = masterValues();
    if (m_masterValuesApplied.has_value() == values.has_value() && (!values || *m_masterValuesApplied == *values))
        return;
    if (Status s = checkBrowseMode(); !s)
        return;
    if (Status s = cursorApplyMaster(m_detailFields, values); !s) {
        fail(s.error());
        return;
    }
    m_masterValuesApplied = values;
    (void)resetToFirst();
}

} // namespace platform::db
