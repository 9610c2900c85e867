/*
 * Runs the plug-in's statement check in a demo database session and examines what it reports. A
 * test configures and opens the module's connection before CheckStatements gets it, and the
 * outcomes then feed RequiredGrants, whose list is compared with the README. CheckLines is tried
 * on an outcome built by hand, while DiagnoseSessionSetUp gets connection parameters and does the
 * connecting itself. Refusals are provoked through R10_ROLE_PASSWORD, so the moment it is set
 * decides what fails.
 */
#include "plugin/StatementCheck.h"

#include "data/Query.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"
#include "tests/session/DemoHost.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace r10;

namespace {

class StatementCheck : public DemoHostTest
{
protected:
    // Counts through the module's own connection, so rows its session has not committed are
    // included; a key with no rows gives 0, since COUNT(*) returns a row even then.
    int keyRows(int key)
    {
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
    // The total is fixed here and in the next test, so a statement added to the check or taken out
    // changes both; the callback must also fire once per outcome.
    ASSERT_EQ(outcomes.size(), 29u);
    EXPECT_EQ(seen.size(), 29);
    for (const auto &o : outcomes)
        EXPECT_TRUE(o.ok) << o.name.toStdString() << ": " << o.result.toStdString();
    // Exactly 1 is the row inserted above: 0 would mean the check removed rows by key, more than 1
    // that one of its own writes stayed.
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
    // Set after Open, so the session is already up and the wrong password is met by the check
    // itself, in its first statement.
    m_env.set("R10_ROLE_PASSWORD", "Errada_1");
    const auto outcomes = plugin::CheckStatements(*module.DBXConnection, {});
    // A refusal must still take its place in the list, so the count stays at 29 and index 0 can be
    // read.
    ASSERT_EQ(outcomes.size(), 29u);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_TRUE(outcomes[0].result.startsWith(QLatin1String("ORA-01979")))
        << outcomes[0].result.toStdString();
    // CheckLines prints the name, so a password inside it would reach the output.
    EXPECT_FALSE(outcomes[0].name.contains(QLatin1String("Errada_1")));
    for (size_t i = 1; i < outcomes.size(); ++i)
        EXPECT_TRUE(outcomes[i].ok) << outcomes[i].name.toStdString() << ": "
                                    << outcomes[i].result.toStdString();
}

// The grants the deployment section lists are the ones the statements need: a statement that
// starts reading another object, or stops, changes the list, and the README with it.
TEST_F(StatementCheck, TheReadmesGrantsAreWhatTheStatementsName)
{
    configure(*module.DBXConnection, "1");
    module.DBXConnection->Open();
    const auto outcomes = plugin::CheckStatements(*module.DBXConnection, {});
    for (const auto &o : outcomes)
        ASSERT_TRUE(o.ok) << o.name.toStdString() << ": " << o.result.toStdString();
    const QStringList grants = plugin::RequiredGrants(outcomes, QStringLiteral("VELTO_USER"));
    // Each way of naming an object is seen: written tables, packaged routines called without
    // arguments (GET_EMPRESA) and in PL/SQL blocks, standalone functions, a derived table's tables.
    for (const char *grant : {"GRANT SELECT, INSERT, DELETE ON VELTO.CLAUSULA_IN TO VELTO_USER;",
                              "GRANT EXECUTE ON VELTO.PKG_VELTO TO VELTO_USER;",
                              "GRANT EXECUTE ON VELTO.SET_NLS_PARAMETERS TO VELTO_USER;",
                              "GRANT EXECUTE ON VELTO.HORAS TO VELTO_USER;",
                              "GRANT EXECUTE ON VELTO_PEC.PKG_HISTORICO_ANOMALIA TO VELTO_USER;",
                              "GRANT SELECT ON VELTO_VEN.ENTIDADE TO VELTO_USER;"})
        EXPECT_TRUE(grants.contains(QString::fromLatin1(grant))) << grant;

    QFile readme(QStringLiteral(R10_README_PATH));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // The file is read without text mode and lines are matched whole, so a carriage return or a
    // stray space on the marker's line would hide it.
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    const qsizetype marker =
        lines.indexOf(QStringLiteral("<!-- Generated from the statements the product sends; the plug-in's "
                                     "tests keep it equal to them. -->"));
    ASSERT_GE(marker, 0) << "the README lost the grants' marker";
    ASSERT_EQ(lines.value(marker + 1), QLatin1String("```sql"));
    QStringList listed;
    // Starts two lines below the marker, after the opening fence, and stops at the closing fence
    // or at the end of the file. Order counts too, because the lists are compared joined.
    for (qsizetype i = marker + 2; i < lines.size() && lines[i] != QLatin1String("```"); ++i)
        listed << lines[i];
    // As text, so a difference reads as lines.
    EXPECT_EQ(listed.join(QLatin1Char('\n')).toStdString(), grants.join(QLatin1Char('\n')).toStdString())
        << "the README's grants should be the ones on the right";
}

// A failed line names what its statement needs; the set-up steps are named as such.
TEST_F(StatementCheck, AFailedLineNamesTheObjectsAndTheStatement)
{
    plugin::StatementOutcome failed{
        QStringLiteral("DataEmissaoRelatorio"),
        false,
        QStringLiteral("ORA-00942: table or view does not exist"),
        {},
        {QStringLiteral("select data_emissao_relatorio\n  from velto_pec.parametros")},
        {QStringLiteral("VELTO_PEC.PARAMETROS")}};
    // The indents line up: eight columns for the status and eleven more for the statement label,
    // so the second line of the SQL gets 19 spaces before its own two.
    EXPECT_EQ(
        plugin::CheckLines(failed),
        (QStringList{QStringLiteral("FAILED  DataEmissaoRelatorio: ORA-00942: table or view does not exist"),
                     QStringLiteral("        objects: VELTO_PEC.PARAMETROS"),
                     QStringLiteral("        statement: select data_emissao_relatorio\n"
                                    "                     from velto_pec.parametros")}));
    failed.setUpStep = QStringLiteral("role");
    EXPECT_EQ(plugin::CheckLines(failed).value(1),
              QLatin1String("        session set-up failed at the step: role"));
    // The step, objects and statement are still filled in, yet a successful outcome prints as one
    // line.
    failed.ok = true;
    failed.result = QStringLiteral("1 row");
    EXPECT_EQ(plugin::CheckLines(failed), QStringList{QStringLiteral("ok      DataEmissaoRelatorio: 1 row")});
}

struct SetUpCase
{
    const char *what;
    const char *company;
    const char *rolePassword; // nullptr: the demo's
    QString step;
    QString message;
};

// A session that does not open, or opens on a company its user may not see, names the step.
TEST_F(StatementCheck, ASetUpThatFailsNamesItsStep)
{
    const SetUpCase cases[] = {
        {"a wrong role password", "1", "Errada_1", QStringLiteral("role"), QStringLiteral("ORA-01979")},
        {"a company that does not exist", "99", nullptr, QStringLiteral("company"),
         QStringLiteral("company 99 is not one user ana may see")},
    };
    for (const SetUpCase &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rolePassword)
            m_env.set("R10_ROLE_PASSWORD", c.rolePassword);
        // This connection is not opened here: it merely carries the parameters, and the diagnosis
        // reports its own connect step first.
        data::Connection connection;
        configure(connection, c.company);
        const auto outcomes = plugin::DiagnoseSessionSetUp(connection.Params(), {});
        ASSERT_FALSE(outcomes.empty());
        EXPECT_EQ(outcomes.front().setUpStep, QLatin1String("connect"));
        EXPECT_TRUE(outcomes.front().ok) << outcomes.front().result.toStdString();
        const auto &last = outcomes.back();
        EXPECT_FALSE(last.ok);
        EXPECT_EQ(last.setUpStep, c.step);
        EXPECT_TRUE(last.result.contains(c.message)) << last.result.toStdString();
        for (size_t i = 0; i + 1 < outcomes.size(); ++i)
            EXPECT_TRUE(outcomes[i].ok) << "the set-up stops at the first failure";
        EXPECT_FALSE(last.statements.join(QLatin1Char(' ')).contains(QLatin1String("Errada_1")))
            << "the role password is never shown";
        // Puts the demo's password back, because the next case has a null rolePassword and would
        // otherwise fail at the role step instead of the company step.
        m_env.set("R10_ROLE_PASSWORD", kRolePassword);
    }
}

} // namespace
