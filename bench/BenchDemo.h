#pragma once

// What the benches over a demo day share: the day, throwaway credentials, a temporary folder
// without a settings file, the demo database made there and the session opened on it.

#include "gen/DemoGenerator.h"
#include "session/GlobalLibrary.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace benchdemo {

inline const QDate kDay(2026, 12, 15);
// Throwaway credentials for files deleted at exit.
inline const QString kUser = QStringLiteral("BENCH");
inline const QString kPassword = QStringLiteral("bench_only");
inline const QString kRole = QStringLiteral("bench_role");

// Offscreen unless the caller chose a platform; before the application object exists.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The run writes in dir, and its settings file is one that is not there: no machine's settings
// colour the figures. False, with the reason printed, when there is no folder.
inline bool useFolder(const QTemporaryDir &dir, const char *program)
{
    if (!dir.isValid()) {
        std::fprintf(stderr, "%s: no temporary folder\n", program);
        return false;
    }
    qputenv("R10_SETTINGS", dir.filePath(QStringLiteral("absent.ini")).toUtf8());
    return true;
}

// The demo plant at path, its last day kDay with headPerDay head, made with seed 1.
inline void makeDemoDay(const QString &path, int headPerDay)
{
    r10::hostdb::DemoOptions options;
    options.seed = 1;
    options.headPerDay = headPerDay;
    options.lastDate = kDay;
    options.credentials = {kUser, kPassword, kRole};
    r10::hostdb::generateDemoDatabase(path, options);
}

// The plug-in's session on that database, with company 1 current.
inline std::unique_ptr<r10::session::TGlobal_Library> openSession(const QString &path)
{
    qputenv("R10_ROLE_PASSWORD", kRole.toUtf8());
    auto lib = std::make_unique<r10::session::TGlobal_Library>(nullptr);
    auto &p = lib->DBXConnection->Params();
    p.SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + path);
    p.SetValue(QStringLiteral("User_Name"), kUser);
    p.SetValue(QStringLiteral("Password"), kPassword);
    p.SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    lib->DBXConnection->Open();
    return lib;
}

} // namespace benchdemo
