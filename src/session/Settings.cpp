#include "Settings.h"

#include <QDir>
#include <QSettings>

namespace r10::session {

namespace {

QString overridden(const char *variable, const QString &fromFile)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fromFile : value;
}

} // namespace

QString SettingsFilePath()
{
    const QString explicitFile = qEnvironmentVariable("R10_SETTINGS");
    if (!explicitFile.isEmpty())
        return explicitFile;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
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
