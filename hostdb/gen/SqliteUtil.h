#pragma once

#include "data/Transaction.h"
#include "errors/Errors.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace r10::hostdb {

struct SqliteCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens (SQLITE_OPEN_* flags) or throws r10::DatabaseError naming the file.
SqliteDb openDatabase(const QString &path, int flags);

[[noreturn]] void throwSqlite(sqlite3 *db, const QString &what);
void exec(sqlite3 *db, const QString &sql);

// The generator's database as a transaction runs on it.
class SqliteSession
{
public:
    explicit SqliteSession(sqlite3 *db) : m_db(db) {}
    void StartTransaction();
    void Commit();
    void Rollback();

private:
    sqlite3 *m_db;
};

// A transaction that rolls back unless committed, so a failed generation leaves nothing.
class Transaction : private SqliteSession, public data::BasicTransaction<SqliteSession>
{
public:
    explicit Transaction(sqlite3 *db)
        : SqliteSession(db), BasicTransaction(static_cast<SqliteSession &>(*this))
    {
    }
    using BasicTransaction::Commit;
    using BasicTransaction::Rollback;
};

class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int i, std::nullptr_t) { sqlite3_bind_null(m_stmt, i); }
    void bind(int i, int v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    void bind(int i, const char *v) { bind(i, QString::fromUtf8(v)); }
    void bind(int i, const QString &v); // an empty text is stored as NULL, as Oracle would
    void bind(int i, const QByteArray &blob);
    void bind(int i, const QVariant &v); // null, whole number or text
    template <typename T> void bind(int i, const std::optional<T> &v)
    {
        if (v)
            bind(i, *v);
        else
            bind(i, nullptr);
    }

    bool step(); // true while rows come; throws on error
    void reset() { sqlite3_reset(m_stmt); }
    bool isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
    double real(int col) const { return sqlite3_column_double(m_stmt, col); }
    QString text(int col) const;
    int columnCount() const { return sqlite3_column_count(m_stmt); }
    sqlite3_stmt *handle() const { return m_stmt; }

    // Binds the values to ?1..?n, runs the statement once and resets it.
    template <typename... A> void run(const A &...values)
    {
        int i = 0;
        (bind(++i, values), ...);
        step();
        reset();
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace r10::hostdb
