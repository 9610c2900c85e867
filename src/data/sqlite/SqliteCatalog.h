#pragma once

#include "../OracleDialect.h"

#include <QHash>

struct sqlite3;

namespace r10::data::embedded {

// Columns and declared types of the session's tables, read with PRAGMA table_info and kept
// once found (a table missing now may be created later, so misses are not kept).
class SqliteCatalog : public oracle::Catalog
{
public:
    explicit SqliteCatalog(sqlite3 *db) : m_db(db) {}

    QStringList columnsOf(const QString &table) const override;
    QString columnType(const QString &table, const QString &column) const override;

private:
    struct TableInfo
    {
        QStringList columns; // upper case
        QStringList types;   // declared types, upper case
    };
    const TableInfo *info(const QString &table) const;

    sqlite3 *m_db;
    mutable QHash<QString, TableInfo> m_tables;
};

} // namespace r10::data::embedded
