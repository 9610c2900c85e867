// A host without Qt of its own (a C program, a Python ctypes script): the plug-in makes its own
// application object, and the process ends cleanly however the host leaves, with or without
// LibExit and dlclose.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BareHost, EndsCleanlyWithAndWithoutLibExitAndDlclose)
{
    QTemporaryDir dir;
    const QString host = dir.filePath(QStringLiteral("bare-host"));
    QProcess cc;
    // A sanitized plug-in loads only into a process that carries the sanitizers' runtime.
    QStringList arguments{QStringLiteral("-o"), host, QStringLiteral(R10_BARE_HOST_SOURCE), QStringLiteral("-ldl")};
    if (const QString flags = QStringLiteral(R10_BARE_HOST_FLAGS); !flags.isEmpty())
        arguments.prepend(flags);
    cc.start(QStringLiteral(R10_C_COMPILER), arguments);
    ASSERT_TRUE(cc.waitForFinished(120000));
    ASSERT_EQ(cc.exitCode(), 0) << cc.readAllStandardError().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // "": returns from main; e: LibExit first; c: dlclose first.
    for (const char *steps : {"", "e", "c", "ec"}) {
        SCOPED_TRACE(std::string("steps '") + steps + "'");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(host, {QStringLiteral(R10PH_PATH), QString::fromLatin1(steps)});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}

} // namespace
