#pragma once

#include "data/Connection.h"

#include <QTemporaryDir>
#include <memory>

// A small host database of the tests' own, on the bare embedded engine: destinations with
// an active flag, cities carrying a ROWID column, and a table with one company.
class LookupDatabase
{
public:
    LookupDatabase();

    r10::data::Connection *connection() const { return m_connection.get(); }
    // Runs statements directly on the file, outside the connection under test.
    void exec(const char *sql);

    // The destinations picker's statement, as the report sends it.
    static QString destinationsSql();
    // The cities with their ROWID column, for the single-choice dialog.
    static QString citiesSql();
    // The cities behind a tick column SEL, by code, for the multi-choice dialog.
    static QString tickedCitiesSql();

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<r10::data::Connection> m_connection;
};
