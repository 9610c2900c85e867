/*
 * Answers which columns a table has and how they are declared, by asking SQLite once per table
 * name and keeping the answer for later calls.
 */
#include "SqliteCatalog.h"

#include <sqlite3.h>

namespace r10::data::oracle {

const SqliteCatalog::Table &SqliteCatalog::load(const QString &table) const
{
    const auto found = m_tables.constFind(table);
    if (found != m_tables.cend())
        return found.value();
    Table t;
    QString quoted = table;
    // Doubling keeps a quote inside the name: a"b is sent as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
            const QString type =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
            t.columns << name;
            // Keyed in upper case so columnType finds a column in any spelling; the column list
            // keeps the declared one.
            t.types.insert(name.toUpper(), type.toUpper());
        }
    }
    sqlite3_finalize(stmt);
    // SQLite reports an unknown table as no rows, not as an error, so both cases end here.
    if (t.columns.isEmpty()) {
        // Not kept: the table may be created later in the session.
        static const Table unknown;
        return unknown;
    }
    return m_tables.insert(table, t).value();
}

QStringList SqliteCatalog::columnsOf(const QString &table) const
{
    return load(table).columns;
}

QString SqliteCatalog::columnType(const QString &table, const QString &column) const
{
    return load(table).types.value(column.toUpper());
}

} // namespace r10::data::oracle
