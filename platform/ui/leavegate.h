// The gate of a window with edited rows. A window that shows the controls, grids or
// navigators of a DataSource closes through it: the close (Alt+F4, the close
// button, a "&Fechar" that calls close()) and an Esc that no control of the dialog
// took first leave each edited row of those sources (DataSource::leave: commit what
// is typed, then the window's declared rule). A refused leave keeps the window open
// and the Esc or close does nothing else. Nothing runs while no source of the window
// is editing, so a window's own close code sees only what the gate left. A row that
// another open window also shows (a dialog of details over the row of the window
// under it) is not left by that dialog's close, unless the dialog is where the row
// is typed (DataSource::setEntryWindow: an entry dialog over the row of a grid
// window, whose row ends with it).
#pragma once

#include "platform/errors/result.h"

class QWidget;

namespace platform::ui {

/// Installs the gate once for the application (DataSource does it).
void installLeaveGate();

/// Leaves every edited row shown in `window`, as its close does: for windows that
/// close by other ways (accept(), a button's own code).
/// `byEsc`: the window closes by its Esc (see DataSource::leave).
Status leaveWindow(QWidget *window, bool byEsc = false);

} // namespace platform::ui
