// The boundary between the event loop and a command: the one place where a failed
// command is reported. A slot (menu item, button, shortcut) does its work in a
// function that returns a Status and runs it through runCommand(); see abort.h for
// the silent abort this boundary drops.
#pragma once

#include "platform/errors/result.h"
#include "platform/errors/abort.h"

#include <functional>

class QWidget;

namespace platform::ui {

/// What a command ended in.
enum class CommandOutcome {
    Done,     ///< it ran to its end
    Aborted,  ///< it stopped with the silent abort: nothing was shown here
    Failed,   ///< it failed: its error was shown in an error box
};

/// Runs `command`. A silent abort ends it without a message; any other error is
/// shown in an error box over `parent`. An exception that escapes the command is
/// caught here, shown as an error and never reaches Qt.
CommandOutcome runCommand(QWidget *parent, const std::function<Status()> &command);

} // namespace platform::ui
