// A Qt item model over a dataset, for grids: one column per data field, rows read
// ahead in pages as the view scrolls (never the whole table at once), refreshed
// when the dataset tells its views that rows changed, and silent while the
// dataset's controls are disabled.
#pragma once

#include "platform/db/dataset.h"

#include <QAbstractTableModel>

#include <vector>

namespace platform::db {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    Dataset *dataset() const { return m_dataset; }
    /// The model row of the dataset's current row, or -1 when not read yet.
    int currentRow() const;
    /// Makes the row at `row` the dataset's current row (posting a pending edit).
    Status setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    /// DisplayRole and EditRole: the field's text form (asString); UserRole: the
    /// natural value (Field::value()).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    /// The dataset's current row moved to model row `row` (-1: not among the rows read).
    void currentRowChanged(int row);

private:
    void reload();
    void onChange(DatasetChange change, int fieldIndex);
    int rowOf(qint64 rowId) const;

    Dataset *m_dataset;
    int m_listener = 0;
    std::vector<Dataset::Row> m_rows;
    std::vector<FieldDef> m_defs;
    bool m_atEnd = true;
    static constexpr int kPage = 256;
};

} // namespace platform::db
