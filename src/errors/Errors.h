#pragma once

#include <QString>
#include <stdexcept>

namespace r10 {

// Root of every failure this product raises. Handlers let these propagate to the
// application object's guard, which shows message() in the standard error box.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A statement, connection or driver failure; message() is the server's (or engine's) text.
class DatabaseError : public Error
{
public:
    explicit DatabaseError(const QString &serverMessage, int nativeCode = 0)
        : Error(serverMessage), m_nativeCode(nativeCode)
    {
    }
    int nativeCode() const noexcept { return m_nativeCode; }

private:
    int m_nativeCode;
};

// Text that does not convert to the number or date asked for,
// e.g. "'12a' is not a valid integer value".
class ConversionError : public Error
{
public:
    using Error::Error;
    static ConversionError notAnInteger(const QString &text)
    {
        return ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
};

// Reading or writing a file failed (the log writer raises it).
class IOError : public Error
{
public:
    using Error::Error;
};

// The silent abort: the action stops and nobody is told.
class AbortError : public Error
{
public:
    AbortError() : Error(QStringLiteral("Operation aborted")) {}
};

} // namespace r10
