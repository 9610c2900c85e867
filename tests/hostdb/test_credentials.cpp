/*
 * Checks where the demo user, password and role password come from: the options, then the
 * environment, then an error that lists what is missing. Each case sets the three process
 * variables through an EnvironmentGuard, calls resolveDemoCredentials and compares the joined
 * result or the end of the message. The guard puts the variables back at the end of the case, so
 * no case sees another's values.
 */
#include "errors/Errors.h"
#include "gen/HostAccounts.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace r10::hostdb {
namespace {

// Sets or clears the three variables for one case and puts back what was there.
class EnvironmentGuard
{
public:
    // Saves the old values before setting new ones; a null argument clears that variable.
    EnvironmentGuard(const char *user, const char *password, const char *rolePassword)
    {
        // The set flag is kept beside the value because qgetenv gives an empty array both for an
        // unset and for an empty variable.
        for (const char *name : kNames)
            m_saved.push_back({qEnvironmentVariableIsSet(name), qgetenv(name)});
        set("R10_DEMO_USER", user);
        set("R10_DEMO_PASSWORD", password);
        set("R10_ROLE_PASSWORD", rolePassword);
    }
    ~EnvironmentGuard()
    {
        // Relies on m_saved having the order of kNames.
        for (size_t i = 0; i < std::size(kNames); ++i)
            set(kNames[i], m_saved[i].first ? m_saved[i].second.constData() : nullptr);
    }

private:
    static void set(const char *name, const char *value)
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    static constexpr const char *kNames[] = {"R10_DEMO_USER", "R10_DEMO_PASSWORD", "R10_ROLE_PASSWORD"};
    std::vector<std::pair<bool, QByteArray>> m_saved;
};

struct CredentialCase
{
    const char *why;
    DemoCredentials given;
    const char *envUser, *envPassword, *envRole;
    // A leading "!" marks the error form.
    const char *expected; // "user/password/role", or the start of the error's list of what is missing
};

TEST(DemoCredentialsTest, OptionsFirstThenEnvironmentAndNeverADefault)
{
    // Each field is resolved by itself: with an empty role password among the options and r2 in
    // the environment, the result mixes both as ana/p1/r2.
    const CredentialCase cases[] = {
        {"all from options", {"ana", "p1", "r1"}, nullptr, nullptr, nullptr, "ana/p1/r1"},
        {"all from the environment", {}, "env", "p2", "r2", "env/p2/r2"},
        {"options win over the environment", {"ana", "p1", ""}, "env", "p2", "r2", "ana/p1/r2"},
        {"nothing anywhere",
         {},
         nullptr,
         nullptr,
         nullptr,
         "!--user or R10_DEMO_USER; --password or R10_DEMO_PASSWORD; --role-password or R10_ROLE_PASSWORD"},
        {"role password missing",
         {"ana", "p1", ""},
         nullptr,
         nullptr,
         nullptr,
         "!--role-password or R10_ROLE_PASSWORD"},
        {"a blank user is no user",
         {"  ", "p1", "r1"},
         nullptr,
         nullptr,
         nullptr,
         "!--user or R10_DEMO_USER"},
    };
    for (const CredentialCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Must be a named local; a temporary would restore the variables before the call below.
        const EnvironmentGuard env(c.envUser, c.envPassword, c.envRole);
        const QString expected = QString::fromLatin1(c.expected);
        if (expected.startsWith(u'!')) {
            try {
                resolveDemoCredentials(c.given);
                ADD_FAILURE() << "no error";
            } catch (const Error &e) {
                // Compares only the tail, so the wording ahead of the list may change.
                EXPECT_TRUE(e.message().endsWith(expected.mid(1))) << e.message().toStdString();
            }
        } else {
            const DemoCredentials got = resolveDemoCredentials(c.given);
            EXPECT_EQ(QStringList({got.user, got.password, got.rolePassword}).join(u'/'), expected);
        }
    }
}

} // namespace
} // namespace r10::hostdb
