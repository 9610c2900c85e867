/*
 * Converts values between Qt and SQLite for the routines and wraps the prepared statements they
 * run. A Statement borrows its sqlite3_stmt from a StatementCache when given one, otherwise it
 * prepares its own, and its destructor hands it back or finalizes it. A caller checks ok(), binds,
 * and reads columns while step() returns true; after that, failed() tells an error from the end of
 * the rows.
 */
#include "SqliteApi.h"

#include <cmath>
#include <cstring>

namespace r10::hostdb::ext {

std::optional<double> numberOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        bool ok = false;
        // The whole trimmed text must read as a number: " 12.5 " gives 12.5, while "12kg" and
        // empty text give none.
        const double d = textOf(v).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    // Oracle holds no empty text: '' is NULL there, so it is NULL here too.
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is gone once this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
}

void resultNumber(sqlite3_context *ctx, double value)
{
    // Below 9.0e15 a whole double converts to an integer exactly. NaN fails the first test and
    // infinity the second, so neither reaches the cast.
    if (std::floor(value) == value && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

sqlite3_stmt *StatementCache::acquire(sqlite3 *db, const char *sql, bool &kept)
{
    kept = false;
    Entry *known = nullptr;
    for (Entry &e : m_entries) {
        if (e.sql == sql || std::strcmp(e.sql, sql) == 0) {
            known = &e;
            break;
        }
    }
    if (known && !known->busy) {
        known->busy = true;
        kept = true;
        return known->stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // A statement prepared because the known one is busy, or because the cache is closing, stays
    // out of the list; kept is then false and the caller must finalize it.
    if (!known && !m_closing) {
        // The entry holds the pointer sql, not a copy, so the text must live as long as the cache.
        m_entries.push_back({sql, stmt, true});
        kept = true;
    }
    return stmt;
}

void StatementCache::release(sqlite3_stmt *stmt)
{
    for (Entry &e : m_entries) {
        if (e.stmt == stmt) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            e.busy = false;
            return;
        }
    }
    // finalizeAll() dropped the entry while this statement was in use, so its last user finalizes
    // it.
    sqlite3_finalize(stmt);
}

void StatementCache::finalizeAll()
{
    // One in use is finalized by its Statement, which no longer finds it here.
    for (const Entry &e : m_entries) {
        if (!e.busy)
            sqlite3_finalize(e.stmt);
    }
    m_entries.clear();
}

void StatementCache::closeStarted()
{
    m_closing = true;
    finalizeAll();
}

Statement::Statement(sqlite3 *db, const char *sql, StatementCache *cache) : m_db(db)
{
    if (cache) {
        bool kept = false;
        m_stmt = cache->acquire(db, sql, kept);
        if (kept)
            m_cache = cache;
    } else if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_failed = m_stmt == nullptr;
}

Statement::~Statement()
{
    if (m_cache)
        m_cache->release(m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

QString Statement::error() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

void Statement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, double value)
{
    sqlite3_bind_double(m_stmt, index, value);
}

void Statement::bind(int index, sqlite3_value *value)
{
    sqlite3_bind_value(m_stmt, index, value);
}

bool Statement::step()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_failed = true;
    return false;
}

QString Statement::text(int col) const
{
    // The text call comes first: it may convert the column to UTF-8, and the byte count must be
    // that of the converted text.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
}

std::string Statement::utf8(int col) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, col))) : std::string();
}

} // namespace r10::hostdb::ext
