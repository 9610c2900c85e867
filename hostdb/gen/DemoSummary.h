#pragma once

#include <QString>
#include <sqlite3.h>

namespace r10::hostdb {

// A plain-text account of what a host database holds, per company, line and slaughter date:
// the lots, head and half carcasses, and each chamber opening with its chamber, maturation
// and item count. Reads the tables directly; needs no session.
QString summarizeHostDatabase(sqlite3 *db);

} // namespace r10::hostdb
