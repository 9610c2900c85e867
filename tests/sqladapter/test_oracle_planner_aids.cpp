/*
 * Pins the text that translateUncached gives for Oracle statements whose NVL, EXISTS and IN
 * conditions can be put in a form SQLite plans better. Each table row pairs an Oracle statement
 * with the whole SQLite text expected, and one parameterised body runs the rows of all three
 * suites against a small fake catalog. Rows that expect a rewrite stand beside near misses that
 * must keep their form, since a wrong rewrite would change which rows a query returns. The last
 * test looks for the same fragments in the product's long statements, without a catalog.
 */
#include "sqladapter/OracleDialect.h"
#include "sqladapter/TranslationCache.h"
#include "test_oracle_product_sql.h"

#include <gtest/gtest.h>

using namespace r10::data::oracle;
namespace testsql = r10::data::oracle::testsql;

namespace {

// Knows the key table's columns only, so an unqualified name elsewhere stays unresolved; knows
// the indexes of the key table, of I (led by K) and of D (none).
class KeyTableCatalog : public Catalog
{
public:
    // Decides whether a bare column name can be tied to the subquery's table. In OneCorrelation
    // the bare CHAVE is in this list, so the EXISTS may become an IN. In
    // UnqualifiedColumnTheCatalogDoesNotList the bare B is not, so it might belong to the outer I,
    // and the EXISTS has to stay. Adding a column here can therefore change the expected text of
    // rows that use bare names.
    QStringList columnsOf(const QString &table) const override
    {
        // The lookup is by exact text: schema and table in upper case, joined by a dot, which is
        // also how the expected SQL names the table inside one pair of quotes.
        if (table == u"VELTO.CLAUSULA_IN")
            return {QStringLiteral("CHAVE"), QStringLiteral("NUMERO"), QStringLiteral("CARACTER")};
        // An empty list stands for a table whose columns are not known. The Unqualified row needs
        // this: KG could come from H or G, so KG > 0 proves nothing and the IFNULL remains.
        return {};
    }
    // Feeds the choice between IN and EXISTS in the In suite, which asks two things: does the
    // outer column lead an index of its table, and can the subquery's table be sought by its
    // filter together with the selected column. The return value has three meanings that must stay
    // apart: a filled list, an empty list for a table known to have no index, and nullopt for a
    // table about which nothing is known.
    std::optional<std::vector<QStringList>> indexesOf(const QString &table) const override
    {
        // Column order matters here. KeyListSoughtPerRow filters on CHAVE = 5 and compares
        // CARACTER, which together fill the second index, so the IN becomes an EXISTS.
        // NoIndexToSeekBy filters on NUMERO = 5 and compares CARACTER; both indexes begin with
        // CHAVE, which that subquery leaves open, so the IN stays.
        if (table == u"VELTO.CLAUSULA_IN")
            return std::vector<QStringList>{{QStringLiteral("CHAVE"), QStringLiteral("NUMERO")},
                                            {QStringLiteral("CHAVE"), QStringLiteral("CARACTER")}};
        if (table == u"VELTO_PEC.I")
            return std::vector<QStringList>{{QStringLiteral("K"), QStringLiteral("B")}};
        // Known to have no index, which is what lets the rows on D.SIGLA turn into an EXISTS: no
        // seek on the outer table is lost by it. Returning nullopt here instead would make
        // KeyListSoughtPerRow and FilterUnderAndOr keep their IN and fail.
        if (table == u"VELTO_PEC.D")
            return std::vector<QStringList>{};
        // H ends up here. OuterIndexesUnknown expects its IN untouched, because without knowledge
        // of the indexes H.K might lead one, and the rewrite would then cost a seek.
        return std::nullopt;
    }
};

// One row of a suite, built by aggregate initialisation, so the order of the fields is part of
// every row below. The strings are literals and are only pointed to.
struct AidCase
{
    // Becomes the last part of the test's name through the lambda given to each suite, so it may
    // hold only letters and digits and must be unique within its suite. NotIn can occur under both
    // Nvl and In because the suite prefix keeps the two apart.
    const char *name;
    // Input as Oracle would take it, including (+) outer joins, comma joins and :NAME binds. The
    // binds must reappear in the expected text under the same names.
    const char *oracle;
    // The complete output, not a fragment. Schema and table share one pair of quotes, selected
    // columns get an explicit alias, the operands of AND and OR are put in parentheses, and a (+)
    // condition moves into the ON of a LEFT JOIN. A change to any of these general habits breaks
    // rows that have nothing to do with the planner.
    const char *sqlite;
    // Last and defaulted, so a row names it only to switch the catalog off.
    // UnqualifiedColumnWithoutCatalog does so with the very statement of OneCorrelation: with the
    // catalog the EXISTS becomes an IN, without it the bare CHAVE cannot be placed and the EXISTS
    // stays.
    bool withCatalog = true;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AidCase. Without it a failing row would be shown as the raw bytes of its pointers.
void PrintTo(const AidCase &c, std::ostream *os)
{
    *os << c.name;
}

// Carries no state; it exists so that the Nvl, Exists and In suites can share one test body. A new
// row needs only an entry in the suite whose rule it exercises, and its prefix then allows running
// that suite alone by filter.
class PlannerAidText : public ::testing::TestWithParam<AidCase>
{
};

TEST_P(PlannerAidText, TranslatesToTheExpectedText)
{
    // Stateless, so a fresh one for each row costs nothing and keeps the rows independent. It is
    // declared before the call because only its address is handed over.
    const KeyTableCatalog catalog;
    // An EXISTS turns into an IN when it is a top-level condition over one plain table with a
    // single equality to an outer column. Grouping, HAVING, ordering, aggregates, set operators, a
    // second correlation or a routine call keep it as it was. The place matters too: for a null
    // outer column IN yields null where EXISTS yields false. Both drop the row in a plain WHERE,
    // but under NOT only the EXISTS form would keep it.
    const Translation t =
        translateUncached(QString::fromUtf8(GetParam().oracle), GetParam().withCatalog ? &catalog : nullptr);
    // Converting to std::string makes this a comparison of contents rather than of pointers, and
    // lets GoogleTest print both texts readably. Spaces and parentheses count as well.
    EXPECT_EQ(t.sql.toStdString(), GetParam().sqlite);
}

// X stands for the product's derived table of item branches, H for the opening it is joined to.
INSTANTIATE_TEST_SUITE_P(
    Nvl, PlannerAidText,
    ::testing::Values(
        AidCase{
            "DerivedKeyProvenInEveryBranch",
            "SELECT H.ID FROM (SELECT I.K, I.V FROM VELTO_PEC.I I WHERE I.K IN (1, 2) UNION ALL SELECT J.K, "
            "J.V FROM VELTO_PEC.J J WHERE J.B = 2 AND J.K = :K) X, VELTO_PEC.H H WHERE H.K = NVL(X.K, H.K)",
            "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT \"I\".\"K\" AS \"K\", \"I\".\"V\" AS \"V\" FROM "
            "\"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" IN (1, 2) UNION ALL SELECT \"J\".\"K\" AS \"K\", "
            "\"J\".\"V\" AS \"V\" FROM \"VELTO_PEC.J\" \"J\" WHERE (\"J\".\"B\" = 2) AND (\"J\".\"K\" = :K)) "
            "\"X\", \"VELTO_PEC.H\" \"H\" WHERE \"H\".\"K\" = +\"X\".\"K\""},
        AidCase{"ParenthesisedAndAliasedDerivedKey",
                "SELECT H.ID FROM (SELECT (I.K) CHAVE FROM VELTO_PEC.I I WHERE (I.K) IS NOT NULL) X, "
                "VELTO_PEC.H H WHERE H.K = NVL((X.CHAVE), H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT (\"I\".\"K\") AS \"CHAVE\" FROM \"VELTO_PEC.I\" "
                "\"I\" WHERE (\"I\".\"K\") IS NOT NULL) \"X\", \"VELTO_PEC.H\" \"H\" WHERE \"H\".\"K\" = "
                "+\"X\".\"CHAVE\""},
        AidCase{"NestedDerivedTables",
                "SELECT H.ID FROM (SELECT Y.K FROM (SELECT I.K FROM VELTO_PEC.I I WHERE I.K BETWEEN 1 AND 5) "
                "Y) X, VELTO_PEC.H H WHERE H.K = NVL(X.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT \"Y\".\"K\" AS \"K\" FROM (SELECT \"I\".\"K\" AS "
                "\"K\" FROM \"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" BETWEEN 1 AND 5) \"Y\") \"X\", "
                "\"VELTO_PEC.H\" \"H\" WHERE \"H\".\"K\" = +\"X\".\"K\""},
        AidCase{"ProvenBySameWhere",
                "SELECT H.ID FROM VELTO_PEC.H H, VELTO_PEC.G G WHERE G.K LIKE '1%' AND H.K = NVL(G.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\", \"VELTO_PEC.G\" \"G\" WHERE "
                "(\"G\".\"K\" LIKE '1%') AND (\"H\".\"K\" = +\"G\".\"K\")"},
        AidCase{"ProvenByUnmarkedFilterOnOuterJoinedTable",
                "SELECT H.ID FROM VELTO_PEC.H H, VELTO_PEC.G G WHERE H.ID = G.ID(+) AND G.K > 0 AND H.K = "
                "NVL(G.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\" LEFT JOIN \"VELTO_PEC.G\" \"G\" ON "
                "\"H\".\"ID\" = \"G\".\"ID\" WHERE (\"G\".\"K\" > 0) AND (\"H\".\"K\" = +\"G\".\"K\")"},
        AidCase{
            "ConjunctUnderOr",
            "SELECT H.ID FROM VELTO_PEC.H H, VELTO_PEC.G G WHERE (G.K > 0 OR G.B = 1) AND H.K = NVL(G.K, "
            "H.K)",
            "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\", \"VELTO_PEC.G\" \"G\" WHERE "
            "((\"G\".\"K\" > 0) OR (\"G\".\"B\" = 1)) AND (\"H\".\"K\" = IFNULL(\"G\".\"K\", \"H\".\"K\"))"},
        AidCase{"NotIn",
                "SELECT H.ID FROM VELTO_PEC.H H, VELTO_PEC.G G WHERE G.K NOT IN (1) AND H.K = NVL(G.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\", \"VELTO_PEC.G\" \"G\" WHERE "
                "(\"G\".\"K\" NOT IN (1)) AND (\"H\".\"K\" = IFNULL(\"G\".\"K\", \"H\".\"K\"))"},
        AidCase{"OwnConjunctProvesNothing", "SELECT G.ID FROM VELTO_PEC.G G WHERE G.K = NVL(G.K, 0)",
                "SELECT \"G\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.G\" \"G\" WHERE \"G\".\"K\" = "
                "IFNULL(\"G\".\"K\", 0)"},
        AidCase{"Unqualified",
                "SELECT H.ID FROM VELTO_PEC.H H, VELTO_PEC.G G WHERE KG > 0 AND H.K = NVL(KG, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\", \"VELTO_PEC.G\" \"G\" WHERE "
                "(\"KG\" > 0) AND (\"H\".\"K\" = IFNULL(\"KG\", \"H\".\"K\"))"},
        AidCase{"OuterJoinedDerivedTable",
                "SELECT H.ID FROM VELTO_PEC.H H, (SELECT I.K, I.V FROM VELTO_PEC.I I WHERE I.K IN (1, 2) "
                "UNION ALL SELECT J.K, J.V FROM VELTO_PEC.J J WHERE J.B = 2 AND J.K = :K) X WHERE H.ID = "
                "X.V(+) AND H.K = NVL(X.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\" LEFT JOIN (SELECT \"I\".\"K\" AS "
                "\"K\", \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" IN (1, 2) UNION "
                "ALL SELECT \"J\".\"K\" AS \"K\", \"J\".\"V\" AS \"V\" FROM \"VELTO_PEC.J\" \"J\" WHERE "
                "(\"J\".\"B\" = 2) AND (\"J\".\"K\" = :K)) \"X\" ON \"H\".\"ID\" = \"X\".\"V\" WHERE "
                "\"H\".\"K\" = IFNULL(\"X\".\"K\", \"H\".\"K\")"},
        AidCase{"AnsiOuterJoinedDerivedTable",
                "SELECT H.ID FROM VELTO_PEC.H H LEFT JOIN (SELECT I.K, I.V FROM VELTO_PEC.I I WHERE I.K IN "
                "(1, 2) UNION ALL SELECT J.K, J.V FROM VELTO_PEC.J J WHERE J.B = 2 AND J.K = :K) X ON H.ID = "
                "X.V WHERE H.K = NVL(X.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\" LEFT JOIN (SELECT \"I\".\"K\" AS "
                "\"K\", \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" IN (1, 2) UNION "
                "ALL SELECT \"J\".\"K\" AS \"K\", \"J\".\"V\" AS \"V\" FROM \"VELTO_PEC.J\" \"J\" WHERE "
                "(\"J\".\"B\" = 2) AND (\"J\".\"K\" = :K)) \"X\" ON \"H\".\"ID\" = \"X\".\"V\" WHERE "
                "\"H\".\"K\" = IFNULL(\"X\".\"K\", \"H\".\"K\")"},
        AidCase{"MarkedConjunctInBranch",
                "SELECT H.ID FROM (SELECT D.K FROM VELTO_PEC.I I, VELTO_PEC.D D WHERE I.K = D.K(+)) X, "
                "VELTO_PEC.H H WHERE H.K = NVL(X.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT \"D\".\"K\" AS \"K\" FROM \"VELTO_PEC.I\" \"I\" "
                "LEFT JOIN \"VELTO_PEC.D\" \"D\" ON \"I\".\"K\" = \"D\".\"K\") \"X\", \"VELTO_PEC.H\" \"H\" "
                "WHERE \"H\".\"K\" = IFNULL(\"X\".\"K\", \"H\".\"K\")"},
        AidCase{"BranchWithoutTheConjunct",
                "SELECT H.ID FROM (SELECT I.K FROM VELTO_PEC.I I WHERE I.K IN (1, 2) UNION ALL SELECT J.K "
                "FROM VELTO_PEC.J J WHERE J.B = 2) X, VELTO_PEC.H H WHERE H.K = NVL(X.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT \"I\".\"K\" AS \"K\" FROM \"VELTO_PEC.I\" \"I\" "
                "WHERE \"I\".\"K\" IN (1, 2) UNION ALL SELECT \"J\".\"K\" AS \"K\" FROM \"VELTO_PEC.J\" "
                "\"J\" WHERE \"J\".\"B\" = 2) \"X\", \"VELTO_PEC.H\" \"H\" WHERE \"H\".\"K\" = "
                "IFNULL(\"X\".\"K\", \"H\".\"K\")"},
        AidCase{
            "LaterBranchFillsByPosition",
            "SELECT H.ID FROM (SELECT I.K, I.V FROM VELTO_PEC.I I WHERE I.K = 1 AND I.V = 1 UNION ALL SELECT "
            "J.V, J.K FROM VELTO_PEC.J J WHERE J.K = 2) X, VELTO_PEC.H H WHERE H.K = NVL(X.K, H.K)",
            "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT \"I\".\"K\" AS \"K\", \"I\".\"V\" AS \"V\" FROM "
            "\"VELTO_PEC.I\" \"I\" WHERE (\"I\".\"K\" = 1) AND (\"I\".\"V\" = 1) UNION ALL SELECT "
            "\"J\".\"V\" AS \"V\", \"J\".\"K\" AS \"K\" FROM \"VELTO_PEC.J\" \"J\" WHERE \"J\".\"K\" = 2) "
            "\"X\", \"VELTO_PEC.H\" \"H\" WHERE \"H\".\"K\" = IFNULL(\"X\".\"K\", \"H\".\"K\")"},
        AidCase{"StarBeforeTheKeyInUnion",
                "SELECT H.ID FROM (SELECT I.*, I.N KEY FROM VELTO_PEC.I I WHERE I.N > 0 UNION ALL SELECT "
                "J.*, J.N FROM VELTO_PEC.J J WHERE J.N > 0) X, VELTO_PEC.H H WHERE H.K = NVL(X.KEY, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT \"I\".*, \"I\".\"N\" AS \"KEY\" FROM "
                "\"VELTO_PEC.I\" \"I\" WHERE \"I\".\"N\" > 0 UNION ALL SELECT \"J\".*, \"J\".\"N\" AS \"N\" "
                "FROM \"VELTO_PEC.J\" \"J\" WHERE \"J\".\"N\" > 0) \"X\", \"VELTO_PEC.H\" \"H\" WHERE "
                "\"H\".\"K\" = IFNULL(\"X\".\"KEY\", \"H\".\"K\")"},
        AidCase{"TwoColumnsByTheName",
                "SELECT H.ID FROM (SELECT I.V K, I.K FROM VELTO_PEC.I I WHERE I.K = 1) X, VELTO_PEC.H H "
                "WHERE H.K = NVL(X.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM (SELECT \"I\".\"V\" AS \"K\", \"I\".\"K\" AS \"K\" FROM "
                "\"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" = 1) \"X\", \"VELTO_PEC.H\" \"H\" WHERE \"H\".\"K\" "
                "= IFNULL(\"X\".\"K\", \"H\".\"K\")"},
        AidCase{"FallbackHoldsABind", "SELECT G.ID FROM VELTO_PEC.G G WHERE G.K > 0 AND G.J = NVL(G.K, :J)",
                "SELECT \"G\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.G\" \"G\" WHERE (\"G\".\"K\" > 0) AND "
                "(\"G\".\"J\" = IFNULL(\"G\".\"K\", :J))"},
        AidCase{"ProofOutsideTheSubquery",
                "SELECT G.ID FROM VELTO_PEC.G G WHERE G.K > 0 AND G.ID IN (SELECT H.ID FROM VELTO_PEC.H H "
                "WHERE H.K = NVL(G.K, H.K))",
                "SELECT \"G\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.G\" \"G\" WHERE (\"G\".\"K\" > 0) AND "
                "(\"G\".\"ID\" IN (SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\" WHERE "
                "\"H\".\"K\" = IFNULL(\"G\".\"K\", \"H\".\"K\")))"}),
    [](const ::testing::TestParamInfo<AidCase> &p) { return std::string(p.param.name); });

// The IN an EXISTS leaves behind also proves its column for an NVL of the same WHERE.
INSTANTIATE_TEST_SUITE_P(
    Exists, PlannerAidText,
    ::testing::Values(
        AidCase{"OneCorrelation",
                "SELECT I.V FROM VELTO_PEC.I I WHERE I.B = 1 AND EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI "
                "WHERE CI.NUMERO = I.K AND CHAVE = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE (\"I\".\"B\" = 1) AND "
                "(\"I\".\"K\" IN (SELECT \"CI\".\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" "
                "WHERE \"CHAVE\" = 8))"},
        AidCase{"OuterColumnOnTheLeft",
                "SELECT I.V FROM VELTO_PEC.I I WHERE (EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "(CHAVE = 8) AND I.K = CI.NUMERO))",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" IN (SELECT "
                "\"CI\".\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CHAVE\" = 8))"},
        AidCase{"UnaliasedTableOnly",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT * FROM VELTO.CLAUSULA_IN WHERE "
                "CLAUSULA_IN.NUMERO = I.K)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" IN (SELECT "
                "\"CLAUSULA_IN\".\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\")"},
        AidCase{"TwoCorrelations",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K AND CI.CHAVE = I.B)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = \"I\".\"K\") AND (\"CI\".\"CHAVE\" "
                "= \"I\".\"B\"))"},
        AidCase{"CorrelationUnderOr",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K OR CHAVE = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = \"I\".\"K\") OR (\"CHAVE\" = 8))"},
        AidCase{"ExistsUnderOr",
                "SELECT I.V FROM VELTO_PEC.I I WHERE I.B = 1 OR EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI "
                "WHERE CI.NUMERO = I.K AND CHAVE = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE (\"I\".\"B\" = 1) OR EXISTS "
                "(SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = "
                "\"I\".\"K\") AND (\"CHAVE\" = 8))"},
        AidCase{"NotExists",
                "SELECT I.V FROM VELTO_PEC.I I WHERE NOT EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K AND CHAVE = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE NOT (EXISTS (SELECT 1 AS \"1\" "
                "FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = \"I\".\"K\") AND (\"CHAVE\" = "
                "8)))"},
        AidCase{"AggregateInSubquery",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT COUNT(*) FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT COUNT(*) AS "
                "\"COUNT(*)\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"NUMERO\" = \"I\".\"K\")"},
        AidCase{"SetOperatorInSubquery",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K UNION ALL SELECT 1 FROM DUAL)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"NUMERO\" = \"I\".\"K\" UNION ALL SELECT 1 AS "
                "\"1\" FROM \"DUAL\")"},
        AidCase{
            "GroupedSubquery",
            "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE CI.NUMERO "
            "= I.K GROUP BY CI.CHAVE)",
            "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
            "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"NUMERO\" = \"I\".\"K\" GROUP BY \"CI\".\"CHAVE\")"},
        AidCase{"HavingInSubquery",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K HAVING COUNT(*) > 1)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"NUMERO\" = \"I\".\"K\" HAVING COUNT(*) > 1)"},
        AidCase{"OrderedSubquery",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K ORDER BY CI.CHAVE)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"NUMERO\" = \"I\".\"K\" ORDER BY "
                "\"CI\".\"CHAVE\" NULLS LAST)"},
        AidCase{"TwoTablesInSubquery",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI, VELTO_PEC.J "
                "J WHERE CI.NUMERO = I.K AND CI.CHAVE = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\", \"VELTO_PEC.J\" \"J\" WHERE (\"CI\".\"NUMERO\" = \"I\".\"K\") "
                "AND (\"CI\".\"CHAVE\" = 8))"},
        AidCase{"UnqualifiedColumnWithoutCatalog",
                "SELECT I.V FROM VELTO_PEC.I I WHERE I.B = 1 AND EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI "
                "WHERE CI.NUMERO = I.K AND CHAVE = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE (\"I\".\"B\" = 1) AND EXISTS "
                "(SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = "
                "\"I\".\"K\") AND (\"CHAVE\" = 8))",
                false},
        AidCase{"UnqualifiedColumnTheCatalogDoesNotList",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K AND B = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = \"I\".\"K\") AND (\"B\" = 8))"},
        AidCase{"CorrelatedToTheSubquerysOwnAlias",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN I WHERE "
                "I.NUMERO = I.CHAVE)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"I\" WHERE \"I\".\"NUMERO\" = \"I\".\"CHAVE\")"},
        AidCase{"RoutineBesideTheCorrelation",
                "SELECT I.V FROM VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE "
                "CI.NUMERO = I.K AND CI.CHAVE = VELTO.PKG_VELTO.GET_EMPRESA)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE EXISTS (SELECT 1 AS \"1\" FROM "
                "\"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"NUMERO\" = \"I\".\"K\") AND (\"CI\".\"CHAVE\" "
                "= \"VELTO.PKG_VELTO.GET_EMPRESA\"()))"},
        AidCase{"InLeftBehindProvesNvl",
                "SELECT H.ID FROM VELTO_PEC.H H, VELTO_PEC.I I WHERE EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN "
                "CI WHERE CI.NUMERO = I.K AND CHAVE = 8) AND H.K = NVL(I.K, H.K)",
                "SELECT \"H\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.H\" \"H\", \"VELTO_PEC.I\" \"I\" WHERE "
                "(\"I\".\"K\" IN (SELECT \"CI\".\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" "
                "WHERE \"CHAVE\" = 8)) AND (\"H\".\"K\" = +\"I\".\"K\")"}),
    [](const ::testing::TestParamInfo<AidCase> &p) { return std::string(p.param.name); });

// Where the outer column leads no index and the key table has one to seek by, an IN becomes
// an EXISTS; everywhere else it stays.
INSTANTIATE_TEST_SUITE_P(
    In, PlannerAidText,
    ::testing::Values(
        AidCase{"KeyListSoughtPerRow",
                "SELECT D.ID FROM VELTO_PEC.D D WHERE D.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN "
                "WHERE CHAVE = 5)",
                "SELECT \"D\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"D\" WHERE EXISTS (SELECT 1 AS \"1\" "
                "FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE (\"CHAVE\" = 5) AND (\"D\".\"SIGLA\" = "
                "\"CARACTER\"))"},
        AidCase{"FilterUnderAndOr",
                "SELECT D.ID FROM VELTO_PEC.D D WHERE ((:F = 1) AND (D.SIGLA IN (SELECT CI.CARACTER FROM "
                "VELTO.CLAUSULA_IN CI WHERE CI.CHAVE = 3))) OR (:F = 0)",
                "SELECT \"D\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"D\" WHERE ((:F = 1) AND (EXISTS "
                "(SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE (\"CI\".\"CHAVE\" = 3) AND "
                "(\"D\".\"SIGLA\" = \"CI\".\"CARACTER\")))) OR (:F = 0)"},
        AidCase{"OuterColumnLeadsAnIndex",
                "SELECT I.V FROM VELTO_PEC.I I WHERE I.K IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE "
                "CHAVE = 8)",
                "SELECT \"I\".\"V\" AS \"V\" FROM \"VELTO_PEC.I\" \"I\" WHERE \"I\".\"K\" IN (SELECT "
                "\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE \"CHAVE\" = 8)"},
        AidCase{"OuterIndexesUnknown",
                "SELECT H.V FROM VELTO_PEC.H H WHERE H.K IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE "
                "CHAVE = 8)",
                "SELECT \"H\".\"V\" AS \"V\" FROM \"VELTO_PEC.H\" \"H\" WHERE \"H\".\"K\" IN (SELECT "
                "\"NUMERO\" AS \"NUMERO\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE \"CHAVE\" = 8)"},
        AidCase{
            "NotIn",
            "SELECT D.ID FROM VELTO_PEC.D D WHERE D.SIGLA NOT IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN "
            "WHERE CHAVE = 5)",
            "SELECT \"D\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"D\" WHERE \"D\".\"SIGLA\" NOT IN (SELECT "
            "\"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE \"CHAVE\" = 5)"},
        AidCase{"UnderNot",
                "SELECT D.ID FROM VELTO_PEC.D D WHERE NOT (D.ID = 1 OR D.SIGLA IN (SELECT CARACTER FROM "
                "VELTO.CLAUSULA_IN WHERE CHAVE = 5))",
                "SELECT \"D\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"D\" WHERE NOT (((\"D\".\"ID\" = 1) OR "
                "(\"D\".\"SIGLA\" IN (SELECT \"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" "
                "\"CLAUSULA_IN\" WHERE \"CHAVE\" = 5))))"},
        AidCase{
            "NoIndexToSeekBy",
            "SELECT D.ID FROM VELTO_PEC.D D WHERE D.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE "
            "NUMERO = 5)",
            "SELECT \"D\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"D\" WHERE \"D\".\"SIGLA\" IN (SELECT "
            "\"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE \"NUMERO\" = 5)"},
        AidCase{"ShadowedByTheKeyTablesAlias",
                "SELECT C.ID FROM VELTO_PEC.D C WHERE C.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN C "
                "WHERE C.CHAVE = 5)",
                "SELECT \"C\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"C\" WHERE \"C\".\"SIGLA\" IN (SELECT "
                "\"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" \"C\" WHERE \"C\".\"CHAVE\" = 5)"},
        AidCase{"SelectedExpression",
                "SELECT D.ID FROM VELTO_PEC.D D WHERE D.SIGLA IN (SELECT TRIM(CARACTER) FROM "
                "VELTO.CLAUSULA_IN WHERE CHAVE = 5)",
                "SELECT \"D\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"D\" WHERE \"D\".\"SIGLA\" IN (SELECT "
                "TRIM(\"CARACTER\") AS \"TRIM(CARACTER)\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE "
                "\"CHAVE\" = 5)"},
        AidCase{"CorrelatedSubquery",
                "SELECT D.ID FROM VELTO_PEC.D D WHERE D.SIGLA IN (SELECT CI.CARACTER FROM VELTO.CLAUSULA_IN "
                "CI WHERE CI.CHAVE = D.ID)",
                "SELECT \"D\".\"ID\" AS \"ID\" FROM \"VELTO_PEC.D\" \"D\" WHERE \"D\".\"SIGLA\" IN (SELECT "
                "\"CI\".\"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE "
                "\"CI\".\"CHAVE\" = \"D\".\"ID\")"}),
    [](const ::testing::TestParamInfo<AidCase> &p) { return std::string(p.param.name); });

// The item and per-opening totals statements as the product sends them; the master statement's
// destination fallback is nullable by design and keeps its NVL.
TEST(PlannerAidProductText, OpeningJoinedByKeyOnly)
{
    // The unary plus leaves the value as it is but makes the right side an expression, as the
    // IFNULL was, so it brings no column affinity into the comparison and only H is offered for an
    // index seek. The outer parentheses belong to the fragment because the condition is one
    // operand of an AND.
    const QString byKey =
        QStringLiteral("(\"H\".\"ID_HISTORICO_ABERTURA_CAMARA\" = +\"X\".\"ID_HISTORICO_ABERTURA_CAMARA\")");
    // No catalog is passed, so the proof that X's key is not null has to come from the text of the
    // statements alone. Only the fragment is sought, which keeps the test indifferent to the rest
    // of these long texts.
    for (const char *oracle : {testsql::kItems, testsql::kTotals})
        EXPECT_TRUE(translateUncached(QString::fromUtf8(oracle)).sql.contains(byKey)) << oracle;
    // The counterpart to the loop above: a fallback that can really be needed must survive. If the
    // rewrite took R's column as proven here, rows where it is null would lose their match on LO.
    EXPECT_TRUE(
        translateUncached(QString::fromUtf8(testsql::kMaster))
            .sql.contains(QStringLiteral("= IFNULL(\"R\".\"PROCEDENCIA_PH\", \"LO\".\"ID_DESTINO_ABATE\")")));
}

} // namespace
