// The silent abort: how an operation that the user cancelled, or that cannot go on
// after showing its own message, stops without any further message.
//
// The choice: the abort is a value, not an exception. It is the one
// platform::Error whose code is `kSilentAbortCode`, the same value a dataset
// event returns to cancel an insert or a post (the dataset layer's `Aborted`). Every layer uses it the
// same way:
//   - code that cancels returns `silentAbort()` (as a Status or inside a Result);
//   - code that calls something returning a Status stops and passes the failure
//     up unchanged (`if (!s) return s;`), so the abort travels to the command;
//   - a command handler (the body of a slot: a menu item, a button, a shortcut)
//     runs through `runCommand()` (command.h), the one boundary that drops a
//     silent abort and shows any other error in an error box.
// Nothing is undone by an abort: what ran before it stays done. No exception ever
// crosses a Qt slot or the event loop.
//
// This header needs neither widgets nor the dataset layer, so rules that never
// show a window can return the abort too.
#pragma once

#include "platform/errors/result.h"

namespace platform {

/// The error code of the silent abort, shared by every layer.
inline constexpr int kSilentAbortCode = 1011;

} // namespace platform

namespace platform::ui {

/// The silent abort as an error value: the caller stops without a message.
inline Error silentAbort() { return Error{QStringLiteral("Operação cancelada."), {}, kSilentAbortCode}; }

/// True when `error` is the silent abort (from any layer or from a dataset event).
inline bool isSilentAbort(const Error &error) { return error.code == kSilentAbortCode; }

/// True when `status` failed with the silent abort.
inline bool isSilentAbort(const Status &status) { return !status.ok() && isSilentAbort(status.error()); }

} // namespace platform::ui
