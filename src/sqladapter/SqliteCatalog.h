#pragma once

#include "sqladapter/OracleDialect.h"

#include <QHash>

struct sqlite3;

namespace r10::data::oracle {

// The catalog of an open SQLite handle, read with PRAGMA table_info and kept: the host's
// schema does not change while a session runs.
class SqliteCatalog : public Catalog
{
public:
    explicit SqliteCatalog(sqlite3 *db) : m_db(db) {}

    QStringList columnsOf(const QString &table) const override;
    QString columnType(const QString &table, const QString &column) const override;
    std::optional<std::vector<QStringList>> indexesOf(const QString &table) const override;

private:
    struct Table
    {
        QStringList columns;
        QHash<QString, QString> types; // upper-case column → declared type
        std::vector<QStringList> indexes;
    };
    const Table &load(const QString &table) const;

    sqlite3 *m_db;
    mutable QHash<QString, Table> m_tables;
};

} // namespace r10::data::oracle
