/*
 * Overrides environment variables through set and unset, which both record the earlier state
 * first, and restores that state in the destructor.
 */
#pragma once

#include <QByteArray>
#include <map>
#include <optional>
#include <string>

// Sets environment variables for one test and puts the previous values back afterwards.
class EnvGuard
{
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;
    ~EnvGuard()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

    void set(const char *name, const QByteArray &value)
    {
        save(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char *name)
    {
        // Only the first save counts: after setting 1 and then 2, a second save would record 1 as
        // the original.
        if (m_saved.count(name))
            return;
        m_saved[name] =
            qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    // nullopt marks a variable that did not exist, so it is unset again and not left empty.
    std::map<std::string, std::optional<QByteArray>> m_saved;
};
