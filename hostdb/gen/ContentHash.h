#pragma once

#include <QString>
#include <sqlite3.h>

namespace r10::hostdb {

// SHA-256 over every row of the demo content (all tables but the host's accounts and settings,
// whose salts are random on purpose), in key order, with each value's type. Two files with
// the same hash hold the same data.
QString contentHash(sqlite3 *db);

} // namespace r10::hostdb
