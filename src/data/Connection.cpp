/*
 * Opens and closes one database session through an engine picked from the Database parameter, and
 * passes statements and transactions on to it. Execute needs an open session and fills in each
 * result column's fieldType before the rows go back. m_engine is set only once the new engine has
 * opened, so a failed open leaves the connection as it was.
 */
#include "data/Connection.h"

#include "data/Engines.h"
#include "errors/Errors.h"

namespace r10::data {

std::unique_ptr<Engine> makeEngineFor(const QString &database)
{
    if (database.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        return makeEmbeddedEngine();
    // A test and diagnostics path: the demo database through Qt SQL's code, as Oracle would be.
    if (database.startsWith(QLatin1String("qtsql-sqlite:"), Qt::CaseInsensitive))
        return makeQtSqliteEngine();
    return makeOracleEngine();
}

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection()
{
    Close();
}

void Connection::Open()
{
    if (Connected())
        return;
    // Runs before the parameters are read, so the hook can still change Database and with it the
    // engine.
    if (BeforeConnect)
        BeforeConnect(*this);
    const QString database = m_params.Value(QStringLiteral("Database"));
    std::unique_ptr<Engine> engine = makeEngineFor(database);
    engine->open(m_params);
    m_engine = std::move(engine);
    try {
        if (AfterConnect)
            AfterConnect(*this);
    } catch (...) {
        // A session that could not be prepared is not left half open.
        Close();
        throw;
    }
}

void Connection::Close()
{
    if (!m_engine)
        return;
    m_engine->close();
    m_engine.reset();
}

bool Connection::Connected() const
{
    return m_engine && m_engine->isOpen();
}

ResultSet Connection::Execute(const QString &statement, const std::vector<Param> &params, bool wantRows)
{
    if (!Connected())
        throw DatabaseError(QStringLiteral("Connection '%1' is not open").arg(ConnectionName));
    // Called before the engine runs, so the hook has the text even when execute throws.
    if (StatementSent)
        StatementSent(statement);
    ResultSet rs = m_engine->execute(statement, params, wantRows);
    for (ResultColumn &c : rs.columns)
        c.fieldType = MapType(c.type);
    return rs;
}

void Connection::StartTransaction()
{
    if (!Connected())
        throw DatabaseError(QStringLiteral("Connection '%1' is not open").arg(ConnectionName));
    m_engine->startTransaction();
}

void Connection::Commit()
{
    // Without an open session this does nothing, whereas StartTransaction throws.
    if (Connected())
        m_engine->commit();
}

void Connection::Rollback()
{
    if (Connected())
        m_engine->rollback();
}

QString embeddedDatabaseFile(const ConnectionParams &params)
{
    const QString database = params.Value(QStringLiteral("Database"));
    if (!database.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) &&
        !database.startsWith(QLatin1String("qtsql-sqlite:"), Qt::CaseInsensitive))
        return QString();
    // Cuts at the first colon only, so "sqlite:C:/data/a.db" gives "C:/data/a.db" with its drive
    // colon kept.
    return database.mid(database.indexOf(QLatin1Char(':')) + 1).trimmed();
}

} // namespace r10::data
