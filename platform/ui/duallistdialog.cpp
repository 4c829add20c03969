// The dual-list window.
#include "platform/ui/duallistdialog.h"

#include "platform/ui/dialoghook.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::ui {

DualListDialog::DualListDialog(QWidget *parent, const DualListRequest &request)
    : QDialog(parent)
    , m_left(new QListWidget(this))
    , m_right(new QListWidget(this))
{
    setWindowTitle(request.title);
    for (QListWidget *list : {m_left, m_right}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSortingEnabled(false);
    }
    m_left->addItems(request.available);
    m_right->addItems(request.selected);

    auto *leftLabel = new QLabel(request.availableLabel, this);
    auto *rightLabel = new QLabel(request.selectedLabel, this);
    leftLabel->setBuddy(m_left);
    rightLabel->setBuddy(m_right);

    auto makeButton = [this](const QString &caption, void (DualListDialog::*slot)()) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(makeButton(QStringLiteral(">"), &DualListDialog::moveSelectedRight));
    moves->addWidget(makeButton(QStringLiteral(">>"), &DualListDialog::moveAllRight));
    moves->addWidget(makeButton(QStringLiteral("<"), &DualListDialog::moveSelectedLeft));
    moves->addWidget(makeButton(QStringLiteral("<<"), &DualListDialog::moveAllLeft));
    moves->addStretch();

    connect(m_left, &QListWidget::itemDoubleClicked, this, &DualListDialog::moveSelectedRight);
    connect(m_right, &QListWidget::itemDoubleClicked, this, &DualListDialog::moveSelectedLeft);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(leftLabel, 0, 0);
    grid->addWidget(rightLabel, 0, 2);
    grid->addWidget(m_left, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_right, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
}

namespace {

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

QStringList DualListDialog::available() const { return texts(m_left); }
QStringList DualListDialog::selected() const { return texts(m_right); }

void DualListDialog::moveSelectedRight() { move(m_left, m_right, false); }
void DualListDialog::moveAllRight() { move(m_left, m_right, true); }
void DualListDialog::moveSelectedLeft() { move(m_right, m_left, false); }
void DualListDialog::moveAllLeft() { move(m_right, m_left, true); }

void DualListDialog::move(QListWidget *from, QListWidget *to, bool all)
{
    // Walk by row so that the moved items keep their order.
    int firstMoved = -1;
    for (int row = 0; row < from->count();) {
        QListWidgetItem *item = from->item(row);
        if (all || item->isSelected()) {
            if (firstMoved < 0)
                firstMoved = row;
            to->addItem(from->takeItem(row)->text());
            delete item;
        } else {
            ++row;
        }
    }
    from->clearSelection();
    if (firstMoved >= 0 && from->count() > 0)
        from->setCurrentRow(std::min(firstMoved, from->count() - 1), QItemSelectionModel::ClearAndSelect);
}

std::optional<QStringList> showDualList(QWidget *parent, const DualListRequest &request)
{
    if (hasDialogAnswerer()) {
        DialogRequest r;
        r.type = DialogRequest::Type::DualList;
        r.caption = request.title;
        r.available = request.available;
        r.selected = request.selected;
        const DialogAnswer a = answerDialog(r);
        if (a.button != Button::Ok)
            return std::nullopt;
        return a.selected;
    }
    DualListDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selected();
}

} // namespace platform::ui
