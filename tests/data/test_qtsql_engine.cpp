/*
 * Exercises the engine that works through Qt SQL, which an Oracle session uses with Qt's OCI or
 * ODBC driver. The first test covers a machine without those drivers, where opening must fail
 * clearly. The fixture then runs the same engine on Qt's SQLite driver: it creates a table with
 * Oracle column types, opens the connection and offers an insert helper, and its tests check
 * types, NULLs, server errors and transactions. The last test stands apart from the fixture
 * because its open has to fail.
 */
#include "Fixtures.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "data/qtsql/QtSqlEngine.h"
#include "errors/Errors.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace r10::data;
using r10::data::testing::ScopedEnv;
using r10::data::testing::sessionRules;

namespace {

struct DriverCase
{
    const char *setting;
    const char *driver;
};

TEST(OracleEngine, MissingDriverIsAClearErrorAndNoSession)
{
    // An empty setting selects QOCI, and the driver name is accepted in lower case: qodbc leads to
    // QODBC.
    const DriverCase cases[] = {{"", "QOCI"}, {"qodbc", "QODBC"}, {"QOCI", "QOCI"}};
    for (const auto &c : cases) {
        // Lives for one pass of the loop, so each case starts from its own setting.
        ScopedEnv env("R10_ORACLE_DRIVER", c.setting);
        const QString driver = QString::fromLatin1(c.driver);
        if (QSqlDatabase::isDriverAvailable(driver))
            continue; // this machine has the driver: nothing to see here
        Connection conn;
        conn.Params().SetValue(QStringLiteral("Database"), QStringLiteral("ORCL"));
        conn.Params().SetValue(QStringLiteral("User_Name"), QStringLiteral("velto"));
        // The hook sets up a session, so it must not run when there is none.
        bool afterConnectRan = false;
        conn.AfterConnect = [&](Connection &) { afterConnectRan = true; };
        try {
            conn.Open();
            FAIL() << "opened without " << c.driver;
        } catch (const r10::DatabaseError &e) {
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("Oracle driver %1 is not available").arg(driver)))
                << e.message().toStdString();
        }
        EXPECT_FALSE(conn.Connected());
        EXPECT_FALSE(afterConnectRan);
        Query q(&conn);
        q.SetText(QStringLiteral("SELECT 1 FROM DUAL"));
        EXPECT_THROW(q.Open(), r10::DatabaseError) << "no statement runs without a session";
    }
}

// The Qt SQL engine over a real Qt driver: the SQLite one, on a file with Oracle's column types,
// without the host's routines. Binding, NULLs, types, BLOBs, errors and transactions all go
// through Qt SQL as they would to Oracle.
class QtSqlOverSqlite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("qt.db"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.toUtf8().constData(), &db), SQLITE_OK);
        // The quotes make VELTO.AMOSTRA one table name containing a dot. The tests write it
        // unquoted, as for Oracle, where plain SQLite would take VELTO for a separate schema.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE \"VELTO.AMOSTRA\" (ID NUMBER(8) PRIMARY KEY, QTDE NUMBER(3), "
                               "FAIXA NUMBER(2), PH NUMBER(4,2), NOME VARCHAR2(20), DIA DATE, FOTO BLOB)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The raw handle is closed before the connection opens the same file.
        sqlite3_close(db);
        conn.MapRules() = sessionRules();
        // This prefix selects Qt's SQLite driver; the rest is the file path. The file must exist
        // by now, as opening does not create it.
        conn.Params().SetValue(QStringLiteral("Database"), QStringLiteral("qtsql-sqlite:") + m_path);
        conn.Open();
    }

    // Values are matched to the columns by position, starting with ID, so the list may hold at
    // most the seven entries that names has.
    void insert(const QVariantList &values)
    {
        Query q(&conn);
        q.SetText(QStringLiteral("INSERT INTO VELTO.AMOSTRA (ID, QTDE, FAIXA, PH, NOME, DIA, FOTO) "
                                 "VALUES (:ID, :Qtde, :faixa, :PH, :NOME, :DIA, :FOTO)"));
        const char *names[] = {"ID", "QTDE", "FAIXA", "PH", "NOME", "DIA", "FOTO"};
        for (int i = 0; i < values.size(); ++i) {
            Param &p = q.ParamByName(QString::fromLatin1(names[i]));
            // An invalid variant becomes an explicit NULL. A null QString inside a variant is
            // still valid, so it takes the other branch and is bound as a text.
            if (values.at(i).isValid())
                p.SetValue(values.at(i));
            else
                p.Clear();
        }
        q.ExecSQL();
    }

    // In force before the connection is opened in SetUp, and until after it is destroyed, because
    // members go in reverse order.
    ScopedEnv m_noHostRoutines{"R10_HOSTDB_EXTENSION", "none"};
    // Declared before the connection, so the directory is removed only once the connection is
    // gone.
    QTemporaryDir m_dir;
    QString m_path;
    Connection conn;
};

TEST_F(QtSqlOverSqlite, ValuesArriveWithTheTypesTheMapRulesGive)
{
    // The explicit length is needed because the data contains a zero byte, where a C string would
    // end.
    const QByteArray bmp("BM\x00\x01\xff binary", 13);
    insert({1, 120, 7, 5.85, QStringLiteral("Câmara 1"), QDate(2026, 12, 15), bmp});
    // NOME gets an empty text here and not an invalid variant, so its NULL further down comes from
    // the treatment of empty text, not from Clear.
    insert({2, QVariant(), QVariant(), QVariant(), QString(), QVariant(), QVariant()});

    Query q(&conn);
    q.SetText(
        QStringLiteral("SELECT ID, QTDE, FAIXA, PH, NOME, DIA, FOTO FROM VELTO.AMOSTRA WHERE ID >= :MINIMO "
                       "ORDER BY ID"));
    q.ParamByName(QStringLiteral("minimo")).SetAsInteger(1);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    // The declared digits decide: NUMBER(8) gives Int32, NUMBER(3) Int16, NUMBER(2) SByte, and
    // NUMBER(4,2) has decimals and becomes Double.
    const std::pair<const char *, FieldType> types[] = {
        {"ID", FieldType::Int32},  {"QTDE", FieldType::Int16},  {"FAIXA", FieldType::SByte},
        {"PH", FieldType::Double}, {"NOME", FieldType::String}, {"DIA", FieldType::DateTime},
        {"FOTO", FieldType::Blob},
    };
    for (const auto &[name, type] : types)
        EXPECT_EQ(q.FieldByName(QString::fromLatin1(name)).DataType(), type) << name;
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("QTDE")).AsInteger(), 120);
    EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("PH")).AsFloat(), 5.85);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).Value().toString(), QStringLiteral("Câmara 1"));
    // A date without a time comes back as midnight of that day.
    EXPECT_EQ(q.FieldByName(QStringLiteral("DIA")).AsDateTime(), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    EXPECT_EQ(q.FieldByName(QStringLiteral("FOTO")).AsBytes(), bmp);
    q.Next();
    // NULLs stay NULL, and an empty text is NULL as Oracle keeps it.
    for (const auto &[name, type] : types)
        if (qstrcmp(name, "ID") != 0) {
            // ID is left out because it is the key and holds 2 in this row.
            EXPECT_TRUE(q.FieldByName(QString::fromLatin1(name)).IsNull()) << name;
        }
}

TEST_F(QtSqlOverSqlite, AStatementTheServerRefusesRaisesItsMessage)
{
    Query q(&conn);
    q.SetText(QStringLiteral("SELECT X FROM VELTO.NAO_EXISTE"));
    try {
        q.Open();
        FAIL() << "opened";
    } catch (const r10::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("no such table: VELTO.NAO_EXISTE")))
            << e.message().toStdString();
    }
    // This insert has to succeed, which also shows that the connection still works after the
    // refused statement. The next one repeats ID 1 and breaks the primary key.
    insert({1, 1, 1, 1.5, QStringLiteral("a"), QDate(2026, 1, 1), QVariant()});
    EXPECT_THROW(insert({1, 1, 1, 1.5, QStringLiteral("a"), QDate(2026, 1, 1), QVariant()}),
                 r10::DatabaseError)
        << "a duplicate key";
}

TEST_F(QtSqlOverSqlite, ATransactionIsRolledBackOrCommittedWhole)
{
    // Counts through the same connection, so rows of a transaction still in progress are included.
    const auto count = [this] {
        Query q(&conn);
        q.SetText(QStringLiteral("SELECT COUNT(*) N FROM VELTO.AMOSTRA"));
        q.Open();
        return q.Fields(0).AsInteger();
    };
    conn.StartTransaction();
    insert({1, 1, 1, 1.5, QStringLiteral("a"), QDate(2026, 1, 1), QVariant()});
    insert({2, 1, 1, 1.5, QStringLiteral("b"), QDate(2026, 1, 1), QVariant()});
    // Both rows are visible inside the transaction, so the 0 after the rollback means that they
    // were undone, not that they were never written.
    EXPECT_EQ(count(), 2);
    conn.Rollback();
    EXPECT_EQ(count(), 0);
    conn.StartTransaction();
    insert({3, 1, 1, 1.5, QStringLiteral("c"), QDate(2026, 1, 1), QVariant()});
    conn.Commit();
    // Only the committed row is there; the two rolled back earlier do not return with it.
    EXPECT_EQ(count(), 1);
}

TEST(QtSqlEngine, AMissingDatabaseFileIsAnErrorNotANewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nao-existe.db"));
    Connection conn;
    conn.Params().SetValue(QStringLiteral("Database"), QStringLiteral("qtsql-sqlite:") + path);
    try {
        conn.Open();
        FAIL() << "opened";
    } catch (const r10::DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database file '%1' does not exist").arg(path));
    }
    // SQLite may create a missing file when it opens one, so the error alone would not prove that
    // the directory stayed empty.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(conn.Connected());
}

} // namespace
