/*
 * Checks that Oracle joins marked with (+) give the same rows after translation to SQLite. The
 * OuterJoin fixture loads four small tables into a MemDb, and two parameterised suites build on
 * it: one compares the rows of each statement with expected text, the other expects
 * UnsupportedStatement with a message that names the construct. A larger statement is compared
 * with a hand-written ANSI version. Rows are compared in order, so statements that return several
 * rows need an ORDER BY.
 */
#include "test_oracle_db.h"

#include <gtest/gtest.h>

using namespace r10::data::oracle;
using namespace r10::data::oracle::testing;

namespace {

// A: 1,2,3; B has partners for A 1 and 2 only (B 2 of type 'Y'); C joins B; S is a
// second parent of C.
class OuterJoin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The quotes make VELTO_PEC.A a single table name with a dot in it; without them SQLite
        // would look for an attached database called VELTO_PEC. C 8 points to S 6, which does not
        // exist, and so supplies a row without a partner. The K values 10 and 20 let A and C join
        // directly.
        db.exec("CREATE TABLE \"VELTO_PEC.A\" (ID INTEGER, K INTEGER);"
                "INSERT INTO \"VELTO_PEC.A\" VALUES (1,10),(2,20),(3,30);"
                "CREATE TABLE \"VELTO_PEC.B\" (ID INTEGER, AID INTEGER, T TEXT);"
                "INSERT INTO \"VELTO_PEC.B\" VALUES (100,1,'X'),(200,2,'Y');"
                "CREATE TABLE \"VELTO_PEC.C\" (ID INTEGER, BID INTEGER, SID INTEGER, K INTEGER);"
                "INSERT INTO \"VELTO_PEC.C\" VALUES (7,100,5,10),(8,200,6,20);"
                "CREATE TABLE \"VELTO_PEC.S\" (ID INTEGER, NOME TEXT);"
                "INSERT INTO \"VELTO_PEC.S\" VALUES (5,'s5');");
    }
    MemDb db;
};

struct JoinCase
{
    // Also used as the GoogleTest case name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    const char *oracle;
    const char *expected; // rows as "a|b;c|d"
};

// Combines the tables of the fixture with one case per test, so each case starts from a newly
// filled database.
class OuterJoinRows : public OuterJoin, public ::testing::WithParamInterface<JoinCase>
{
};

// In the Chain case, A 3 has no B, so B.ID is NULL and finds no C either, yet the row stays as
// 3|<null>|<null>. The backwards version gives the same pairs, because the position in FROM must
// not decide which table is kept.
TEST_P(OuterJoinRows, KeepsOracleRows)
{
    EXPECT_EQ(flat(db.query(QString::fromUtf8(GetParam().oracle))).toStdString(), GetParam().expected);
}

// Two cases differ only in the mark on B.T. With the mark, the test belongs to the join: A 2 meets
// only B 200 of type Y, finds no partner and stays as 2|<null>. Without it, the test filters the
// joined rows: Y and NULL both fail, and only 1|100 is left. In the unqualified case NOME has to
// be traced to S through the catalog; 1 + 4 matches S 5, so only A 1 gets a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, OuterJoinRows,
    ::testing::Values(
        JoinCase{"RowWithoutPartnerKept",
                 "SELECT A.ID, B.ID FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) ORDER BY A.ID",
                 "1|100;2|200;3|<null>"},
        JoinCase{"OuterTableListedFirst",
                 "SELECT A.ID, B.ID FROM VELTO_PEC.B B, VELTO_PEC.A A WHERE B.AID (+) = A.ID ORDER BY A.ID",
                 "1|100;2|200;3|<null>"},
        JoinCase{"MarkedFilterGoesToOn",
                 "SELECT A.ID, B.ID FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) AND B.T(+) = 'X' "
                 "ORDER BY A.ID",
                 "1|100;2|<null>;3|<null>"},
        JoinCase{"UnmarkedFilterDropsRows",
                 "SELECT A.ID, B.ID FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) AND B.T = 'X' "
                 "ORDER BY A.ID",
                 "1|100"},
        JoinCase{
            "Chain",
            "SELECT A.ID, B.ID, C.ID FROM VELTO_PEC.A A, VELTO_PEC.B B, VELTO_PEC.C C WHERE A.ID = B.AID(+) "
            "AND B.ID = C.BID(+) ORDER BY A.ID",
            "1|100|7;2|200|8;3|<null>|<null>"},
        JoinCase{
            "ChainListedBackwards",
            "SELECT A.ID, C.ID FROM VELTO_PEC.C C, VELTO_PEC.B B, VELTO_PEC.A A WHERE C.BID(+) = B.ID AND "
            "B.AID(+) = A.ID ORDER BY A.ID",
            "1|7;2|8;3|<null>"},
        JoinCase{"TwoParents",
                 "SELECT C.ID, S.NOME FROM VELTO_PEC.A A, VELTO_PEC.B B, VELTO_PEC.C C, VELTO_PEC.S S WHERE "
                 "A.ID = B.AID AND B.ID = C.BID AND A.K = C.K AND C.SID = S.ID(+) ORDER BY C.ID",
                 "7|s5;8|<null>"},
        JoinCase{
            "OuterTableBetweenInnerOnes",
            "SELECT A.ID, B.ID, C.ID FROM VELTO_PEC.A A, VELTO_PEC.B B, VELTO_PEC.C C WHERE B.ID(+) = C.BID "
            "AND A.K = C.K ORDER BY A.ID",
            "1|100|7;2|200|8"},
        JoinCase{
            "BetweenBesideAMarkedConjunct",
            "SELECT A.ID, B.ID FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) AND A.ID BETWEEN 2 "
            "AND 3 ORDER BY A.ID",
            "2|200;3|<null>"},
        JoinCase{
            "UnqualifiedColumnsResolvedByCatalog",
            "SELECT A.ID, NOME FROM VELTO_PEC.A A, VELTO_PEC.S WHERE A.ID + 4 = S.ID(+) AND NOME(+) = 's5' "
            "ORDER BY A.ID",
            "1|s5;2|<null>;3|<null>"},
        JoinCase{
            "UnionBranchesInsideUnaliasedSubquery",
            "SELECT * FROM (SELECT A.ID, B.T FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) AND "
            "A.ID < 3 UNION ALL SELECT A.ID, B.T FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) AND "
            "A.ID = 3) ORDER BY 1",
            "1|X;2|Y;3|<null>"}),
    [](const ::testing::TestParamInfo<JoinCase> &p) { return std::string(p.param.name); });

// Seven tables, two of them outer-joined, against the same rows written with ANSI joins.
TEST_F(OuterJoin, SevenTableMixMatchesHandWrittenAnsi)
{
    // D has a row for A 1 and A 2 but E only for D 1, so the outer join to E gives one match and
    // one NULL.
    db.exec(
        "CREATE TABLE \"VELTO_PEC.D\" (ID INTEGER, AID INTEGER); INSERT INTO \"VELTO_PEC.D\" VALUES "
        "(1,1),(2,2);"
        "CREATE TABLE \"VELTO_PEC.E\" (ID INTEGER, DID INTEGER); INSERT INTO \"VELTO_PEC.E\" VALUES (9,1);"
        "CREATE TABLE \"VELTO_PEC.F\" (ID INTEGER); INSERT INTO \"VELTO_PEC.F\" VALUES (1),(2),(3);");
    // A 3 drops out because its join to B is an inner one. The rest are 1|100|7|s5|1|9|1 and
    // 2|200|8|<null>|2|<null>|2, so both outer joins are seen with and without a partner.
    const Rows oracle = db.query(QStringLiteral(
        "SELECT A.ID, B.ID, C.ID, S.NOME, D.ID, E.ID, F.ID FROM VELTO_PEC.A A, VELTO_PEC.B B, VELTO_PEC.C C, "
        "VELTO_PEC.S S, VELTO_PEC.D D, VELTO_PEC.E E, VELTO_PEC.F F WHERE A.ID = B.AID AND C.BID = B.ID AND "
        "S.ID (+) = C.SID AND D.AID = A.ID AND E.DID(+) = D.ID AND F.ID = A.ID ORDER BY A.ID"));
    // Filled by hand and given straight to run, which bypasses the translator, so the reference
    // rows do not depend on the code being tested.
    Translation ansi;
    ansi.sql = (QStringLiteral(
        "SELECT A.ID, B.ID, C.ID, S.NOME, D.ID, E.ID, F.ID FROM \"VELTO_PEC.A\" A JOIN \"VELTO_PEC.B\" B ON "
        "A.ID = B.AID JOIN \"VELTO_PEC.C\" C ON C.BID = B.ID LEFT JOIN \"VELTO_PEC.S\" S ON S.ID = C.SID "
        "JOIN "
        "\"VELTO_PEC.D\" D ON D.AID = A.ID LEFT JOIN \"VELTO_PEC.E\" E ON E.DID = D.ID JOIN \"VELTO_PEC.F\" "
        "F "
        "ON F.ID = A.ID ORDER BY A.ID"));
    EXPECT_EQ(flat(oracle).toStdString(), flat(db.run(ansi)).toStdString());
    // Guards against both statements agreeing on an empty or oversized result.
    EXPECT_EQ(oracle.size(), 2u);
}

struct RefusalCase
{
    const char *name;
    const char *oracle;
    // Must occur in the error message, so a statement refused for some other reason does not pass.
    const char *construct;
};

class OuterJoinRefusals : public OuterJoin, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(OuterJoinRefusals, RefusesInsteadOfChangingMeaning)
{
    try {
        // Only UnsupportedStatement is caught. If the translator let the text through and SQLite
        // rejected it, the std::runtime_error would fail the test.
        db.query(QString::fromUtf8(GetParam().oracle));
        FAIL() << "translated " << GetParam().oracle;
    } catch (const UnsupportedStatement &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().construct)))
            << e.message().toStdString();
    }
}

// Each statement leaves it unclear which rows to keep, or places the mark where no join condition
// can use it. With both sides marked, neither table is the one to preserve. In Cycle, A depends on
// C, C on B and B on A, so no join order works. B.T(+) = 'X' is refused here because nothing links
// B to A, while the same filter is accepted above beside A.ID = B.AID(+).
INSTANTIATE_TEST_SUITE_P(
    Cases, OuterJoinRefusals,
    ::testing::Values(
        RefusalCase{"Or", "SELECT 1 FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) OR A.ID = 1",
                    "OR"},
        RefusalCase{"In",
                    "SELECT 1 FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID = B.AID(+) AND B.T(+) IN ('X')",
                    "IN"},
        RefusalCase{"TwoMarkedTables", "SELECT 1 FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE A.ID(+) = B.AID(+)",
                    "two tables"},
        RefusalCase{
            "Cycle",
            "SELECT 1 FROM VELTO_PEC.S S, VELTO_PEC.A A, VELTO_PEC.B B, VELTO_PEC.C C WHERE A.ID(+) = S.ID "
            "AND B.AID(+) = A.ID AND C.BID(+) = B.ID AND A.K(+) = C.K",
            "cycle"},
        RefusalCase{"AnsiJoin",
                    "SELECT 1 FROM VELTO_PEC.A A JOIN VELTO_PEC.B B ON A.ID = B.AID WHERE A.K = B.ID(+)",
                    "ANSI join"},
        RefusalCase{"NoOtherTable", "SELECT 1 FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE B.T(+) = 'X'",
                    "no other"},
        RefusalCase{"SelfReference", "SELECT 1 FROM VELTO_PEC.A A, VELTO_PEC.B B WHERE B.ID(+) = B.AID",
                    "itself"},
        RefusalCase{"MarkInSelectList", "SELECT B.ID(+) FROM VELTO_PEC.A A, VELTO_PEC.B B", "select list"},
        RefusalCase{"UnknownQualifier", "SELECT 1 FROM VELTO_PEC.A A WHERE A.ID = Z.ID(+)", "names no table"},
        RefusalCase{"MarkAfterCall", "SELECT 1 FROM VELTO_PEC.A A WHERE NVL(A.ID,0)(+) = 1",
                    "not after a column"}),
    [](const ::testing::TestParamInfo<RefusalCase> &p) { return std::string(p.param.name); });

} // namespace
