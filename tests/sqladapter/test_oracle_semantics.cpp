#include "sqladapter/OracleFormat.h"
#include "test_oracle_db.h"

#include <gtest/gtest.h>

using namespace r10::data::oracle;
using namespace r10::data::oracle::testing;

namespace {

struct ValueCase
{
    const char *expression; // Oracle text, selected FROM DUAL
    const char *expected;   // "<null>" for NULL
};

class OracleValue : public ::testing::TestWithParam<ValueCase>
{
protected:
    MemDb db;
};

TEST_P(OracleValue, MatchesOracle)
{
    const Rows rows = db.query(QStringLiteral("SELECT ") + QString::fromUtf8(GetParam().expression) +
                               QStringLiteral(" FROM DUAL"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QString::fromUtf8(GetParam().expected)) << GetParam().expression;
}

INSTANTIATE_TEST_SUITE_P(
    Semantics, OracleValue,
    ::testing::Values(
        // DECODE compares with IS: two NULLs match; the default when nothing matches.
        ValueCase{"DECODE(NULL,NULL,'n','x')", "n"}, ValueCase{"DECODE(2,1,'a',2,'b','c')", "b"},
        ValueCase{"DECODE(3,1,'a',2,'b','c')", "c"}, ValueCase{"DECODE(3,1,'a')", "<null>"},
        ValueCase{"NVL(NULL,NVL(NULL,'z'))", "z"}, ValueCase{"NVL('',  'e')", "e"},
        ValueCase{"NVL2(NULL,'a','b')", "b"},
        // SUBSTR: position 0 is 1, negative counts from the end, length below 1 is NULL.
        ValueCase{"SUBSTR('abcdef',0,3)", "abc"}, ValueCase{"SUBSTR('abcdef',1,3)", "abc"},
        ValueCase{"SUBSTR('abcdef',-2)", "ef"}, ValueCase{"SUBSTR('abcdef',3,0)", "<null>"},
        ValueCase{"SUBSTR('ação',2,2)", "çã"}, ValueCase{"SUBSTR('abc',5)", "<null>"},
        // Concatenation: NULL is empty; numbers print with the session's decimal comma.
        ValueCase{"'a'||NULL", "a"}, ValueCase{"NULL||NULL", "<null>"}, ValueCase{"'x'||0.5", "x,5"},
        ValueCase{"'T: '||2*3", "T: 6"}, ValueCase{"1+2||'x'", "3x"},
        ValueCase{"REPLACE('a,b',',','')", "ab"}, ValueCase{"REPLACE('a,b',',')", "ab"},
        ValueCase{"REPLACE('a,b',NULL,'x')", "a,b"}, ValueCase{"REPLACE(',',',','')", "<null>"},
        ValueCase{"TRIM('  a  ')", "a"}, ValueCase{"TRIM('   ')", "<null>"}, ValueCase{"UPPER('ção')", "ÇÃO"},
        ValueCase{"LOWER('ÇÃO')", "ção"}, ValueCase{"5/2", "2.5"}, ValueCase{"4/2", "2"},
        ValueCase{"-7/2", "-3.5"}, ValueCase{"CASE WHEN 'Abc' LIKE 'a%' THEN 1 ELSE 0 END", "0"},
        ValueCase{"CASE WHEN 'Abc' LIKE 'A%' THEN 1 ELSE 0 END", "1"},
        ValueCase{"CASE WHEN 'ção' LIKE '_ão' THEN 1 ELSE 0 END", "1"},
        ValueCase{"CASE WHEN 'a%b' LIKE 'a\\%b' ESCAPE '\\' THEN 1 ELSE 0 END", "1"},
        ValueCase{"CASE WHEN 'axb' LIKE 'a\\%b' ESCAPE '\\' THEN 1 ELSE 0 END", "0"},
        ValueCase{"CASE WHEN 'Abc' NOT LIKE 'a%' THEN 1 ELSE 0 END", "1"},
        // TO_CHAR under decimal ',' and group '.'.
        ValueCase{"TO_CHAR(5,'00')", " 05"}, ValueCase{"TO_CHAR(-5,'00')", "-05"},
        ValueCase{"TO_CHAR(7,'0000')", " 0007"}, ValueCase{"TO_CHAR(7.5,'FM999900D00')", "07,50"},
        ValueCase{"TO_CHAR(2.675,'FM999900D00')", "02,68"},
        ValueCase{"TO_CHAR(1234567.5,'FM999G999G999D90')", "1.234.567,50"},
        ValueCase{"TO_CHAR(6.5,'FM999G999G999D90')", "6,50"}, ValueCase{"TO_CHAR(123,'00')", "###"},
        ValueCase{"TO_CHAR(0.5)", ",5"}, ValueCase{"TO_CHAR(12)", "12"}, ValueCase{"TO_CHAR('abc')", "abc"},
        ValueCase{"TO_CHAR(NULL,'00')", "<null>"},
        // Zero masks on whole numbers (the per-row case) and their edges.
        ValueCase{"TO_CHAR(0,'00')", " 00"}, ValueCase{"TO_CHAR(99,'00')", " 99"},
        ValueCase{"TO_CHAR(-123,'00')", "###"}, ValueCase{"TO_CHAR('7','000')", " 007"},
        ValueCase{"TO_CHAR(2.5,'00')", " 03"}, ValueCase{"TO_CHAR(-0.4,'00')", " 00"},
        ValueCase{"TO_CHAR(-9223372036854775808,'0000000000000000000')", "-9223372036854775808"},
        ValueCase{"'ação'||12||NULL||-3", "ação12-3"}, ValueCase{"SUBSTR(12345,2,3)", "234"},
        ValueCase{"SUBSTR('ab'||'ção',3)", "ção"}, ValueCase{"SUBSTR('abc',-5)", "<null>"},
        ValueCase{"REPLACE(TO_CHAR(12.5,'FM999900D00'),',',':')", "12:50"}));

TEST(OracleSemantics, EmptyLiteralIsNullSoComparisonsFindNothing)
{
    MemDb db;
    db.exec(
        "CREATE TABLE \"VELTO_PEC.X\" (ID INTEGER, NOME TEXT); INSERT INTO \"VELTO_PEC.X\" VALUES (1,'a'), "
        "(2,NULL)");
    EXPECT_TRUE(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X WHERE NOME = ''")).empty());
    EXPECT_TRUE(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X WHERE NOME <> ''")).empty());
    EXPECT_EQ(flat(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X WHERE NOME IS NULL"))),
              QStringLiteral("2"));
}

TEST(OracleSemantics, NullsSortLastAscendingAndFirstDescending)
{
    MemDb db;
    db.exec("CREATE TABLE \"VELTO_PEC.X\" (ID INTEGER, V INTEGER); INSERT INTO \"VELTO_PEC.X\" VALUES (1,2), "
            "(2,NULL), (3,1)");
    EXPECT_EQ(flat(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X ORDER BY V"))),
              QStringLiteral("3;1;2"));
    EXPECT_EQ(flat(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X ORDER BY V DESC"))),
              QStringLiteral("2;1;3"));
    EXPECT_EQ(flat(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X ORDER BY V NULLS FIRST"))),
              QStringLiteral("2;3;1"));
}

TEST(OracleSemantics, DateLiteralReadsWithTheSessionFormatAgainstDateColumnsOnly)
{
    MemDb db;
    db.exec("CREATE TABLE \"VELTO_PEC.X\" (ID INTEGER, DATA DATE, TEXTO TEXT); INSERT INTO \"VELTO_PEC.X\" "
            "VALUES "
            "(1,'2026-12-15 00:00:00','15/12/2026'), (2,'2026-12-15 08:00:00','x'), (3,'2026-12-16 "
            "00:00:00','y')");
    EXPECT_EQ(flat(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X WHERE DATA = '15/12/2026'"))),
              QStringLiteral("1"));
    EXPECT_EQ(flat(db.query(
                  QStringLiteral("SELECT X.ID FROM VELTO_PEC.X X WHERE X.DATA > '15/12/2026' ORDER BY 1"))),
              QStringLiteral("2;3"));
    EXPECT_EQ(flat(db.query(QStringLiteral("SELECT ID FROM VELTO_PEC.X WHERE TEXTO = '15/12/2026'"))),
              QStringLiteral("1"));
    EXPECT_EQ(flat(db.query(QStringLiteral(
                  "SELECT ID FROM VELTO_PEC.X WHERE DATA BETWEEN '15/12/2026' AND '16/12/2026'"))),
              QStringLiteral("1;2;3"));
}

TEST(OracleSemantics, ResultColumnsAreNamedAsOracleNamesThem)
{
    MemDb db;
    db.exec("CREATE TABLE \"VELTO_PEC.D\" (sigla TEXT, ativo INTEGER); INSERT INTO \"VELTO_PEC.D\" VALUES "
            "('A',1)");
    QStringList names;
    db.query(
        QStringLiteral("select 0 sel, d.ativo, 1 \"Sel\", d.sigla \"Destino\", count(*) from velto_pec.d d "
                       "group by d.ativo, d.sigla"),
        {}, &names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("SEL"), QStringLiteral("ATIVO"), QStringLiteral("Sel"),
                                  QStringLiteral("Destino"), QStringLiteral("COUNT(*)")}));
}

TEST(OracleSemantics, SysdateIsOneValueForTheWholeStatement)
{
    MemDb db;
    db.exec("CREATE TABLE \"VELTO_PEC.X\" (ID INTEGER); INSERT INTO \"VELTO_PEC.X\" VALUES (1),(2),(3)");
    const Translation t = translateUncached(QStringLiteral("SELECT DISTINCT SYSDATE FROM VELTO_PEC.X"));
    ASSERT_TRUE(t.usesSysdate);
    EXPECT_FALSE(t.paramNames.contains(QStringLiteral("SYS$SYSDATE")));
    EXPECT_EQ(flat(db.run(t)), QStringLiteral("2026-12-15 08:30:00"));
}

TEST(OracleSemantics, UnaliasedTableKeepsItsBareNameAsQualifier)
{
    MemDb db;
    db.exec("CREATE TABLE \"VELTO_PEC.PARAMETROS\" (CODIGO_EMPRESA INTEGER, DATA_EMISSAO_RELATORIO INTEGER); "
            "INSERT INTO \"VELTO_PEC.PARAMETROS\" VALUES (1, 1), (2, 0)");
    EXPECT_EQ(
        flat(db.query(QStringLiteral("select parametros.data_emissao_relatorio from velto_pec.parametros "
                                     "where velto_pec.parametros.codigo_empresa = :codigo_empresa"),
                      {{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("2")}})),
        QStringLiteral("0"));
}

struct FormatCase
{
    const char *number;
    const char *format;
    const char *expected;
};

class NumberFormatTable : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(NumberFormatTable, FormatsLikeOracle)
{
    const auto text =
        formatNumber(QString::fromLatin1(GetParam().number), QString::fromLatin1(GetParam().format));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormatTable,
    ::testing::Values(FormatCase{"9.995", "FM990D00", "10,00"}, FormatCase{"-2.675", "FM990D00", "-2,68"},
                      FormatCase{"0", "999", "   0"}, FormatCase{"1234", "9G999", " 1.234"},
                      FormatCase{"12", "9G999", "    12"}, FormatCase{"1.5", "FM99D99", "1,5"},
                      FormatCase{"1e3", "FM9999", "1000"}, FormatCase{"0.5", "FM990D00", "0,50"},
                      FormatCase{"99.999", "99D99", "######"}));

TEST(OracleFormats, UnsupportedElementsAreNotNumberFormats)
{
    EXPECT_EQ(classifyFormat(QStringLiteral("FM999900D00")), FormatKind::Number);
    EXPECT_EQ(classifyFormat(QStringLiteral("DD/MM/YYYY HH24:MI")), FormatKind::Date);
    EXPECT_EQ(classifyFormat(QStringLiteral("L999")), FormatKind::Unsupported);
    EXPECT_EQ(classifyFormat(QStringLiteral("Month")), FormatKind::Unsupported);
    EXPECT_EQ(formatDate(QStringLiteral("2026-12-15 08:05:09"), QStringLiteral("DD/MM/YYYY HH24:MI:SS")),
              QStringLiteral("15/12/2026 08:05:09"));
    EXPECT_EQ(sessionDateLiteral(QStringLiteral("31/02/2026")), std::nullopt);
}

} // namespace
