#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace r10::session {

// The two deployment secrets the session needs. Read when needed, never cached, logged or
// shown: the values must not outlive the statement they go into longer than necessary.
struct SessionSettings
{
    QString RolePassword;        // password of the role VELTO_USER
    QString OfflineUserPassword; // password of the offline database user VELTO$PDV
};

// $R10_SETTINGS, else on Windows %APPDATA%\r10ph\r10ph.ini, elsewhere
// $XDG_CONFIG_HOME/r10ph/r10ph.ini, else ~/.config/r10ph/r10ph.ini.
QString SettingsFilePath();

enum class SettingsPlatform
{
    Posix,
    Windows
};
// The same rule for a platform, an environment and a home folder (in Qt's '/' form).
QString SettingsFilePathFor(SettingsPlatform platform, const QProcessEnvironment &environment,
                            const QString &home);

// The [Session] group of the settings file; a non-empty R10_ROLE_PASSWORD or
// R10_OFFLINE_PASSWORD overrides the file's value. A missing file gives empty values.
SessionSettings ReadSessionSettings();

} // namespace r10::session
