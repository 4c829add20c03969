// Concatenating Qt strings gives the finished string in every form the code writes
// it, so neither an `auto` variable nor a lambda's deduced return type can hold a
// builder that outlives its operands. The static checks fail the build if the rule
// of the precompiled headers stops applying.
#include <QByteArray>
#include <QChar>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <functional>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

// Qt's own operators for two strings return `const QString`: finished all the same.
template <typename T, typename U>
constexpr bool same = std::is_same_v<std::remove_cv_t<T>, U>;

const QString s;
const QByteArray b;

static_assert(same<decltype(s % s), QString>);
static_assert(same<decltype(s + s), QString>);
static_assert(same<decltype(QStringLiteral("a") + s), QString>);
static_assert(same<decltype(u"a" % s), QString>);
static_assert(same<decltype(u"a" + s), QString>);
static_assert(same<decltype(s + u'a'), QString>);
static_assert(same<decltype(s % QChar(u'a')), QString>);
static_assert(same<decltype(QLatin1String("a") % s), QString>);
static_assert(same<decltype(s % QLatin1Char('a')), QString>);
static_assert(same<decltype(s % QStringView()), QString>);
static_assert(same<decltype(s % s % u"x" % QChar(u'y')), QString>);
static_assert(same<decltype(b % b), QByteArray>);
static_assert(same<decltype(b + 'a'), QByteArray>);
static_assert(same<decltype(b % "a" % b), QByteArray>);
static_assert(same<decltype([] { return QStringLiteral("a") + s; }()), QString>);
// Characters and numbers among themselves stay arithmetic.
static_assert(same<decltype(u'0' + 1), int>);
static_assert(same<decltype(u'a' + u'b'), int>);
static_assert(same<decltype('a' + 'b'), int>);

TEST(Concat, KeptResultOutlivesItsTemporaryOperands)
{
    const auto kept = QString(QStringLiteral("n.º ")) % QString::number(4217) + QStringLiteral("/2011");
    EXPECT_EQ(kept, QStringLiteral("n.º 4217/2011"));

    // A remark captured by value and joined to a temporary prefix, returned from a
    // lambda with a deduced return type and called later.
    const std::function<QString()> remark = [text = QString::number(123)] { return QStringLiteral("* Obs.: ") + text; };
    EXPECT_EQ(remark(), QStringLiteral("* Obs.: 123"));

    const auto bytes = QByteArray("ICMS") + '|' + QByteArray::number(18);
    EXPECT_EQ(bytes, QByteArray("ICMS|18"));
}

}  // namespace
