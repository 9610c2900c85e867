#pragma once

#include <sqlite3.h>
#include <vector>

namespace r10::hostdb {

struct ColumnDef
{
    const char *name;
    const char *type; // Oracle type name, so the engine's data-type map rules apply
    const char *constraint = "";
};

struct TableDef
{
    const char *name; // "SCHEMA.TABLE", exactly as the host's statements name it
    std::vector<ColumnDef> columns;
    bool hostInternal = false; // credentials, grants, settings: not demo content
};

// Every table of the host database file. Session-private objects (the key table and DUAL)
// are not here: the extension creates them in TEMP for each session.
const std::vector<TableDef> &hostTables();

// Creates every table and index on an empty database; throws r10::DatabaseError.
void createHostSchema(sqlite3 *db);

} // namespace r10::hostdb
