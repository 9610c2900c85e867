// The session module over the Qt SQL engine (Qt's SQLite driver on the demo database): the
// set-up's role, NLS and company, the logo's BLOB and the server's error texts, the same as on
// the embedded engine.
#include "DemoHost.h"
#include "errors/Errors.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

#include <gtest/gtest.h>

using namespace r10::session;

namespace {

// Runs sessions on the demo database through either engine; the default company is 12, so it can
// be told from the company 1 selected later.
class QtSqlSession : public DemoHostTest
{
protected:
    // The session on the demo database through the given engine prefix.
    void open(TGlobal_Library &module, const QString &prefix, const char *company = "12")
    {
        configure(*module.DBXConnection, company);
        // configure writes an "sqlite:" path, so this must come after it, or the requested engine
        // would be overwritten.
        module.DBXConnection->Params().SetValue(QStringLiteral("Database"), prefix + databasePath());
        module.DBXConnection->Open();
    }
};

TEST_F(QtSqlSession, SetUpLogoAndClockMatchTheEmbeddedEngine)
{
    TGlobal_Library embedded{nullptr}, qt{nullptr};
    open(embedded, QStringLiteral("sqlite:"));
    open(qt, QStringLiteral("qtsql-sqlite:"));
    r10::data::Connection &c = *qt.DBXConnection;
    // Reads the company back from the server's package, where opening must have put the 12.
    EXPECT_DOUBLE_EQ(scalar(c, QStringLiteral("SELECT VELTO.PKG_VELTO.GET_EMPRESA E FROM DUAL")).toDouble(),
                     12);
    EXPECT_EQ(scalar(c, QStringLiteral("SELECT SYS.NLS_PARAMETER('NLS_DATE_FORMAT') F FROM DUAL")).toString(),
              QLatin1String("DD/MM/YYYY"));
    // Both modules need the same company, or the logos would come from different rows.
    qt.SetEmpresa(1);
    embedded.SetEmpresa(1);
    // Two sessions are open, so the connection is passed explicitly to read each logo through its
    // own engine.
    const std::optional<QImage> logo = GetLogotipo(&c);
    const std::optional<QImage> expected = GetLogotipo(embedded.DBXConnection);
    ASSERT_TRUE(expected.has_value()) << "the demo company has a logo";
    ASSERT_TRUE(logo.has_value()) << "the BLOB came through Qt SQL";
    EXPECT_EQ(logo->size(), expected->size());
    // Both images are brought to one format, so pixels are compared and not the way each was
    // decoded.
    EXPECT_EQ(logo->convertToFormat(QImage::Format_ARGB32), expected->convertToFormat(QImage::Format_ARGB32));
    const QDateTime server = GetDataServidor(c);
    // The clocks are read one after the other, so a gap of up to two seconds is accepted.
    EXPECT_LE(std::abs(server.secsTo(GetDataServidor(*embedded.DBXConnection))), 2);
}

TEST_F(QtSqlSession, ServerErrorsKeepTheirText)
{
    TGlobal_Library module{nullptr};
    // Replaces the right password exported by SetUp, so that setting the role fails while the
    // connection opens.
    m_env.set("R10_ROLE_PASSWORD", "Errada_1");
    try {
        open(module, QStringLiteral("qtsql-sqlite:"));
        ADD_FAILURE() << "opened";
    } catch (const r10::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("Errada_1")));
    }
    // The failed opening must leave the connection closed; the same module is then opened again
    // with the right password.
    EXPECT_FALSE(module.DBXConnection->Connected());
    m_env.set("R10_ROLE_PASSWORD", kRolePassword);
    open(module, QStringLiteral("qtsql-sqlite:"));
    try {
        // This delete is expected to succeed on the reopened session; the error has to come from
        // the unknown function in the next statement.
        DeleteClausulaIn(*module.DBXConnection, 1);
        scalar(*module.DBXConnection, QStringLiteral("SELECT VELTO.PKG_VELTO.NAO_EXISTE(1) X FROM DUAL"));
        ADD_FAILURE() << "ran";
    } catch (const r10::DatabaseError &e) {
        // This is SQLite's own wording, which must still be found in the message.
        EXPECT_TRUE(e.message().contains(QLatin1String("no such function"))) << e.message().toStdString();
    }
}

} // namespace
