/*
 * Sends statements one step at a time and records for each whether it succeeded, what came back,
 * the texts sent and the objects they name. Checker does the work: its step() turns an error into
 * a failed outcome, so later steps can still run, and the two public checks choose which steps to
 * make. The full check uses a session that is already open, inside a transaction that is rolled
 * back; the diagnosis opens a session of its own and stops at the first set-up step that fails.
 * The grant list and the printed lines are built afterwards from the recorded outcomes and need no
 * connection.
 */
#include "plugin/StatementCheck.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "errors/Errors.h"
#include "lookup/SearchStatement.h"
#include "reports/R10Statements.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"
#include "session/Settings.h"
#include "sqladapter/NamedObjects.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <iterator>
#include <map>
#include <set>

namespace r10::plugin {

namespace {

namespace sql = reports::sql;

// Far before any slaughter the host can hold, so every date-bound statement finds nothing.
const QDate kHarmlessDate(1900, 1, 1);
// The report's keys; the check leaves them empty before the statements that read them.
const int kReportKeys[] = {1, 2, 3, 4, 5, 6, 8};

// The session set-up's statements in order, with the step each is.
const char *const kSetUpSteps[] = {"role", "NLS", "company"};

// Whether the session's company is one its user may see, as the line list decides it.
const char *const kCompanyVisible = "SELECT COUNT(*) N FROM VELTO_FIS.EMPRESA E "
                                    "WHERE E.CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA "
                                    "AND VELTO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1";

// A statement as the check may show it: a role's password never.
QString shown(const QString &statement)
{
    // Keeps the text up to IDENTIFIED BY and drops the rest. The dot also matches line breaks
    // here, so a password that contains one is not left half visible.
    static const QRegularExpression role(
        QStringLiteral("^(\\s*SET\\s+ROLE\\s+\\S+\\s+IDENTIFIED\\s+BY\\s+).*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = role.match(statement); m.hasMatch())
        return m.captured(1) + QStringLiteral("\"…\"");
    // Catches the SET ROLE forms the first pattern does not match, such as SET ROLE A, B
    // IDENTIFIED BY x, where two names precede the password. The whole tail is hidden, since the
    // password's place in it is not known.
    static const QRegularExpression anyRole(QStringLiteral("^\\s*SET\\s+ROLE\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return anyRole.match(statement).hasMatch() ? QStringLiteral("SET ROLE …") : statement;
}

// The objects a statement names; a text the adapter cannot read names none it can list.
std::vector<data::oracle::NamedObject> objectsOf(const QString &statement)
{
    try {
        return data::oracle::namedObjects(statement);
    } catch (const Error &) {
        return {};
    }
}

class Checker
{
public:
    // The callback is held by reference, not copied, so it has to outlive the Checker.
    Checker(data::Connection &connection, const std::function<void(const StatementOutcome &)> &each)
        : m_connection(connection), m_each(each)
    {
        const double company =
            session::CompanyFromText(connection.Params().Value(QStringLiteral("DEFAULT COMPANY")));
        // The company is kept twice: as an integer for building the lot and chamber pickers'
        // statements, and as the double that is bound as CODIGO_EMPRESA and shown in messages.
        m_company = static_cast<qint64>(company);
        m_companyValue = company;
        // Values by parameter name, each of the kind the product binds.
        m_values = {
            {QStringLiteral("ID_LINHA_PRODUCAO"), 0.0},
            {QStringLiteral("DATA_ABATE"), kHarmlessDate},
            {QStringLiteral("SITUACAO"), 2},
            {QStringLiteral("FILTRARCAMARA"), 0},
            {QStringLiteral("FILTRARPROCEDENCIA"), 0},
            {QStringLiteral("FILTRARLOTE"), 0},
            {QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), 0.0},
            {QStringLiteral("ID_CAMARA"), 0.0},
            {QStringLiteral("CODIGO_EMPRESA"), company},
            {QStringLiteral("CHAVE"), 5},
            {QStringLiteral("HABILITACAO"), QStringLiteral("R10")},
            {QStringLiteral("QTDE"), 0.0},
        };
    }

    // Runs one action and turns it into an outcome: the returned text is the result on success,
    // the exception's message on failure. The caller gets only whether it succeeded and decides
    // whether to go on.
    bool step(const QString &name, const std::function<QString()> &run, const QString &setUpStep = {})
    {
        StatementOutcome outcome{name, false, {}, setUpStep, {}, {}};
        // Used as a sorted set: an object named by several statements of the step is listed once,
        // in name order.
        std::map<QString, bool> named;
        // Records the texts while the action runs. The password is masked before a text is stored,
        // so neither the callback nor the printed lines get it from here.
        m_connection.StatementSent = [&](const QString &statement) {
            outcome.statements << shown(statement);
            for (const auto &object : objectsOf(statement))
                named[object.name] = true;
        };
        try {
            outcome.result = run();
            outcome.ok = true;
        } catch (const Error &e) {
            outcome.result = e.message();
        } catch (const std::exception &e) {
            outcome.result = QString::fromUtf8(e.what());
        }
        // The hook refers to local variables of this call, so it has to be removed before they go
        // out of scope.
        m_connection.StatementSent = nullptr;
        for (const auto &entry : named)
            outcome.objects << entry.first;
        // Stored before the callback sees it, so the list already contains the outcome being
        // reported.
        m_outcomes.push_back(outcome);
        if (m_each)
            m_each(outcome);
        return outcome.ok;
    }

    // The session set-up's statements, each its own step; with stopAtFailure the first
    // failing one ends the set-up, as it ends the set-up of a new session.
    bool setUp(bool stopAtFailure)
    {
        // Display names only. Their order has to match kSetUpSteps and the list from
        // SessionSetUpSteps, because the same index i picks from all three.
        const QString names[] = {QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"…\""),
                                 QStringLiteral("BEGIN VELTO.SET_NLS_PARAMETERS; END;"),
                                 QString::fromLatin1(session::kSetEmpresaStatement)};
        bool allOk = true;
        for (size_t i = 0; i < std::size(names); ++i) {
            const bool ok = step(
                names[i],
                [&] {
                    // The settings are read inside the step, so an Error raised while reading them
                    // is recorded as this step's failure instead of ending the check.
                    const auto steps =
                        session::SessionSetUpSteps(session::ReadSessionSettings().RolePassword);
                    // A list of one statement is passed, so a failure can only belong to this
                    // step.
                    session::RunSessionSetUp(m_connection, {steps.at(i)});
                    return QStringLiteral("ok");
                },
                QString::fromLatin1(kSetUpSteps[i]));
            allOk = allOk && ok;
            if (!ok && stopAtFailure)
                return false;
        }
        // Comes after the set-up because its query reads the company held by the session. Without
        // stopAtFailure it runs even when an earlier step failed.
        const bool visible = step(
            QStringLiteral("company %1 visible to the user").arg(companyText()),
            [&] {
                data::Query query(&m_connection);
                query.SetText(QString::fromLatin1(kCompanyVisible));
                query.Open();
                // The server accepts this statement even when it finds no company, so a count of 0
                // is raised as an Error to make the step fail.
                if (query.Fields(0).AsInteger() == 0)
                    throw Error(
                        QStringLiteral("company %1 is not one user %2 may see: VELTO_FIS.EMPRESA has "
                                       "no such company, or VELTO.PERMISSAO_EMPRESA refuses it")
                            .arg(companyText(), m_connection.Params().Value(QStringLiteral("User_Name"))));
                return QStringLiteral("ok");
            },
            QStringLiteral("company"));
        return allOk && visible;
    }

    // Opens a session with the connection's parameters but without its set-up.
    bool connect()
    {
        return step(
            QStringLiteral("connect to %1 as %2")
                .arg(m_connection.Params().Value(QStringLiteral("Database")),
                     m_connection.Params().Value(QStringLiteral("User_Name"))),
            [&] {
                m_connection.Open();
                return QStringLiteral("ok");
            },
            QStringLiteral("connect"));
    }

    // A statement of the report, bound with the harmless value of each of its parameters.
    void statement(const QString &name, const QStringList &lines, bool rows)
    {
        // The query is built inside the step, so an Error from setting the text or binding a value
        // also becomes a failed outcome.
        step(name, [&] {
            data::Query query(&m_connection);
            query.SetSQL(lines);
            for (int i = 0; i < query.ParamCount(); ++i) {
                data::Param &p = query.Params(i);
                // The keys of m_values are upper case, so the parameter's name is raised to match
                // however the statement spells it.
                const auto value = m_values.constFind(p.Name().toUpper());
                // Stops before anything is sent with an unbound parameter. A statement that gains
                // a new parameter needs an entry for it in m_values, or its check fails here.
                if (value == m_values.constEnd())
                    throw Error(QStringLiteral("no harmless value for the parameter %1").arg(p.Name()));
                p.SetValue(*value);
            }
            // Statements that return no rows go through ExecSQL and report ok; the others are
            // opened and report their row count, where 0 rows is also a success.
            if (!rows) {
                query.ExecSQL();
                return QStringLiteral("ok");
            }
            query.Open();
            return rowCount(query.RecordCount());
        });
    }

    // A picker's statement as the multi-choice dialog sends it after a search on a column.
    void wrapped(const QString &name, const QStringList &lines, const QString &column, bool hasActiveFlag)
    {
        QStringList wrappedLines = lookup::multiChoiceStatement(lines.join(QLatin1Char('\n')));
        lookup::replaceWhereRegion(
            wrappedLines,
            lookup::whereLine(column, QStringLiteral("Contendo"), QString(), lookup::CaseOption::Maiusculas));
        // Appended as the last line, so it relies on the wrapped statement ending in its WHERE
        // condition.
        if (hasActiveFlag)
            wrappedLines << QStringLiteral(" AND ATIVO = 1 ");
        statement(name, wrappedLines, true);
    }

    void run()
    {
        // Everything written here is rolled back, whatever happens.
        data::Transaction transaction(m_connection);
        runAll();
        // Reached after failed statements too, because step() has already turned their exceptions
        // into outcomes.
        transaction.Rollback();
    }

    std::vector<StatementOutcome> outcomes() const { return m_outcomes; }

private:
    static QString rowCount(int n)
    {
        return n == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(n);
    }

    // Fifteen significant digits keep a long company code readable: 1234567 prints as it is, where
    // the default of six would give 1.23457e+06.
    QString companyText() const { return QString::number(m_companyValue, 'g', 15); }

    // The order matters. The key lists are emptied, the insert routines are tried, and what they
    // wrote is deleted again before the report's statements run.
    void runAll()
    {
        // The session already passed its set-up once; each step again, to name one that fails.
        setUp(false);
        step(QStringLiteral("GetDataServidor"), [&] {
            return session::GetDataServidor(m_connection).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        });
        statement(QStringLiteral("GetLogotipo"), session::GetLogotipoStatement(), true);
        // All the keys share one step, so the first delete that fails ends it and the keys after
        // it are not tried.
        step(QStringLiteral("DeleteClausulaIn"), [&] {
            for (int key : kReportKeys)
                session::DeleteClausulaIn(m_connection, key);
            return QStringLiteral("ok");
        });
        // One value of each type, an integer, a date and a text, so each kind of insert gets its
        // own outcome.
        const std::pair<const char *, QVariant> inserts[] = {
            {"InsertClausulaIn NUMERO", QVariant(0)},
            {"InsertClausulaIn DATA", QVariant(kHarmlessDate)},
            {"InsertClausulaIn CARACTER", QVariant(QStringLiteral("R10"))},
        };
        for (const auto &[name, value] : inserts)
            step(QString::fromLatin1(name), [&, value = value] {
                session::InsertClausulaIn(m_connection, 2, value);
                return QStringLiteral("ok");
            });
        statement(QStringLiteral("InsertClausulaInQtde"), sql::InsertClausulaInQtde(), false);
        // The three inserts above used key 2, and the quantity insert takes its key from m_values,
        // where CHAVE is 5. Leftover rows under either key could change what the report's
        // statements find.
        step(QStringLiteral("DeleteClausulaIn (the keys written above)"), [&] {
            session::DeleteClausulaIn(m_connection, 2);
            session::DeleteClausulaIn(m_connection, 5);
            return QStringLiteral("ok");
        });

        statement(QStringLiteral("Q_LinhaProducao"), sql::Q_LinhaProducao(), true);
        statement(QStringLiteral("DataEmissaoRelatorio"), sql::DataEmissaoRelatorio(), true);
        statement(QStringLiteral("Q_Relatorio"), sql::Q_Relatorio(), true);
        statement(QStringLiteral("Q_RelatorioItem"), sql::Q_RelatorioItem(), true);
        // This form takes its lists as arguments and is checked apart from the plain
        // Q_RelatorioItem; a single 0 fills each list.
        statement(QStringLiteral("Q_RelatorioItem IN (...)"), sql::Q_RelatorioItemComListas({0}, {0}), true);
        statement(QStringLiteral("Q_Lotes"), sql::Q_Lotes(), true);
        statement(QStringLiteral("Q_Total"), sql::Q_Total(), true);
        statement(QStringLiteral("Q_Anomalias"), sql::Q_Anomalias(), true);
        statement(QStringLiteral("Q_Legenda"), sql::Q_Legenda(), true);
        statement(QStringLiteral("Q_TotalGeral"), sql::Q_TotalGeral(), true);
        statement(QStringLiteral("qLegendaAnomalias"), sql::qLegendaAnomalias(), true);

        const QStringList destino = sql::PesquisaDestino();
        // Company and date are passed in while the text is built, so this statement and the next
        // do not rely on m_values for them.
        const QStringList lote = sql::PesquisaLote(m_company, kHarmlessDate);
        const QStringList camara = sql::PesquisaCamara(m_company, kHarmlessDate);
        statement(QStringLiteral("PesquisaDestino"), destino, true);
        statement(QStringLiteral("PesquisaLote"), lote, true);
        statement(QStringLiteral("PesquisaCamara"), camara, true);
        // Each picker is checked a second time in the form the dialog gives it, because the
        // wrapping and the search condition can fail where the bare statement works. The column
        // named here has to be one that the picker's statement returns.
        wrapped(QStringLiteral("PesquisaDestino (lookup dialog)"), destino, QStringLiteral("Descrição"),
                true);
        wrapped(QStringLiteral("PesquisaLote (lookup dialog)"), lote, QStringLiteral("Propriedade Rural"),
                false);
        wrapped(QStringLiteral("PesquisaCamara (lookup dialog)"), camara, QStringLiteral("Descrição"), true);
    }

    data::Connection &m_connection;
    const std::function<void(const StatementOutcome &)> &m_each;
    qint64 m_company = 0;
    double m_companyValue = 0;
    QHash<QString, QVariant> m_values;
    std::vector<StatementOutcome> m_outcomes;
};

} // namespace

std::vector<StatementOutcome> CheckStatements(data::Connection &connection,
                                              const std::function<void(const StatementOutcome &)> &each)
{
    Checker checker(connection, each);
    checker.run();
    return checker.outcomes();
}

std::vector<StatementOutcome> DiagnoseSessionSetUp(const data::ConnectionParams &params,
                                                   const std::function<void(const StatementOutcome &)> &each)
{
    data::Connection connection;
    // The parameters are copied into a connection local to this function, so the caller's own
    // connection is not touched.
    connection.Params() = params;
    Checker checker(connection, each);
    // The set-up needs an open session; when connecting fails, the list holds that one outcome.
    if (checker.connect())
        checker.setUp(true);
    connection.Close();
    return checker.outcomes();
}

QStringList RequiredGrants(const std::vector<StatementOutcome> &outcomes, const QString &role)
{
    using data::oracle::ObjectUse;
    // Collects the uses per object over all outcomes, failed ones included, since a missing grant
    // may be why a statement failed. The sets drop repeats and the map gives the order by object.
    std::map<QString, std::set<ObjectUse>> uses;
    for (const StatementOutcome &o : outcomes)
        for (const QString &statement : o.statements)
            for (const auto &object : objectsOf(statement))
                uses[data::oracle::grantedObject(object.name)].insert(object.use);
    QStringList grants;
    for (const auto &[object, used] : uses) {
        QStringList privileges;
        // Fixes the order of privileges within a grant: an object T that is both inserted into and
        // read gives GRANT SELECT, INSERT ON T. A new kind of use needs an entry here, or an
        // object with only that use would get an empty privilege list.
        const std::pair<ObjectUse, const char *> names[] = {{ObjectUse::Read, "SELECT"},
                                                            {ObjectUse::Insert, "INSERT"},
                                                            {ObjectUse::Update, "UPDATE"},
                                                            {ObjectUse::Delete, "DELETE"},
                                                            {ObjectUse::Execute, "EXECUTE"}};
        for (const auto &[use, name] : names)
            if (used.count(use))
                privileges << QString::fromLatin1(name);
        grants << QStringLiteral("GRANT %1 ON %2 TO %3;")
                      .arg(privileges.join(QStringLiteral(", ")), object, role);
    }
    return grants;
}

QStringList CheckLines(const StatementOutcome &o)
{
    // The three texts go in through one arg() call, which replaces in a single pass, so a %1
    // inside a server message stays as it is.
    QStringList lines{
        QStringLiteral("%1%2: %3")
            .arg(o.ok ? QStringLiteral("ok      ") : QStringLiteral("FAILED  "), o.name, o.result)};
    if (o.ok)
        return lines;
    // Eight blanks, the width of both the ok and the FAILED prefix, so the details line up under
    // the step's name.
    const QString indent(8, QLatin1Char(' '));
    if (!o.setUpStep.isEmpty())
        lines << indent + QStringLiteral("session set-up failed at the step: %1").arg(o.setUpStep);
    if (!o.objects.isEmpty())
        lines << indent + QStringLiteral("objects: ") + o.objects.join(QStringLiteral(", "));
    if (!o.statements.isEmpty()) {
        // The statement that failed is the last one the step sent.
        QStringList text = o.statements.last().split(QLatin1Char('\n'));
        // Starts at the second line, since the first follows the label. The extra blanks are as
        // wide as that label, which keeps the statement's own lines aligned.
        for (int i = 1; i < text.size(); ++i)
            text[i] = indent + QStringLiteral("           ") + text[i];
        // The whole statement is one entry of the list, with its line breaks inside, so the number
        // of entries is not the number of printed lines.
        lines << indent + QStringLiteral("statement: ") + text.join(QLatin1Char('\n'));
    }
    return lines;
}

} // namespace r10::plugin
