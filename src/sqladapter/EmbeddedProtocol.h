#pragma once

// What the embedded engine and the host database's server side (hostdb/, a SQLite
// extension library) agree on. The engine knows these names and nothing of the host's
// schemas; the extension knows nothing of this product's C++ types.
//
// For every new session the engine:
//   1. opens the database file (read-write, no double-quoted string literals);
//   2. loads the extension library (setting R10_HOSTDB_EXTENSION, else libr10hostdb.so, on
//      Windows r10hostdb.dll, beside the module that holds the engine) with entry point
//      "sqlite3_r10hostdb_init"; the entry point registers the host's routines and
//      session-private objects for this handle only (state freed when the handle closes);
//   3. runs SELECT "SYS.LOGON"(user, password); an error result refuses the session and
//      its message becomes the DatabaseError.
// For every execution the engine evaluates "SYS.SYSDATE"() once and binds the result to
// the hidden parameter :SYS$SYSDATE when the translated statement uses SYSDATE.

namespace r10::data::embedded {

inline constexpr const char *kExtensionSetting = "R10_HOSTDB_EXTENSION";
#ifdef _WIN32
inline constexpr const char *kExtensionFile = "r10hostdb.dll";
#else
inline constexpr const char *kExtensionFile = "libr10hostdb.so";
#endif
inline constexpr const char *kExtensionEntry = "sqlite3_r10hostdb_init";
inline constexpr const char *kLogonFunction = "SYS.LOGON"; // (user, password) → 1, or an error
inline constexpr const char *kSysdateFunction =
    "SYS.SYSDATE";                                       // () → 'YYYY-MM-DD HH:MM:SS', server local time
inline constexpr const char *kUserFunction = "SYS.USER"; // () → the logged-on user, upper case
inline constexpr const char *kSetRoleFunction = "SYS.SET_ROLE"; // (role, password) → 1, or an error
inline constexpr const char *kSysdateParam = "SYS$SYSDATE";

} // namespace r10::data::embedded
