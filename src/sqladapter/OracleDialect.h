#pragma once

#include "errors/Errors.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace r10::data::oracle {

// Column names of a table as the embedded database holds it, for resolving unqualified
// column references while rewriting outer joins. Table names come as "SCHEMA.TABLE"
// (or a bare name), upper case.
class Catalog
{
public:
    Catalog();
    Catalog(const Catalog &) : Catalog() {}
    Catalog &operator=(const Catalog &) { return *this; }
    virtual ~Catalog() = default;
    virtual QStringList columnsOf(const QString &table) const = 0; // empty when unknown
    // Declared type of a column ("DATE", "NUMBER", ...), empty when unknown. Decides whether a
    // 'dd/mm/yyyy' literal compared with the column is read as a date.
    virtual QString columnType(const QString &table, const QString &column) const;
    // The column lists of the table's indexes (its integer primary key counts as one), each in
    // index order; nullopt when unknown. Decides which side of a subquery can drive an index.
    virtual std::optional<std::vector<QStringList>> indexesOf(const QString &table) const;

    // Distinct for every catalog object ever created; keys the translation cache.
    quint64 id() const { return m_id; }

private:
    quint64 m_id;
};

// An Oracle statement rewritten for the embedded SQLite engine.
struct Translation
{
    QString sql;            // SQLite text; parameters appear as ":NAME" in upper case
    QStringList paramNames; // distinct parameter names (upper case), in order of first appearance
    bool returnsRows = false;
    bool usesSysdate = false; // SYSDATE became the hidden parameter ":SYS$SYSDATE", bound by the engine
};

// A construct the adapter does not understand; names the construct and its offset.
class UnsupportedStatement : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// Rewrites one Oracle statement (query, DML, "BEGIN routine(args); END;" block or
// "SET ROLE r IDENTIFIED BY p") into SQLite. Throws UnsupportedStatement.
//
// Conventions shared with the host database:
//  - a table "SCHEMA.TABLE" is one SQLite table named exactly "SCHEMA.TABLE";
//  - a routine "S.PKG.F" or "S.F" is a SQLite function named exactly so; procedures are
//    functions too, called once with SELECT;
//  - "SET ROLE r IDENTIFIED BY p" becomes SELECT "SYS.SET_ROLE"('R', 'p');
//  - USER is "SYS.USER"(); SYSDATE is the hidden parameter :SYS$SYSDATE that the engine
//    binds once per execution from the server's clock (one value per statement);
//  - Oracle semantics overrides are registered by the engine under the names the
//    rewrite emits (see OracleFunctions.h).
//
// Translations are cached per catalog (statement text as key, least recently used dropped
// beyond a bound); statements holding a secret (SET ROLE) are never cached.
Translation translate(const QString &oracleSql, const Catalog *catalog = nullptr);

} // namespace r10::data::oracle
