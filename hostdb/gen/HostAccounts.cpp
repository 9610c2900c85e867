/*
 * Writes rows for host users, roles, grants, company access and settings with one-shot prepared
 * statements, and settles the credentials the demo database is made with. User and role names are
 * trimmed and upper-cased on the way in, so a grant made for " ana " matches the account stored as
 * ANA. The inserts replace or ignore an existing row, so repeating a call leaves one row per key.
 * No function here opens a transaction; grouping calls is up to the caller.
 */
#include "gen/HostAccounts.h"

#include "common/PasswordHash.h"
#include "data/RolePassword.h"
#include "gen/SqliteUtil.h"

#include <QStringList>

namespace r10::hostdb {

namespace {

// Table and column names can't be bound as parameters, so they are spliced into the SQL and must
// be fixed literals; the name and the secret's parts are bound. Storing a name again replaces its
// row with a new record, which is how a password changes.
void storeSecret(sqlite3 *db, const char *table, const char *keyColumn, const QString &name,
                 const QString &password)
{
    const PasswordRecord r = makePasswordRecord(password);
    Statement st(db, QStringLiteral("INSERT OR REPLACE INTO \"%1\" (%2, SALT, PASSWORD_HASH, ITERATIONS) "
                                    "VALUES (?1, ?2, ?3, ?4)")
                         .arg(QLatin1String(table), QLatin1String(keyColumn)));
    st.run(name.trimmed().toUpper(), r.saltHex, r.hashHex, r.iterations);
}

} // namespace

void addHostUser(sqlite3 *db, const QString &user, const QString &password)
{
    storeSecret(db, "SYS.HOST_USER", "USERNAME", user, password);
}

void addHostRole(sqlite3 *db, const QString &role, const QString &password)
{
    storeSecret(db, "SYS.HOST_ROLE", "ROLE_NAME", role, password);
}

void grantRole(sqlite3 *db, const QString &user, const QString &role)
{
    // The table has no primary key: IGNORE takes effect through the unique index on (USERNAME,
    // ROLE_NAME) that createHostSchema adds.
    Statement st(db, QStringLiteral("INSERT OR IGNORE INTO \"SYS.HOST_ROLE_GRANT\" (USERNAME, ROLE_NAME) "
                                    "VALUES (?1, ?2)"));
    st.run(user.trimmed().toUpper(), role.trimmed().toUpper());
}

void grantCompany(sqlite3 *db, const QString &user, qint64 company)
{
    Statement st(db,
                 QStringLiteral("INSERT OR IGNORE INTO \"VELTO.USUARIO_EMPRESA\" (USUARIO, CODIGO_EMPRESA) "
                                "VALUES (?1, ?2)"));
    st.run(user.trimmed().toUpper(), company);
}

void setHostSetting(sqlite3 *db, const QString &name, const QString &value)
{
    // Unlike account names, the setting's name is stored exactly as given. An empty value is bound
    // as NULL, which the VALUE column allows.
    Statement st(db,
                 QStringLiteral("INSERT OR REPLACE INTO \"SYS.HOST_SETTING\" (NAME, VALUE) VALUES (?1, ?2)"));
    st.run(name, value);
}

DemoCredentials resolveDemoCredentials(DemoCredentials given)
{
    // A given option wins over its variable. An unset variable leaves the value empty, to be
    // reported below.
    const auto fill = [](QString &value, const char *variable) {
        if (value.isEmpty())
            value = qEnvironmentVariable(variable);
    };
    fill(given.user, "R10_DEMO_USER");
    fill(given.password, "R10_DEMO_PASSWORD");
    fill(given.rolePassword, "R10_ROLE_PASSWORD");
    // Trimmed before the check, so a user of blanks counts as missing. Passwords keep their
    // spaces.
    given.user = given.user.trimmed();
    // Gaps are collected first so that one error names them all.
    QStringList missing;
    if (given.user.isEmpty())
        missing << QStringLiteral("--user or R10_DEMO_USER");
    if (given.password.isEmpty())
        missing << QStringLiteral("--password or R10_DEMO_PASSWORD");
    if (given.rolePassword.isEmpty())
        missing << QStringLiteral("--role-password or R10_ROLE_PASSWORD");
    if (!missing.isEmpty())
        throw Error(
            QStringLiteral("The demo database needs its credentials; missing: %1").arg(missing.join(u"; ")));
    // A role password the session could not send would make a database nobody can open.
    if (const QString problem = data::rolePasswordProblem(given.rolePassword); !problem.isEmpty())
        throw Error(problem);
    return given;
}

} // namespace r10::hostdb
