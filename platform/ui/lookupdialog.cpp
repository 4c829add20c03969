// The look-up window frame: grid, OK and Cancel, record keys, the rule on leaving.
#include "platform/ui/lookupdialog.h"

#include "platform/db/dataset.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace platform::ui {

namespace {

// Enter (or Return) on a focused OK or Cancel clicks it, as Space does. Neither is
// auto-default: a focused Cancel does not become the default, so an Enter meant for
// the window always means OK.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return enterPressesFocusedButton(watched, event);
    }
};

// Enter in a field with a job of its own: the job runs and the key stops there. The
// filter sits on the field and its children, ahead of the field's own key handling;
// a check made later, once the key has come back up to the dialog, would find the
// focus already moved by the job (onto OK) and choose.
class EnterRunsJob : public QObject {
public:
    EnterRunsJob(QWidget *field, std::function<void()> job) : QObject(field), m_job(std::move(job)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        m_job();
        return true;
    }

private:
    std::function<void()> m_job;
};

// Home and End in a search field: not taken by the field, so the window's record
// keys run on them.
class HomeEndToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

Status moveRecord(db::Dataset &dataset, RecordKey key)
{
    if (!dataset.isActive() || dataset.isEmpty())
        return {};
    switch (key) {
    case RecordKey::First:
        return dataset.first();
    case RecordKey::Prior:
        return dataset.bof() ? Status{} : dataset.prior();
    case RecordKey::Next:
        return dataset.eof() ? Status{} : dataset.next();
    case RecordKey::Last:
        return dataset.last();
    }
    return {};
}

LookupDialog::LookupDialog(QWidget *parent) : QDialog(parent) {}

void LookupDialog::createButtons(const QString &okText, const QString &cancelText)
{
    m_ok = new QPushButton(okText, this);
    m_cancel = new QPushButton(cancelText, this);
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_ok->setDefault(true);
    auto *enter = new EnterClicks(this);
    m_ok->installEventFilter(enter);
    m_cancel->installEventFilter(enter);
    connect(m_ok, &QPushButton::clicked, this, [this] { choose(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

LookupDialog::~LookupDialog() { releaseGrid(); }

void LookupDialog::setDataset(db::Dataset &dataset, const QList<DatasetModel::Column> &columns, bool autoEdit,
                              bool readNow)
{
    releaseGrid();
    m_dataset = &dataset;
    m_source = new DataSource(&dataset, this);
    m_source->setAutoEdit(autoEdit);
    m_grid = new DbGrid(this);
    m_grid->setDataSource(m_source, columns, readNow);
    // Tab passes through the list to the search boxes and the buttons. Inside it, Tab
    // would walk the cells and wrap onto the next row, so the dialog would hand back
    // another record than the one the user saw chosen.
    m_grid->setTabKeyNavigation(false);
}

void LookupDialog::readGrid()
{
    if (m_grid && m_grid->datasetModel())
        m_grid->datasetModel()->read();
}

void LookupDialog::releaseGrid()
{
    delete m_grid;
    m_grid = nullptr;
    delete m_source;
    m_source = nullptr;
    m_dataset = nullptr;
}

QHBoxLayout *LookupDialog::buttonRow()
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    return row;
}

void LookupDialog::chooseOnDoubleClick()
{
    if (m_grid)
        connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { m_ok->click(); });
}

void LookupDialog::setEnterJob(QWidget *field, std::function<void()> job)
{
    auto *filter = new EnterRunsJob(field, std::move(job));
    field->installEventFilter(filter);
    for (QWidget *child : field->findChildren<QWidget *>())
        child->installEventFilter(filter);
}

void LookupDialog::addRecordKeys(QWidget *menuOwner)
{
    const std::pair<QString, Qt::Key> keys[] = {{QStringLiteral("Primeiro registro"), Qt::Key_Home},
                                                {QStringLiteral("Registro anterior"), Qt::Key_PageUp},
                                                {QStringLiteral("Próximo registro"), Qt::Key_PageDown},
                                                {QStringLiteral("Último registro"), Qt::Key_End}};
    menuOwner->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (int i = 0; i < 4; ++i) {
        auto *action = new QAction(keys[i].first, this);
        action->setShortcut(QKeySequence(keys[i].second));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        if (menuOwner != this)
            menuOwner->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { moveTo(static_cast<RecordKey>(i)); });
    }
    for (QLineEdit *box : findChildren<QLineEdit *>())
        passHomeEndToWindow(box);
}

void passHomeEndToWindow(QWidget *field) { field->installEventFilter(new HomeEndToWindow(field)); }

bool LookupDialog::hasRecords() const { return m_dataset && m_dataset->isActive() && !m_dataset->isEmpty(); }

void LookupDialog::choose()
{
    if (confirm())
        done(QDialog::Accepted);
}

void LookupDialog::reject()
{
    cancelled();
    done(QDialog::Rejected);
}

void LookupDialog::moveTo(RecordKey key)
{
    if (!m_dataset)
        return;
    const Status moved = moveRecord(*m_dataset, key);
    if (!moved && !isSilentAbort(moved))
        showError(this, moved.error());
}

} // namespace platform::ui
