// A table model over a DataSource's dataset, for a grid (QTableView): one row per
// row of the dataset's current view (index order, range, filter, master link), one
// column per chosen field, showing the fields' texts. The model follows the dataset:
// the row being edited shows its values as they are typed into the fields, and a
// change of the view reads the rows again. The grid's current row and the
// dataset's current row are kept the same (setCurrentRow / currentRowChanged).
//
// When every column is a data field the rows are read ahead of the cursor
// (Dataset::readAhead), without moving the dataset or running its events. A column
// on a calculated or lookup field needs the dataset's own field values: then the
// rows are read by walking the dataset with its controls disabled and returning to
// the row it was on (this runs the scroll events). Either way the rows are read
// again when the view changes while browsing, never while a row is being edited,
// and in batches as the grid scrolls down (at least up to the current row), so a
// large table opens at once. Nothing is read or announced while the dataset's
// controls are disabled. The model is read-only.
#pragma once

#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace platform::ui {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;  ///< the field's name
        QString title;  ///< the header; the field's name when empty
    };

    explicit DatasetModel(DataSource *source, QObject *parent = nullptr);

    /// The columns shown, in order; with none set, every field of the dataset.
    void setColumns(const QList<Column> &columns);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    /// Rows read per batch.
    static constexpr int kBatch = 200;

    /// The row of the model that is the dataset's current row; -1 when none.
    int currentRow() const { return m_current; }
    /// Makes `row` the dataset's current row (posting a pending edit, as any move).
    Status setCurrentRow(int row);
    /// Reads the rows again.
    void reload();

signals:
    void currentRowChanged(int row);

private:
    struct Line {
        db::Bookmark bookmark;
        QStringList texts;
    };
    QStringList currentTexts() const;
    QStringList fieldNames() const;
    /// True when every column is a data field of the dataset (rows can be read ahead).
    bool columnsAreData() const;
    void readAhead(int atLeast, bool untilCurrent);
    void walk(int atLeast, bool untilCurrent);
    void appendLines(std::vector<Line> &read);
    void onChanged(int change, int fieldIndex);
    void findCurrent();
    /// Reads rows after the last one read, at least `atLeast`, and on until the
    /// dataset's current row is among them when `untilCurrent`.
    void readMore(int atLeast, bool untilCurrent);

    QPointer<DataSource> m_source;
    QList<Column> m_columns;
    std::vector<Line> m_lines;
    int m_current = -1;
    bool m_loading = false;
    bool m_complete = true;
    bool m_readAhead = false;       // chosen at each reload
    db::Dataset::Row m_lastRead;    // where reading ahead goes on from
    bool m_hasLastRead = false;
};

} // namespace platform::ui
