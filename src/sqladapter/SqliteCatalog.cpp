#include "sqladapter/SqliteCatalog.h"

#include "errors/Errors.h"
#include "sqladapter/StatementPtr.h"

#include <functional>
#include <sqlite3.h>

namespace r10::data::oracle {

namespace {

QString text(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
}

// A catalog statement that cannot run is a database that cannot be read (locked, damaged), not
// a table without columns.
[[noreturn]] void fail(sqlite3 *db, int rc, const QString &sql)
{
    throw DatabaseError(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql), rc);
}

void forEachRow(sqlite3 *db, const QString &sql, const std::function<void(sqlite3_stmt *)> &row)
{
    sqlite3_stmt *prepared = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &prepared, nullptr);
    // Takes ownership before rc is tested, so the statement is finalised on every way out,
    // including a throw from fail or from the row callback.
    const embedded::StatementPtr stmt(prepared);
    if (rc != SQLITE_OK)
        fail(db, rc, sql);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW)
        row(stmt.get());
    // The loop ends on the first code that is not a row; anything but SQLITE_DONE means the
    // listing is incomplete and must not pass for a whole one.
    if (step != SQLITE_DONE)
        fail(db, step, sql);
}

QStringList rows(sqlite3 *db, const QString &sql, int column)
{
    QStringList out;
    forEachRow(db, sql, [&](sqlite3_stmt *stmt) { out << text(stmt, column); });
    return out;
}

// Full (not partial) indexes, their columns in order; a column of an expression reads as "".
std::vector<QStringList> readIndexes(sqlite3 *db, const QString &quotedTable)
{
    std::vector<QStringList> indexes;
    QStringList names;
    forEachRow(db, QStringLiteral("PRAGMA index_list(\"%1\")").arg(quotedTable), [&](sqlite3_stmt *stmt) {
        // Column 4 of index_list is the partial flag and column 1 the index name. A partial index
        // covers only some rows, so it cannot serve a seek in general.
        if (sqlite3_column_int(stmt, 4) == 0)
            names << text(stmt, 1);
    });
    // The names are collected first and each index is read afterwards, once the index_list
    // statement is finished. Quotes are doubled because the name goes into a quoted identifier.
    for (QString name : names) {
        name.replace(u'"', QStringLiteral("\"\""));
        indexes.push_back(rows(db, QStringLiteral("PRAGMA index_info(\"%1\")").arg(name), 2));
    }
    return indexes;
}

} // namespace

const SqliteCatalog::Table &SqliteCatalog::load(const QString &table) const
{
    const auto found = m_tables.constFind(table);
    if (found != m_tables.cend())
        return found.value();
    Table t;
    QString quoted = table;
    quoted.replace(u'"', QStringLiteral("\"\""));
    QStringList keyColumns, keyTypes;
    forEachRow(m_db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), [&](sqlite3_stmt *stmt) {
        const QString name = text(stmt, 1);
        const QString type = text(stmt, 2);
        // Column 5 of table_info is the 1-based position within the primary key, or 0 for a column
        // outside it; a composite key therefore collects several entries here.
        if (sqlite3_column_int(stmt, 5) > 0) {
            keyColumns << name;
            keyTypes << type;
        }
        t.columns << name;
        // Types are keyed in upper case to match the lookup in columnType, while the column list
        // keeps the declared spelling.
        t.types.insert(name.toUpper(), type.toUpper());
    });
    t.indexes = readIndexes(m_db, quoted);
    // An INTEGER PRIMARY KEY is the rowid: indexed, though no index lists it.
    if (keyColumns.size() == 1 && keyTypes[0].compare(u"INTEGER", Qt::CaseInsensitive) == 0)
        t.indexes.push_back(keyColumns);
    if (t.columns.isEmpty()) {
        // Not kept: the table may be created later in the session.
        static const Table unknown;
        return unknown;
    }
    // The reference points into the hash and a later insert may move it, so callers copy what they
    // need before loading another table.
    return m_tables.insert(table, t).value();
}

QStringList SqliteCatalog::columnsOf(const QString &table) const
{
    return load(table).columns;
}

std::optional<std::vector<QStringList>> SqliteCatalog::indexesOf(const QString &table) const
{
    const Table &t = load(table);
    // Keeps an unknown table (nullopt) apart from a known one without indexes (an empty list).
    if (t.columns.isEmpty())
        return std::nullopt;
    return t.indexes;
}

QString SqliteCatalog::columnType(const QString &table, const QString &column) const
{
    // An unknown table or column yields an empty string, the hash's default value.
    return load(table).types.value(column.toUpper());
}

} // namespace r10::data::oracle
