#pragma once

#include "data/ConnectionParams.h"
#include "data/MapRules.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;

// What every SQLite handle that plays the host's database gets, whoever opened it: the
// embedded engine's own handle, or the one inside Qt's SQLite driver.
namespace r10::data::embedded {

// Extended result codes, the busy timeout (parameter BusyTimeout, else 5 s), no double-quoted
// string literals and the functions that give translated statements Oracle's meaning.
void configureHostHandle(sqlite3 *db, const ConnectionParams &params);

// Loads the host routines' extension into the handle (setting R10_HOSTDB_EXTENSION, else
// beside this module) and logs on with User_Name and Password. Throws DatabaseError with the
// server's message.
void loadHostRoutinesAndLogOn(sqlite3 *db, const ConnectionParams &params);

// The host database's clock as the hidden SYSDATE parameter takes it.
QString hostSysdate(sqlite3 *db);

// Where the host database's extension is looked for when the setting names none.
QString defaultHostExtensionPath();

// A date or time stamp as the host database stores it: 'YYYY-MM-DD HH:MM:SS'.
QString storedTimestamp(const QDateTime &dt);

// Values of a column as its source type says they arrive: stored time stamps become
// QDateTime, numbers in a text column become text.
void normaliseColumn(std::vector<std::vector<QVariant>> &rows, size_t column, SourceType type);

[[noreturn]] void throwHostError(sqlite3 *db, int rc);

} // namespace r10::data::embedded
