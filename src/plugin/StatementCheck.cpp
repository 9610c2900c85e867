#include "StatementCheck.h"

#include "data/Connection.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "lookup/SearchStatement.h"
#include "reports/R10Statements.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"
#include "session/Settings.h"

#include <QDate>
#include <QHash>
#include <iterator>

namespace r10::plugin {

namespace {

namespace sql = reports::sql;

// Far before any slaughter the host can hold, so every date-bound statement finds nothing.
const QDate kHarmlessDate(1900, 1, 1);
// The report's keys; the check leaves them empty before the statements that read them.
const int kReportKeys[] = {1, 2, 3, 4, 5, 6, 8};

class Checker
{
public:
    Checker(data::Connection &connection, const std::function<void(const StatementOutcome &)> &each)
        : m_connection(connection), m_each(each)
    {
        const double company =
            session::CompanyFromText(connection.Params().Value(QStringLiteral("DEFAULT COMPANY")));
        m_company = static_cast<qint64>(company);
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

    void step(const QString &name, const std::function<QString()> &run)
    {
        StatementOutcome outcome{name, false, {}};
        try {
            outcome.result = run();
            outcome.ok = true;
        } catch (const Error &e) {
            outcome.result = e.message();
        } catch (const std::exception &e) {
            outcome.result = QString::fromUtf8(e.what());
        }
        m_outcomes.push_back(outcome);
        if (m_each)
            m_each(outcome);
    }

    // A statement of the report, bound with the harmless value of each of its parameters.
    void statement(const QString &name, const QStringList &lines, bool rows)
    {
        step(name, [&] {
            data::Query query(&m_connection);
            query.SetSQL(lines);
            for (int i = 0; i < query.ParamCount(); ++i) {
                data::Param &p = query.Params(i);
                const auto value = m_values.constFind(p.Name().toUpper());
                if (value == m_values.constEnd())
                    throw Error(QStringLiteral("no harmless value for the parameter %1").arg(p.Name()));
                p.SetValue(*value);
            }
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
        if (hasActiveFlag)
            wrappedLines << QStringLiteral(" AND ATIVO = 1 ");
        statement(name, wrappedLines, true);
    }

    void run()
    {
        // Everything written here is rolled back, whatever happens.
        m_connection.StartTransaction();
        try {
            runAll();
        } catch (...) {
            m_connection.Rollback();
            throw;
        }
        m_connection.Rollback();
    }

    std::vector<StatementOutcome> outcomes() const { return m_outcomes; }

private:
    static QString rowCount(int n)
    {
        return n == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(n);
    }

    void runAll()
    {
        const QString names[] = {QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"…\""),
                                 QStringLiteral("BEGIN VELTO.SET_NLS_PARAMETERS; END;"),
                                 QString::fromLatin1(session::kSetEmpresaStatement)};
        for (size_t i = 0; i < std::size(names); ++i)
            step(names[i], [&] {
                const auto steps = session::SessionSetUpSteps(session::ReadSessionSettings().RolePassword);
                session::RunSessionSetUp(m_connection, {steps.at(i)});
                return QStringLiteral("ok");
            });
        step(QStringLiteral("GetDataServidor"), [&] {
            return session::GetDataServidor(m_connection).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        });
        statement(QStringLiteral("GetLogotipo"), session::GetLogotipoStatement(), true);
        step(QStringLiteral("DeleteClausulaIn"), [&] {
            for (int key : kReportKeys)
                session::DeleteClausulaIn(m_connection, key);
            return QStringLiteral("ok");
        });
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
        step(QStringLiteral("DeleteClausulaIn (the keys written above)"), [&] {
            session::DeleteClausulaIn(m_connection, 2);
            session::DeleteClausulaIn(m_connection, 5);
            return QStringLiteral("ok");
        });

        statement(QStringLiteral("Q_LinhaProducao"), sql::Q_LinhaProducao(), true);
        statement(QStringLiteral("DataEmissaoRelatorio"), sql::DataEmissaoRelatorio(), true);
        statement(QStringLiteral("Q_Relatorio"), sql::Q_Relatorio(), true);
        statement(QStringLiteral("Q_RelatorioItem"), sql::Q_RelatorioItem(), true);
        statement(QStringLiteral("Q_RelatorioItem IN (...)"), sql::Q_RelatorioItemComListas({0}, {0}), true);
        statement(QStringLiteral("Q_Lotes"), sql::Q_Lotes(), true);
        statement(QStringLiteral("Q_Total"), sql::Q_Total(), true);
        statement(QStringLiteral("Q_Anomalias"), sql::Q_Anomalias(), true);
        statement(QStringLiteral("Q_Legenda"), sql::Q_Legenda(), true);
        statement(QStringLiteral("Q_TotalGeral"), sql::Q_TotalGeral(), true);
        statement(QStringLiteral("qLegendaAnomalias"), sql::qLegendaAnomalias(), true);

        const QStringList destino = sql::PesquisaDestino();
        const QStringList lote = sql::PesquisaLote(m_company, kHarmlessDate);
        const QStringList camara = sql::PesquisaCamara(m_company, kHarmlessDate);
        statement(QStringLiteral("PesquisaDestino"), destino, true);
        statement(QStringLiteral("PesquisaLote"), lote, true);
        statement(QStringLiteral("PesquisaCamara"), camara, true);
        wrapped(QStringLiteral("PesquisaDestino (lookup dialog)"), destino, QStringLiteral("Descrição"),
                true);
        wrapped(QStringLiteral("PesquisaLote (lookup dialog)"), lote, QStringLiteral("Propriedade Rural"),
                false);
        wrapped(QStringLiteral("PesquisaCamara (lookup dialog)"), camara, QStringLiteral("Descrição"), true);
    }

    data::Connection &m_connection;
    const std::function<void(const StatementOutcome &)> &m_each;
    qint64 m_company = 0;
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

} // namespace r10::plugin
