/*
 * Exercises the SQL functions and tables that give a connection its host-like session: logon,
 * roles, current company, NLS settings, permissions, clock, key table and DUAL. Tests open
 * connections with session(), where nobody is logged on yet, or anaSession(), which is logged on
 * already, and compare values or ORA- error text. Stored accounts and settings are changed through
 * file(), while what a session sets about itself must stay within its own connection. Several
 * tests keep two sessions open side by side to check that.
 */
#include "HostDbFixture.h"
#include "common/HostDate.h"
#include "common/PasswordHash.h"
#include "gen/HostAccounts.h"

#include <QDateTime>

namespace r10::hostdb::test {
namespace {

class SessionRoutinesTest : public HostDbTest
{
};

// The call text is pasted between the parentheses of SYS.LOGON, so strings bring their own SQL
// quotes and NULL can be passed as such. The error field is only a flag: x means that the logon
// must fail, and the message is the same for each failing case.
struct LogonCase
{
    const char *why;
    const char *call;
    const char *error; // empty: the logon succeeds
};

// An unknown user, a wrong or NULL password and an empty user name give one and the same message,
// so the error does not tell which part was wrong.
TEST_F(SessionRoutinesTest, LogonChecksUserAndPassword)
{
    const QString denied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
    const LogonCase cases[] = {
        {"right user and password", "'ana', 'ana-secret'", ""},
        {"user names are not case-sensitive", "'Ana', 'ana-secret'", ""},
        {"passwords are", "'ana', 'ANA-SECRET'", "x"},
        {"wrong password", "'ana', 'beto-secret'", "x"},
        {"unknown user", "'carla', 'ana-secret'", "x"},
        {"null password", "'ana', NULL", "x"},
        {"empty user", "'', 'ana-secret'", "x"},
    };
    for (const LogonCase &c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh connection per case, since a user left over from an earlier successful logon
        // would spoil the SYS.USER check after a failure.
        SqliteDb db = session();
        const QString error =
            errorOf(db.get(), QStringLiteral("SELECT \"SYS.LOGON\"(%1)").arg(QLatin1String(c.call)));
        if (*c.error) {
            EXPECT_EQ(error, denied);
            EXPECT_FALSE(scalar(db.get(), QStringLiteral("SELECT \"SYS.USER\"()")).isValid());
        } else {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT \"SYS.USER\"()")).toString(),
                      QStringLiteral("ANA"));
        }
    }
}

// The literal goes into the UPDATE as it stands, so each case also picks the type: 2000000000 is
// an integer, 2e9 a real, and 'many' is text because it carries its own quotes.
struct StoredCountCase
{
    const char *why;
    const char *count; // an SQL literal
};

// A file edited by hand or damaged must not be able to hold a connection for the hours that
// 2e9 rounds of hashing take: the record is refused with a message that says what is wrong.
TEST_F(SessionRoutinesTest, StoredIterationCountsOutsideTheBoundAreRefused)
{
    // The last case has to stay last: it leaves 'many' in the role's record, and the final check
    // expects that word in its message.
    const StoredCountCase cases[] = {
        {"two thousand million", "2000000000"},
        {"one past the bound", "1000001"},
        {"a real number", "2e9"},
        {"beyond 64 bits", "1e30"},
        {"zero", "0"},
        {"negative", "-4096"},
        {"not a number", "'many'"},
    };
    for (const StoredCountCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Without a WHERE clause every user and role gets the bad count, so the role's record is
        // still damaged after the loop.
        for (const char *table : {"SYS.HOST_USER", "SYS.HOST_ROLE"})
            execOk(file(), QStringLiteral("UPDATE \"%1\" SET ITERATIONS = %2")
                               .arg(QLatin1String(table), QLatin1String(c.count)));
        SqliteDb db = session();
        const QString logon = errorOf(db.get(), QStringLiteral("SELECT \"SYS.LOGON\"('ana', 'ana-secret')"));
        // Start and end are compared separately because the count found in the record stands
        // between them and differs from case to case.
        EXPECT_TRUE(logon.startsWith(QStringLiteral("ORA-20012: the stored password of 'ANA' is damaged")))
            << logon.toStdString();
        EXPECT_TRUE(logon.endsWith(QStringLiteral("hash iterations, outside 1 to 1000000")))
            << logon.toStdString();
        EXPECT_FALSE(scalar(db.get(), QStringLiteral("SELECT \"SYS.USER\"()")).isValid());
    }

    // The role's record is read the same way once a user is logged on.
    execOk(file(), QStringLiteral("UPDATE \"SYS.HOST_USER\" SET ITERATIONS = 1, PASSWORD_HASH = '%1' "
                                  "WHERE USERNAME = 'ANA'")
                       .arg(hashPassword(QStringLiteral("ana-secret"),
                                         scalar(file(), QStringLiteral("SELECT SALT FROM \"SYS.HOST_USER\" "
                                                                       "WHERE USERNAME = 'ANA'"))
                                             .toString(),
                                         1)));
    // The user's record was repaired just above with count 1, the lowest allowed, and a hash made
    // from the stored salt with that same count; otherwise this logon would fail and SET_ROLE
    // would not be reached.
    SqliteDb db = anaSession();
    EXPECT_EQ(
        errorOf(db.get(), QStringLiteral("SELECT \"SYS.SET_ROLE\"('VELTO_USER', 'role-secret')")),
        QStringLiteral("ORA-20012: the stored password of 'VELTO_USER' is damaged: many hash iterations, "
                       "outside 1 to 1000000"));
}

TEST_F(SessionRoutinesTest, PasswordsAreNotStoredInClear)
{
    const QVariant leaked =
        scalar(file(), QStringLiteral(
                           "SELECT COUNT(*) FROM \"SYS.HOST_USER\" WHERE SALT LIKE '%secret%' OR "
                           "PASSWORD_HASH LIKE '%secret%' UNION ALL SELECT COUNT(*) FROM \"SYS.HOST_ROLE\" "
                           "WHERE PASSWORD_HASH LIKE '%secret%'"));
    EXPECT_EQ(leaked.toLongLong(), 0);
    // With a shared salt, two accounts that have the same password would also show the same hash.
    EXPECT_NE(scalar(file(), QStringLiteral("SELECT SALT FROM \"SYS.HOST_USER\" WHERE USERNAME = 'ANA'")),
              scalar(file(), QStringLiteral("SELECT SALT FROM \"SYS.HOST_USER\" WHERE USERNAME = 'BETO'")));
}

// Both logon and call are pasted in as SQL argument lists. An empty error means that the role is
// set, since errorOf gives an empty string for a statement that succeeds.
struct RoleCase
{
    const char *why;
    const char *logon; // empty: not logged on
    const char *call;
    const char *error;
};

// The cases fix which complaint wins: a user without the grant gets ORA-01924 although the role's
// password is right, and without a logon the call ends in ORA-01012 even with good arguments.
// ORA-01979 covers both a wrong and a NULL password.
TEST_F(SessionRoutinesTest, SetRoleChecksTheRolePassword)
{
    const RoleCase cases[] = {
        {"granted role, right password", "'ana', 'ana-secret'", "'VELTO_USER', 'role-secret'", ""},
        {"role names fold to upper case", "'ana', 'ana-secret'", "'velto_user', 'role-secret'", ""},
        {"wrong password", "'ana', 'ana-secret'", "'VELTO_USER', 'wrong'",
         "ORA-01979: missing or invalid password for role 'VELTO_USER'"},
        {"missing password", "'ana', 'ana-secret'", "'VELTO_USER', NULL",
         "ORA-01979: missing or invalid password for role 'VELTO_USER'"},
        {"unknown role", "'ana', 'ana-secret'", "'DBA', 'role-secret'",
         "ORA-01919: role 'DBA' does not exist"},
        {"role not granted to the user", "'beto', 'beto-secret'", "'VELTO_USER', 'role-secret'",
         "ORA-01924: role 'VELTO_USER' not granted or does not exist"},
        {"before logon", "", "'VELTO_USER', 'role-secret'", "ORA-01012: not logged on"},
    };
    for (const RoleCase &c : cases) {
        SCOPED_TRACE(c.why);
        SqliteDb db = session();
        if (*c.logon)
            execOk(db.get(), QStringLiteral("SELECT \"SYS.LOGON\"(%1)").arg(QLatin1String(c.logon)));
        EXPECT_EQ(errorOf(db.get(), QStringLiteral("SELECT \"SYS.SET_ROLE\"(%1)").arg(QLatin1String(c.call))),
                  QString::fromUtf8(c.error));
    }
}

TEST_F(SessionRoutinesTest, CompanyIsSessionStateOfEachConnection)
{
    // Both connections stay open together, so a company kept per process or in the file would make
    // one session read the other's value.
    SqliteDb first = anaSession();
    SqliteDb second = anaSession();
    // Before SET_EMPRESA the package variable is unset, as on the host: NULL.
    EXPECT_FALSE(scalar(first.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.GET_EMPRESA\"()")).isValid());

    execOk(first.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.SET_EMPRESA\"(12.0)"));
    execOk(second.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.SET_EMPRESA\"(7)"));
    EXPECT_EQ(scalar(first.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.GET_EMPRESA\"()")),
              QVariant(12LL));
    EXPECT_EQ(scalar(second.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.GET_EMPRESA\"()")),
              QVariant(7LL));

    // NULL clears the company again, while text that is no number is refused instead of being
    // taken as 0 or NULL.
    execOk(first.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.SET_EMPRESA\"(NULL)"));
    EXPECT_FALSE(scalar(first.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.GET_EMPRESA\"()")).isValid());
    EXPECT_EQ(errorOf(first.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.SET_EMPRESA\"('doze')")),
              QStringLiteral("ORA-06502: PL/SQL: numeric or value error"));

    // A new session starts unset again: nothing leaks through the file.
    first.reset();
    // The second session still holds 7 at this point, and the new one must not pick that up
    // either.
    SqliteDb third = anaSession();
    EXPECT_FALSE(scalar(third.get(), QStringLiteral("SELECT \"VELTO.PKG_VELTO.GET_EMPRESA\"()")).isValid());
}

// Parameter names are found in either case of letters, hence the lower-case query. In ',.' the
// first character is the decimal sign and the second the group separator, so 1234.5 is written
// 1.234,5. A session opened after the switch must still see the default format.
TEST_F(SessionRoutinesTest, NlsParametersSwitchTheSessionToBrazilianFormats)
{
    SqliteDb db = anaSession();
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT \"SYS.NLS_PARAMETER\"('NLS_DATE_FORMAT')")).toString(),
              QStringLiteral("DD-MON-RR"));
    execOk(db.get(), QStringLiteral("SELECT \"VELTO.SET_NLS_PARAMETERS\"()"));
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT \"SYS.NLS_PARAMETER\"('NLS_DATE_FORMAT')")).toString(),
              QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(
        scalar(db.get(), QStringLiteral("SELECT \"SYS.NLS_PARAMETER\"('nls_numeric_characters')")).toString(),
        QStringLiteral(",."));
    SqliteDb other = anaSession();
    EXPECT_EQ(
        scalar(other.get(), QStringLiteral("SELECT \"SYS.NLS_PARAMETER\"('NLS_DATE_FORMAT')")).toString(),
        QStringLiteral("DD-MON-RR"));
}

struct PermissionCase
{
    const char *logon;
    int company;
    int expected;
};

// Company 1 is allowed for one user and refused for the other, and company 3 the reverse, so an
// answer that ignored the user would fail. With nobody logged on the function answers 0, not NULL.
TEST_F(SessionRoutinesTest, PermissaoEmpresaFollowsTheSessionUser)
{
    const PermissionCase cases[] = {
        {"'ana', 'ana-secret'", 1, 1},   {"'ana', 'ana-secret'", 2, 1},   {"'ana', 'ana-secret'", 3, 0},
        {"'beto', 'beto-secret'", 1, 0}, {"'beto', 'beto-secret'", 3, 1}, {"", 1, 0}, // nobody logged on
    };
    for (const PermissionCase &c : cases) {
        SCOPED_TRACE(std::string(c.logon) + " company " + std::to_string(c.company));
        SqliteDb db = session();
        if (*c.logon)
            execOk(db.get(), QStringLiteral("SELECT \"SYS.LOGON\"(%1)").arg(QLatin1String(c.logon)));
        EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT \"VELTO.PERMISSAO_EMPRESA\"(%1)").arg(c.company)),
                  QVariant(static_cast<qlonglong>(c.expected)));
    }
}

TEST_F(SessionRoutinesTest, SysdateIsLocalTimePlusTheHostOffset)
{
    // Hours and a few seconds, so a mix-up of sign or unit cannot pass.
    const qint64 offsets[] = {0, 5 * 3600 + 7, -4 * 3600 - 11};
    for (const qint64 offset : offsets) {
        SCOPED_TRACE(offset);
        setHostSetting(file(), QString::fromLatin1(kSysdateOffsetSetting), QString::number(offset));
        SqliteDb db = anaSession();
        // The host clock is read between two local readings, all turned into seconds by
        // parseHostDate, so the check holds even if the second changes in between. With offset
        // 18007 and local time 10:00:00 the session must answer 15:00:07; with -14411 it must
        // answer 05:59:49.
        const qint64 before =
            *parseHostDate(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const QString server = scalar(db.get(), QStringLiteral("SELECT \"SYS.SYSDATE\"()")).toString();
        const qint64 after =
            *parseHostDate(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const auto parsed = parseHostDate(server);
        // An empty optional must stop the test here, as the next lines dereference it.
        ASSERT_TRUE(parsed.has_value()) << server.toStdString();
        EXPECT_GE(*parsed - offset, before);
        EXPECT_LE(*parsed - offset, after);
    }
    // A setting that is not a number makes the call fail; it is not read as offset 0.
    setHostSetting(file(), QString::fromLatin1(kSysdateOffsetSetting), QStringLiteral("three hours"));
    SqliteDb db = anaSession();
    EXPECT_TRUE(errorOf(db.get(), QStringLiteral("SELECT \"SYS.SYSDATE\"()")).startsWith(u"ORA-20010"));
}

TEST_F(SessionRoutinesTest, KeyTableIsPrivateToItsSession)
{
    SqliteDb first = anaSession();
    SqliteDb second = anaSession();
    // CHAVE may repeat: it labels a list of values, one per row. The numbers have to come back as
    // 12 and 15, not as 12.0 and 15.0.
    execOk(first.get(),
           QStringLiteral("INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO) VALUES (2, 12), (2, 15)"));
    execOk(second.get(),
           QStringLiteral("INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, CARACTER) VALUES (3, 'UE')"));
    EXPECT_EQ(scalar(first.get(), QStringLiteral("SELECT group_concat(NUMERO) FROM \"VELTO.CLAUSULA_IN\""))
                  .toString(),
              QStringLiteral("12,15"));
    EXPECT_EQ(scalar(second.get(), QStringLiteral("SELECT group_concat(CARACTER) FROM \"VELTO.CLAUSULA_IN\""))
                  .toString(),
              QStringLiteral("UE"));
    // The key table keeps Oracle's number semantics: 12.5 stays 12.5.
    execOk(first.get(), QStringLiteral("INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO) VALUES (9, 12.5)"));
    EXPECT_EQ(scalar(first.get(), QStringLiteral("SELECT NUMERO FROM \"VELTO.CLAUSULA_IN\" WHERE CHAVE = 9")),
              QVariant(12.5));
}

// The text 1X shows two things at once: a single row, and X in its DUMMY column. The final count
// makes sure that the refused INSERT and DELETE left that row alone.
TEST_F(SessionRoutinesTest, DualHasOneRowAndCannotBeChanged)
{
    SqliteDb db = anaSession();
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT COUNT(*) || DUMMY FROM DUAL")).toString(),
              QStringLiteral("1X"));
    for (const char *write :
         {"INSERT INTO DUAL VALUES ('Y')", "DELETE FROM DUAL", "UPDATE DUAL SET DUMMY = 'Y'"})
        EXPECT_EQ(errorOf(db.get(), QString::fromLatin1(write)),
                  QStringLiteral("ORA-01031: insufficient privileges"))
            << write;
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT COUNT(*) FROM DUAL")), QVariant(1LL));
}

} // namespace
} // namespace r10::hostdb::test
