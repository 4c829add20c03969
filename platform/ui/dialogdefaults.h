// The default button of the dialogs: Enter never deletes, cancels or undoes.
//
// Qt gives a dialog with no default button one on its own: when it shows, the first
// push button after the focus in the tab order becomes the default, and a button that
// takes the focus stays the default after leaving it. Enter in a field or in a grid
// then presses that button, whatever it does. The guard below keeps every push button
// whose caption deletes, cancels, clears or undoes ("&Excluir", "Cancelar", "Limpar",
// "Zerar"...) out of that choice in every dialog of the application: such a button is
// pressed by a click, by its Alt shortcut, by Space, or by Enter while it holds the
// focus, never by an Enter meant for another control. The default a window names
// (setDefault) stays as named.
#pragma once

#include <QString>

class QEvent;
class QObject;
class QWidget;

namespace platform::ui {

/// A caption whose first word deletes, cancels, clears or undoes: "&Excluir",
/// "Exclui registro atual", "Apagar", "&Cancelar", "Cancela alterações", "Limpar",
/// "&Zerar ...", "Remover", "Desfazer", "Desmarcar", "Estornar", "Anular", "Restaurar",
/// "Reiniciar", "&Abortar"... ("&" marks and case ignored).
bool isDestructiveCaption(const QString &caption);

/// Enter or Return (with no modifier but the keypad's) sent to a focused, enabled push
/// or tool button presses it, as Space does, when the button would not take the key
/// itself (a push button that is not a dialog's default nor auto-default). True when
/// the key was taken. The one rule behind every "Enter on a focused button".
bool enterPressesFocusedButton(QObject *watched, QEvent *event);

/// Ctrl+Tab and Ctrl+Shift+Tab sent to a control that keeps Tab for itself (a grid or
/// list of any class, a cell editor open in it, a multi-line text) leave it for the
/// next or the previous control of the window; an open cell editor hands its value to
/// the cell first. True when the key was taken. The record grid (DbGrid) handles these
/// keys itself on its cells; its open cell editor is left here as any other.
bool ctrlTabLeavesControl(QObject *watched, QEvent *event);

/// Installs the guard on the running application (once; later calls do nothing).
/// Every push button of a dialog with such a caption loses its automatic default as it
/// shows, and Enter while it holds the focus presses it rather than the dialog's
/// default. In every window of the application, Enter on a focused button presses it
/// and Ctrl+Tab leaves grids and lists (the two functions above).
void guardDialogDefaultButtons();

/// Every time `window` is shown it sits centred on its screen's available area, not
/// over the window that opened it (Qt's default for a dialog with a parent).
void centerOnScreenWhenShown(QWidget *window);

/// Installs on the running application (once): a window shown maximised fills its
/// screen's available area also under a window manager that ignores the request
/// (one that honours it maximises the window as before).
void fillScreenWhenShownMaximized();

} // namespace platform::ui
