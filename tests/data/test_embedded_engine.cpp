/*
 * Runs connections, queries and client data sets against a real SQLite file whose columns are
 * declared with Oracle types. The fixture creates the file through a raw SQLite handle, then fills
 * in the parameters of a connection that each test opens itself, because several tests change
 * those parameters or expect the open to fail. Rows go in through parameterised queries and come
 * back as typed fields, while the raw handle shows what was really stored. The remaining tests
 * cover failures: bad statements, missing, locked or foreign files, a failing connect hook and an
 * absent extension.
 */
#include "Fixtures.h"
#include "data/ClientDataSet.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "data/embedded/EmbeddedEngine.h"
#include "errors/Errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace r10::data;
using r10::data::testing::ScopedEnv;
using r10::data::testing::sessionRules;

namespace {

// A direct handle on the test database, for set-up and for holding locks.
class RawDb
{
public:
    explicit RawDb(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
    }
    // Closing also ends a transaction left open, so a test that stops early does not leave the
    // file locked.
    ~RawDb() { sqlite3_close_v2(m_db); }
    // The handle has a single owner; a copy would close it a second time.
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    void exec(const char *sql)
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
        // Copy the text first, since SQLite allocated it and it is freed before the assertion that
        // prints it. On success the pointer stays null and the message is empty.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        // A fatal assertion returns from this function only; the calling test goes on and is
        // reported as failed.
        ASSERT_EQ(rc, SQLITE_OK) << message << " in " << sql;
    }
    // Returns the first column of the first row as text. A statement without rows, or a NULL
    // value, gives a null string.
    QString text(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        QString out;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
};

class EmbeddedEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("host.db"));
        // This handle lives until the end of SetUp, so it is closed before a test opens the
        // connection.
        RawDb db(path);
        // The declared types matter more than the storage here, because the engine derives field
        // types from them: NUMBER(2), NUMBER(4), NUMBER(8) and NUMBER(10) each end up as a
        // different integer type.
        db.exec("CREATE TABLE TIPOS (ID NUMBER(10), SEQ NUMBER(2), QTD NUMBER(4), MED NUMBER(8), "
                "VALOR NUMBER(10,2), LIVRE NUMBER, NOME VARCHAR2(30), DATA DATE, FOTO BLOB)");
        db.exec("CREATE TABLE DUAL (DUMMY VARCHAR2(1))");
        db.exec("INSERT INTO DUAL VALUES ('X')");
        conn.Params().SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + path);
        conn.Params().SetValue(QStringLiteral("User_Name"), QStringLiteral("velto"));
        // A short wait on a locked database, so that the locked-file test fails quickly.
        conn.Params().SetValue(QStringLiteral("BusyTimeout"), QStringLiteral("50"));
        conn.MapRules() = sessionRules();
    }

    // Needs an open connection. An invalid variant for valor stores NULL, and the columns not
    // passed in get fixed values that the round-trip test looks for.
    void insertRow(qint64 id, const QVariant &valor, const QString &nome, const QDateTime &data)
    {
        Query q(&conn);
        q.SetSQL({QStringLiteral("INSERT INTO TIPOS (ID, SEQ, QTD, MED, VALOR, LIVRE, NOME, DATA, FOTO)"),
                  QStringLiteral("VALUES (:ID, 12, 1234, 12345678, :Valor, 0.5, :NOME, :DATA, :FOTO)")});
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        // The statement spells this parameter :Valor; names are matched without regard to case.
        q.ParamByName(QStringLiteral("VALOR")).SetValue(valor);
        q.ParamByName(QStringLiteral("NOME")).SetAsString(nome);
        q.ParamByName(QStringLiteral("DATA")).SetAsDateTime(data);
        q.ParamByName(QStringLiteral("FOTO")).SetAsBlob(QByteArray("\x00\x01BM", 4));
        q.ExecSQL();
        EXPECT_EQ(q.RowsAffected(), 1);
    }

    // Set while the fixture is constructed, thus before a test can open the connection, which then
    // opens without an extension. The member order also keeps it in force until the connection is
    // gone.
    ScopedEnv bare{"R10_HOSTDB_EXTENSION", "none"};
    QTemporaryDir dir;
    QString path;
    Connection conn;
};

TEST_F(EmbeddedEngine, TypedBindingRoundTripAndFieldTypesByTheMapRules)
{
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    const QDateTime when(QDate(2025, 1, 23), QTime(14, 5, 6));
    insertRow(1, 7.25, QStringLiteral("Câmara 1"), when);

    Query q(&conn);
    q.SetText(
        QStringLiteral("SELECT ID, SEQ, QTD, MED, VALOR, LIVRE, NOME, DATA, FOTO FROM TIPOS WHERE ID = :id"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);

    struct Expect
    {
        const char *field;
        FieldType type;
        const char *text;
    };
    // ID has 10 digits, more than the 8 that the widest integer rule takes, so it keeps its
    // natural Int64. The texts use a decimal comma and day-first dates, so 7.25 reads as 7,25.
    const Expect expected[] = {
        {"ID", FieldType::Int64, "1"},           {"SEQ", FieldType::SByte, "12"},
        {"QTD", FieldType::Int16, "1234"},       {"MED", FieldType::Int32, "12345678"},
        {"VALOR", FieldType::Double, "7,25"},    {"LIVRE", FieldType::Double, "0,5"},
        {"NOME", FieldType::String, "Câmara 1"}, {"DATA", FieldType::DateTime, "23/01/2025 14:05:06"},
    };
    for (const auto &e : expected) {
        const Field &f = q.FieldByName(QString::fromUtf8(e.field));
        EXPECT_EQ(f.DataType(), e.type) << e.field;
        EXPECT_EQ(f.AsString(), QString::fromUtf8(e.text)) << e.field;
    }
    // The size comes from the declaration VARCHAR2(30), not from the 8 characters stored.
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).Size(), 30);
    EXPECT_EQ(q.FieldByName(QStringLiteral("DATA")).AsDateTime(), when);
    EXPECT_EQ(q.FieldByName(QStringLiteral("FOTO")).DataType(), FieldType::Blob);
    EXPECT_EQ(q.FieldByName(QStringLiteral("FOTO")).AsBytes(), QByteArray("\x00\x01BM", 4));

    // How the values were stored: dates as text stamps, the blob as a blob.
    RawDb raw(path);
    // Read past the engine: a fault that writing and reading had in common would cancel out in the
    // round trip above.
    EXPECT_EQ(raw.text("SELECT DATA FROM TIPOS"), QStringLiteral("2025-01-23 14:05:06"));
    EXPECT_EQ(raw.text("SELECT typeof(FOTO) FROM TIPOS"), QStringLiteral("blob"));
}

TEST_F(EmbeddedEngine, ParameterKindsReachTheEngineAsBound)
{
    RawDb(path).exec("CREATE TABLE BINDS (F, I, S, E, D)"); // no affinity: values stay as bound
    conn.Open();
    Query q(&conn);
    q.SetText(QStringLiteral("INSERT INTO BINDS (F, I, S, E, D) VALUES (:F, :I, :S, :E, :D)"));
    // The same number is bound as a float, an integer and a text, so only the kind of binding can
    // make the stored types differ.
    q.ParamByName(QStringLiteral("F")).SetAsFloat(12);
    q.ParamByName(QStringLiteral("I")).SetAsInteger(12);
    q.ParamByName(QStringLiteral("S")).SetAsString(QStringLiteral("12"));
    q.ParamByName(QStringLiteral("E")).SetAsString(QString()); // Oracle keeps no empty text
    q.ParamByName(QStringLiteral("D")).SetAsDate(QDate(2024, 2, 29));
    q.ExecSQL();

    RawDb raw(path);
    // The four type names are joined without separators: real, integer, text, null.
    EXPECT_EQ(raw.text("SELECT typeof(F) || typeof(I) || typeof(S) || typeof(E) FROM BINDS"),
              QStringLiteral("realintegertextnull"));
    EXPECT_EQ(raw.text("SELECT D FROM BINDS"), QStringLiteral("2024-02-29 00:00:00"));

    Query read(&conn);
    read.SetText(QStringLiteral("SELECT D, S FROM BINDS"));
    read.Open();
    EXPECT_EQ(read.FieldByName(QStringLiteral("D")).DataType(), FieldType::DateTime)
        << "text that is a time stamp in every row reads as a date";
    EXPECT_EQ(read.FieldByName(QStringLiteral("D")).AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(read.FieldByName(QStringLiteral("S")).DataType(), FieldType::String);
}

TEST_F(EmbeddedEngine, ExpressionColumnsTypedByTheirValues)
{
    conn.Open();
    insertRow(1, 7.0, QStringLiteral("A"), QDateTime(QDate(2025, 1, 1), QTime(6, 0)));
    // The NULL in VALOR must not disturb the sum: 7.0 and NULL add up to 7, shown without
    // decimals.
    insertRow(2, QVariant(), QStringLiteral("B"), QDateTime(QDate(2025, 1, 2), QTime(7, 0)));
    Query q(&conn);
    q.SetText(QStringLiteral("SELECT COUNT(*) N, MAX(DATA) ULTIMA, MIN(NOME) PRIMEIRO, SUM(VALOR) TOTAL "
                             "FROM TIPOS"));
    q.Open();
    // An aggregate has no declared column type for the rules to work on, so the type follows from
    // the values. The count comes as a Double, and MAX(DATA) is recognised as a date by its time
    // stamp text.
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).DataType(), FieldType::Double);
    EXPECT_EQ(q.FieldByName(QStringLiteral("N")).AsInteger(), 2);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ULTIMA")).DataType(), FieldType::DateTime);
    EXPECT_EQ(q.FieldByName(QStringLiteral("ULTIMA")).AsString(), QStringLiteral("02/01/2025 07:00:00"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PRIMEIRO")).DataType(), FieldType::String);
    EXPECT_EQ(q.FieldByName(QStringLiteral("TOTAL")).AsString(), QStringLiteral("7"));
}

TEST_F(EmbeddedEngine, ProviderChainReopensWithNewParameterValues)
{
    conn.Open();
    insertRow(1, 1.5, QStringLiteral("A"), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    insertRow(2, 2.5, QStringLiteral("B"), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    Query q(&conn);
    q.SetText(QStringLiteral("SELECT ID, NOME FROM TIPOS WHERE ID >= :ID ORDER BY ID"));
    ClientDataSet cds;
    cds.SetProviderQuery(&q);
    // From ID 1 both rows come back, from ID 2 only B, which shows that the second open fetched
    // again with the new value.
    for (const auto &[from, names] : {std::pair{1, QStringList{"A", "B"}}, std::pair{2, QStringList{"B"}}}) {
        // The parameter is read when the set opens, so it is closed before the value changes. On
        // the first pass the set is not open yet and the call must be harmless.
        cds.Close();
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(from);
        cds.Open();
        EXPECT_EQ(r10::data::testing::column(cds, QStringLiteral("NOME")), names) << from;
        EXPECT_FALSE(q.Active()) << "the provider keeps its query closed";
    }
}

TEST_F(EmbeddedEngine, StatementErrorsCarryTheEngineMessage)
{
    conn.Open();
    Query q(&conn);
    q.SetText(QStringLiteral("SELECT NADA FROM TIPOS"));
    try {
        q.Open();
        // Reached only if Open did not throw. It records the failure and leaves the test, as it
        // does in the other try blocks here.
        FAIL() << "a bad column ran";
    } catch (const r10::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such column"))) << e.message().toStdString();
        EXPECT_NE(e.nativeCode(), 0);
    }
    EXPECT_FALSE(q.Active());

    q.SetText(QStringLiteral("INSERT INTO TIPOS (ID) VALUES (1)"));
    // The INSERT must be refused without taking effect: the count below expects 0 rows.
    EXPECT_THROW(q.Open(), r10::DatabaseError) << "Open of a statement without rows";

    // The cached statement is usable again after a failure.
    Query ok(&conn);
    ok.SetText(QStringLiteral("SELECT COUNT(*) N FROM TIPOS"));
    ok.Open();
    EXPECT_EQ(ok.FieldByName(QStringLiteral("N")).AsInteger(), 0);
}

TEST_F(EmbeddedEngine, MissingFileIsRefusedAndNotCreated)
{
    // Plain SQLite can create a file that is not there, which would turn a mistyped path into an
    // empty database. The open has to refuse, and the last check confirms that nothing was left on
    // disk.
    const QString missing = dir.filePath(QStringLiteral("nowhere.db"));
    conn.Params().SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + missing);
    try {
        conn.Open();
        FAIL() << "opened a missing file";
    } catch (const r10::DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database file '%1' does not exist").arg(missing));
    }
    EXPECT_FALSE(conn.Connected());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(EmbeddedEngine, LockedFileGivesAClearError)
{
    RawDb other(path);
    // An exclusive transaction keeps other connections from reading too, so the lock already shows
    // at Open and not at the first statement.
    other.exec("BEGIN EXCLUSIVE");
    try {
        conn.Open();
        FAIL() << "opened a locked file";
    } catch (const r10::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("database is locked")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(path));
    }
    EXPECT_FALSE(conn.Connected());
    // Releases the lock. The same connection object must then open, which proves that the failed
    // attempt left nothing behind.
    other.exec("COMMIT");
    conn.Open();
    EXPECT_TRUE(conn.Connected());
}

TEST_F(EmbeddedEngine, NotADatabaseFileIsRefusedAtOpen)
{
    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Long enough for a database header but without SQLite's signature. SQLite itself notices this
    // only on its first read, so Open has to touch the content to fail here.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    conn.Params().SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + junk.fileName());
    EXPECT_THROW(conn.Open(), r10::DatabaseError);
    EXPECT_FALSE(conn.Connected());
}

TEST_F(EmbeddedEngine, HooksRunAroundTheOpenAndAFailedSetUpClosesTheSession)
{
    QStringList calls;
    conn.BeforeConnect = [&](Connection &c) {
        calls << QStringLiteral("before");
        EXPECT_FALSE(c.Connected());
    };
    conn.AfterConnect = [&](Connection &c) {
        calls << QStringLiteral("after");
        Query q(&c);
        q.SetText(QStringLiteral("SELECT NADA FROM TIPOS"));
        // The exception leaves the hook and passes through conn.Open to the test. By then the
        // session is up, so Open must close it again before the error gets out.
        q.Open(); // the session set-up fails
    };
    EXPECT_THROW(conn.Open(), r10::DatabaseError);
    EXPECT_EQ(calls, QStringList({"before", "after"}));
    EXPECT_FALSE(conn.Connected());

    // Without the failing hook the same connection opens normally.
    conn.AfterConnect = nullptr;
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    conn.Close();
    EXPECT_FALSE(conn.Connected());
    Query q(&conn);
    q.SetText(QStringLiteral("SELECT ID FROM TIPOS"));
    // A query on a closed connection raises an error; it does not reopen the session by itself.
    EXPECT_THROW(q.Open(), r10::DatabaseError);
}

TEST_F(EmbeddedEngine, ExtensionIsLookedForBesideTheModuleAndAMissingOneIsAnError)
{
    // Only the directories are compared; the file name of the extension is left open.
    EXPECT_EQ(QFileInfo(embedded::EmbeddedEngine::defaultExtensionPath()).absolutePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    // Replaces the fixture's "none" until the end of this test, so the engine now tries to load a
    // library that does not exist.
    ScopedEnv ext("R10_HOSTDB_EXTENSION", QFile::encodeName(dir.filePath(QStringLiteral("libmissing.so"))));
    try {
        conn.Open();
        FAIL() << "opened without the host routines";
    } catch (const r10::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot load the host database extension")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(conn.Connected());
}

} // namespace
