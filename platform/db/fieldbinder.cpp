// Field-to-widget binding for record windows.
#include "platform/db/fieldbinder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace platform::db {

FieldBinder::FieldBinder(Dataset *dataset, QObject *parent) : QObject(parent), m_dataset(dataset)
{
    m_listener = m_dataset->addListener([this](DatasetChange change, int field) {
        if (change == DatasetChange::UpdateRecord)
            writePending();
        else if (change == DatasetChange::FieldValue)
            load(field);
        else {
            if (!m_dataset->isEditing())
                for (Binding &b : m_bindings)
                    b.pending = false;  // posted or cancelled: show the row as it is
            load();
        }
    });
}

FieldBinder::~FieldBinder() { m_dataset->removeListener(m_listener); }

FieldBinder::Binding *FieldBinder::bindingOf(QWidget *widget)
{
    for (Binding &b : m_bindings)
        if (b.widget == widget)
            return &b;
    return nullptr;
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    m_bindings.push_back({edit, field, false});
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        if (Binding *b = bindingOf(edit))
            startEdit(*b);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (Binding *b = bindingOf(edit))
            write(*b);
    });
    loadOne(m_bindings.back());
}

void FieldBinder::bind(QCheckBox *box, const QString &field)
{
    m_bindings.push_back({box, field, false});
    connect(box, &QCheckBox::clicked, this, [this, box] {
        if (Binding *b = bindingOf(box)) {
            startEdit(*b);
            write(*b);
        }
    });
    loadOne(m_bindings.back());
}

void FieldBinder::bind(QPlainTextEdit *edit, const QString &field)
{
    m_bindings.push_back({edit, field, false});
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        if (Binding *b = bindingOf(edit); b && !m_loading)
            startEdit(*b);
    });
    loadOne(m_bindings.back());
}

void FieldBinder::startEdit(Binding &b)
{
    if (m_loading)
        return;
    b.pending = true;
    if (!m_dataset->isEditing()) {
        // Typing in a bound widget starts editing the current row, as the engine's controls did.
        if (Status s = m_dataset->edit(); !s) {
            b.pending = false;
            emit writeFailed(s.error());
            load();
        }
    }
}

bool FieldBinder::write(Binding &b)
{
    if (!b.pending || !b.widget)
        return true;
    b.pending = false;
    Field *field = m_dataset->findField(b.field);
    if (!field || !m_dataset->isEditing())
        return true;
    bool ok = true;
    if (auto *edit = qobject_cast<QLineEdit *>(b.widget))
        ok = field->setAsString(edit->text());
    else if (auto *box = qobject_cast<QCheckBox *>(b.widget))
        ok = field->setAsBool(box->isChecked());
    else if (auto *text = qobject_cast<QPlainTextEdit *>(b.widget))
        ok = field->setAsString(text->toPlainText());
    if (!ok) {
        emit writeFailed(m_dataset->lastError());
        loadOne(b);
    }
    return ok;
}

bool FieldBinder::writePending()
{
    bool ok = true;
    for (Binding &b : m_bindings)
        ok = write(b) && ok;
    return ok;
}

void FieldBinder::loadOne(Binding &b)
{
    if (!b.widget)
        return;
    m_loading = true;
    Field *field = m_dataset->isActive() ? m_dataset->findField(b.field) : nullptr;
    b.widget->setEnabled(field != nullptr);
    const QString text = field ? field->asString() : QString();
    if (auto *edit = qobject_cast<QLineEdit *>(b.widget)) {
        if (field && field->kind() == FieldKind::Text && field->size() > 0)
            edit->setMaxLength(field->size());
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *box = qobject_cast<QCheckBox *>(b.widget)) {
        box->setChecked(field && field->asBool());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(b.widget)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    }
    m_loading = false;
}

void FieldBinder::load(int fieldIndex)
{
    for (Binding &b : m_bindings) {
        if (b.pending)
            continue;  // keep what the user is typing
        if (fieldIndex >= 0) {
            Field *f = m_dataset->findField(b.field);
            if (!f || f->index() != fieldIndex)
                continue;
        }
        loadOne(b);
    }
}

} // namespace platform::db
