/*
 * Exercises the set-up that prepares a session once its connection opens. SessionSetUpSteps turns
 * a role password into three ordered statements and RunSessionSetUp sends them; opening
 * DBXConnection does the same through its AfterConnect handler unless the module is offline. The
 * tests see the result from the server's side, by asking for the session's company and date
 * format. The role password is looked up at each opening, so a test must set its variable and call
 * configure before Open.
 */
#include "DemoHost.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "gen/DemoGenerator.h"
#include "gen/HostAccounts.h"
#include "session/GlobalLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace r10::session;

namespace {

// Gives NULL in a session whose set-up has not set a company, which differs from the 0 of a
// session opened without a usable default.
const QString kCompany = QStringLiteral("SELECT VELTO.PKG_VELTO.GET_EMPRESA EMPRESA FROM DUAL");
// Shows whether the second step ran: DD-MON-RR before it, DD/MM/YYYY after it.
const QString kDateFormat = QStringLiteral("SELECT SYS.NLS_PARAMETER('NLS_DATE_FORMAT') F FROM DUAL");

class SessionSetUp : public DemoHostTest
{
protected:
    // GoogleTest builds a new fixture object for each test, so no test inherits an open connection
    // or an offline flag from another.
    TGlobal_Library module{nullptr};
};

TEST_F(SessionSetUp, StatementsAreTheRoleTheSettingsAndTheCompanyInThatOrder)
{
    const auto steps = SessionSetUpSteps(QStringLiteral("Papel_2024"));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].statement, QLatin1String("SET ROLE VELTO_USER IDENTIFIED BY \"Papel_2024\""));
    EXPECT_EQ(steps[1].statement, QLatin1String("BEGIN VELTO.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(steps[2].statement, QLatin1String("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;"));
    // The flag must agree with the statement text: only the third statement has the :empresa
    // placeholder to bind.
    EXPECT_FALSE(steps[0].bindsCompany || steps[1].bindsCompany);
    EXPECT_TRUE(steps[2].bindsCompany);
}

const QString kRefused = QStringLiteral(
    "A senha do papel VELTO_USER não pode conter aspas duplas (\") nem caracteres de controle.");

TEST_F(SessionSetUp, RolePasswordThatCouldChangeTheStatementIsRefusedUnsent)
{
    // A double quote would end the quoted password inside the statement. The others cover the
    // separate ranges of control characters: tab and newline below 0x20, then 0x7F, then U+0085
    // from the C1 block.
    const QString bad[] = {QStringLiteral("\"quoted\""), QStringLiteral("a\"b"),
                           QStringLiteral("tab\there"),  QStringLiteral("line\nbreak"),
                           QStringLiteral("del\x7f"),    QStringLiteral("c1\u0085")};
    for (const QString &password : bad) {
        SCOPED_TRACE(password.toStdString());
        try {
            SessionSetUpSteps(password);
            // Reached only when nothing was thrown, so a missing refusal counts as a failure. The
            // loop goes on to the next password.
            ADD_FAILURE() << "accepted";
        } catch (const r10::Error &e) {
            // One message for the setting and the demo generator; never the value itself.
            EXPECT_EQ(e.message(), kRefused);
        }
        r10::hostdb::DemoOptions options;
        options.headPerDay = 1;
        options.lastDate = QDate(2025, 1, 23);
        // The order is user, password, role password. The first two are ordinary text, so the
        // refusal can only concern the third.
        options.credentials = {QStringLiteral("ana"), QStringLiteral("x"), password};
        QTemporaryDir dir;
        try {
            r10::hostdb::generateDemoDatabase(dir.filePath(QStringLiteral("d.db")), options);
            ADD_FAILURE() << "the generator accepted it";
        } catch (const r10::Error &e) {
            EXPECT_EQ(e.message(), kRefused);
        }
        try {
            r10::hostdb::resolveDemoCredentials({QStringLiteral("ana"), QStringLiteral("x"), password});
            ADD_FAILURE() << "the demo command accepted it";
        } catch (const r10::Error &e) {
            EXPECT_EQ(e.message(), kRefused);
        }
    }
    // An empty password gets a different message, one that names the setting to fill in instead of
    // listing forbidden characters.
    try {
        SessionSetUpSteps(QString());
        ADD_FAILURE() << "an empty password was accepted";
    } catch (const r10::Error &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("R10_ROLE_PASSWORD"))) << e.message().toStdString();
    }
}

// Every other password works end to end: the generator stores it, the session sends it in
// Oracle's quoted form and the server enables the role.
TEST_F(SessionSetUp, AnyPasswordWithoutQuoteOrControlCharacterEnablesTheRole)
{
    // Inside double quotes these are plain text, although they hold characters that mean something
    // elsewhere in SQL: a single quote, a semicolon, a closing parenthesis, a comment mark. The
    // euro sign lies outside Latin-1, so a narrowing conversion on the way would make the role
    // fail.
    const QString good[] = {QStringLiteral("role-pass-1"), QStringLiteral("a b"),
                            QStringLiteral("p'q; DROP x"), QStringLiteral("x); --"),
                            QStringLiteral("Sénha€2024"),  QStringLiteral("$#_!@%&*()")};
    QTemporaryDir dir;
    for (const QString &password : good) {
        SCOPED_TRACE(password.toStdString());
        const QString path = dir.filePath(QStringLiteral("role.db"));
        // Each round uses the same path, so the database made for the previous password has to go
        // before the next one is generated.
        QFile::remove(path);
        r10::hostdb::DemoOptions options;
        options.headPerDay = 1;
        options.lastDate = QDate(2025, 1, 23);
        options.credentials = {QString::fromLatin1(kUser), QString::fromLatin1(kPassword), password};
        r10::hostdb::generateDemoDatabase(path, options);
        // The variable must match the role password stored in the generated database. It is read
        // again at each Open, which is why changing it below is enough to make the second Open
        // fail.
        m_env.set("R10_ROLE_PASSWORD", password.toUtf8());
        TGlobal_Library session{nullptr};
        configure(*session.DBXConnection, "12");
        // Comes after configure so that the connection uses the database just generated, whatever
        // configure put there.
        session.DBXConnection->Params().SetValue(QStringLiteral("Database"),
                                                 QStringLiteral("sqlite:") + path);
        session.DBXConnection->Open();
        EXPECT_DOUBLE_EQ(scalar(*session.DBXConnection, kCompany).toDouble(), 12);
        // The set-up runs when a connection opens, so the connection is closed first to make the
        // next Open run it again.
        session.DBXConnection->Close();
        // Near misses are still refused by the server.
        m_env.set("R10_ROLE_PASSWORD", (password + QStringLiteral("x")).toUtf8());
        EXPECT_THROW(session.DBXConnection->Open(), r10::DatabaseError);
    }
}

struct CompanyCase
{
    const char *defaultCompany; // nullptr: no DEFAULT COMPANY parameter
    double company;
};

TEST_F(SessionSetUp, OpeningPreparesTheSessionWithTheDefaultCompany)
{
    // Text that is not a number counts as 0, like an empty or missing parameter, so "abc" does not
    // stop the connection from opening. The comma is the decimal separator: "2,5" gives 2.5.
    const CompanyCase cases[] = {{"12", 12}, {"1", 1}, {"", 0}, {nullptr, 0}, {"abc", 0}, {"2,5", 2.5}};
    for (const CompanyCase &c : cases) {
        SCOPED_TRACE(c.defaultCompany ? c.defaultCompany : "(missing)");
        configure(*module.DBXConnection, c.defaultCompany);
        module.DBXConnection->Open();
        ASSERT_TRUE(module.DBXConnection->Connected());
        EXPECT_DOUBLE_EQ(scalar(*module.DBXConnection, kCompany).toDouble(), c.company);
        EXPECT_EQ(scalar(*module.DBXConnection, kDateFormat).toString(), QLatin1String("DD/MM/YYYY"));
        module.DBXConnection->Close();
    }
}

TEST_F(SessionSetUp, WrongRolePasswordFailsTheOpenWithTheServersMessage)
{
    m_env.set("R10_ROLE_PASSWORD", "Errada_1");
    configure(*module.DBXConnection, "12");
    try {
        module.DBXConnection->Open();
        ADD_FAILURE() << "opened";
    } catch (const r10::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("ORA-01979"))) << e.message().toStdString();
        // The server's text is passed on to the user, so it must not carry the rejected password
        // along.
        EXPECT_FALSE(e.message().contains(QLatin1String("Errada_1")));
    }
    // A failed set-up must leave the connection closed, so that no caller works in a session
    // without its role.
    EXPECT_FALSE(module.DBXConnection->Connected());
}

TEST_F(SessionSetUp, AFailingStepStopsTheLaterOnes)
{
    // The connection is opened without set-up so the session can be inspected afterwards.
    configure(*module.DBXConnection, "12");
    module.DBXConnection->AfterConnect = nullptr;
    module.DBXConnection->Open();

    auto steps = SessionSetUpSteps(QStringLiteral("Errada_1"));
    // The role step fails first, so the date format is still the server's own and no company is
    // set.
    EXPECT_THROW(RunSessionSetUp(*module.DBXConnection, steps), r10::DatabaseError);
    EXPECT_EQ(scalar(*module.DBXConnection, kDateFormat).toString(), QLatin1String("DD-MON-RR"));
    EXPECT_TRUE(scalar(*module.DBXConnection, kCompany).isNull());

    steps = SessionSetUpSteps(QString::fromLatin1(kRolePassword));
    // With the right password the first step passes and the second one fails. The company staying
    // NULL shows that the third was not sent.
    steps[1].statement = QStringLiteral("BEGIN VELTO.SET_NLS_PARAMETROS; END;"); // no such procedure
    EXPECT_THROW(RunSessionSetUp(*module.DBXConnection, steps), r10::DatabaseError);
    EXPECT_TRUE(scalar(*module.DBXConnection, kCompany).isNull());

    // A complete run succeeds on the same open connection, so the two failures left nothing behind
    // that blocks a retry.
    RunSessionSetUp(*module.DBXConnection, SessionSetUpSteps(QString::fromLatin1(kRolePassword)));
    EXPECT_DOUBLE_EQ(scalar(*module.DBXConnection, kCompany).toDouble(), 12);
}

TEST_F(SessionSetUp, MissingRolePasswordSettingFailsBeforeAnythingIsSent)
{
    m_env.set("R10_ROLE_PASSWORD", "");
    // An empty variable falls back to the settings file, so that source is pointed at a path that
    // does not exist. Otherwise a file on the machine running the test could supply a password.
    m_env.set("R10_SETTINGS", "/nonexistent/r10ph.ini");
    configure(*module.DBXConnection, "12");
    EXPECT_THROW(module.DBXConnection->Open(), r10::Error);
    EXPECT_FALSE(module.DBXConnection->Connected());
}

TEST_F(SessionSetUp, SetEmpresaHoldsUntilANewSessionReturnsToTheDefaultCompany)
{
    configure(*module.DBXConnection, "12");
    module.DBXConnection->Open();
    module.SetEmpresa(7);
    EXPECT_DOUBLE_EQ(scalar(*module.DBXConnection, kCompany).toDouble(), 7);
    module.SetEmpresa(2);
    EXPECT_DOUBLE_EQ(scalar(*module.DBXConnection, kCompany).toDouble(), 2);
    // SetEmpresa leaves the parameter alone, so the next session starts with it again.
    EXPECT_EQ(module.DBXConnection->Params().Value(QStringLiteral("DEFAULT COMPANY")), QLatin1String("12"));
    // Reopening runs the set-up again, which binds the parameter's 12 and so replaces the 2 set
    // above.
    module.DBXConnection->Close();
    module.DBXConnection->Open();
    EXPECT_DOUBLE_EQ(scalar(*module.DBXConnection, kCompany).toDouble(), 12);
}

TEST_F(SessionSetUp, SetEmpresaOnAClosedConnectionRaises)
{
    // The fixture's module has not been opened here. The call must raise instead of quietly
    // dropping the company.
    EXPECT_THROW(module.SetEmpresa(7), r10::DatabaseError);
}

TEST_F(SessionSetUp, OfflineModeSkipsTheSetUp)
{
    // The flag has to be set before Open, because the set-up would run during it.
    module.SetePDVOFFLine(true);
    configure(*module.DBXConnection, "12");
    m_env.set("R10_ROLE_PASSWORD", "Errada_1"); // would fail if the set-up ran
    module.DBXConnection->Open();
    // NULL, and not 12, shows that the company step did not run.
    EXPECT_TRUE(scalar(*module.DBXConnection, kCompany).isNull());
}

} // namespace
