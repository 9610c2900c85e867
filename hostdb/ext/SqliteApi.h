#pragma once

// Every file of the extension reaches SQLite through the routine table that the loader
// hands to the entry point, never through libsqlite3 directly: the host process may carry
// its own SQLite build.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace r10::hostdb::ext {

inline bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

inline QString textOf(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// A number as Oracle would take it: numbers, and text that reads as one; anything else is none.
std::optional<double> numberOf(sqlite3_value *v);

void resultText(sqlite3_context *ctx, const QString &text);
void resultError(sqlite3_context *ctx, const QString &message);
// A whole number goes back as an integer so that it reads "12", not "12.0", in text contexts.
void resultNumber(sqlite3_context *ctx, double value);

// The prepared statements of one session's routines, kept between calls: a routine runs once
// per row of a report's statements and preparing is most of its cost. They must all be
// finalized before the connection closes (see Extension.cpp); after closeStarted() nothing
// more is kept.
class StatementCache
{
public:
    StatementCache() = default;
    ~StatementCache() { finalizeAll(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // An idle statement for this text, prepared now when there is none; nullptr when preparing
    // fails. A statement already in use (a routine reached again from its own statement) is
    // never shared: the caller gets a private one.
    sqlite3_stmt *acquire(sqlite3 *db, const char *sql, bool &kept);
    // Makes a kept statement idle again, reset and unbound.
    void release(sqlite3_stmt *stmt);
    void finalizeAll();
    void closeStarted();

private:
    struct Entry
    {
        const char *sql;
        sqlite3_stmt *stmt;
        bool busy;
    };
    std::vector<Entry> m_entries;
    bool m_closing = false;
};

// One prepared statement for one call, reset or finalized on every path.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql, StatementCache *cache = nullptr);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return m_stmt != nullptr; }
    QString error() const;
    void bind(int index, const QString &text);
    void bind(int index, double value);
    void bind(int index, sqlite3_value *value);
    bool step(); // true while a row is there; an error ends it (see failed())
    bool failed() const { return m_failed; }
    bool isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
    QString text(int col) const;
    std::string utf8(int col) const; // the column as SQLite writes it out as text
    int type(int col) const { return sqlite3_column_type(m_stmt, col); }
    double real(int col) const { return sqlite3_column_double(m_stmt, col); }
    sqlite3_int64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
    std::optional<double> optReal(int col) const
    {
        return isNull(col) ? std::nullopt : std::optional<double>(real(col));
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    StatementCache *m_cache = nullptr; // set while m_stmt belongs to it
    bool m_failed = false;
};

} // namespace r10::hostdb::ext
