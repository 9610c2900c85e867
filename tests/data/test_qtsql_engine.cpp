#include "Fixtures.h"
#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Query.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace r10::data;
using r10::data::testing::ScopedEnv;

namespace {

struct DriverCase
{
    const char *setting;
    const char *driver;
};

TEST(OracleEngine, MissingDriverIsAClearErrorAndNoSession)
{
    const DriverCase cases[] = {{"", "QOCI"}, {"qodbc", "QODBC"}, {"QOCI", "QOCI"}};
    for (const auto &c : cases) {
        ScopedEnv env("R10_ORACLE_DRIVER", c.setting);
        const QString driver = QString::fromLatin1(c.driver);
        if (QSqlDatabase::isDriverAvailable(driver))
            continue; // this machine has the driver: nothing to see here
        Connection conn;
        conn.Params().SetValue(QStringLiteral("Database"), QStringLiteral("ORCL"));
        conn.Params().SetValue(QStringLiteral("User_Name"), QStringLiteral("velto"));
        bool afterConnectRan = false;
        conn.AfterConnect = [&](Connection &) { afterConnectRan = true; };
        try {
            conn.Open();
            FAIL() << "opened without " << c.driver;
        } catch (const r10::DatabaseError &e) {
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("Oracle driver %1 is not available").arg(driver)))
                << e.message().toStdString();
        }
        EXPECT_FALSE(conn.Connected());
        EXPECT_FALSE(afterConnectRan);
        Query q(&conn);
        q.SetText(QStringLiteral("SELECT 1 FROM DUAL"));
        EXPECT_THROW(q.Open(), r10::DatabaseError) << "no statement runs without a session";
    }
}

} // namespace
