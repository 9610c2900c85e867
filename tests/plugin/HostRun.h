#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// r10host run to its end in a process of its own; inChild runs between fork and exec (limits,
// capabilities) and touches nothing of this process.
struct HostRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

inline QProcessEnvironment hostEnvironment(const char *rolePassword)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("R10_ROLE_PASSWORD"), QString::fromLatin1(rolePassword));
    env.insert(QStringLiteral("R10_PLUGIN"), QStringLiteral(R10PH_PATH));
    return env;
}

inline HostRun runHost(const QStringList &args, const QProcessEnvironment &env,
                       const std::function<void()> &inChild = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(QStringLiteral(R10HOST_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
