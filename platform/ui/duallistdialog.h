// The dual-list dialog: two lists side by side, the items moved across one by one
// or all at once (double-clicking an item moves it too), "&OK" and "&Cancelar".
// The lists keep the order the caller gave; a moved item goes to the end of the
// other list. With a dialog answerer installed (dialoghook.h) no window is shown.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QListWidget;

namespace platform::ui {

struct DualListRequest {
    QString title;
    QString availableLabel;  ///< caption over the left list, e.g. "&Disponível"
    QString selectedLabel;   ///< caption over the right list, e.g. "&Selecionado"
    QStringList available;
    QStringList selected;
};

class DualListDialog : public QDialog {
    Q_OBJECT
public:
    DualListDialog(QWidget *parent, const DualListRequest &request);

    QStringList available() const;
    QStringList selected() const;

    /// The moves of the buttons ">", ">>", "<" and "<<".
    void moveSelectedRight();
    void moveAllRight();
    void moveSelectedLeft();
    void moveAllLeft();

    QListWidget *availableList() const { return m_left; }
    QListWidget *selectedList() const { return m_right; }

private:
    static void move(QListWidget *from, QListWidget *to, bool all);

    QListWidget *m_left;
    QListWidget *m_right;
};

/// Shows the dialog; the right-hand list as the user left it on OK, nothing on Cancel.
std::optional<QStringList> showDualList(QWidget *parent, const DualListRequest &request);

} // namespace platform::ui
