// Dataset-to-controls link and the binding of one control to one field.
#include "platform/ui/datasource.h"

#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/leavegate.h"
#include "platform/ui/messagebox.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform::ui {

using db::DatasetChange;

namespace {

std::vector<DataSource *> &sources()
{
    static std::vector<DataSource *> list;
    return list;
}

/// The key fields of `dataset` the user fills (a table's primary key without an
/// automatic number); empty when there are none.
QList<const db::Field *> keyFields(db::Dataset &dataset)
{
    QList<const db::Field *> fields;
    const auto *table = dynamic_cast<db::Table *>(&dataset);
    if (!table)
        return fields;
    const db::IndexDef *key = table->definition().primaryKey();
    if (!key)
        return fields;
    for (const QString &name : key->fields) {
        const db::Field *f = dataset.findField(name);
        if (!f || f->kind() == db::FieldKind::AutoIncrement)
            return {};
        fields << f;
    }
    return fields;
}

bool leavesTheRow(RecordAction a)
{
    return a == RecordAction::First || a == RecordAction::Prior || a == RecordAction::Next || a == RecordAction::Last
           || a == RecordAction::Insert;
}

/// Applies `rule` to the edited row. `closing` false: a move follows, which stores the
/// row itself (so that it lands where the user asked); true: the window closes, and
/// the row is stored or dropped here.
Status askToLeave(db::Dataset &ds, LeaveRule rule, bool closing, QWidget *parent,
                  const std::function<Status()> &windowStore = {})
{
    const auto store = [&ds, closing, &windowStore]() -> Status {
        if (!closing)
            return Status{};
        return windowStore ? windowStore() : ds.post();
    };
    switch (rule) {
    case LeaveRule::Post:
        return store();
    case LeaveRule::Cancel:
        return ds.cancel();
    case LeaveRule::AskCancel:
        if (!askYesNo(parent, QStringLiteral("Deseja cancelar as últimas alterações ?")))
            return silentAbort();
        return ds.cancel();
    case LeaveRule::Ask:
    case LeaveRule::AskDropNew:
        if (!closing) {
            if (askYesNo(parent, QStringLiteral("Confirma a gravação destes dados ?")))
                return {};
            if (rule == LeaveRule::AskDropNew && ds.state() == db::DatasetState::Insert)
                if (Status s = ds.cancel(); !s)
                    return s;
            return silentAbort();
        }
        [[fallthrough]];
    case LeaveRule::AskSave:
        break;
    }
    const QString question = rule == LeaveRule::AskSave ? QStringLiteral("Deseja salvar estes dados?")
                                                        : QStringLiteral("Confirma a gravação destes dados ?");
    switch (showMessage(parent, MessageKind::Confirmation, question, Button::Yes | Button::No | Button::Cancel)) {
    case Button::Yes:
        return store();
    case Button::No:
        return ds.cancel();
    default:
        return silentAbort();
    }
}

} // namespace

DataSource::DataSource(db::Dataset *dataset, QObject *parent)
    : QObject(parent)
    , m_dataset(dataset)
{
    sources().push_back(this);
    installLeaveGate();
    if (m_dataset) {
        m_listener = m_dataset->addListener([this](DatasetChange change, int fieldIndex) {
            const auto controls = m_controls;
            for (FieldControl *c : controls) {
                if (std::find(m_controls.begin(), m_controls.end(), c) != m_controls.end())
                    c->datasetChanged(static_cast<int>(change), fieldIndex);
            }
            emit changed(static_cast<int>(change), fieldIndex);
        });
    }
}

DataSource::~DataSource()
{
    std::erase(sources(), this);
    if (m_dataset)
        m_dataset->removeListener(m_listener);
    for (FieldControl *c : m_controls)
        c->m_source = nullptr;
}

Status DataSource::edit()
{
    if (!m_dataset)
        return silentAbort();
    return m_dataset->edit();
}

Status DataSource::updateRecord()
{
    m_cellRefused = false;
    emit updateRecordRequested();
    if (std::exchange(m_cellRefused, false))
        return silentAbort();
    const auto controls = m_controls;
    for (FieldControl *c : controls) {
        if (Status s = c->commit(); !s)
            return s;
    }
    return {};
}

const std::vector<DataSource *> &DataSource::all() { return sources(); }

void DataSource::setLeaveRules(LeaveRule row, LeaveRule window, std::optional<LeaveRule> esc)
{
    m_rowRule = row;
    m_windowRule = window;
    m_escRule = esc.value_or(window);
}

void DataSource::addView(QWidget *view)
{
    std::erase_if(m_views, [](const QPointer<QWidget> &v) { return v.isNull(); });
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.emplace_back(view);
}

bool DataSource::isShownIn(const QWidget *window) const
{
    const auto inside = [window](QWidget *w) { return w && (w == window || window->isAncestorOf(w)); };
    for (const QPointer<QWidget> &v : m_views)
        if (inside(v))
            return true;
    for (FieldControl *c : m_controls)
        if (inside(c->widget()))
            return true;
    return false;
}

bool DataSource::isBlankNewRow() const
{
    if (!m_dataset || m_dataset->state() != db::DatasetState::Insert)
        return false;
    const QList<const db::Field *> fields = keyFields(*m_dataset);
    if (fields.isEmpty())
        return false;
    for (const db::Field *f : fields)
        if (!f->isNull() && !f->asString().trimmed().isEmpty())
            return false;
    return true;
}

/// A new row is dropped when nothing was typed in it, or when every field the user
/// fills is empty; with its key left empty and something else typed, it stays on
/// screen with the reason it cannot be stored.
/// `explicitPost`: the user asked to store the row (the navigator's post): only a row
/// whose key the user fills and left empty is refused or dropped.
static Status settleBlankRow(db::Dataset &ds, const DataSource &source, bool explicitPost = false)
{
    if (ds.state() != db::DatasetState::Insert)
        return {};
    if (explicitPost) {
        if (!source.isBlankNewRow())
            return {};
        if (!ds.isChangedSinceNew())
            return ds.cancel();
        return Error{QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(keyFields(ds).first()->displayLabel())};
    }
    // A new row the user has not changed is dropped: the values its master link and its
    // new-row events gave it are its defaults, not something typed.
    if (!ds.isChangedSinceNew())
        return ds.cancel();
    if (keyFields(ds).isEmpty()) {
        // No key the user fills (an automatic number): a new row where every field the
        // user can fill is empty holds nothing to keep.
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const db::Field &f = ds.field(i);
            if (f.kind() == db::FieldKind::AutoIncrement || f.isCalculated() || f.isReadOnly())
                continue;
            if (!f.isNull() && !f.asString().trimmed().isEmpty())
                return {};
        }
        return ds.cancel();
    }
    if (!source.isBlankNewRow())
        return {};
    const db::Field *f = keyFields(ds).first();
    return Error{QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(f->displayLabel())};
}

Status DataSource::beforeAction(RecordAction action, QWidget *parent)
{
    db::Dataset *ds = m_dataset;
    if (!ds || !ds->isActive())
        return {};
    const bool drops = action == RecordAction::Cancel || action == RecordAction::Delete;
    if (action == RecordAction::Cancel && ds->isEditing())
        emit cellEditsDropped();
    if (ds->isEditing() && !drops && action != RecordAction::Edit) {
        if (Status s = updateRecord(); !s)
            return s;
        if (leavesTheRow(action) || action == RecordAction::Post) {
            if (Status s = settleBlankRow(*ds, *this, action == RecordAction::Post); !s)
                return s;
        }
    }
    if (m_before)
        return m_before(action);
    if (action == RecordAction::Delete) {
        if (m_asksBeforeDelete && !askYesNo(parent, QStringLiteral("Confirma a exclusão destes dados ?")))
            return silentAbort();
        return {};
    }
    if (action == RecordAction::Cancel) {
        if (ds->isEditing() && !askYesNo(parent, QStringLiteral("Deseja cancelar as últimas alterações ?")))
            return silentAbort();
        return {};
    }
    if (leavesTheRow(action) && ds->isEditing())
        return askToLeave(*ds, m_rowRule, false, parent);
    return {};
}

bool DataSource::rowTouched() const
{
    const db::Dataset *ds = m_dataset;
    if (!ds || !ds->isActive() || !ds->isEditing())
        return false;
    // A row put in edit always counts (a field's own events may leave its modified
    // flag clear); a new one only once something was changed or typed.
    return ds->state() != db::DatasetState::Insert || ds->isChangedSinceNew()
        || std::any_of(m_controls.begin(), m_controls.end(), [](const FieldControl *c) { return c->hasPendingValue(); });
}

Status DataSource::cancelRow(QWidget *parent)
{
    db::Dataset *ds = m_dataset;
    if (!ds || !ds->isActive() || !ds->isEditing())
        return {};
    emit cellEditsDropped();
    // A new row nobody typed into (only its defaults, set when it was opened) goes
    // without a question.
    const bool typed = rowTouched();
    if (typed && m_escRule != LeaveRule::Cancel)
        if (Status s = beforeAction(RecordAction::Cancel, parent); !s)
            return s;
    // The window's own step may have left the row already.
    if (ds->isEditing())
        if (Status s = ds->cancel(); !s)
            return s;
    // The row's changes are gone: an open cell closes without writing its text back.
    emit rowLeft();
    return {};
}

Status DataSource::leave(QWidget *parent, bool byEsc)
{
    db::Dataset *ds = m_dataset;
    if (!ds || !ds->isActive() || !ds->isEditing())
        return {};
    // An Esc declared apart from the close, that drops: what is typed goes with the
    // row, also a value the field would refuse.
    const bool ownEsc = byEsc && m_escRule != m_windowRule;
    if (ownEsc && m_escRule == LeaveRule::Cancel) {
        if (Status s = ds->cancel(); !s)
            return s;
        for (FieldControl *c : m_controls)
            c->reload();
        emit rowLeft();
        return {};
    }
    if (Status s = updateRecord(); !s)
        return s;
    // A row nobody changed (a new one holding only the values of its master link and
    // its new-row events, or one put in edit and left as it was) goes without a
    // question; any other is left to the window's rule (its own post refuses what it
    // cannot store).
    if (!ds->isChangedSinceNew() && !(m_windowLeave && m_leaveJudgesUntouched && !ownEsc))
        if (Status s = ds->cancel(); !s)
            return s;
    if (ds->isEditing()) {
        // An Esc declared apart from the close follows its own rule; otherwise the
        // window's own step or its rule.
        const Status s = ownEsc ? askToLeave(*ds, m_escRule, true, parent, m_store)
            : m_windowLeave      ? m_windowLeave()
                                 : askToLeave(*ds, m_windowRule, true, parent, m_store);
        if (!s)
            return s;
    }
    emit rowLeft();
    return {};
}

void DataSource::attach(FieldControl *control)
{
    if (std::find(m_controls.begin(), m_controls.end(), control) == m_controls.end())
        m_controls.push_back(control);
}

void DataSource::detach(FieldControl *control) { std::erase(m_controls, control); }

FieldControl::~FieldControl()
{
    if (m_source)
        m_source->detach(this);
}

void FieldControl::bind(DataSource *source, const QString &fieldName)
{
    if (m_source)
        m_source->detach(this);
    m_source = source;
    m_fieldName = fieldName;
    if (m_source)
        m_source->attach(this);
    reload();
}

QString FieldControl::fieldLabel() const
{
    if (const db::Field *f = field())
        return f->displayLabel();
    if (m_source && m_source->dataset()) {
        const QString label = m_source->dataset()->fieldDisplayOf(m_fieldName).label;
        if (!label.isEmpty())
            return label;
    }
    return m_fieldName;
}

db::Field *FieldControl::field() const
{
    if (!m_source || !m_source->dataset() || !m_source->dataset()->isActive())
        return nullptr;
    return m_source->dataset()->findField(m_fieldName);
}

bool FieldControl::canEdit() const
{
    db::Field *f = field();
    if (!f || f->isCalculated() || f->isReadOnly())
        return false;
    return m_source->dataset()->isEditing() || m_source->autoEdit();
}

void FieldControl::reload()
{
    m_busy = true;
    db::Field *f = field();
    showValue(f);
    setEditAllowed(canEdit());
    m_modified = false;
    m_busy = false;
}

bool FieldControl::userEdited()
{
    if (m_busy)
        return true;
    db::Field *f = field();
    if (!f || f->isCalculated() || f->isReadOnly())
        return false;
    db::Dataset *ds = m_source->dataset();
    if (!ds->isEditing()) {
        if (!m_source->autoEdit()) {
            reload();
            return false;
        }
        // The edit reloads every control; this one keeps what the user typed.
        m_busy = true;
        const Status s = ds->edit();
        m_busy = false;
        if (!s) {
            reload();
            if (!isSilentAbort(s))
                showError(widget(), s.error());
            return false;
        }
    }
    m_modified = true;
    return true;
}

Status FieldControl::commit()
{
    if (!m_modified)
        return {};
    db::Field *f = field();
    if (!f) {
        m_modified = false;
        return {};
    }
    db::Dataset *ds = m_source->dataset();
    if (!ds->isEditing()) {
        if (Status s = ds->edit(); !s)
            return s;
    }
    m_busy = true;
    const Status s = storeValue(*f);
    m_busy = false;
    if (!s)
        return s;
    m_modified = false;
    // Show the value as stored (cut to size, formatted).
    reload();
    return {};
}

void FieldControl::commitOnLeave()
{
    const Status s = commit();
    if (s)
        return;
    if (!isSilentAbort(s))
        showError(widget(), s.error());
    QPointer<QWidget> w = widget();
    QTimer::singleShot(0, w, [w] {
        if (w)
            w->setFocus(Qt::OtherFocusReason);
    });
}

void FieldControl::commitChoice(bool editable)
{
    if (!editable || !userEdited()) {
        reload();
        return;
    }
    if (Status s = commit(); !s) {
        if (!isSilentAbort(s))
            showError(widget(), s.error());
        reload();
    }
}

void FieldControl::datasetChanged(int change, int fieldIndex)
{
    if (m_busy)
        return;
    if (static_cast<DatasetChange>(change) == DatasetChange::UpdateRecord) {
        // A post (or a move that posts) is about to run: what is still being typed
        // goes into the field first, or it would be lost.
        if (const Status s = commit(); !s) {
            if (!isSilentAbort(s))
                showError(widget(), s.error());
            return;
        }
        db::Field *f = field();
        if (f && f->isNull() && !f->isCalculated() && !f->isReadOnly() && m_source->dataset()->isEditing()) {
            m_busy = true;
            const Status s = settleEmptyValue(*f);
            m_busy = false;
            if (!s && !isSilentAbort(s))
                showError(widget(), s.error());
        }
        return;
    }
    if (static_cast<DatasetChange>(change) == DatasetChange::FieldValue) {
        db::Field *f = field();
        if (!f || f->index() != fieldIndex)
            return;
    }
    reload();
}

} // namespace platform::ui
