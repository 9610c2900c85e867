/*
 * Checks the functions that build a lookup's SQL text, without a database or a dialog. A statement
 * is a list of lines: the caller's SELECT inside an outer one, then two marker comments that open
 * the WHERE and the ORDER BY region. predicado() builds a comparison with the word as a quoted
 * literal, and whereLine() puts the column and the case conversion in front of it. The region
 * functions then swap the lines after one marker and leave the rest alone.
 */
#include "lookup/SearchStatement.h"

#include "errors/Errors.h"

#include <gtest/gtest.h>

using namespace r10::lookup;

namespace {

struct PredicadoCase
{
    const char *why;
    QString operador;
    QString valor;
    QString expected;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of the struct;
// without it a failing case would be printed as raw bytes.
void PrintTo(const PredicadoCase &c, std::ostream *os)
{
    *os << c.why;
}

class PredicadoTable : public ::testing::TestWithParam<PredicadoCase>
{
};

TEST_P(PredicadoTable, BuildsTheComparison)
{
    const auto &c = GetParam();
    EXPECT_EQ(predicado(c.operador, c.valor), c.expected) << c.why;
}

// The three match kinds become LIKE with % signs; other text is used as the operator itself.
// Doubling each quote keeps the whole word in one literal: x' OR '1'='1 turns into 'x'' OR
// ''1''=''1'. Blanks inside the word stay, control characters do not. The blank at the end of each
// result is part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    MatchKinds, PredicadoTable,
    ::testing::Values(
        PredicadoCase{"contains wraps both sides", "Contendo", "abc", "LIKE '%abc%' "},
        PredicadoCase{"starts-with wraps the end", "Iniciado", "abc", "LIKE 'abc%' "},
        PredicadoCase{"ends-with wraps the start", "Finalizado", "abc", "LIKE '%abc' "},
        PredicadoCase{"any other text is an operator", "<>", "10", "<> '10' "},
        PredicadoCase{"operators keep their own text", ">=", "x", ">= 'x' "},
        PredicadoCase{"empty word still gives a literal", "Contendo", "", "LIKE '%%' "},
        PredicadoCase{"empty word with = is the empty literal", "=", "", "= '' "},
        PredicadoCase{"blanks and controls are trimmed at both ends", "=", " \t ab c\r\n ", "= 'ab c' "},
        PredicadoCase{"a single quote is doubled", "Contendo", "D'Ávila", "LIKE '%D''Ávila%' "},
        PredicadoCase{"a word that tries to close the literal stays inside it", "=", "x' OR '1'='1",
                      "= 'x'' OR ''1''=''1' "},
        PredicadoCase{"a trailing comment marker stays inside the literal", "Iniciado", "x'--",
                      "LIKE 'x''--%' "},
        PredicadoCase{"block comments and semicolons are plain characters", "Contendo", "a'; DELETE /* b */",
                      "LIKE '%a''; DELETE /* b */%' "},
        PredicadoCase{"a line break inside the word is dropped", "=", "a\nb", "= 'ab' "},
        PredicadoCase{"a NUL inside the word is dropped", "=", QString("a") + QChar(0) + "b", "= 'ab' "}));

struct WhereCase
{
    const char *why;
    QString column;
    QString operador;
    QString word;
    // Decides both sides of the comparison: the SQL function around the column and the conversion
    // of the word. Identico leaves both as they are.
    CaseOption caseOption;
    QString expected;
};

void PrintTo(const WhereCase &c, std::ostream *os)
{
    *os << c.why;
}

class WhereLineTable : public ::testing::TestWithParam<WhereCase>
{
};

TEST_P(WhereLineTable, ComposesColumnCaseAndPredicate)
{
    const auto &c = GetParam();
    EXPECT_EQ(whereLine(c.column, c.operador, c.word, c.caseOption), c.expected) << c.why;
}

// The word is converted letter by letter for plain letters only, so "ação" becomes "AçãO": a and o
// change, ç and ã do not. Quotes in a column name are doubled as double quotes, those in the word
// as single quotes.
INSTANTIATE_TEST_SUITE_P(
    CaseOptions, WhereLineTable,
    ::testing::Values(WhereCase{"upper case converts the word", "Descrição", "Contendo", "abc",
                                CaseOption::Maiusculas, "WHERE Upper(\"Descrição\") LIKE '%ABC%' "},
                      WhereCase{"lower case converts the word", "Descrição", "Iniciado", "AbC",
                                CaseOption::Minusculas, "WHERE Lower(\"Descrição\") LIKE 'abc%' "},
                      WhereCase{"identical keeps the word as typed", "SIGLA", "=", "AbC",
                                CaseOption::Identico, "WHERE \"SIGLA\" = 'AbC' "},
                      WhereCase{"only a to z change case", "D", "=", "ação", CaseOption::Maiusculas,
                                "WHERE Upper(\"D\") = 'AçãO' "},
                      WhereCase{"only A to Z change case", "D", "=", "AÇÃO", CaseOption::Minusculas,
                                "WHERE Lower(\"D\") = 'aÇÃo' "},
                      WhereCase{"a quote in the column name is doubled", "a\"b", "=", "1",
                                CaseOption::Identico, "WHERE \"a\"\"b\" = '1' "},
                      WhereCase{"a quote in the word is doubled after case conversion", "D", "Finalizado",
                                "o'neil", CaseOption::Maiusculas, "WHERE Upper(\"D\") LIKE '%O''NEIL' "}));

TEST(StatementShape, SingleChoiceWrapsTheCallersStatement)
{
    // Without a sort column the list has five lines and ends at the ORDER BY marker. A sort column
    // is trimmed, quoted and added as a sixth.
    EXPECT_EQ(singleChoiceStatement("select a from t", ""),
              (QStringList{"SELECT * FROM (", "select a from t", ")", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"}));
    EXPECT_EQ(singleChoiceStatement("select a from t", "  Nome "),
              (QStringList{"SELECT * FROM (", "select a from t", ")", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));
    EXPECT_EQ(singleChoiceStatement("select a from t", "   ").size(), 5)
        << "a blank sort column sorts nothing";
}

TEST(StatementShape, MultiChoiceHasFiveLinesWithItsOwnSpacing)
{
    // Differs from the single-choice form in the alias T and in its blanks, which are compared
    // exactly.
    EXPECT_EQ(multiChoiceStatement("select 0 sel from dual"),
              (QStringList{"SELECT T.*  FROM (", "select 0 sel from dual", ") T ", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"}));
}

TEST(Regions, SearchReplacesOnlyTheWhereRegion)
{
    QStringList lines = singleChoiceStatement("s", "A");
    replaceWhereRegion(lines, "WHERE x = '1' ");
    // The second call has to remove the first condition as well as add its own; two WHERE lines
    // would not be valid SQL.
    replaceWhereRegion(lines, "WHERE x = '2' ");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "s", ")", "/* Clausula WHERE */", "WHERE x = '2' ",
                                  "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
}

TEST(Regions, SortReplacesOnlyTheOrderByRegion)
{
    QStringList lines = singleChoiceStatement("s", "A");
    replaceWhereRegion(lines, "WHERE x = '1' ");
    // The first sort column contains a quote and is then replaced, so neither it nor the original
    // A may be left behind.
    replaceOrderByRegion(lines, "B\"C");
    replaceOrderByRegion(lines, "D");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "s", ")", "/* Clausula WHERE */", "WHERE x = '1' ",
                                  "/* Clausula ORDER BY */", "ORDER BY \"D\""}));
}

TEST(Regions, MarkerTextInsideASearchWordDoesNotMoveTheRegions)
{
    QStringList lines = multiChoiceStatement("s");
    // The marker text now sits inside a literal on a longer line. Only a line that is nothing but
    // the marker counts, so the next two calls still find the real one.
    replaceWhereRegion(lines, whereLine("D", "=", "/* Clausula WHERE */", CaseOption::Identico));
    replaceWhereRegion(lines, whereLine("D", "=", "/* Clausula ORDER BY */", CaseOption::Identico));
    replaceWhereRegion(lines, "WHERE last ");
    EXPECT_EQ(lines, (QStringList{"SELECT T.*  FROM (", "s", ") T ", "/* Clausula WHERE */", "WHERE last ",
                                  "/* Clausula ORDER BY */"}));
}

TEST(Regions, MarkerLineFindsTheLastWholeLine)
{
    const QStringList lines{"/* Clausula WHERE */", "x /* Clausula WHERE */", " /* Clausula WHERE */ ", "y"};
    // Index 0 matches too, but the last match wins; index 1 has other text on the line, and index
    // 2 matches once its blanks are trimmed. The real markers stand below the caller's statement,
    // so the last match is theirs.
    EXPECT_EQ(markerLine(lines, kWhereMarker), 2);
    EXPECT_EQ(markerLine(lines, kOrderByMarker), -1);
}

TEST(Regions, MissingMarkerIsAnError)
{
    QStringList lines{"select 1"};
    // A missing marker throws instead of adding the line at the end, so a condition cannot be lost
    // or misplaced silently.
    EXPECT_THROW(replaceWhereRegion(lines, "WHERE 1=1"), r10::Error);
    EXPECT_THROW(replaceOrderByRegion(lines, "A"), r10::Error);
}

} // namespace
