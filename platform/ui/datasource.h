// The link between a dataset and the controls of a window bound to it. Controls
// show the fields of the current row and follow the dataset as it moves, changes
// state or changes a value. What the user types stays in the control until it is
// committed: when the user leaves the control or presses Enter, when the window
// calls updateRecord(), and before the dataset posts (a move posts too). Typing into a bound
// control puts a browsing dataset into edit first (auto-edit), as the user expects.
//
// A control follows its field's display settings (db::FieldDisplay): a read-only
// field is never edited through it, and the field controls show and take values
// through the field's edit mask and formats and are as wide as its display width.
//
// The dataset belongs to a data module and must outlive the DataSource.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace platform::ui {

class FieldControl;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(db::Dataset *dataset, QObject *parent = nullptr);
    ~DataSource() override;

    db::Dataset *dataset() const { return m_dataset; }

    /// When true (the default), typing into a bound control starts the edit.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    /// Puts the dataset in edit when it is browsing (insert when it is empty).
    Status edit();
    /// Writes into their fields the values typed in the bound controls and in an
    /// open grid cell, not committed yet. Stops at the first value refused, with the
    /// control's error.
    Status updateRecord();

    void attach(FieldControl *control);
    void detach(FieldControl *control);
    const std::vector<FieldControl *> &controls() const { return m_controls; }

signals:
    /// The dataset told its views about a change (see db::DatasetChange).
    void changed(int change, int fieldIndex);
    /// updateRecord() runs: the grids write the text of their open cell editor.
    void updateRecordRequested();

private:
    db::Dataset *m_dataset;
    int m_listener = 0;
    bool m_autoEdit = true;
    std::vector<FieldControl *> m_controls;
};

/// A control bound to one field of a DataSource's dataset. The widget classes in
/// fieldcontrols.h implement the three hooks; the binding logic lives here.
class FieldControl {
public:
    virtual ~FieldControl();

    /// Binds to `fieldName` of `source`'s dataset (null unbinds) and shows its value.
    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const { return m_source; }
    QString fieldName() const { return m_fieldName; }
    /// The field of the current row; null when unbound, the dataset is closed or the
    /// field is unknown.
    db::Field *field() const;
    /// The field's display label (its name when none was set), also while the
    /// dataset is closed.
    QString fieldLabel() const;

    /// True when the user typed a value not committed yet.
    bool hasPendingValue() const { return m_modified; }
    /// Writes a typed value into the field. On refusal the value stays typed and
    /// the error (the dataset's message) comes back.
    Status commit();
    /// Shows the field's value again, dropping what was typed.
    void reload();

    virtual QWidget *widget() = 0;

protected:
    /// Shows `field` (null: nothing to show, an empty control).
    virtual void showValue(db::Field *field) = 0;
    /// Writes the control's value into `field` (in edit state).
    virtual Status storeValue(db::Field &field) = 0;
    /// Makes the control read-only or editable.
    virtual void setEditAllowed(bool editable) = 0;
    /// A post is about to run and nothing typed is pending: a control whose empty
    /// field shows as a value (a box shown unticked) may write that value, so the row
    /// stored is the row shown. `field` is editable and the dataset is editing.
    virtual Status settleEmptyValue(db::Field &field)
    {
        (void)field;
        return {};
    }

    /// Called by the control when the user changed its value: starts the edit when
    /// needed. False when the dataset refused (the control shows the field again).
    bool userEdited();
    /// Commits when the user leaves the control; a refusal is shown and the focus
    /// goes back to the control.
    void commitOnLeave();
    /// For controls whose every change is a whole choice (a box ticked, an item
    /// picked): starts the edit and writes the value at once; a refusal is shown
    /// and the control shows the field again. `editable` false: nothing changes.
    void commitChoice(bool editable);

private:
    friend class DataSource;
    void datasetChanged(int change, int fieldIndex);
    bool canEdit() const;

    DataSource *m_source = nullptr;
    QString m_fieldName;
    bool m_modified = false;
    bool m_busy = false;  // the control itself is changing the dataset
};

} // namespace platform::ui
