// The row cursor contract reports rely on (and that adapters over tables
// must keep): next() at the last row sets eof and keeps that row current.
#include "platform/report/datasource.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

class MemoryDataSourceTest : public testing::Test {
protected:
    void SetUp() override
    {
        rows.append({1, QStringLiteral("um")});
        rows.append({2});
    }

    MemoryDataSource rows{{QStringLiteral("N"), QStringLiteral("Nome")}};
};

TEST_F(MemoryDataSourceTest, WalksAndStopsOnTheLastRow)
{
    EXPECT_EQ(rows.value(QStringLiteral("N")), QVariant());  // no current row yet
    ASSERT_TRUE(rows.first());
    EXPECT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(QStringLiteral("Nome")).toString(), QStringLiteral("um"));
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.value(QStringLiteral("Nome")).isNull());  // missing trailing value
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(rows.eof());
    EXPECT_EQ(rows.value(QStringLiteral("N")).toInt(), 2);
    ASSERT_TRUE(rows.prior());
    EXPECT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(QStringLiteral("N")).toInt(), 1);
    EXPECT_FALSE(rows.prior());
    EXPECT_EQ(rows.position(), 0);
    EXPECT_FALSE(rows.value(QStringLiteral("Desconhecido")).isValid());
}

TEST_F(MemoryDataSourceTest, EmptySourceIsAtEof)
{
    rows.clear();
    EXPECT_FALSE(rows.first());
    EXPECT_TRUE(rows.eof());
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.prior());
    EXPECT_FALSE(rows.value(QStringLiteral("N")).isValid());
}

} // namespace
