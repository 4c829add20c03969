// Every concatenation of Qt strings yields the finished string, never Qt's string
// builder.
//
// Qt's `a % b` (and `a + b` under QT_USE_QSTRINGBUILDER) is an expression object
// that holds references to its operands until it is converted. Kept in an `auto`
// variable or returned from a lambda whose return type is deduced, it outlives the
// temporaries it refers to, and the fault shows only in optimised builds. The
// overloads below are more constrained than Qt's own templates, so overload
// resolution picks them for every pair of Qt string pieces; they convert at once,
// and no expression in this tree has the builder's type. A chain `a % b % c`
// converts at each step: one allocation per operand, never noticeable here.
//
// Pairs of plain characters or numbers are left to the language: `u'0' + 1` is
// arithmetic. Both precompiled headers with Qt include this file, so it is in force
// in every unit that sees Qt; platform/errors/tests/concat_test.cpp pins the types.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringBuilder>
#include <type_traits>

#ifdef QT_USE_QSTRINGBUILDER
#error "QT_USE_QSTRINGBUILDER makes '+' a string builder; the build keeps it off"
#endif

namespace vorn_concat {
template <typename A, typename B>
concept Pieces = requires {
    typename QConcatenable<A>::type;
    typename QConcatenable<B>::type;
} && !(std::is_arithmetic_v<A> && std::is_arithmetic_v<B>);

template <typename A, typename B>
using Builder = QStringBuilder<typename QConcatenable<A>::type, typename QConcatenable<B>::type>;

/// QString when either side is UTF-16 text, QByteArray when both are bytes.
template <typename A, typename B>
using Finished = typename QConcatenable<Builder<A, B>>::ConvertTo;
}  // namespace vorn_concat

template <typename A, typename B>
    requires vorn_concat::Pieces<A, B>
inline vorn_concat::Finished<A, B> operator%(const A &a, const B &b)
{
    return vorn_concat::Finished<A, B>(vorn_concat::Builder<A, B>(a, b));
}

template <typename A, typename B>
    requires vorn_concat::Pieces<A, B>
inline vorn_concat::Finished<A, B> operator+(const A &a, const B &b)
{
    return vorn_concat::Finished<A, B>(vorn_concat::Builder<A, B>(a, b));
}
