// A grid over a DataSource's dataset: a table view of a DatasetModel whose
// selected row is the dataset's current row. Clicking or moving to another row
// moves the dataset (posting a pending edit, as any move does); a move of the
// dataset selects its row in the grid. Read-only.
#pragma once

#include "platform/ui/datasetmodel.h"

#include <QTableView>

namespace platform::ui {

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    /// Shows `source`'s dataset with `columns` (every field when empty).
    void setDataSource(DataSource *source, const QList<DatasetModel::Column> &columns = {});
    DatasetModel *datasetModel() const { return m_model; }

private:
    void selectCurrent(int row);
    void userMoved(const QModelIndex &current);

    DatasetModel *m_model = nullptr;
    bool m_following = false;
};

} // namespace platform::ui
