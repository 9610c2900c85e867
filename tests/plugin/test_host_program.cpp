/*
 * Runs the r10host executable as a child process against the fixture's demo database and judges it
 * solely by how it exits and what it prints. A test joins connection switches to a command, and
 * run() adds the environment, waits, and hands back exit code and both streams. The missing
 * plug-in test drives QProcess itself because it needs a different environment. R10HOST_PATH and
 * R10PH_PATH are string-literal macros, so the build must define them.
 */
#include "tests/session/DemoHost.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// r10host as an operator runs it: the whole cycle in a process of its own.
class HostProgram : public DemoHostTest
{
protected:
    struct Run
    {
        int exitCode;
        QString out;
        QString err;
    };
    // The role password travels in the environment, not among the arguments, so a case can spoil
    // it while the login in args stays right.
    Run run(const QStringList &args, const QString &rolePassword = QString::fromLatin1(kRolePassword))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("R10_ROLE_PASSWORD"), rolePassword);
        env.insert(QStringLiteral("R10_PLUGIN"), QStringLiteral(R10PH_PATH));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(R10HOST_PATH), args);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value. After a timeout the checks fail but a Run still comes back.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit); // never an abort, whatever happened
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // These switches come before the command: callers append it, as in connection(kPassword) +
    // {"connect"}.
    QStringList connection(const char *password) const
    {
        return {QStringLiteral("--server"),   QStringLiteral("sqlite:") + databasePath(),
                QStringLiteral("--user"),     QString::fromLatin1(kUser),
                QStringLiteral("--password"), QString::fromLatin1(password),
                QStringLiteral("--company"),  QStringLiteral("1")};
    }
};

struct HostCase
{
    const char *what;
    const char *password;
    const char *rolePassword;
    QStringList command;
    int exitCode;
    const char *message; // expected in stdout (exit 0) or stderr
};

TEST_F(HostProgram, ExitCodeAndMessageTellHowTheRunEnded)
{
    const HostCase cases[] = {
        {"modal window, closed after a while",
         kPassword,
         kRolePassword,
         {"window", "--close-after", "200"},
         0,
         "window done"},
        {"modeless window",
         kPassword,
         kRolePassword,
         {"window", "--modeless", "--close-after", "200"},
         0,
         "window done"},
        {"connect only", kPassword, kRolePassword, {"connect"}, 0, "connect done"},
        {"wrong password", "errada", kRolePassword, {"window"}, 1, "ORA-01017: invalid username/password"},
        {"wrong role password", kPassword, "Errada_1", {"connect"}, 1, "ORA-01979"},
    };
    for (const HostCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Run r = run(connection(c.password) + c.command, QString::fromLatin1(c.rolePassword));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // The expected exit code picks the stream, not the actual one: a case expecting 1 must
        // find its text in stderr. On a mismatch both streams are printed.
        EXPECT_TRUE((c.exitCode == 0 ? r.out : r.err).contains(QString::fromUtf8(c.message)))
            << r.out.toStdString() << r.err.toStdString();
    }
}

TEST_F(HostProgram, ConnectionTextCanComeFromAFile)
{
    // The directory is deleted when dir leaves scope, so the child must be done with the file by
    // then. run() waits for it.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("conexao.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("server name=sqlite:" + databasePath().toLocal8Bit() + "\nuser name=" + kUser +
               "\npassword=" + kPassword + "\n");
    // Closing flushes the buffered text. Without it the child could open an empty file.
    file.close();
    const Run r = run({QStringLiteral("--connection"), file.fileName(), QStringLiteral("connect")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(HostProgram, AMissingPluginIsReportedNotCrashed)
{
    // Bypasses run(), which would put the real library's path in R10_PLUGIN. Here the path given
    // with --plugin doesn't exist.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(R10HOST_PATH),
            connection(kPassword) + QStringList{QStringLiteral("--plugin"),
                                                QStringLiteral("/nonexistent/libr10ph.so"),
                                                QStringLiteral("connect")});
    // Fatal here, because exit status and code mean nothing while the process is still running.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("cannot load the plug-in")));
}

} // namespace
