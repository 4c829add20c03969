// Errors as values: a result holds either a value or an error that carries a
// message (in Portuguese, as shown to the user) and the context where it happened.
// Layers over SQLite, libcurl and files turn their failures into these; no
// exception crosses a Qt slot or the event loop.
#pragma once

#include <QString>
#include <QStringBuilder>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    QString message;  ///< Text for the user, e.g. "Key violation." or "Tabela não encontrada."
    QString context;  ///< Where it happened, e.g. the table file or the operation.
    int code = 0;     ///< Layer-specific code (SQLite result, curl code), 0 when none.

    /// "message" or "context: message".
    QString text() const { return context.isEmpty() ? message : context % QStringLiteral(": ") % message; }
};

/// Minimal stand-in for std::expected<T, Error>.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_v(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_v(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }
    T &value() & { return std::get<0>(m_v); }
    const T &value() const & { return std::get<0>(m_v); }
    T &&value() && { return std::get<0>(std::move(m_v)); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    const Error &error() const { return std::get<1>(m_v); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_v;
};

/// Result of an operation that yields nothing but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error &error() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

using Status = Result<void>;

inline Error makeError(QString message, QString context = {}, int code = 0)
{
    return Error{std::move(message), std::move(context), code};
}

} // namespace platform
