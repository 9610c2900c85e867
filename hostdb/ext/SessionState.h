#pragma once

#include "SlaughterMemo.h"
#include "SqliteApi.h"
#include "TableVersions.h"
#include "common/DestinationRule.h"

#include <QString>
#include <optional>
#include <vector>

namespace r10::hostdb::ext {

// What the host's server keeps per database session. One instance per connection handle,
// shared by every routine registered on it and freed when the last of them is dropped,
// which SQLite does when the handle closes.
struct SessionState
{
    int references = 0;

    QString user;                  // upper case; empty until a successful logon
    QString enabledRole;           // upper case; empty until SET ROLE succeeds
    std::optional<double> company; // the package variable behind SET_EMPRESA / GET_EMPRESA
    bool nlsSet = false;

    // Writes to the tables the routines' memos read; the memos themselves.
    TableVersions tables;
    DestinationMemo destinations;
    AnomalyMemo anomalies;

    // The enablement list read by CONCATENA_DESTINO, reused while its table is unchanged.
    std::vector<Enablement> enablements;
    TableVersions::Stamp enablementsStamp;

    StatementCache statements;

    static SessionState *of(sqlite3_context *ctx)
    {
        return static_cast<SessionState *>(sqlite3_user_data(ctx));
    }
};

using RoutineFn = void (*)(sqlite3_context *, int, sqlite3_value **);

struct Routine
{
    const char *name;
    int argCount;
    bool deterministic;
    RoutineFn fn;
};

// The host's routines, by area; each list ends where its span ends.
std::vector<Routine> sessionRoutines();
std::vector<Routine> dateRoutines();
std::vector<Routine> slaughterRoutines();

} // namespace r10::hostdb::ext
