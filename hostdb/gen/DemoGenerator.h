#pragma once

#include "gen/HostAccounts.h"

#include <QDate>
#include <QString>
#include <sqlite3.h>

namespace r10::hostdb {

inline constexpr int kMaxHeadPerDay = 10000;

struct DemoOptions
{
    quint64 seed = 1;
    int headPerDay = 1200;       // the main plant's line; the second plant slaughters a quarter of it
    QDate lastDate;              // the latest slaughter date; the three days before it hold the rest
    DemoCredentials credentials; // already resolved: nothing is taken from the environment here
};

// The demo plant, for the tests and the summary to name what they look for.
namespace demo {
inline constexpr qint64 kMainCompany = 1;   // two days with openings before lastDate, lastDate too
inline constexpr qint64 kSecondCompany = 2; // its own line, chambers and openings, no logo
inline constexpr qint64 kHiddenCompany = 3; // a line the demo user may not see
inline constexpr qint64 kMainLine = 1;
inline constexpr qint64 kSecondLine = 4;
inline constexpr int kDaysWithoutOpenings = 3; // lastDate - 3: slaughtered, no chamber opened yet
} // namespace demo

// Writes a complete demo host database to path: a new name, an empty file or an SQLite database
// (devices, folders, symbolic links and other files are refused). The file appears only when
// complete: it is written beside path as "PATH.partial-PID" (removed on an error, SIGINT or
// SIGTERM; those of runs that died are swept first), synced, and renamed over path. Deterministic for
// the same options except the password salts. Throws r10::Error (bad options) or
// r10::DatabaseError / r10::IOError.
void generateDemoDatabase(const QString &path, const DemoOptions &options);

// The same content into an open database that already has the schema, in the caller's
// transaction.
void writeDemoData(sqlite3 *db, const DemoOptions &options);

} // namespace r10::hostdb
