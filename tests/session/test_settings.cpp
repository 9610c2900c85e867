/*
 * Checks where session settings come from and which source wins. ReadSessionSettings takes values
 * from the [Session] section of an INI file, and a non-empty environment variable replaces the
 * value of its own key. The file is located through the environment too: R10_SETTINGS names it
 * outright, otherwise the path is built from a per-user directory. SettingsFilePathFor takes
 * platform, environment and home directory as arguments, so the Windows and Linux rules can both
 * be tested on one machine.
 */
#include "session/Settings.h"

#include "EnvGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace r10::session;

namespace {

struct SettingsCase
{
    const char *what;
    const char *file; // nullptr: no settings file at all
    // In both variable fields nullptr means unset and "" means set but empty; a separate case
    // covers the empty one.
    const char *roleEnv;
    const char *offlineEnv;
    const char *role;
    const char *offline;
};

const SettingsCase kSettingsCases[] = {
    {"file only", "[Session]\nRolePassword=papel1\nOfflineUserPassword=pdv1\n", nullptr, nullptr, "papel1",
     "pdv1"},
    {"environment overrides the file", "[Session]\nRolePassword=papel1\nOfflineUserPassword=pdv1\n", "papel2",
     "pdv2", "papel2", "pdv2"},
    {"one variable overrides one key", "[Session]\nRolePassword=papel1\nOfflineUserPassword=pdv1\n", nullptr,
     "pdv2", "papel1", "pdv2"},
    {"an empty variable does not blank the file", "[Session]\nRolePassword=papel1\n", "", nullptr, "papel1",
     ""},
    {"no file, environment only", nullptr, "papel3", "pdv3", "papel3", "pdv3"},
    {"no file, nothing set", nullptr, nullptr, nullptr, "", ""},
    {"keys outside [Session] do not count", "[Outro]\nRolePassword=x\n", nullptr, nullptr, "", ""},
};

TEST(SessionSettings, FileValuesAndEnvironmentOverrides)
{
    for (const SettingsCase &c : kSettingsCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("r10ph.ini"));
        // The block ends the life of f, which closes the file and writes out its buffer before
        // ReadSessionSettings reads it.
        if (c.file) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        EnvGuard env;
        // Set even when no file was written, so the reader meets a missing file and not the
        // settings of the user running the test.
        env.set("R10_SETTINGS", path.toLocal8Bit());
        // Unset explicitly, since a variable inherited from the shell would override the file and
        // change the result.
        c.roleEnv ? env.set("R10_ROLE_PASSWORD", c.roleEnv) : env.unset("R10_ROLE_PASSWORD");
        c.offlineEnv ? env.set("R10_OFFLINE_PASSWORD", c.offlineEnv) : env.unset("R10_OFFLINE_PASSWORD");

        const SessionSettings s = ReadSessionSettings();
        EXPECT_EQ(s.RolePassword, QString::fromUtf8(c.role));
        EXPECT_EQ(s.OfflineUserPassword, QString::fromUtf8(c.offline));
    }
}

TEST(SessionSettings, FileLocationFollowsTheEnvironment)
{
    EnvGuard env;
    // All sources start out set and are then removed one by one, so each check shows which source
    // comes next.
    env.set("R10_SETTINGS", "/etc/r10/custom.ini");
    env.set("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(SettingsFilePath(), QLatin1String("/etc/r10/custom.ini"));

    env.unset("R10_SETTINGS");
    EXPECT_EQ(SettingsFilePath(), QLatin1String("/tmp/cfg/r10ph/r10ph.ini"));

    env.unset("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), QDir::homePath() + QLatin1String("/.config/r10ph/r10ph.ini"));
}

struct LocationCase
{
    const char *what;
    SettingsPlatform platform;
    QStringList environment; // NAME=VALUE
    const char *path;
};

TEST(SessionSettings, FileLocationOnEachPlatform)
{
    // Each row sets only what it needs, and the home directory is C:/Users/ana for all of them.
    // Without APPDATA, Windows builds AppData\Roaming below that home and turns its slashes into
    // backslashes; the Posix rule keeps the slashes and adds .config.
    const LocationCase cases[] = {
        {"Windows: the user's roaming profile",
         SettingsPlatform::Windows,
         {QStringLiteral("APPDATA=C:\\Users\\ana\\AppData\\Roaming"),
          QStringLiteral("XDG_CONFIG_HOME=/tmp/cfg")},
         "C:\\Users\\ana\\AppData\\Roaming\\r10ph\\r10ph.ini"},
        {"Windows without APPDATA",
         SettingsPlatform::Windows,
         {},
         "C:\\Users\\ana\\AppData\\Roaming\\r10ph\\r10ph.ini"},
        {"Windows: R10_SETTINGS first",
         SettingsPlatform::Windows,
         {QStringLiteral("R10_SETTINGS=D:\\r10\\r10ph.ini"), QStringLiteral("APPDATA=C:\\x")},
         "D:\\r10\\r10ph.ini"},
        {"Linux ignores APPDATA",
         SettingsPlatform::Posix,
         {QStringLiteral("APPDATA=C:\\x")},
         "C:/Users/ana/.config/r10ph/r10ph.ini"},
        {"Linux: XDG_CONFIG_HOME",
         SettingsPlatform::Posix,
         {QStringLiteral("XDG_CONFIG_HOME=/tmp/cfg")},
         "/tmp/cfg/r10ph/r10ph.ini"},
    };
    for (const LocationCase &c : cases) {
        QProcessEnvironment environment;
        // Splits at the first equals sign only: section 0 is the name, and everything from section
        // 1 on is the value, so a value may contain further equals signs.
        for (const QString &entry : c.environment)
            environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        EXPECT_EQ(SettingsFilePathFor(c.platform, environment, QStringLiteral("C:/Users/ana")),
                  QString::fromLatin1(c.path))
            << c.what;
    }
}

} // namespace
