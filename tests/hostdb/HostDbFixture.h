#pragma once

#include "gen/SqliteUtil.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace r10::hostdb::test {

// A connection with the host extension loaded, the way the embedded engine opens a session.
SqliteDb openSession(const QString &path);

// The first column of the first row, or an invalid QVariant for NULL / no row. A failing
// statement fails the test and returns the text "<error: ...>".
QVariant scalar(sqlite3 *db, const QString &sql);
// The error message of a statement that must fail; empty when it succeeded.
QString errorOf(sqlite3 *db, const QString &sql);
void execOk(sqlite3 *db, const QString &sql);

// A fresh host database file with the schema and one user (ANA / "ana-secret", role
// VELTO_USER / "role-secret", companies 1 and 2 granted) in a temporary folder.
class HostDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    SqliteDb session() { return openSession(m_path); }
    // A session logged on as ANA.
    SqliteDb anaSession();
    sqlite3 *file() { return m_file.get(); }

    QTemporaryDir m_dir;
    QString m_path;
    SqliteDb m_file; // a plain connection for writing fixtures, no extension
};

} // namespace r10::hostdb::test
