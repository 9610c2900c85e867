#pragma once

#include <QString>
#include <sqlite3.h>

namespace r10::hostdb {

inline constexpr const char *kApplicationRole = "VELTO_USER";
inline constexpr const char *kSysdateOffsetSetting = "SYSDATE_OFFSET_SECONDS";

// The host's accounts. Names are stored upper case, as Oracle keeps unquoted names; passwords
// only as salted digests. All throw r10::DatabaseError.
void addHostUser(sqlite3 *db, const QString &user, const QString &password);
void addHostRole(sqlite3 *db, const QString &role, const QString &password);
void grantRole(sqlite3 *db, const QString &user, const QString &role);
void grantCompany(sqlite3 *db, const QString &user, qint64 company);
void setHostSetting(sqlite3 *db, const QString &name, const QString &value);

// Who the demo database is made for. Nothing here has a default: a database with a
// built-in password would be a database anyone can open.
struct DemoCredentials
{
    QString user, password, rolePassword;
};

// Fills what the options left empty from R10_DEMO_USER, R10_DEMO_PASSWORD and
// R10_ROLE_PASSWORD; throws r10::Error naming what is still missing.
DemoCredentials resolveDemoCredentials(DemoCredentials given);

} // namespace r10::hostdb
