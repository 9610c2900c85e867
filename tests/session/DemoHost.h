#pragma once

#include "EnvGuard.h"
#include "data/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A small demo host database made once per test suite, with its credentials, and the
// role password exported the way a deployment does.
class DemoHostTest : public ::testing::Test
{
public:
    static constexpr const char *kUser = "ana";
    static constexpr const char *kPassword = "ana-senha";
    static constexpr const char *kRolePassword = "Papel_2024";

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static QString databasePath();
    // Runs a statement on the file without the host's routines (fixture edits only).
    static void execRaw(const QString &sql);
    // Moves the server clock by seconds relative to the machine's.
    static void setServerClockOffset(qint64 seconds);

    // Sets the connection's parameters the way DBSyncXE does; company nullptr: no line at all.
    static void configure(r10::data::Connection &c, const char *company = "1");
    // One scalar through the data layer (translated like every product statement).
    static QVariant scalar(r10::data::Connection &c, const QString &sql);

    EnvGuard m_env;

private:
    static std::unique_ptr<QTemporaryDir> s_dir;
};
