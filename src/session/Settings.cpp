/*
 * Finds the settings file and reads the session's two passwords from it. ReadSessionSettings asks
 * SettingsFilePath for the location, which applies the rule in SettingsFilePathFor to the running
 * process, and then lets environment variables override what the file holds. Nothing is kept
 * between calls, so a changed file or variable counts from the next read.
 */
#include "session/Settings.h"

#include <QDir>
#include <QSettings>

namespace r10::session {

namespace {

QString overridden(const char *variable, const QString &fromFile)
{
    // A variable that is set but empty counts as unset, so the environment cannot blank out a
    // password given in the file.
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fromFile : value;
}

} // namespace

QString SettingsFilePath()
{
#ifdef Q_OS_WIN
    const SettingsPlatform platform = SettingsPlatform::Windows;
#else
    const SettingsPlatform platform = SettingsPlatform::Posix;
#endif
    return SettingsFilePathFor(platform, QProcessEnvironment::systemEnvironment(), QDir::homePath());
}

QString SettingsFilePathFor(SettingsPlatform platform, const QProcessEnvironment &environment,
                            const QString &home)
{
    const QString explicitFile = environment.value(QStringLiteral("R10_SETTINGS"));
    // An explicit path is returned exactly as given, without the separator change made for the
    // Windows default.
    if (!explicitFile.isEmpty())
        return explicitFile;
    if (platform == SettingsPlatform::Windows) {
        // The roaming profile of the user who runs the host, which only that user can read.
        QString appData = environment.value(QStringLiteral("APPDATA"));
        if (appData.isEmpty())
            appData = home + QStringLiteral("/AppData/Roaming");
        QString path = appData + QStringLiteral("/r10ph/r10ph.ini");
        // The replacement covers the whole path, including a home folder in slash form: C:/Users/x
        // becomes C:\Users\x\AppData\Roaming\r10ph\r10ph.ini.
        return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = home + QStringLiteral("/.config");
    return configHome + QStringLiteral("/r10ph/r10ph.ini");
}

SessionSettings ReadSessionSettings()
{
    QSettings file(SettingsFilePath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Session"));
    SessionSettings settings;
    settings.RolePassword =
        overridden("R10_ROLE_PASSWORD", file.value(QStringLiteral("RolePassword")).toString());
    settings.OfflineUserPassword =
        overridden("R10_OFFLINE_PASSWORD", file.value(QStringLiteral("OfflineUserPassword")).toString());
    return settings;
}

} // namespace r10::session
