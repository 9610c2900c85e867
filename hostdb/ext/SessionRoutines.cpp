/*
 * Checks a user's password, and then a role's, against records in the database file, and keeps the
 * outcome in the connection's SessionState. A logon must succeed before setRole or
 * permissaoEmpresa can grant anything, because both work with the user name that logon stored. The
 * clock is the local time shifted by an offset from a settings table, while the company number and
 * the NLS flag are plain state that one routine writes and another reads. Errors are reported on
 * the SQLite context, and the table at the end gives the extension's entry point the callbacks to
 * register.
 */
#include "SessionState.h"
#include "common/HostDate.h"
#include "common/PasswordHash.h"

#include <QDateTime>

// Logon, role, clock and the session's package variables.
namespace r10::hostdb::ext {

namespace {

// One text for an empty name, a NULL password, an unknown user and a wrong password, so the
// message does not tell which of them it was.
const QString kLogonDenied = QStringLiteral("ORA-01017: invalid username/password; logon denied");

// Missing is left to the caller to report, since logon and setRole answer it differently; record
// is filled only for Found.
enum class Stored
{
    Found,
    Missing,
    Damaged // reported on the context already
};

// The record of a user or role. A count outside the bound is refused with a message that says
// so: the file was edited or damaged, and running it could hold the connection for hours.
Stored storedPassword(sqlite3_context *ctx, const char *sql, const QString &name, PasswordRecord &record)
{
    Statement st(sqlite3_context_db_handle(ctx), sql);
    if (!st.ok()) {
        // No table to look in: not a host database, which a denied logon would hide.
        resultError(ctx, QStringLiteral("ORA-00942: the host's user and role tables are missing: '%1' is not a "
                                        "host database (make one with r10host demo-db)")
                             .arg(QString::fromUtf8(sqlite3_db_filename(sqlite3_context_db_handle(ctx), "main"))));
        return Stored::Damaged;
    }
    st.bind(1, name);
    if (!st.step())
        return Stored::Missing;
    // Read as 64 bits and checked before the cast to int below, so a huge stored count is refused
    // instead of being cut down to a plausible one.
    const qint64 iterations = st.integer(2);
    if (!isUsableIterationCount(iterations)) {
        resultError(ctx,
                    QStringLiteral("ORA-20012: the stored password of '%1' is damaged: %2 hash iterations, "
                                   "outside 1 to %3")
                        .arg(name, st.text(2))
                        .arg(kMaxHashIterations));
        return Stored::Damaged;
    }
    record = PasswordRecord{st.text(0), st.text(1), static_cast<int>(iterations)};
    return Stored::Found;
}

// Trims and upper-cases the name, fetches its record and checks the password against it. The
// session changes only after the check succeeds, so a failed logon leaves an earlier user and role
// in force.
void logon(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = SessionState::of(ctx);
    const QString user = textOf(argv[0]).trimmed().toUpper();
    if (user.isEmpty() || isNull(argv[1])) {
        resultError(ctx, kLogonDenied);
        return;
    }
    PasswordRecord record;
    const Stored stored = storedPassword(ctx,
                                         "SELECT SALT, PASSWORD_HASH, ITERATIONS FROM \"SYS.HOST_USER\" "
                                         "WHERE USERNAME = ?1",
                                         user, record);
    if (stored == Stored::Damaged)
        return;
    // An unknown user costs the same work as a wrong password.
    if (!verifyLogonPassword(textOf(argv[1]),
                             stored == Stored::Found ? std::optional(record) : std::nullopt)) {
        resultError(ctx, kLogonDenied);
        return;
    }
    s->user = user;
    // A role enabled by the previous user must not carry over to the new one.
    s->enabledRole.clear();
    sqlite3_result_int(ctx, 1);
}

// Checks in a fixed order: a logged-on user, an existing role, a grant to that user, then the
// role's password. Each failure has its own ORA number, and the role enabled before stays in place
// until all of them pass.
void setRole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = SessionState::of(ctx);
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const QString role = textOf(argv[0]).trimmed().toUpper();
    if (s->user.isEmpty()) {
        resultError(ctx, QStringLiteral("ORA-01012: not logged on"));
        return;
    }
    PasswordRecord record;
    const Stored stored = storedPassword(
        ctx, "SELECT SALT, PASSWORD_HASH, ITERATIONS FROM \"SYS.HOST_ROLE\" WHERE ROLE_NAME = ?1", role,
        record);
    if (stored == Stored::Damaged)
        return;
    if (stored == Stored::Missing) {
        resultError(ctx, QStringLiteral("ORA-01919: role '%1' does not exist").arg(role));
        return;
    }
    Statement grant(db, "SELECT 1 FROM \"SYS.HOST_ROLE_GRANT\" WHERE USERNAME = ?1 AND ROLE_NAME = ?2");
    grant.bind(1, s->user);
    grant.bind(2, role);
    if (!grant.step()) {
        resultError(ctx, QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(role));
        return;
    }
    // A missing role has already returned above, so record holds a real salt, hash and count here.
    if (isNull(argv[1]) || !verifyPassword(textOf(argv[1]), record)) {
        resultError(ctx, QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
        return;
    }
    s->enabledRole = role;
    sqlite3_result_int(ctx, 1);
}

void sessionUser(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, SessionState::of(ctx)->user);
}

// Returns local time plus SYSDATE_OFFSET_SECONDS. The offset stays 0 when the settings table, the
// row or its value is absent; a stored -86400 gives the same time of day one day back.
void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    qint64 offset = 0;
    {
        Statement st(sqlite3_context_db_handle(ctx),
                     "SELECT VALUE FROM \"SYS.HOST_SETTING\" WHERE NAME = 'SYSDATE_OFFSET_SECONDS'");
        if (st.ok() && st.step() && !st.isNull(0)) {
            bool ok = false;
            // Converted from text so that a value such as '12abc' is an error; reading it as an
            // SQLite integer would quietly give 12.
            offset = st.text(0).trimmed().toLongLong(&ok);
            if (!ok) {
                resultError(ctx, QStringLiteral("ORA-20010: SYSDATE_OFFSET_SECONDS is not a whole number: %1")
                                     .arg(st.text(0)));
                return;
            }
        }
    }
    // The clock passes through text and parseHostDate so that the offset is added in the same
    // seconds formatHostDate takes.
    const QString local = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const auto seconds = parseHostDate(local);
    if (!seconds) {
        resultError(ctx, QStringLiteral("ORA-20011: unreadable local clock: %1").arg(local));
        return;
    }
    resultText(ctx, formatHostDate(*seconds + offset));
}

// NULL clears the company, a number replaces it, and anything else raises an error and keeps the
// old value.
void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = SessionState::of(ctx);
    if (isNull(argv[0])) {
        s->company.reset();
    } else if (const auto n = numberOf(argv[0])) {
        s->company = *n;
    } else {
        resultError(ctx, QStringLiteral("ORA-06502: PL/SQL: numeric or value error"));
        return;
    }
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    const SessionState *s = SessionState::of(ctx);
    if (s->company)
        resultNumber(ctx, *s->company);
    else
        sqlite3_result_null(ctx);
}

// Only raises a flag; nlsParameter derives the formats it reports from it.
void setNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    SessionState::of(ctx)->nlsSet = true;
    sqlite3_result_null(ctx);
}

// Answers for two parameter names, with one pair of values before setNlsParameters has run and
// another after; other names give NULL.
void nlsParameter(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const bool set = SessionState::of(ctx)->nlsSet;
    const QString name = textOf(argv[0]).trimmed().toUpper();
    if (name == u"NLS_DATE_FORMAT")
        resultText(ctx, set ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("DD-MON-RR"));
    else if (name == u"NLS_NUMERIC_CHARACTERS")
        resultText(ctx, set ? QStringLiteral(",.") : QStringLiteral(".,"));
    else
        sqlite3_result_null(ctx);
}

// Gives 1 when a row links the session's user to the company, else 0. Without a logon or a
// readable number the answer is 0 without a query, but a failing query is an error, not a refusal.
void permissaoEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = SessionState::of(ctx);
    const auto company = numberOf(argv[0]);
    if (s->user.isEmpty() || !company) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // Passing the session's cache keeps this statement for later calls; onClose has the cache let
    // go of it when the connection closes.
    Statement st(sqlite3_context_db_handle(ctx),
                 "SELECT 1 FROM \"VELTO.USUARIO_EMPRESA\" WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2",
                 &s->statements);
    if (!st.ok()) {
        resultError(ctx, QStringLiteral("VELTO.PERMISSAO_EMPRESA: ") + st.error());
        return;
    }
    st.bind(1, s->user);
    st.bind(2, *company);
    // A false step means either no row or a failure, so failed() is consulted before the answer is
    // given.
    const bool allowed = st.step();
    if (st.failed()) {
        resultError(ctx, QStringLiteral("VELTO.PERMISSAO_EMPRESA: ") + st.error());
        return;
    }
    sqlite3_result_int(ctx, allowed ? 1 : 0);
}

} // namespace

// SQLite enforces the argument counts given here, which is why the callbacks index argv unchecked.
// None is marked deterministic: their results depend on session state, tables or the clock, so
// SQLite must not reuse an earlier result for equal arguments.
std::vector<Routine> sessionRoutines()
{
    return {
        {"SYS.LOGON", 2, false, logon},
        {"SYS.SET_ROLE", 2, false, setRole},
        {"SYS.USER", 0, false, sessionUser},
        {"SYS.SYSDATE", 0, false, sysdate},
        {"SYS.NLS_PARAMETER", 1, false, nlsParameter},
        {"VELTO.SET_NLS_PARAMETERS", 0, false, setNlsParameters},
        {"VELTO.PKG_VELTO.SET_EMPRESA", 1, false, setEmpresa},
        {"VELTO.PKG_VELTO.GET_EMPRESA", 0, false, getEmpresa},
        {"VELTO.PERMISSAO_EMPRESA", 1, false, permissaoEmpresa},
    };
}

} // namespace r10::hostdb::ext
