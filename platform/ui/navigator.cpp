// The record navigator.
#include "platform/ui/navigator.h"

#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/messagebox.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace platform::ui {

namespace {

struct ButtonLook {
    const char16_t *text;
    QStyle::StandardPixmap icon;
    const char16_t *hint;
};

constexpr ButtonLook kLooks[Navigator::kActionCount] = {
    {u"|<", QStyle::SP_MediaSkipBackward, u"Move para o primeiro registro"},
    {u"<", QStyle::SP_MediaSeekBackward, u"Move para o registro anterior"},
    {u">", QStyle::SP_MediaSeekForward, u"Move para o próximo registro"},
    {u">|", QStyle::SP_MediaSkipForward, u"Move para o último registro"},
    {u"+", QStyle::SP_FileDialogNewFolder, u"Inclui um registro"},
    {u"-", QStyle::SP_TrashIcon, u"Exclui um registro"},
    {u"^", QStyle::SP_FileDialogDetailedView, u"Permite alteração no registro atual"},
    {u"\u2713", QStyle::SP_DialogApplyButton, u"Grava as últimas alterações"},
    {u"x", QStyle::SP_DialogCancelButton, u"Cancela as últimas alterações"},
    {u"\u21BB", QStyle::SP_BrowserReload, u"Atualiza os dados"},
};

bool isMove(Navigator::Action a)
{
    return a == Navigator::Action::First || a == Navigator::Action::Prior || a == Navigator::Action::Next
           || a == Navigator::Action::Last;
}

} // namespace

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf16(kLooks[i].text));
        b->setIcon(style()->standardIcon(kLooks[i].icon));
        b->setToolTip(QString::fromUtf16(kLooks[i].hint));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, action] { runCommand(this, [this, action] { return run(action); }); });
        layout->addWidget(b);
        m_buttons[static_cast<size_t>(i)] = b;
    }
    m_before = [this](Action action) -> Status {
        if (!m_source || !m_source->dataset())
            return {};
        return m_source->beforeAction(action, this);
    };
    updateButtons();
}

QString Navigator::hint(Action action) { return QString::fromUtf16(kLooks[static_cast<int>(action)].hint); }

void Navigator::setDataSource(DataSource *source)
{
    if (m_changed)
        disconnect(m_changed);
    m_source = source;
    if (m_source)
        m_source->addView(this);
    if (m_source)
        m_changed = connect(m_source, &DataSource::changed, this, [this] { updateButtons(); });
    updateButtons();
}

void Navigator::setVisibleActions(const QList<Action> &actions)
{
    for (int i = 0; i < kActionCount; ++i)
        m_buttons[static_cast<size_t>(i)]->setVisible(actions.contains(static_cast<Action>(i)));
}

Status Navigator::recordConfirmations(db::Dataset &dataset, Action action, QWidget *parent)
{
    QString question;
    if (action == Action::Delete)
        question = QStringLiteral("Confirma a exclusão destes dados ?");
    else if (action == Action::Cancel)
        question = QStringLiteral("Deseja cancelar as últimas alterações ?");
    else if ((isMove(action) || action == Action::Insert) && dataset.isEditing())
        question = QStringLiteral("Confirma a gravação destes dados ?");
    if (question.isEmpty())
        return {};
    if (!askYesNo(parent, question))
        return silentAbort();
    return {};
}

bool Navigator::hasNothingToDo(Action action) const
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return true;
    switch (action) {
    case Action::First:
    case Action::Prior:
    case Action::Next:
    case Action::Last:
    case Action::Delete: return ds->isEmpty();
    case Action::Post:
    case Action::Cancel: return !ds->isEditing();
    case Action::Insert:
    case Action::Edit:
    case Action::Refresh: return false;
    }
    return true;
}

Status Navigator::run(Action action)
{
    if (hasNothingToDo(action))
        return {};
    db::Dataset &ds = *m_source->dataset();
    if (m_before) {
        if (Status s = m_before(action); !s)
            return s;
    }
    if (Status s = perform(ds, action); !s)
        return s;
    updateButtons();
    emit actionDone(action);
    return {};
}

Status Navigator::perform(db::Dataset &ds, Action action)
{
    // Whatever leaves the row or writes it takes the values still being typed.
    const bool dropsTheRow = action == Action::Cancel || action == Action::Delete;
    if (!dropsTheRow && action != Action::Edit && ds.isEditing()) {
        if (Status s = m_source->updateRecord(); !s)
            return s;
    }
    switch (action) {
    case Action::First: return ds.first();
    case Action::Prior: return ds.prior();
    case Action::Next: return ds.next();
    case Action::Last: return ds.last();
    case Action::Insert: return ds.insert();
    case Action::Delete:
        // Deleting the row being inserted is dropping it.
        if (ds.state() == db::DatasetState::Insert)
            return ds.cancel();
        return ds.deleteRecord();
    case Action::Edit: return ds.edit();
    case Action::Post: return ds.post();
    case Action::Cancel: return ds.cancel();
    case Action::Refresh: return ds.refresh();
    }
    return {};
}

void Navigator::updateButtons()
{
    db::Dataset *ds = m_source ? m_source->dataset() : nullptr;
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool empty = !active || ds->isEmpty();
    auto set = [this](Action a, bool on) { m_buttons[static_cast<size_t>(a)]->setEnabled(on); };
    set(Action::First, active && !empty && !ds->bof());
    set(Action::Prior, active && !empty && !ds->bof());
    set(Action::Next, active && !empty && !ds->eof());
    set(Action::Last, active && !empty && !ds->eof());
    set(Action::Insert, active);
    set(Action::Delete, active && !empty);
    set(Action::Edit, active && !editing);
    set(Action::Post, editing);
    set(Action::Cancel, editing);
    set(Action::Refresh, active);
}

} // namespace platform::ui
