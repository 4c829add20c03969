// The frame every look-up window shares: a grid over a dataset, the fields the
// user searches with (the derived window builds them), OK and Cancel, the record
// keys (Home, PgUp, PgDn, End) and the rule on leaving. OK (or a double click on
// the grid, where the window wants it) asks the window to hand the current
// record back (confirm()); Cancel, Esc and closing the window ask it to clear
// what it hands back (cancelled()) and close rejected. OK is the window's default
// button: Enter in a search field or in the grid chooses the row shown, as OK does,
// and Enter on the focused OK or Cancel presses it. A field whose Enter has a job of
// its own (a search box whose Enter runs the window's "&Pesquisar") is declared once
// with setEnterJob(); there the key does that job and never reaches the dialog.
#pragma once

#include "platform/errors/result.h"
#include "platform/ui/datasetmodel.h"

#include <QDialog>
#include <QList>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace platform::db {
class Dataset;
}

namespace platform::ui {

class DataSource;
class DbGrid;

enum class RecordKey { First, Prior, Next, Last };

/// Home and End go to the first and the last record; PgUp goes back one unless at
/// the start; PgDn goes forward one unless at the end. Nothing happens on a closed
/// or empty dataset.
Status moveRecord(db::Dataset &dataset, RecordKey key);

/// Home and End typed in the line edit `field` go to the window's shortcuts (its
/// record keys) instead of moving the field's cursor. Look-up windows do it for their
/// search boxes (`LookupDialog::addRecordKeys`); other windows with record keys call it.
void passHomeEndToWindow(QWidget *field);

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    ~LookupDialog() override;

    DbGrid *grid() const { return m_grid; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    /// The dataset in the grid is open and has a record.
    bool hasRecords() const;

    /// OK: when confirm() agrees, closes accepted; otherwise the window stays open.
    void choose();
    /// A record key on the grid's dataset; a failure is shown (a silent abort is not).
    void moveTo(RecordKey key);

public slots:
    /// Cancel and Esc: cancelled(), then closes rejected.
    void reject() override;

protected:
    explicit LookupDialog(QWidget *parent);

    /// Makes OK, the default button (Enter in a search field or in the grid chooses the
    /// row shown), and Cancel (Enter on it, focused, clicks it, as Space does). Neither
    /// is auto-default: a focused Cancel never becomes what Enter elsewhere presses.
    /// Called where the buttons come in the window's tab order; the window places them,
    /// or takes buttonRow().
    void createButtons(const QString &okText, const QString &cancelText);
    /// Shows `dataset` in a new grid with `columns`. The dataset must outlive the
    /// grid: a window that owns its dataset calls releaseGrid() in its destructor.
    /// `readNow` false: the grid reads its rows at the dataset's next change of rows
    /// or at readGrid(), for a window that refreshes the dataset as it appears.
    void setDataset(db::Dataset &dataset, const QList<DatasetModel::Column> &columns, bool autoEdit = true,
                    bool readNow = true);
    /// Reads the grid's rows when they have not been read yet.
    void readGrid();
    /// Deletes the grid and its data source before the dataset goes away.
    void releaseGrid();
    /// A row with a stretch, OK and Cancel, for the bottom of the window.
    QHBoxLayout *buttonRow();
    /// A double click on the grid is OK.
    void chooseOnDoubleClick();
    /// Enter (or the keypad's Enter) in `field`, or in a control inside it, runs `job`
    /// and chooses nothing. The key is taken before the field sees it, so it never
    /// reaches the dialog's default button, wherever `job` moves the focus (a search
    /// that finds rows hands the focus to OK).
    void setEnterJob(QWidget *field, std::function<void()> job);
    /// The record keys as window shortcuts, also on the context menu of `menuOwner`.
    /// Home and End typed in the window's search boxes (every line edit it has by
    /// then) move the records too, as the windows' legends say, instead of the box's
    /// cursor; Page Up and Page Down always do.
    void addRecordKeys(QWidget *menuOwner);

    /// What OK does before closing: hand back the current record. False keeps the
    /// window open (it told the user why).
    virtual bool confirm() { return true; }
    /// What Cancel, Esc and closing do before closing: clear what the window hands back.
    virtual void cancelled() {}

private:
    db::Dataset *m_dataset = nullptr;
    DataSource *m_source = nullptr;
    DbGrid *m_grid = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace platform::ui
