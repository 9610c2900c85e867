#pragma once

struct sqlite3;

namespace r10::data::oracle {

// Registers on one SQLite handle the functions that give translated statements Oracle's
// meaning: substr (position 0, negative positions), replace/trim/ltrim/rtrim/upper/lower
// (accented letters; an empty result is NULL), like (case-sensitive), and the functions the
// rewrite emits: ORA_CONCAT (|| with NULL as empty), ORA_DIV ('/' always exact),
// TO_CHAR (numbers and dates under the session's ',' decimal, '.' group, DD/MM/YYYY).
// Throws DatabaseError when SQLite refuses a registration.
void registerOracleFunctions(sqlite3 *db);

} // namespace r10::data::oracle
