// The keyboard goes back where the user was when a window closes.
//
// A window manager that gives the focus to whatever is under the pointer (or to none)
// leaves the application without an active window when a dialog, a search window or
// a preview closes: the window under it shows the caret, but its shortcuts are dead
// and the keys typed next land as letters in a field, or nowhere, until a click. The
// keeper below gives the keyboard back on its own: when a window that had it closes
// and no window of the application has it a moment later, the modal window still
// open gets it, else the window the user was in before, else the window opened last
// (the main window under the questions of the start never had it). A window that
// opens while no window of the application has the keyboard (the one a question led
// to) gets it too.
#pragma once

namespace platform::ui {

/// Installs the keeper on the running application (once; later calls do nothing).
void installKeyboardReturn();

} // namespace platform::ui
