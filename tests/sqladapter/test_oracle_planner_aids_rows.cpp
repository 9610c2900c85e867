// The planner aids against the form they replace, on rows chosen where a wrong rewrite shows:
// NULL keys under a proven derived table, NULL outer values and keys beside an EXISTS, and
// text compared with numbers.

#include "test_oracle_db.h"

#include <gtest/gtest.h>

using namespace r10::data::oracle;
using namespace r10::data::oracle::testing;

namespace {

// Fixture for both suites below. A test translates one Oracle statement against this database,
// swaps one fragment of the resulting SQL by hand, and compares the rows of the two versions, so
// what is judged is the data returned and not only the text emitted.
class PlannerAidRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.exec("CREATE TABLE \"VELTO_PEC.H\" (ID INTEGER, K NUMBER, T TEXT);"
                "INSERT INTO \"VELTO_PEC.H\" VALUES (1, 1, '1'), (2, 2, '2.0'), (3, 100, '100'), "
                "(4, 100, '1e2'), (5, NULL, NULL), (6, 3, 'x');"
                "CREATE TABLE \"VELTO_PEC.I\" (ID INTEGER, K NUMBER, N NUMBER, KT TEXT, B INTEGER);"
                "INSERT INTO \"VELTO_PEC.I\" VALUES (10, 1, 100, '1', 1), (11, 2, 1, '2.0', 1), "
                "(12, NULL, NULL, NULL, 1), (13, 100, 100, '1e2', 2), (14, NULL, 100, ' 3', 2), "
                "(15, 3, NULL, '3', 2);"
                "CREATE TEMP TABLE \"VELTO.CLAUSULA_IN\" (CHAVE NUMBER(3), NUMERO NUMBER, DATA DATE, "
                "CARACTER VARCHAR2(100));"
                "INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO, CARACTER) VALUES (8, 1, '1'), (8, NULL, "
                "NULL), (8, 100, '1e2'), (9, 2, '2'), (8, 3, ' 3'), (8, NULL, '2.0');"
                // Which way a subquery turns depends on the indexes: I.K and I.KT drive by an IN
                // list; H.K, H.T and I.N lead none, so their INs are sought by the key's index.
                "CREATE INDEX \"VELTO_PEC.I_K\" ON \"VELTO_PEC.I\" (K);"
                "CREATE INDEX \"VELTO_PEC.I_KT\" ON \"VELTO_PEC.I\" (KT);"
                "CREATE INDEX temp.\"VELTO.CI_NUMERO\" ON \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO);"
                "CREATE INDEX temp.\"VELTO.CI_CARACTER\" ON \"VELTO.CLAUSULA_IN\" (CHAVE, CARACTER);");
    }

    // The translation's rows and those of the same text with one fragment swapped for another.
    std::pair<QString, QString> rowsWithAndWithout(const char *oracle, const char *present,
                                                   const char *replacement)
    {
        const Translation t = translateUncached(QString::fromUtf8(oracle), &db.catalog());
        // The swap only means something if the fragment is there. Without this check a changed
        // translation would leave the replace with nothing to do, both runs would execute the same
        // SQL, and the kept cases would pass without comparing anything.
        EXPECT_TRUE(t.sql.contains(QString::fromUtf8(present))) << t.sql.toStdString();
        // Copying the whole translation keeps whatever it carries besides the SQL text the same
        // for both runs.
        Translation swapped = t;
        // QString::replace changes every occurrence, so a fragment has to be long enough to match
        // just the comparison meant.
        swapped.sql.replace(QString::fromUtf8(present), QString::fromUtf8(replacement));
        // The rows are compared as flattened text, so order counts; that is why the statements in
        // both tables end in an ORDER BY that fixes it.
        return {flat(db.run(t)), flat(db.run(swapped))};
    }

    // GoogleTest builds a new fixture for each test, so each case starts from freshly loaded
    // tables.
    MemDb db;
};

struct KeptCase
{
    // Becomes the suffix of the test name, so it must be unique in its table and use only letters
    // and digits.
    const char *name;
    const char *oracle;
    const char *rewritten; // what the aid emits
    const char *original;  // what the statement emitted before
    const char *naive;     // a tempting form the rows tell apart, or null
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as the struct;
// otherwise a failure would print the parameter as raw bytes.
void PrintTo(const KeptCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter, since the fixture already derives from Test.
class RewriteKeepsRows : public PlannerAidRows, public ::testing::WithParamInterface<KeptCase>
{
};

TEST_P(RewriteKeepsRows, AsTheOriginalForm)
{
    const KeptCase &c = GetParam();
    const auto [rows, originalRows] = rowsWithAndWithout(c.oracle, c.rewritten, c.original);
    // Two empty results would be equal too and prove nothing.
    EXPECT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.toStdString(), originalRows.toStdString());
    // A naive form must give other rows; if it did not, the data would no longer show why the
    // emitted form is needed.
    if (c.naive) {
        const auto [same, naiveRows] = rowsWithAndWithout(c.oracle, c.rewritten, c.naive);
        EXPECT_NE(naiveRows.toStdString(), rows.toStdString()) << "the rows do not tell the naive form apart";
    }
}

// In the first case the branches keep K 1, 2 and 3, so X.K is never NULL and both forms give the
// pairs 1-10, 2-11 and 6-15. In the second, unary plus strips the column affinity: N = 100 becomes
// '100' and meets only H row 3, while the naive bare column also meets row 4, whose text is '1e2'.
// In the EXISTS case with NULL keys, K values 1, 100 and 3 match and rows 10, 13 and 15 come back;
// a NULL on either side matches nothing in both forms.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteKeepsRows,
    ::testing::Values(
        KeptCase{
            "DerivedKeyWithNullKeysBeneath",
            "SELECT H.ID, X.ID FROM (SELECT I.ID, I.K FROM VELTO_PEC.I I WHERE I.K IN (1, 2) UNION ALL "
            "SELECT I.ID, I.K FROM VELTO_PEC.I I WHERE I.B = 2 AND I.K = 3) X, VELTO_PEC.H H WHERE H.K = "
            "NVL(X.K, H.K) ORDER BY 1, 2",
            "\"H\".\"K\" = +\"X\".\"K\"", "\"H\".\"K\" = IFNULL(\"X\".\"K\", \"H\".\"K\")", nullptr},
        // The bare column would compare '1e2' with 100 as numbers; IFNULL's result compares as text.
        KeptCase{
            "TextColumnAgainstNumericKey",
            "SELECT H.ID, X.ID FROM (SELECT I.ID, I.N FROM VELTO_PEC.I I WHERE I.N > 0) X, VELTO_PEC.H H "
            "WHERE H.T = NVL(X.N, H.T) ORDER BY 1, 2",
            "\"H\".\"T\" = +\"X\".\"N\"", "\"H\".\"T\" = IFNULL(\"X\".\"N\", \"H\".\"T\")",
            "\"H\".\"T\" = \"X\".\"N\""},
        KeptCase{"NumericKeyAgainstTextColumn",
                 "SELECT H.ID, I.ID FROM VELTO_PEC.H H, VELTO_PEC.I I WHERE I.KT IS NOT NULL AND H.K = "
                 "NVL(I.KT, H.K) ORDER BY 1, 2",
                 "\"H\".\"K\" = +\"I\".\"KT\"", "\"H\".\"K\" = IFNULL(\"I\".\"KT\", \"H\".\"K\")", nullptr},
        KeptCase{
            "ExistsWithNullOuterValuesAndKeys",
            "SELECT I.ID FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
            "CI.NUMERO = I.K AND CHAVE = 8) ORDER BY 1",
            "\"I\".\"K\" IN (SELECT \"CI\".\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" "
            "WHERE \"CHAVE\" = 8)",
            "EXISTS (SELECT 1 FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"NUMERO\" = \"I\".\"K\" AND "
            "\"CHAVE\" = 8)",
            nullptr},
        KeptCase{
            "ExistsTextKeyAgainstNumericColumn",
            "SELECT I.ID FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
            "CI.CARACTER = I.K AND CHAVE = 8) ORDER BY 1",
            "\"I\".\"K\" IN (SELECT \"CI\".\"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" "
            "WHERE \"CHAVE\" = 8)",
            "EXISTS (SELECT 1 FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"CARACTER\" = \"I\".\"K\" "
            "AND \"CHAVE\" = 8)",
            nullptr},
        KeptCase{"ExistsNumericKeyAgainstTextColumn",
                 "SELECT I.ID FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                 "I.KT = CI.NUMERO AND CHAVE = 8) ORDER BY 1",
                 "\"I\".\"KT\" IN (SELECT \"CI\".\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" "
                 "WHERE \"CHAVE\" = 8)",
                 "EXISTS (SELECT 1 FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"I\".\"KT\" = \"CI\".\"NUMERO\" "
                 "AND \"CHAVE\" = 8)",
                 nullptr},
        KeptCase{"InWithNullOuterValuesAndKeys",
                 "SELECT I.ID FROM VELTO_PEC.I I WHERE I.N IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE "
                 "CHAVE = 8) ORDER BY 1",
                 "EXISTS (SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE (\"CHAVE\" = 8) "
                 "AND (\"I\".\"N\" = \"NUMERO\"))",
                 "\"I\".\"N\" IN (SELECT \"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" "
                 "WHERE \"CHAVE\" = 8)",
                 nullptr},
        KeptCase{
            "InUnderOrTextColumnAgainstNumericKey",
            "SELECT H.ID FROM VELTO_PEC.H H WHERE (H.ID > 1 AND H.T IN (SELECT CI.NUMERO FROM "
            "VELTO.CLAUSULA_IN CI WHERE CI.CHAVE = 8)) OR H.ID = 1 ORDER BY 1",
            "EXISTS (SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"CHAVE\" = 8) AND "
            "(\"H\".\"T\" = \"CI\".\"NUMERO\"))",
            "\"H\".\"T\" IN (SELECT \"CI\".\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE "
            "\"CI\".\"CHAVE\" = 8)",
            nullptr},
        KeptCase{"InNumericColumnAgainstTextKey",
                 "SELECT H.ID FROM VELTO_PEC.H H WHERE H.K IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN "
                 "WHERE CHAVE = 8) ORDER BY 1",
                 "EXISTS (SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE (\"CHAVE\" = 8) "
                 "AND (\"H\".\"K\" = \"CARACTER\"))",
                 "\"H\".\"K\" IN (SELECT \"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" "
                 "\"CLAUSULA_IN\" WHERE \"CHAVE\" = 8)",
                 nullptr}),
    [](const ::testing::TestParamInfo<KeptCase> &p) { return std::string(p.param.name); });

struct LeftCase
{
    const char *name;
    const char *oracle;
    const char *original; // what the statement keeps
    // Applied by hand to the emitted SQL, to show what the rewrite would do to the rows.
    const char *forced;   // the rewrite it is denied
};

void PrintTo(const LeftCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnprovenShapeKept : public PlannerAidRows, public ::testing::WithParamInterface<LeftCase>
{
};

// Each shape the aids leave alone, with the rows the rewrite would have lost or added.
TEST_P(UnprovenShapeKept, BecauseTheRewriteWouldChangeRows)
{
    const LeftCase &c = GetParam();
    const auto [rows, forcedRows] = rowsWithAndWithout(c.oracle, c.original, c.forced);
    // Also fails when the original fragment is not found, because both runs then execute the same
    // SQL.
    EXPECT_NE(rows.toStdString(), forcedRows.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnprovenShapeKept,
    ::testing::Values(
        LeftCase{
            "BranchWithoutTheConjunct",
            "SELECT H.ID, X.ID FROM (SELECT I.ID, I.K FROM VELTO_PEC.I I WHERE I.K IN (1, 2) UNION ALL "
            "SELECT I.ID, I.K FROM VELTO_PEC.I I WHERE I.B = 2) X, VELTO_PEC.H H WHERE H.K = NVL(X.K, H.K) "
            "ORDER BY 1, 2",
            "\"H\".\"K\" = IFNULL(\"X\".\"K\", \"H\".\"K\")", "\"H\".\"K\" = +\"X\".\"K\""},
        LeftCase{
            "OuterJoinedDerivedTable",
            "SELECT H.ID FROM VELTO_PEC.H H, (SELECT I.ID, I.K FROM VELTO_PEC.I I WHERE I.K IN (1, 2)) X "
            "WHERE H.ID = X.ID(+) AND H.K = NVL(X.K, H.K) ORDER BY 1",
            "\"H\".\"K\" = IFNULL(\"X\".\"K\", \"H\".\"K\")", "\"H\".\"K\" = +\"X\".\"K\""},
        LeftCase{"ConjunctUnderOr",
                 "SELECT H.ID, I.ID FROM VELTO_PEC.H H, VELTO_PEC.I I WHERE (I.K > 1 OR I.B = 1) AND H.K = "
                 "NVL(I.K, H.K) ORDER BY 1, 2",
                 "\"H\".\"K\" = IFNULL(\"I\".\"K\", \"H\".\"K\")", "\"H\".\"K\" = +\"I\".\"K\""},
        LeftCase{
            "NotInAnEmptySubquery",
            "SELECT H.ID, I.ID FROM VELTO_PEC.H H, VELTO_PEC.I I WHERE I.K NOT IN (SELECT CI.NUMERO FROM "
            "VELTO.CLAUSULA_IN CI WHERE CI.CHAVE = 0) AND H.K = NVL(I.K, H.K) ORDER BY 1, 2",
            "\"H\".\"K\" = IFNULL(\"I\".\"K\", \"H\".\"K\")", "\"H\".\"K\" = +\"I\".\"K\""},
        LeftCase{
            "NotExists",
            "SELECT I.ID FROM VELTO_PEC.I I WHERE NOT EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
            "CI.NUMERO = I.K AND CHAVE = 8) ORDER BY 1",
            "EXISTS (SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = "
            "\"I\".\"K\") AND (\"CHAVE\" = 8))",
            "\"I\".\"K\" IN (SELECT \"CI\".\"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CHAVE\" = "
            "8)"},
        LeftCase{
            "AggregateInSubquery",
            "SELECT I.ID FROM VELTO_PEC.I I WHERE EXISTS (SELECT COUNT(*) FROM VELTO.CLAUSULA_IN CI WHERE "
            "CI.NUMERO = I.K) ORDER BY 1",
            "EXISTS (SELECT COUNT(*) AS \"COUNT(*)\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE "
            "\"CI\".\"NUMERO\" = \"I\".\"K\")",
            "\"I\".\"K\" IN (SELECT \"CI\".\"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\")"}),
    [](const ::testing::TestParamInfo<LeftCase> &p) { return std::string(p.param.name); });

} // namespace
