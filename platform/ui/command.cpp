// The command boundary: errors shown once, the silent abort dropped.
#include "platform/ui/command.h"

#include "platform/ui/messagebox.h"

#include <exception>

namespace platform::ui {

CommandOutcome runCommand(QWidget *parent, const std::function<Status()> &command)
{
    Status status;
    // Exceptions become an error Status, so thrown and returned failures take the same path below.
    try {
        status = command();
    } catch (const std::exception &e) {
        status = makeError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        status = makeError(QStringLiteral("Erro inesperado."));
    }
    if (status.ok())
        return CommandOutcome::Done;
    // The silent abort is a failed Status too, so it must be recognised before the error box is
    // reached.
    if (isSilentAbort(status))
        return CommandOutcome::Aborted;
    showError(parent, status.error());
    return CommandOutcome::Failed;
}

} // namespace platform::ui
