#pragma once

#include "SqliteApi.h"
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

    // The enablement list read by CONCATENA_DESTINO, reused while nothing in the file changed.
    std::vector<Enablement> enablements;
    bool enablementsLoaded = false;
    unsigned int enablementsDataVersion = 0;
    sqlite3_int64 enablementsChanges = -1;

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
