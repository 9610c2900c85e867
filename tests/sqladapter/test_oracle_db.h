/*
 * Gives the adapter tests an in-memory SQLite database that answers Oracle statements. A test
 * creates its tables with exec; query then translates Oracle text with the help of the catalog and
 * passes it to run, which binds values, steps through the result and returns each row as text. All
 * of this shares one handle, opened by the constructor and closed by the destructor. SQLite errors
 * raise std::runtime_error, while a refusal by the translator passes through unchanged.
 */
#pragma once

#include "sqladapter/OracleDialect.h"
#include "sqladapter/OracleFunctions.h"
#include "sqladapter/SqliteCatalog.h"
#include "sqladapter/TranslationCache.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace r10::data::oracle::testing {

using Row = QStringList;
using Rows = std::vector<Row>;

// An in-memory SQLite database with the Oracle-semantics functions, a DUAL table and the
// tables a test creates, named like the host's ("VELTO_PEC.X").
class MemDb
{
public:
    MemDb() : m_db(open()), m_catalog(m_db)
    {
        registerOracleFunctions(m_db);
        exec("CREATE TEMP TABLE DUAL (DUMMY TEXT); INSERT INTO DUAL VALUES ('X')");
    }
    ~MemDb() { sqlite3_close(m_db); }
    // A copy would close the same handle a second time.
    MemDb(const MemDb &) = delete;
    MemDb &operator=(const MemDb &) = delete;

    sqlite3 *handle() const { return m_db; }
    const Catalog &catalog() const { return m_catalog; }

    // Takes SQLite's own SQL, untranslated, and may hold several statements separated by
    // semicolons.
    void exec(const QString &sqliteSql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The text is copied first because sqlite3_free releases the buffer it lives in.
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(message + " in: " + sqliteSql.toStdString());
        }
    }

    // Translates an Oracle statement and runs it; NULL reads as "<null>", numbers as SQLite
    // prints them.
    Rows query(const QString &oracleSql, const std::map<QString, QString> &binds = {},
               QStringList *columnNames = nullptr)
    {
        const Translation t = translateUncached(oracleSql, &m_catalog);
        return run(t, binds, columnNames);
    }

    Rows run(const Translation &t, const std::map<QString, QString> &binds = {},
             QStringList *columnNames = nullptr)
    {
        sqlite3_stmt *stmt = prepare(t.sql);
        for (const auto &[name, value] : binds) {
            // Callers give names without the colon that SQLite counts as part of the name. Index 0
            // means the statement has no such parameter, which catches a misspelt name in a test.
            const int index = sqlite3_bind_parameter_index(stmt, (u':' + name).toUtf8().constData());
            if (index == 0) {
                sqlite3_finalize(stmt);
                throw std::runtime_error("no parameter " + name.toStdString());
            }
            bool isInt = false;
            const qlonglong n = value.toLongLong(&isInt);
            // Text that reads as a whole number is bound as an integer, so "12" becomes 12 while
            // "2.5" stays text. SQLITE_TRANSIENT makes SQLite copy the bytes, since the temporary
            // byte array is gone after the call.
            if (isInt)
                sqlite3_bind_int64(stmt, index, n);
            else
                sqlite3_bind_text(stmt, index, value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        if (t.usesSysdate) {
            // A fixed time keeps results that depend on SYSDATE the same on every run.
            const int index = sqlite3_bind_parameter_index(stmt, ":SYS$SYSDATE");
            sqlite3_bind_text(stmt, index, "2026-12-15 08:30:00", -1, SQLITE_STATIC);
        }
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The pointer is null only for SQL NULL here, so an empty string stays an empty
                // field.
                const unsigned char *text = sqlite3_column_text(stmt, c);
                row << (text ? QString::fromUtf8(reinterpret_cast<const char *>(text))
                             : QStringLiteral("<null>"));
            }
            rows.push_back(row);
        }
        if (columnNames) {
            columnNames->clear();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                *columnNames << QString::fromUtf8(sqlite3_column_name(stmt, c));
        }
        // Read before sqlite3_finalize, as a later call on the handle may replace the message.
        const std::string error = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(error + " in: " + t.sql.toStdString());
        return rows;
    }

    // Prepares only: proves SQLite accepts the text against this schema.
    sqlite3_stmt *prepare(const QString &sqliteSql)
    {
        // The caller owns the returned statement and must finalize it, or closing the database
        // fails.
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sqliteSql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in: " + sqliteSql.toStdString());
        return stmt;
    }

private:
    static sqlite3 *open()
    {
        sqlite3 *db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            throw std::runtime_error("cannot open an in-memory database");
        return db;
    }

    // Must stay declared before m_catalog: members are initialised in this order, and the catalog
    // is built from the open handle.
    sqlite3 *m_db;
    SqliteCatalog m_catalog;
};

// Renders rows as "a|b;c|d" so a failing table case prints readably.
inline QString flat(const Rows &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.join(u'|');
    return out.join(u';');
}

} // namespace r10::data::oracle::testing
