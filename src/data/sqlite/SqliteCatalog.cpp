/*
 * Answers column questions from SQLite's own schema. Both lookups go through info(), which asks
 * the database once per table found and then serves the answer from m_tables. Names are folded to
 * upper case on both sides, so callers may use any case.
 */
#include "SqliteCatalog.h"

#include <sqlite3.h>

namespace r10::data::embedded {

const SqliteCatalog::TableInfo *SqliteCatalog::info(const QString &table) const
{
    const QString key = table.toUpper();
    auto it = m_tables.constFind(key);
    if (it != m_tables.constEnd())
        return &it.value();
    QString quoted = table;
    // A quote inside the name is doubled so that it cannot end the quoted identifier: a"b goes out
    // as "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    TableInfo ti;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ti.columns
            << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))).toUpper();
        ti.types << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2))).toUpper();
    }
    sqlite3_finalize(stmt);
    if (ti.columns.isEmpty())
        return nullptr;
    // The pointer leads into the hash, and a later insert may move its entries: use it before the
    // next info() call.
    return &m_tables.insert(key, ti).value();
}

QStringList SqliteCatalog::columnsOf(const QString &table) const
{
    const TableInfo *ti = info(table);
    return ti ? ti->columns : QStringList();
}

QString SqliteCatalog::columnType(const QString &table, const QString &column) const
{
    const TableInfo *ti = info(table);
    if (!ti)
        return QString();
    const int i = ti->columns.indexOf(column.toUpper());
    return i < 0 ? QString() : ti->types.at(i);
}

} // namespace r10::data::embedded
