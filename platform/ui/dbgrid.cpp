// The dataset grid and its cell editors.
#include "platform/ui/dbgrid.h"

#include "platform/db/dataset.h"
#include "platform/db/editmask.h"
#include "platform/db/errors.h"
#include "platform/ui/command.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

QIcon ellipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(pixmap);
}

// Marks a drop-down whose value the user picked.
constexpr char kChosen[] = "vornChosen";

// The text a field of `size` characters keeps of `text` (0: no limit).
QString keptText(const QString &text, int size) { return size > 0 ? text.left(size) : text; }

} // namespace

// Editors of the grid's cells: a line edit (with an ellipsis for button columns)
// or a drop-down for pick-list columns. The values go through the grid, which
// writes them into the dataset and keeps a refused text in its editor.
class DbGridDelegate : public QStyledItemDelegate {
public:
    explicit DbGridDelegate(DbGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        DbGrid *grid = m_grid;
        const DatasetModel::Column column = grid->m_model->column(index.column());
        QWidget *editor = nullptr;
        if (!column.pickList.isEmpty()) {
            auto *box = new QComboBox(parent);
            box->addItems(column.pickList);
            if (column.pickListTyped) {
                // The text is the value: a choice only fills it, and it goes into the
                // field when the editor closes, as a line edit's does.
                box->setEditable(true);
                box->setInsertPolicy(QComboBox::NoInsert);
                box->setFrame(false);
                const auto typed = [grid, box] {
                    box->setProperty(kChosen, true);
                    grid->editorTyped(box);
                };
                connect(box, &QComboBox::activated, grid, typed);
                connect(box->lineEdit(), &QLineEdit::textEdited, grid, typed);
            } else {
                // A choice is a whole value: it goes into the field at once.
                connect(box, &QComboBox::activated, grid, [grid, box] {
                    box->setProperty(kChosen, true);
                    grid->editorTyped(box);
                    grid->commitData(box);
                });
            }
            editor = box;
        } else {
            auto *line = new QLineEdit(parent);
            line->setFrame(false);
            const int size = fieldSize(index);
            const QString mask = fieldMask(index);
            if (!mask.isEmpty())
                line->setInputMask(db::EditMask(mask).qtInputMask());
            else if (size > 0)
                line->setMaxLength(size);
            line->setAlignment(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>());
            connect(line, &QLineEdit::textEdited, grid, [grid, line] { grid->editorTyped(line); });
            if (column.button) {
                QAction *ellipsis = line->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
                ellipsis->setToolTip(QStringLiteral("..."));
                connect(ellipsis, &QAction::triggered, grid, [grid, line] { grid->editorButton(line); });
            }
            editor = line;
        }
        grid->editorOpened(editor, index);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // As with typed text, the user's choice stays while the row changes.
            if (box->property(kChosen).toBool())
                return;
            const int size = fieldSize(index);
            // The list may hold the values as the column shows them ("Sim" for a
            // stored "True"): the item shown for the value is the one chosen.
            const DatasetModel::Column column = m_grid->m_model->column(index.column());
            const QString shown = column.format ? column.format(text) : text;
            int at = -1;
            for (int i = 0; i < box->count() && at < 0; ++i) {
                if (keptText(box->itemText(i), size) == text || box->itemText(i) == shown)
                    at = i;
            }
            if (box->isEditable()) {
                // The value as it stands, selected: what is typed replaces it.
                box->setCurrentIndex(at);
                if (at < 0)
                    box->setEditText(text);
                box->lineEdit()->selectAll();
                return;
            }
            // A value outside the list stays as it is until the user picks another.
            if (at < 0) {
                box->insertItem(0, text);
                at = 0;
            }
            box->setCurrentIndex(at);
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // The row changes under an open editor (the edit starts at the first key,
            // a change event sets another field): what the user typed stays.
            if (!line->isModified())
                line->setText(text);
        }
    }

    /// The view's editor filter takes every Tab as a move to the next cell, whatever
    /// the modifiers: Ctrl+Tab and Ctrl+Shift+Tab leave the grid instead. The
    /// window's record keys reach the window from an open cell too.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The kind first: the grid may be going away while its editor still gets events.
        const bool tecla = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        QWidget *editor = tecla ? m_grid->m_editor.data() : nullptr;
        if (editor && (watched == editor || editor->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
            if (leaveRecordKeyToWindow(event))
                return true;
            auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && (key->modifiers() & Qt::ControlModifier)) {
                m_grid->leaveFromEditor(editor, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        QString text;
        if (auto *box = qobject_cast<QComboBox *>(editor))
            text = box->currentText();
        else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // Through a mask, every position (blanks too) keeps its place; a date
            // keeps its separators only, and one with no digit typed is empty.
            text = line->inputMask().isEmpty() ? line->text() : line->displayText();
            if (!line->inputMask().isEmpty() && isDate(index)) {
                text = line->text();
                if (!text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
                    text.clear();
            }
            // Starting the edit shows the row again: a refused text must stay.
            line->setModified(true);
        }
        m_grid->storeEditor(editor, text, index);
    }

    /// Size of the text field behind the cell (0 for other kinds).
    int fieldSize(const QModelIndex &index) const
    {
        DataSource *source = m_grid->m_model->dataSource();
        db::Dataset *ds = source ? source->dataset() : nullptr;
        const db::Field *f = ds ? ds->findField(m_grid->m_model->column(index.column()).field) : nullptr;
        return f && f->kind() == db::FieldKind::Text ? f->size() : 0;
    }

    /// Edit mask of the text or date field behind the cell (empty for none or other
    /// kinds): a date typed through "99/99/9999" needs only its digits.
    QString fieldMask(const QModelIndex &index) const
    {
        const db::Field *f = fieldAt(index);
        return f && (f->kind() == db::FieldKind::Text || f->kind() == db::FieldKind::Date) ? f->editMask()
                                                                                            : QString();
    }

    bool isDate(const QModelIndex &index) const
    {
        const db::Field *f = fieldAt(index);
        return f && f->kind() == db::FieldKind::Date;
    }

    const db::Field *fieldAt(const QModelIndex &index) const
    {
        DataSource *source = m_grid->m_model->dataSource();
        db::Dataset *ds = source ? source->dataset() : nullptr;
        return ds ? ds->findField(m_grid->m_model->column(index.column()).field) : nullptr;
    }

private:
    DbGrid *m_grid;
};

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new DbGridDelegate(this));
    verticalHeader()->hide();
    // A model that reads around its current row reads the rows above the first one
    // shown when the grid is scrolled up to it, keeping the rows on screen in place.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == verticalScrollBar()->minimum())
            fetchAbove();
    });
    m_clickEdit.setSingleShot(true);
    connect(&m_clickEdit, &QTimer::timeout, this, [this] {
        if (!m_editor && !m_readOnly && currentIndex().isValid())
            edit(currentIndex());
    });
}

void DbGrid::setDataSource(DataSource *source, const QList<DatasetModel::Column> &columns, bool readNow)
{
    QAbstractItemModel *old = model();
    // Built with its columns: the rows are read once, and only the fields shown (a
    // model without columns would first read every field of every row, running the
    // dataset's scroll events when one of them is calculated).
    m_model = new DatasetModel(source, columns, this, readNow);
    m_model->setReadOnly(m_readOnly);
    // When the model drops the current row (an insert posted or cancelled), the
    // selection model makes a neighbour current before the dataset has said where it
    // is: that is no move of the user's and must not move the dataset (a new row just
    // posted would give way to its neighbour, and what is written next would go
    // there). Connected before setModel() so that it runs before the selection model.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, source] {
        ++m_modelRemoving;
        // The row was posted or dropped: a cell still open holds nothing to write, and
        // the view would write it into whichever row it moves to.
        const db::Dataset *ds = source ? source->dataset() : nullptr;
        if (m_editor && !m_storing && ds && !ds->isEditing())
            closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        --m_modelRemoving;
        selectCurrent(m_model->currentRow());
    });
    setModel(m_model);
    delete old;
    connect(m_model, &DatasetModel::currentRowChanged, this, &DbGrid::selectCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        selectCurrent(m_model->currentRow());
    });
    m_fitted = false;
    fitColumns();
    connect(m_model, &DatasetModel::updateRecordRequested, this, &DbGrid::commitOpenEditor);
    if (source)
        connect(source, &DataSource::updateRecordRequested, m_model, [this, source] {
            commitOpenEditor();
            // A refused cell stops the post or move that asked for the text.
            if (m_editor && m_editor == m_refused)
                source->refuseCellText();
        });
    if (source) {
        source->addView(this);
        connect(source, &DataSource::rowLeft, this, [this] {
            if (m_editor)
                closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
        });
        // The row's cancel: a cell whose text was refused closes without it before the
        // question (it would be refused again when the question takes the focus); any
        // other open cell stays as typed, so "Não" keeps it.
        connect(source, &DataSource::cellEditsDropped, this, [this] {
            if (m_editor && m_editor == m_refused)
                closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
        });
    }
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { userMoved(current); });
    selectCurrent(m_model->currentRow());
}

QStringList DbGrid::columnFields() const
{
    QStringList fields;
    for (int c = 0; m_model && c < m_model->columnCount(); ++c)
        fields << m_model->column(c).field;
    return fields;
}

void DbGrid::fitColumns()
{
    // Once per column set, when the fields are known: later resizes by the user stay
    // until the columns change (a query reopened with another statement).
    if (!m_model || m_model->columnCount() == 0)
        return;
    const QStringList fields = columnFields();
    if (m_fitted && fields == m_fittedFields)
        return;
    DataSource *source = m_model->dataSource();
    db::Dataset *ds = source ? source->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return;
    // The font the grid will show: a class or style font comes with the polish.
    ensurePolished();
    const QFontMetrics digits(font());
    const QFontMetrics titles(horizontalHeader()->font());
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const db::Field *f = ds->findField(m_model->column(c).field);
        if (!f)
            continue;
        const int chars = std::min(f->displayWidth(), 80);
        const QString title = m_model->headerData(c, Qt::Horizontal).toString();
        const int width = std::max(digits.horizontalAdvance(QLatin1Char('0')) * chars,
                                   titles.horizontalAdvance(title) + 4);
        horizontalHeader()->resizeSection(c, width + padding);
    }
    m_fitted = true;
    m_fittedFields = fields;
    updateGeometry();
}

QSize DbGrid::sizeHint() const
{
    // Wide enough for every column as fitted, so a window laid out around the grid
    // shows them whole; at most the screen's width.
    QSize hint = QTableView::sizeHint();
    if (!m_model || m_model->columnCount() == 0)
        return hint;
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    if (const QScreen *s = screen())
        width = std::min(width, s->availableGeometry().width() - 40);
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

void DbGrid::fetchAbove()
{
    if (!m_model || !m_model->canFetchAbove())
        return;
    const int top = verticalScrollBar()->value();
    const int added = m_model->fetchAbove();
    if (added <= 0)
        return;
    updateGeometries();
    verticalScrollBar()->setValue(top + (verticalScrollMode() == ScrollPerItem ? added : added * rowHeight(0)));
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Up from the first row read: the rows above it come first.
    if ((action == MoveUp || action == MovePageUp) && currentIndex().row() == 0)
        fetchAbove();
    return QTableView::moveCursor(action, modifiers);
}

void DbGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    if (m_model)
        m_model->setReadOnly(on);
    // A click on the current cell opens it through m_clickEdit, not through the
    // view's own delayed edit, which drops the keys typed while it waits.
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::DoubleClicked);
}

void DbGrid::mousePressEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    const QModelIndex pressed = indexAt(event->position().toPoint());
    m_pressOnCurrent = pressed.isValid() && pressed == currentIndex() && !m_editor;
    QTableView::mousePressEvent(event);
}

void DbGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    // A second click may still make a double click, which opens the cell itself.
    if (!m_readOnly && m_pressOnCurrent && event->button() == Qt::LeftButton && released == currentIndex())
        m_clickEdit.start(QApplication::doubleClickInterval());
    m_pressOnCurrent = false;
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_clickEdit.stop();
    QTableView::mouseDoubleClickEvent(event);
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
    // A refused cell keeps the grid on its row (the editor is given back the focus).
    if (m_following || m_modelRemoving > 0 || m_refused || !current.isValid() || current.row() == m_model->currentRow())
        return;
    const int row = current.row();
    runCommand(this, [this, row] {
        if (Status s = before(row < m_model->currentRow() ? RecordAction::Prior : RecordAction::Next); !s)
            return s;
        return m_model->setCurrentRow(row);
    });
    // A refused move leaves the dataset where it was: show that row again, and once
    // more after the view is done with the key or click (it selects the row it moved
    // to after telling of the move).
    if (m_model->currentRow() != row) {
        selectCurrent(m_model->currentRow());
        QTimer::singleShot(0, this, [this] {
            if (m_model)
                selectCurrent(m_model->currentRow());
        });
    }
}

void DbGrid::editorOpened(QWidget *editor, const QModelIndex &index)
{
    m_editor = editor;
    m_editorIndex = index;
    m_refused = nullptr;
}

void DbGrid::editorTyped(QWidget *editor)
{
    if (editor != m_editor || !m_editorIndex.isValid())
        return;
    db::Dataset *ds = m_model->dataSource() ? m_model->dataSource()->dataset() : nullptr;
    if (!ds || ds->isEditing())
        return;
    // A message box shown as the dataset refuses takes the focus from the editor, which
    // would store the typed text and be refused (and told) a second time, and close
    // the editor under the key being typed: meanwhile it neither stores nor closes.
    QPointer<QWidget> aberto(editor);
    const bool storing = std::exchange(m_storing, true);
    m_refused = editor;
    const Status s = m_model->beginEdit(m_editorIndex.row());
    if (!s && !isSilentAbort(s.error()))
        showError(this, s.error());
    m_storing = storing;
    m_refused = nullptr;
    if (s)
        return;
    // The dataset refused the edit: what was typed is dropped.
    if (aberto && aberto == m_editor)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool DbGrid::storeEditor(QWidget *editor, const QString &text, const QModelIndex &index)
{
    // A message box shown while storing takes the focus from the editor, which
    // would store the same text again.
    if (m_storing || !index.isValid())
        return true;
    const DatasetModel::Column column = m_model->column(index.column());
    QString compared = text;
    {
        db::Dataset *ds = m_model->dataSource() ? m_model->dataSource()->dataset() : nullptr;
        const db::Field *f = ds ? ds->findField(column.field) : nullptr;
        if (f && f->kind() == db::FieldKind::Text && !f->editMask().isEmpty())
            compared = db::EditMask(f->editMask()).toStored(text);
        else if (f && f->kind() == db::FieldKind::Text && !column.pickList.isEmpty())
            compared = keptText(text, f->size());
    }
    // Opening and leaving a cell without a change writes nothing.
    if (compared == index.data(Qt::EditRole).toString()) {
        m_refused = nullptr;
        return true;
    }
    m_storing = true;
    QString value = text;
    Status s;
    if (column.accept) {
        Result<QString> accepted = column.accept(text);
        if (accepted)
            value = accepted.value();
        else
            s = Status(accepted.error());
    }
    if (s)
        s = m_model->setCell(index, value);
    if (!s) {
        m_refused = editor;
        if (!isSilentAbort(s.error()))
            showError(this, s.error());
    } else {
        m_refused = nullptr;
    }
    m_storing = false;
    return s.ok();
}

void DbGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Esc (or a cancel of the row) drops a refused text as any other.
    if (editor && editor == m_refused && hint != QAbstractItemDelegate::RevertModelCache) {
        // The field refused the text: the editor stays open on it, on its cell.
        QTimer::singleShot(0, this, [this] {
            m_refused = nullptr;
            if (!m_editor)
                return;
            if (m_editorIndex.isValid() && currentIndex() != QModelIndex(m_editorIndex)) {
                m_following = true;
                setCurrentIndex(m_editorIndex);
                m_following = false;
            }
            m_editor->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editorIndex = QPersistentModelIndex();
    }
    QTableView::closeEditor(editor, hint);
}

void DbGrid::commitOpenEditor()
{
    if (m_editor && !m_storing)
        commitData(m_editor);
}

void DbGrid::editorButton(QWidget *editor)
{
    if (editor != m_editor || !m_editorIndex.isValid())
        return;
    const QString field = m_model->column(m_editorIndex.column()).field;
    // What was typed goes in first; the handler then writes the field and the grid
    // shows its value, not the editor's.
    commitData(editor);
    if (m_refused == editor) {
        m_refused = nullptr;
        return;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit editButtonClicked(field);
}

void DbGrid::pressButton(const QModelIndex &index)
{
    const DatasetModel::Column column = m_model->column(index.column());
    if (column.button)
        emit editButtonClicked(column.field);
}

Status DbGrid::before(RecordAction action)
{
    DataSource *source = m_model ? m_model->dataSource() : nullptr;
    return source ? source->beforeAction(action, this) : Status{};
}

void DbGrid::leaveFromEditor(QWidget *editor, bool back)
{
    commitData(editor);
    if (m_refused == editor)
        return;  // the refusal was shown; the editor keeps the text and the focus
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus(Qt::OtherFocusReason);
    QWidget::focusNextPrevChild(!back);
}

Status DbGrid::deleteCurrent()
{
    db::Dataset *ds = m_model->dataSource() ? m_model->dataSource()->dataset() : nullptr;
    if (!ds || !ds->isActive() || ds->isEmpty())
        return {};
    if (Status s = before(RecordAction::Delete); !s)
        return s;
    if (ds->state() == db::DatasetState::Insert)
        return ds->cancel();
    return ds->deleteRecord();
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    // A key opens the cell with what it types; the click's edit is not needed.
    m_clickEdit.stop();
    // Tab and Shift+Tab move between the cells; Ctrl+Tab and Ctrl+Shift+Tab leave the
    // grid for the next or the previous control, or the keyboard could never reach the
    // rest of the window (a second grid, the buttons without a shortcut).
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (event->modifiers() & Qt::ControlModifier)) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    db::Dataset *ds = m_model && m_model->dataSource() ? m_model->dataSource()->dataset() : nullptr;
    const bool editable = !m_readOnly && ds && ds->isActive();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (editable) {
        switch (event->key()) {
        case Qt::Key_Escape:
            if (mods == Qt::NoModifier && ds->isEditing()) {
                // The row's cancel, as the window's own: through the source's gate.
                runCommand(this, [this, ds] {
                    DataSource *source = m_model->dataSource();
                    return source ? source->cancelRow(this) : ds->cancel();
                });
                event->accept();
                return;
            }
            break;
        case Qt::Key_Insert:
            if (mods == Qt::NoModifier) {
                runCommand(this, [this] {
                    if (Status s = before(RecordAction::Insert); !s)
                        return s;
                    return m_model->insertRow();
                });
                event->accept();
                return;
            }
            break;
        case Qt::Key_Delete:
            if (mods == Qt::ControlModifier) {
                runCommand(this, [this] { return deleteCurrent(); });
                event->accept();
                return;
            }
            break;
        case Qt::Key_Down:
            if (mods == Qt::NoModifier && m_model->isComplete()
                && (m_model->rowCount() == 0 || currentIndex().row() == m_model->rowCount() - 1)) {
                runCommand(this, [this] {
                    if (Status s = before(RecordAction::Insert); !s)
                        return s;
                    return m_model->appendRow();
                });
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (mods == Qt::ControlModifier && currentIndex().isValid()) {
                pressButton(currentIndex());
                event->accept();
                return;
            }
            break;
        default: break;
        }
    }
    QTableView::keyPressEvent(event);
}

namespace {

// Enter on the grid (not in an open cell) runs the window's action for the row.
class EnterInGrid : public QObject {
public:
    EnterInGrid(DbGrid *grid, std::function<void()> action) : QObject(grid), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
                && static_cast<QWidget *>(watched)->hasFocus()) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

void onEnterInGrid(DbGrid *grid, std::function<void()> action)
{
    grid->installEventFilter(new EnterInGrid(grid, std::move(action)));
}

} // namespace platform::ui
