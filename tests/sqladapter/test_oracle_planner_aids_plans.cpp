// The query plans SQLite makes of the product's two slow shapes, on the host database's keys and
// indexes: the opening is sought by its key and the item table through the opening list.

#include "errors/Errors.h"
#include "sqladapter/SqliteCatalog.h"
#include "test_oracle_db.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace r10::data::oracle;
using namespace r10::data::oracle::testing;

namespace {

// Holds the schema on which the plans are made. GoogleTest builds a new fixture for each test, so
// each one starts with its own database.
class ProductShapePlans : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The keys are NUMBER(10), not INTEGER, so SQLite gives them an index of their own and the
        // plan names the key column; an INTEGER PRIMARY KEY would show up as rowid and the checks
        // on the column name would miss it. The tables stay empty and are not analysed, so the
        // plans rest on the schema and SQLite's default estimates.
        db.exec(
            "CREATE TABLE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" (ID_HISTORICO_ABERTURA_CAMARA NUMBER(10) "
            "NOT NULL PRIMARY KEY, ID_CAMARA NUMBER(10) NOT NULL);"
            "CREATE INDEX \"VELTO_PEC.HAC_CAMARA\" ON \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" (ID_CAMARA);"
            "CREATE TABLE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" (ID_HISTORICO_ABERTURA_CAMARA_ITEM "
            "NUMBER(10) NOT NULL PRIMARY KEY, ID_HISTORICO_ABERTURA_CAMARA NUMBER(10) NOT NULL, "
            "ID_REGISTRO_ABATE NUMBER(10) NOT NULL, BANDA NUMBER(1) NOT NULL, VALOR_PH NUMBER(4,2), "
            "ID_DESTINO_ABATE NUMBER(10));"
            "CREATE TABLE \"VELTO_PEC.DESTINO_ABATE\" (ID_DESTINO_ABATE NUMBER(10) NOT NULL PRIMARY KEY, "
            "SIGLA "
            "VARCHAR2(5));"
            "CREATE INDEX \"VELTO_PEC.HACI_ABERTURA\" ON \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" "
            "(ID_HISTORICO_ABERTURA_CAMARA);"
            "CREATE INDEX \"VELTO_PEC.HACI_REGISTRO\" ON \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" "
            "(ID_REGISTRO_ABATE);"
            "CREATE TABLE \"VELTO_PEC.REGISTRO_ABATE\" (ID_REGISTRO_ABATE NUMBER(10) NOT NULL PRIMARY KEY, "
            "SEQUENCIA_ABATE NUMBER(5));"
            "CREATE TABLE \"VELTO_MAT.CAMARA\" (ID_CAMARA NUMBER(10) NOT NULL PRIMARY KEY, DESCRICAO "
            "VARCHAR2(60));"
            "CREATE TEMP TABLE \"VELTO.CLAUSULA_IN\" (CHAVE NUMBER(3), NUMERO NUMBER, DATA DATE, CARACTER "
            "VARCHAR2(100));"
            "CREATE INDEX temp.\"VELTO.CLAUSULA_IN_NUMERO\" ON \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO);"
            "CREATE INDEX temp.\"VELTO.CLAUSULA_IN_CARACTER\" ON \"VELTO.CLAUSULA_IN\" (CHAVE, CARACTER);");
    }

    // SQLite's plan of the translation, and of the same text with one fragment swapped back.
    std::pair<QStringList, QStringList> plans(const QString &oracle, const QString &rewritten,
                                              const QString &original)
    {
        // The catalog of the real database is used, so the indexes created in SetUp take part in
        // the translator's choice between IN and EXISTS.
        const Translation t = translateUncached(oracle, &db.catalog());
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function returning
        // void. If the fragment is missing, the replacement below does nothing and both plans come
        // out the same.
        EXPECT_TRUE(t.sql.contains(rewritten)) << t.sql.toStdString();
        QString before = t.sql;
        // Replaces each occurrence, which matters for the statements with two UNION ALL branches:
        // both must go back to the old form for a fair comparison.
        before.replace(rewritten, original);
        return {plan(t.sql), plan(before)};
    }

    QStringList plan(const QString &sqlite)
    {
        Translation explain;
        // SQLite only describes the plan and does not run the statement, so the binds need no
        // values here.
        explain.sql = QStringLiteral("EXPLAIN QUERY PLAN ") + sqlite;
        QStringList details;
        for (const Row &row : db.run(explain))
            details << row.last();
        return details;
    }

    MemDb db;
};

// Prefix and part must meet on the same line. With part left out the prefix decides alone. An
// empty plan gives false, so an EXPECT_FALSE on this means something only next to a check that
// finds a line.
bool any(const QStringList &plan, const QString &prefix, const QString &part = {})
{
    for (const QString &line : plan) {
        if (line.startsWith(prefix) && line.contains(part))
            return true;
    }
    return false;
}

// The item statement's shape: a branch of items per band, the opening joined through NVL.
QString itemsByOpening(const QString &opening, const QString &chamber)
{
    const QString branch = QStringLiteral(
        "SELECT I.ID_HISTORICO_ABERTURA_CAMARA, R.SEQUENCIA_ABATE SEQUENCIAL, I.VALOR_PH FROM "
        "VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I, VELTO_PEC.REGISTRO_ABATE R WHERE I.ID_REGISTRO_ABATE = "
        "R.ID_REGISTRO_ABATE AND I.ID_HISTORICO_ABERTURA_CAMARA %1 AND I.BANDA = %2");
    // The texts go in through one call of arg with several arguments, which fills the places in a
    // single pass. Chained calls would also replace a % followed by a digit inside text already
    // inserted. The condition on H.ID_CAMARA gives the planner a second index by which to enter H.
    return QStringLiteral(
               "SELECT H.ID_CAMARA, C.DESCRICAO, X.SEQUENCIAL, X.VALOR_PH FROM (%1 UNION ALL %2) X, "
               "VELTO_PEC.HISTORICO_ABERTURA_CAMARA H, VELTO_MAT.CAMARA C WHERE H.ID_CAMARA = "
               "C.ID_CAMARA AND H.ID_HISTORICO_ABERTURA_CAMARA = NVL(X.ID_HISTORICO_ABERTURA_CAMARA, "
               "H.ID_HISTORICO_ABERTURA_CAMARA) AND H.ID_CAMARA %3")
        .arg(branch.arg(opening, QStringLiteral("1")), branch.arg(opening, QStringLiteral("2")), chamber);
}

TEST_F(ProductShapePlans, OpeningSoughtByKeyForEveryItem)
{
    // The item statement with its lists, and the per-opening totals with their binds.
    const QString statements[] = {
        itemsByOpening(QStringLiteral("IN (101, 102)"), QStringLiteral("IN (5, 6)")),
        itemsByOpening(QStringLiteral("= :ID_HISTORICO_ABERTURA_CAMARA"), QStringLiteral("= :ID_CAMARA"))};
    const QString key = QStringLiteral("(ID_HISTORICO_ABERTURA_CAMARA=?)");
    for (const QString &oracle : statements) {
        const auto [after, before] = plans(
            oracle,
            QStringLiteral(
                "\"H\".\"ID_HISTORICO_ABERTURA_CAMARA\" = +\"X\".\"ID_HISTORICO_ABERTURA_CAMARA\""),
            QStringLiteral("\"H\".\"ID_HISTORICO_ABERTURA_CAMARA\" = IFNULL(\"X\".\"ID_HISTORICO_ABERTURA_"
                           "CAMARA\", \"H\".\"ID_HISTORICO_ABERTURA_CAMARA\")"));
        // Control check: if the old form already sought H by its key, the checks after it would
        // show nothing about the rewrite. The space after H keeps the prefix from matching a
        // longer alias.
        ASSERT_FALSE(any(before, QStringLiteral("SEARCH H "), key)) << before.join(u'\n').toStdString();
        EXPECT_TRUE(any(after, QStringLiteral("SEARCH H "), key)) << after.join(u'\n').toStdString();
        EXPECT_FALSE(any(after, QStringLiteral("SCAN H"))) << after.join(u'\n').toStdString();
        EXPECT_FALSE(any(after, QStringLiteral("SCAN I"))) << after.join(u'\n').toStdString();
    }
}

// The grand totals keep the openings listed under key 8.
TEST_F(ProductShapePlans, KeyListDrivesTheItemIndex)
{
    // Written in lower case with a bare chave, so this also passes through the upper-casing of
    // names and the lookup of the column in the catalog.
    const QString exists = QStringLiteral("exists (select 1 from velto.clausula_in ci where ci.numero = "
                                          "i.id_historico_abertura_camara and chave = 8)");
    const QString branch = QStringLiteral(
        "select i.id_historico_abertura_camara, i.banda, r.sequencia_abate from "
        "velto_pec.historico_abertura_camara_item i, velto_pec.registro_abate r where i.id_registro_abate = "
        "r.id_registro_abate and i.banda = %1 and %2");
    const QString oracle =
        QStringLiteral("SELECT t.banda, count(*) quantidade FROM (%1 union all %2) t GROUP BY t.banda")
            .arg(branch.arg(QStringLiteral("1"), exists), branch.arg(QStringLiteral("2"), exists));
    const auto [after, before] = plans(
        oracle,
        QStringLiteral("\"I\".\"ID_HISTORICO_ABERTURA_CAMARA\" IN (SELECT \"CI\".\"NUMERO\" AS \"NUMERO\" "
                       "FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CHAVE\" = 8)"),
        QStringLiteral("EXISTS (SELECT 1 FROM \"VELTO.CLAUSULA_IN\" \"CI\" WHERE \"CI\".\"NUMERO\" = "
                       "\"I\".\"ID_HISTORICO_ABERTURA_CAMARA\" AND \"CHAVE\" = 8)"));
    // Confirms that the old form runs the subquery anew for the rows of I, the cost the IN is
    // meant to remove.
    ASSERT_TRUE(any(before, QStringLiteral("CORRELATED"))) << before.join(u'\n').toStdString();
    EXPECT_TRUE(any(after, QStringLiteral("SEARCH I USING INDEX"),
                    QStringLiteral("(ID_HISTORICO_ABERTURA_CAMARA=?)")))
        << after.join(u'\n').toStdString();
    EXPECT_FALSE(any(after, QStringLiteral("SCAN I"))) << after.join(u'\n').toStdString();
    EXPECT_FALSE(any(after, QStringLiteral("CORRELATED"))) << after.join(u'\n').toStdString();
}

// The legend's shape: a few items of one opening against a key that holds a value per half
// carcass of the day. The list is not built anew for every opening; each item seeks the key.
TEST_F(ProductShapePlans, FewRowsSeekTheKeyInsteadOfListingIt)
{
    // A.SIGLA leads no index, while CLAUSULA_IN has one on CHAVE and CARACTER, so this is a case
    // where IN becomes EXISTS.
    const QString oracle = QStringLiteral(
        "SELECT A.SIGLA FROM VELTO_PEC.DESTINO_ABATE A, VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HA WHERE "
        "A.ID_DESTINO_ABATE = HA.ID_DESTINO_ABATE AND HA.ID_HISTORICO_ABERTURA_CAMARA = :ID AND A.SIGLA IN "
        "(SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5)");
    const auto [after, before] = plans(
        oracle,
        QStringLiteral("EXISTS (SELECT 1 AS \"1\" FROM \"VELTO.CLAUSULA_IN\" \"CLAUSULA_IN\" WHERE "
                       "(\"CHAVE\" = 5) AND (\"A\".\"SIGLA\" = \"CARACTER\"))"),
        QStringLiteral("\"A\".\"SIGLA\" IN (SELECT \"CARACTER\" AS \"CARACTER\" FROM \"VELTO.CLAUSULA_IN\" "
                       "\"CLAUSULA_IN\" WHERE \"CHAVE\" = 5)"));
    ASSERT_TRUE(any(before, QStringLiteral("LIST SUBQUERY"))) << before.join(u'\n').toStdString();
    EXPECT_FALSE(any(after, QStringLiteral("LIST SUBQUERY"))) << after.join(u'\n').toStdString();
    // Both index columns are fixed, CHAVE by the constant and CARACTER by the current A.SIGLA, and
    // the subquery reads no other column, so the index alone answers it.
    EXPECT_TRUE(any(after, QStringLiteral("SEARCH CLAUSULA_IN USING COVERING INDEX"),
                    QStringLiteral("(CHAVE=? AND CARACTER=?)")))
        << after.join(u'\n').toStdString();
}

// What the catalog tells of indexes: in index order, the integer primary key as one, partial
// indexes left out, session tables too, and nothing for a table it does not know.
TEST(SqliteCatalogIndexes, ListsTheColumnsOfEveryFullIndex)
{
    MemDb db;
    db.exec("CREATE TABLE \"S.T\" (ID INTEGER PRIMARY KEY, A TEXT, B NUMBER, C NUMBER);"
            "CREATE INDEX \"S.T_BA\" ON \"S.T\" (B, A);"
            "CREATE INDEX \"S.T_C\" ON \"S.T\" (C) WHERE C > 0;"
            "CREATE TABLE \"S.U\" (K NUMBER PRIMARY KEY, V TEXT);"
            "CREATE TEMP TABLE \"S.V\" (K NUMBER, V TEXT);"
            "CREATE INDEX temp.\"S.V_KV\" ON \"S.V\" (K, V);");
    // Turns the indexes into one comparable text: commas keep the column order within an index,
    // and sorting removes any dependence on the order in which SQLite lists them. A missing value
    // becomes "unknown", distinct from the empty text of a table without indexes.
    const auto lists = [&](const char *table) {
        QStringList out;
        const auto indexes = db.catalog().indexesOf(QString::fromUtf8(table));
        if (!indexes)
            return QStringLiteral("unknown");
        for (const QStringList &index : *indexes)
            out << index.join(u',');
        out.sort();
        return out.join(u';');
    };
    EXPECT_EQ(lists("S.T"), QStringLiteral("B,A;ID"));
    EXPECT_EQ(lists("S.U"), QStringLiteral("K"));
    EXPECT_EQ(lists("S.V"), QStringLiteral("K,V"));
    EXPECT_EQ(lists("S.NONE"), QStringLiteral("unknown"));
}

// A catalog that cannot be read (another connection holds the file locked) is a database error,
// never a table without columns, which would translate the statement as if the table were unknown.
TEST(SqliteCatalogIndexes, ADatabaseThatCannotBeReadIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("locked.db")));
    sqlite3 *writer = nullptr, *reader = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &writer), SQLITE_OK);
    // The CREATE is committed by itself before the transaction begins, so the table is there for
    // the reader later; the exclusive lock then keeps other connections from reading the file.
    ASSERT_EQ(
        sqlite3_exec(writer, "CREATE TABLE \"S.T\" (A TEXT); BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_open(path.constData(), &reader), SQLITE_OK);
    {
        // The inner scope ends the catalog before its connection is closed below.
        const SqliteCatalog catalog(reader);
        try {
            catalog.columnsOf(QStringLiteral("S.T"));
            ADD_FAILURE() << "a locked catalog read as a table";
        } catch (const r10::DatabaseError &e) {
            // Masking leaves the primary result code, so an extended one passes too: 517 & 0xff is
            // 5, which is SQLITE_BUSY.
            EXPECT_EQ(e.nativeCode() & 0xff, SQLITE_BUSY);
            EXPECT_TRUE(e.message().contains(QStringLiteral("PRAGMA table_info")))
                << e.message().toStdString();
        }
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
        // Asks the same catalog object again, so a failed read must not be remembered as an
        // answer.
        EXPECT_EQ(catalog.columnsOf(QStringLiteral("S.T")), QStringList{QStringLiteral("A")})
            << "read once the lock is gone";
    }
    sqlite3_close(reader);
    sqlite3_close(writer);
}

} // namespace
