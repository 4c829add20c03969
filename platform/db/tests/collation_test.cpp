// PTBR collation: case and Portuguese accents folded, used by SQLite ordering.
#include "platform/db/collation.h"
#include "platform/db/connection.h"

#include "dbfixture.h"

#include <sqlite3.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

// Checks comparePtBr and foldPtBr directly on pairs of strings, then the same rules inside SQLite
// under the collation name PTBR. Each pair is compared in both directions, and the folded texts
// must be equal exactly when the comparison gives 0. The SQL test registers no collation itself,
// so it relies on Connection::open to provide it.
struct CompareCase {
    const char *name;
    const char *a;
    const char *b;
    int sign;
};

class PtBrCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(PtBrCompareTest, ComparesFolded)
{
    const CompareCase &c = GetParam();
    // The lengths are bytes, not characters: "José" in UTF-8 is 5 bytes long.
    const int r = comparePtBr(c.a, int(strlen(c.a)), c.b, int(strlen(c.b)));
    // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before comparing.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
    const int back = comparePtBr(c.b, int(strlen(c.b)), c.a, int(strlen(c.a)));
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    EXPECT_EQ(foldPtBr(S(c.a)) == foldPtBr(S(c.b)), c.sign == 0);
}

// Ávila must sort as AVILA, before Bento, although by raw UTF-8 bytes Á comes after B.
INSTANTIATE_TEST_SUITE_P(Pairs, PtBrCompareTest,
                         ::testing::Values(CompareCase{"sameCase", "abc", "abc", 0},
                                           CompareCase{"caseFolded", "ABC", "abc", 0},
                                           CompareCase{"accentFolded", "José", "JOSE", 0},
                                           CompareCase{"cedilla", "AÇÃO", "acao", 0},
                                           CompareCase{"allVowels", "áéíóúâêôãõàü", "AEIOUAEOAOAU", 0},
                                           CompareCase{"prefixFirst", "Ana", "Anabela", -1},
                                           CompareCase{"accentDoesNotReorder", "Ávila", "Bento", -1},
                                           CompareCase{"digitsBeforeLetters", "1.1", "A", -1},
                                           CompareCase{"empty", "", "a", -1},
                                           CompareCase{"otherScriptsKeepCase", "Ω", "ω", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PtBrCollation, OrdersAndMatchesInSqlite)
{
    auto c = Connection::open(S(":memory:"), true);
    ASSERT_TRUE(c.ok());
    // The unique index uses the collation too, so uniqueness ignores case and accents: 'ALFA'
    // later collides with the stored 'alfa'.
    ASSERT_TRUE((*c)->exec(S("CREATE TABLE t(x TEXT); INSERT INTO t VALUES ('beta'),('Álvaro'),('alfa'),('Zé'),('ÉDEN');"
                             "CREATE UNIQUE INDEX u ON t(x COLLATE PTBR)"))
                    .ok());
    auto st = (*c)->prepare(S("SELECT x FROM t ORDER BY x COLLATE PTBR"));
    ASSERT_TRUE(st.ok());
    QStringList order;
    while (st->step().valueOr(false))
        order << st->column(0).toString();
    // Álvaro follows alfa because ALV sorts after ALF; the accent plays no part.
    EXPECT_EQ(order, L({"alfa", "Álvaro", "beta", "ÉDEN", "Zé"}));
    const Status dup = (*c)->exec(S("INSERT INTO t VALUES ('ALFA')"));
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().message, keyViolationText());
}

} // namespace
