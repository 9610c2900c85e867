/*
 * Runs plugin::CheckStatements over a connection to the demo host's database and looks at the
 * outcomes it returns and at what it leaves behind. One test has each statement accepted and then
 * reads the rows and the current company back; the other puts a wrong role password in the
 * environment and expects the first outcome alone to fail. Both configure and open the fixture's
 * connection before the check.
 */
#include "plugin/StatementCheck.h"

#include "../session/DemoHost.h"
#include "data/Query.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

#include <gtest/gtest.h>

using namespace r10;

namespace {

class StatementCheck : public DemoHostTest
{
protected:
    int keyRows(int key)
    {
        // Counts over the connection the check used, so rows written but not rolled back would
        // show here.
        return scalar(*module.DBXConnection,
                      QStringLiteral("SELECT COUNT(*) N FROM VELTO.CLAUSULA_IN WHERE CHAVE = %1").arg(key))
            .toInt();
    }
    session::TGlobal_Library module{nullptr};
};

TEST_F(StatementCheck, EveryStatementRunsOnceAndNothingStaysWritten)
{
    configure(*module.DBXConnection, "1");
    module.DBXConnection->Open();
    // Rows the session had before the check, under a key the check writes and one it does not.
    session::InsertClausulaIn(*module.DBXConnection, 2, QVariant(41));
    session::InsertClausulaIn(*module.DBXConnection, 7, QVariant(42));

    QStringList seen;
    const auto outcomes = plugin::CheckStatements(*module.DBXConnection,
                                                  [&](const plugin::StatementOutcome &o) { seen << o.name; });
    ASSERT_EQ(outcomes.size(), 28u);
    EXPECT_EQ(seen.size(), 28);
    for (const auto &o : outcomes)
        EXPECT_TRUE(o.ok) << o.name.toStdString() << ": " << o.result.toStdString();
    // An insert left behind would give 2, a delete left behind 0.
    EXPECT_EQ(keyRows(2), 1) << "the check's writes are rolled back";
    EXPECT_EQ(keyRows(5), 0);
    EXPECT_EQ(keyRows(7), 1);
    // The session is as it was: still the company of the text.
    EXPECT_DOUBLE_EQ(
        scalar(*module.DBXConnection, QStringLiteral("SELECT VELTO.PKG_VELTO.GET_EMPRESA E FROM DUAL"))
            .toDouble(),
        1);
}

TEST_F(StatementCheck, AStatementTheServerRefusesIsReportedAndTheRestStillRun)
{
    configure(*module.DBXConnection, "1");
    module.DBXConnection->Open();
    // Set after Open, so the wrong password meets the check and not the opening of the session.
    m_env.set("R10_ROLE_PASSWORD", "Errada_1");
    const auto outcomes = plugin::CheckStatements(*module.DBXConnection, {});
    // Stops the test before outcomes[0] is read from a shorter list.
    ASSERT_EQ(outcomes.size(), 28u);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_TRUE(outcomes[0].result.startsWith(QLatin1String("ORA-01979")))
        << outcomes[0].result.toStdString();
    EXPECT_FALSE(outcomes[0].name.contains(QLatin1String("Errada_1")));
    for (size_t i = 1; i < outcomes.size(); ++i)
        EXPECT_TRUE(outcomes[i].ok) << outcomes[i].name.toStdString() << ": "
                                    << outcomes[i].result.toStdString();
}

} // namespace
