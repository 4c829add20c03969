// Binds edit widgets to the fields of a dataset, as the data-aware controls of the
// record windows: each widget shows its field in the current row; typing puts the
// dataset in edit state, and the text is written to the field when the user leaves
// the widget or when the dataset posts.
#pragma once

#include "platform/db/dataset.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform::db {

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(Dataset *dataset, QObject *parent = nullptr);
    ~FieldBinder() override;

    /// Shows `field` as text; a text field limits typing to its size.
    void bind(QLineEdit *edit, const QString &field);
    /// Shows a logical field.
    void bind(QCheckBox *box, const QString &field);
    /// Shows a memo or text field.
    void bind(QPlainTextEdit *edit, const QString &field);

    /// Writes every widget's pending text to its field. False when a field refused
    /// its value (writeFailed was emitted and the widget shows the field again).
    bool writePending();

signals:
    /// A field refused the value typed in its widget.
    void writeFailed(const platform::Error &error);

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        bool pending = false;
    };
    void load(int fieldIndex = -1);
    void loadOne(Binding &b);
    void startEdit(Binding &b);
    bool write(Binding &b);
    Binding *bindingOf(QWidget *widget);

    Dataset *m_dataset;
    int m_listener = 0;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
};

} // namespace platform::db
