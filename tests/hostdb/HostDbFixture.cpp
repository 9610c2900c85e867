/*
 * Builds the host database that the fixture tests run on and runs SQL against it. SetUp creates a
 * scratch file over a plain connection and fills it in one transaction; sessions then open the
 * same path with the host extension loaded. Queries go through scalar, which records a failure by
 * itself, or errorOf, which hands the message back for the test to judge; execOk builds on
 * errorOf.
 */
#include "HostDbFixture.h"

#include "gen/HostAccounts.h"
#include "gen/Schema.h"

namespace r10::hostdb::test {

// Opens without SQLITE_OPEN_CREATE, so the file must exist before the call.
SqliteDb openSession(const QString &path)
{
    SqliteDb db = openDatabase(path, SQLITE_OPEN_READWRITE);
    // SQLite refuses extension loading by default; this switch opens it for the C call below but
    // leaves the SQL function load_extension() off.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char *error = nullptr;
    const int rc =
        sqlite3_load_extension(db.get(), R10_HOSTDB_EXTENSION_PATH, "sqlite3_r10hostdb_init", &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    return db;
}

QVariant scalar(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    // A failed prepare leaves st null, so the early return has nothing to finalize.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        return QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    QVariant value;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // The type is read before any column accessor, since those may convert the value in place.
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER:
            value = static_cast<qlonglong>(sqlite3_column_int64(st, 0));
            break;
        case SQLITE_FLOAT:
            value = sqlite3_column_double(st, 0);
            break;
        case SQLITE_TEXT:
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            break;
        case SQLITE_BLOB:
            // Copies the bytes, because the column pointer dies with the statement at finalize.
            value = QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 0)),
                               sqlite3_column_bytes(st, 0));
            break;
        default:
            break;
        }
    } else if (rc != SQLITE_DONE) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        value = QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_finalize(st);
    return value;
}

QString errorOf(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The "?" keeps a failure without a message from looking like success, which is the empty
    // string.
    const QString message = rc == SQLITE_OK ? QString() : QString::fromUtf8(error ? error : "?");
    sqlite3_free(error);
    return message;
}

void execOk(sqlite3 *db, const QString &sql)
{
    const QString error = errorOf(db, sql);
    // ASSERT_TRUE leaves only this helper; the calling test carries on with the failure recorded.
    ASSERT_TRUE(error.isEmpty()) << sql.toStdString() << ": " << error.toStdString();
}

void HostDbTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("host.db"));
    m_file = openDatabase(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A scratch file: syncing every fixture statement to disk would only slow the tests.
    exec(m_file.get(), QStringLiteral("PRAGMA synchronous = OFF"));
    // Other connections see the schema, users and grants only after Commit, so it must come before
    // a session is opened.
    Transaction tx(m_file.get());
    createHostSchema(m_file.get());
    addHostUser(m_file.get(), QStringLiteral("ana"), QStringLiteral("ana-secret"));
    addHostUser(m_file.get(), QStringLiteral("BETO"), QStringLiteral("beto-secret"));
    addHostRole(m_file.get(), QString::fromLatin1(kApplicationRole), QStringLiteral("role-secret"));
    grantRole(m_file.get(), QStringLiteral("ana"), QString::fromLatin1(kApplicationRole));
    grantCompany(m_file.get(), QStringLiteral("ana"), 1);
    grantCompany(m_file.get(), QStringLiteral("ana"), 2);
    grantCompany(m_file.get(), QStringLiteral("beto"), 3);
    tx.Commit();
}

SqliteDb HostDbTest::anaSession()
{
    SqliteDb db = session();
    // A refused logon is recorded as a failure, yet the session is still returned.
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT \"SYS.LOGON\"('ana', 'ana-secret')")), QVariant(1LL));
    return db;
}

} // namespace r10::hostdb::test
