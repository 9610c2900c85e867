#pragma once

#include <QString>

// The role's password reaches the server inside SET ROLE, which takes no bound parameter. It
// goes in Oracle's quoted form, IDENTIFIED BY "...", which holds any text but a double quote
// or a control character; whoever sets a password (the demo generator) and whoever sends it
// (the session set-up) refuse the rest with the same message.
namespace r10::data {

// Empty when the password can be sent, else why not.
inline QString rolePasswordProblem(const QString &password)
{
    for (const QChar c : password)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return QStringLiteral("A senha do papel VELTO_USER não pode conter aspas duplas (\") nem "
                                  "caracteres de controle.");
    return {};
}

// "SET ROLE role IDENTIFIED BY "password"" for a password without a problem.
inline QString setRoleStatement(const QString &role, const QString &password)
{
    return QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(role, password);
}

} // namespace r10::data
