// Failures a caller can live with: instead of discarding a result that can fail
// (creating the folder layout, a settings write, choosing an index), the caller
// hands it here with what it was doing. A failure leaves one warning line in the
// "vorn.recovered" category ("context: message") and the caller goes on; the silent
// abort is not a failure (the user cancelled) and leaves nothing.
#pragma once

#include "platform/errors/abort.h"
#include "platform/errors/result.h"

#include <QLoggingCategory>
#include <QStringView>

namespace platform {

inline const QLoggingCategory &recoveredCategory()
{
    static const QLoggingCategory category("vorn.recovered", QtWarningMsg);
    return category;
}

/// Logs `status` with `context` when it failed; true when it did not.
inline bool logFailure(const Status &status, QStringView context)
{
    if (status.ok())
        return true;
    if (!ui::isSilentAbort(status))
        qCWarning(recoveredCategory()).noquote() << context.toString() + QStringLiteral(": ") + status.error().text();
    return false;
}

/// The value of `result`, or `fallback` after logging the failure with `context`.
template <class T>
T valueOrLogged(Result<T> result, T fallback, QStringView context)
{
    if (result.ok())
        return std::move(result).value();
    if (!ui::isSilentAbort(result.error()))
        qCWarning(recoveredCategory()).noquote() << context.toString() + QStringLiteral(": ") + result.error().text();
    return fallback;
}

} // namespace platform
