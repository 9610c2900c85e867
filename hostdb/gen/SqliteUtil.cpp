/*
 * Wraps the SQLite C API so that failures arrive as DatabaseError with the file or the statement's
 * first 120 characters in the message. Extended result codes are switched on when a database is
 * opened, so code that tests for a primary code must mask it first.
 */
#include "gen/SqliteUtil.h"

#include <cstring>

namespace r10::hostdb {

SqliteDb openDatabase(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails; owning it at once gets it closed
    // when the throw below unwinds.
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        QString message = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
        if (raw && sqlite3_system_errno(raw) != 0)
            message +=
                QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(sqlite3_system_errno(raw))));
        throw DatabaseError(message, rc);
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

void throwSqlite(sqlite3 *db, const QString &what)
{
    QString message = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db)));
    // "disk I/O error" alone hides whether the disk was full or a file-size limit was reached.
    const int error = sqlite3_errcode(db) & 0xff;
    // The mask above reduces an extended code to its primary one: SQLITE_IOERR_WRITE, 778, becomes
    // 10, SQLITE_IOERR.
    if (error == SQLITE_IOERR || error == SQLITE_FULL || error == SQLITE_CANTOPEN) {
        int system = sqlite3_system_errno(db);
        if (system == 0)
            sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &system);
        if (system != 0)
            message += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(system)));
    }
    throw DatabaseError(message, sqlite3_extended_errcode(db));
}

void exec(sqlite3 *db, const QString &sql)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throwSqlite(db, sql.left(120));
}

void SqliteSession::StartTransaction()
{
    // IMMEDIATE takes the write lock now, so a competing writer shows up here rather than at the
    // first insert.
    exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteSession::Commit()
{
    exec(m_db, QStringLiteral("COMMIT"));
}

void SqliteSession::Rollback()
{
    exec(m_db, QStringLiteral("ROLLBACK"));
}

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
        throwSqlite(db, sql.left(120));
}

void Statement::bind(int i, const QString &v)
{
    if (v.isEmpty()) {
        sqlite3_bind_null(m_stmt, i);
        return;
    }
    const QByteArray utf8 = v.toUtf8();
    // TRANSIENT makes SQLite copy the bytes, as utf8 is gone before the statement runs.
    sqlite3_bind_text(m_stmt, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int i, const QByteArray &blob)
{
    // Unlike a text, an empty but non-null blob stays an empty blob.
    if (blob.isNull())
        sqlite3_bind_null(m_stmt, i);
    else
        sqlite3_bind_blob(m_stmt, i, blob.constData(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int i, const QVariant &v)
{
    // The last branch is for whole numbers: toLongLong would round a decimal.
    if (v.isNull())
        bind(i, nullptr);
    else if (v.typeId() == QMetaType::QString)
        bind(i, v.toString());
    else
        bind(i, v.toLongLong());
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Message and code are read before the reset, which is itself a call on the connection.
    const QString message = QStringLiteral("%1: %2").arg(QString::fromUtf8(sqlite3_sql(m_stmt)).left(120),
                                                         QString::fromUtf8(sqlite3_errmsg(m_db)));
    const int code = sqlite3_extended_errcode(m_db);
    sqlite3_reset(m_stmt);
    throw DatabaseError(message, code);
}

QString Statement::text(int col) const
{
    // The text is fetched first, so that the byte count refers to its UTF-8 form.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
}

} // namespace r10::hostdb
