// Dataset-to-controls link and the binding of one control to one field.
#include "platform/ui/datasource.h"

#include "platform/errors/abort.h"
#include "platform/ui/messagebox.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

using db::DatasetChange;

DataSource::DataSource(db::Dataset *dataset, QObject *parent)
    : QObject(parent)
    , m_dataset(dataset)
{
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
    emit updateRecordRequested();
    const auto controls = m_controls;
    for (FieldControl *c : controls) {
        if (Status s = c->commit(); !s)
            return s;
    }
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
