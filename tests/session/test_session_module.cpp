/*
 * Checks what a TGlobal_Library holds while nothing is connected: the defaults of DBXConnection,
 * its rules for turning source types into field types, and the parameters given to
 * SQLconectionThreads before it connects. The before-connect handler is called directly, so its
 * effect can be read from the parameters without a server. Each test builds its own module, and
 * the last one ties a module's destruction to the global pointer Global_Library.
 */
#include "EnvGuard.h"
#include "session/GlobalLibrary.h"

#include <gtest/gtest.h>

using namespace r10::session;

namespace {

TEST(SessionModule, MainConnectionSettings)
{
    TGlobal_Library module(nullptr);
    const r10::data::Connection &c = *module.DBXConnection;
    EXPECT_EQ(c.ConnectionName, QLatin1String("OracleConnection"));
    EXPECT_EQ(c.DriverID, QLatin1String("Ora"));
    EXPECT_FALSE(c.LoginPrompt);
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(module.ePDVOFFLine());
    // No credentials are stored in the module itself.
    EXPECT_EQ(c.Params().Value(QStringLiteral("Password")), QString());
}

struct MapCase
{
    r10::data::SourceType source;
    int precision;
    int scale;
    r10::data::FieldType expected;
};

TEST(SessionModule, TypeMapRulesOfTheMainConnection)
{
    using r10::data::FieldType;
    using r10::data::SourceType;
    TGlobal_Library module(nullptr);
    // The BCD rows with scale 0 sit on the edges of each range: up to 2 digits gives SByte, 3 and
    // 4 give Int16, 5 and 8 give Int32. Moving a limit by one digit breaks a row.
    const MapCase cases[] = {
        {SourceType::FmtBCD, 10, 2, FieldType::Double},    {SourceType::FmtBCD, 38, 38, FieldType::Double},
        {SourceType::BCD, 2, 0, FieldType::SByte},         {SourceType::BCD, 0, 0, FieldType::SByte},
        {SourceType::BCD, 3, 0, FieldType::Int16},         {SourceType::BCD, 4, 0, FieldType::Int16},
        {SourceType::BCD, 5, 0, FieldType::Int32},         {SourceType::BCD, 8, 0, FieldType::Int32},
        {SourceType::DateTime, 0, 0, FieldType::DateTime},
    };
    for (const MapCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.precision << "," << c.scale);
        EXPECT_EQ(module.DBXConnection->MapType({c.source, c.precision, c.scale}), c.expected);
    }
    // Nine digits match no rule and keep the driver's own type: not narrowed to 32 bits.
    EXPECT_NE(module.DBXConnection->MapType({SourceType::BCD, 9, 0}), FieldType::Int32);
}

TEST(SessionModule, SecondConnectionCopiesTheMainParametersUnlessOffline)
{
    EnvGuard env;
    env.set("R10_OFFLINE_PASSWORD", "pdv-offline");
    TGlobal_Library module(nullptr);
    auto &main = module.DBXConnection->Params();
    main.SetValue(QStringLiteral("Database"), QStringLiteral("PROD"));
    main.SetValue(QStringLiteral("User_Name"), QStringLiteral("ana"));
    main.SetValue(QStringLiteral("Password"), QStringLiteral("segredo"));
    main.SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));

    r10::data::Connection &second = *module.SQLconectionThreads;
    module.SQLconectionThreadsBeforeConnect(second);
    // The whole list is compared, so the copy must keep the main connection's order and add
    // EnableBCD at the end and nothing else.
    QStringList expected = main.Lines();
    expected << QStringLiteral("EnableBCD=False");
    EXPECT_EQ(second.Params().Lines(), expected);
    EXPECT_FALSE(second.Connected());

    module.SetePDVOFFLine(true);
    // This call works on a connection the first call has already filled, so the offline values
    // must replace the copied ones: the user changes from ana to VELTO$PDV, while the database
    // PROD and company 12 stay.
    module.SQLconectionThreadsBeforeConnect(second);
    const auto &p = second.Params();
    EXPECT_EQ(p.Value(QStringLiteral("DriverName")), QLatin1String("Oracle (Core Lab)"));
    EXPECT_EQ(p.Value(QStringLiteral("ConnectionName")), QLatin1String("Oracle (Core Lab)"));
    EXPECT_EQ(p.Value(QStringLiteral("LibraryName")), QLatin1String("dbexpoda.dll"));
    EXPECT_EQ(p.Value(QStringLiteral("GetDriverFunc")), QLatin1String("getSQLDriverORA"));
    EXPECT_EQ(p.Value(QStringLiteral("DATABASE")), QLatin1String("PROD"));
    EXPECT_EQ(p.Value(QStringLiteral("USER_NAME")), QLatin1String("VELTO$PDV"));
    EXPECT_EQ(p.Value(QStringLiteral("PASSWORD")), QLatin1String("pdv-offline"));
    EXPECT_EQ(p.Value(QStringLiteral("DEFAULT COMPANY")), QLatin1String("12"));
    EXPECT_EQ(p.Value(QStringLiteral("EnableBCD")), QLatin1String("False"));
}

TEST(SessionModule, ClearsTheLibraryWideVariableWhenFreed)
{
    auto *module = new TGlobal_Library(nullptr);
    // The pointer is assigned by hand, and the destructor must reset it, or later code would
    // follow a pointer to freed memory.
    Global_Library = module;
    delete module;
    EXPECT_EQ(Global_Library, nullptr);
}

} // namespace
