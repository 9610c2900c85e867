#include "sqladapter/SqliteCatalog.h"

#include <sqlite3.h>

namespace r10::data::oracle {

namespace {

QString text(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
}

QStringList rows(sqlite3 *db, const QString &sql, int column)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << text(stmt, column);
    }
    sqlite3_finalize(stmt);
    return out;
}

// Full (not partial) indexes, their columns in order; a column of an expression reads as "".
std::vector<QStringList> readIndexes(sqlite3 *db, const QString &quotedTable)
{
    std::vector<QStringList> indexes;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray list = QStringLiteral("PRAGMA index_list(\"%1\")").arg(quotedTable).toUtf8();
    QStringList names;
    if (sqlite3_prepare_v2(db, list.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_int(stmt, 4) == 0)
                names << text(stmt, 1);
        }
    }
    sqlite3_finalize(stmt);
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
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    QStringList keyColumns, keyTypes;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString name = text(stmt, 1);
            const QString type = text(stmt, 2);
            if (sqlite3_column_int(stmt, 5) > 0) {
                keyColumns << name;
                keyTypes << type;
            }
            t.columns << name;
            t.types.insert(name.toUpper(), type.toUpper());
        }
    }
    sqlite3_finalize(stmt);
    t.indexes = readIndexes(m_db, quoted);
    // An INTEGER PRIMARY KEY is the rowid: indexed, though no index lists it.
    if (keyColumns.size() == 1 && keyTypes[0].compare(u"INTEGER", Qt::CaseInsensitive) == 0)
        t.indexes.push_back(keyColumns);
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

std::optional<std::vector<QStringList>> SqliteCatalog::indexesOf(const QString &table) const
{
    const Table &t = load(table);
    if (t.columns.isEmpty())
        return std::nullopt;
    return t.indexes;
}

QString SqliteCatalog::columnType(const QString &table, const QString &column) const
{
    return load(table).types.value(column.toUpper());
}

} // namespace r10::data::oracle
