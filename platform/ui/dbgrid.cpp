// The dataset grid.
#include "platform/ui/dbgrid.h"

#include "platform/ui/command.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace platform::ui {

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

void DbGrid::setDataSource(DataSource *source, const QList<DatasetModel::Column> &columns)
{
    QAbstractItemModel *old = model();
    m_model = new DatasetModel(source, this);
    if (!columns.isEmpty())
        m_model->setColumns(columns);
    setModel(m_model);
    delete old;
    connect(m_model, &DatasetModel::currentRowChanged, this, &DbGrid::selectCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { selectCurrent(m_model->currentRow()); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { userMoved(current); });
    selectCurrent(m_model->currentRow());
}

void DbGrid::selectCurrent(int row)
{
    m_following = true;
    if (row < 0)
        selectionModel()->clearSelection();
    else
        setCurrentIndex(m_model->index(row, std::max(0, currentIndex().column())));
    m_following = false;
}

void DbGrid::userMoved(const QModelIndex &current)
{
    if (m_following || !current.isValid() || current.row() == m_model->currentRow())
        return;
    const int row = current.row();
    runCommand(this, [this, row] { return m_model->setCurrentRow(row); });
    // A refused move leaves the dataset where it was: show that row again.
    if (m_model->currentRow() != row)
        selectCurrent(m_model->currentRow());
}

} // namespace platform::ui
