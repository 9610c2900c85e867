/*
 * Keeps a statement's text and its parameters in step and runs it on the connection. Each change
 * of the text ends in RescanParams, so the parameters match the markers in the text; values are
 * then filled in by name or index, and Open or ExecSQL sends text and parameters together. Open
 * loads the rows into the dataset, ExecSQL keeps only the count of affected rows.
 */
#include "data/Query.h"

#include "data/Connection.h"
#include "data/SqlParams.h"
#include "errors/Errors.h"

namespace r10::data {

Query::Query(Connection *connection, QObject *parent) : DataSet(parent), m_connection(connection) {}

Query::~Query() = default;

void Query::SetSQL(const QStringList &lines)
{
    m_sql = lines;
    RescanParams();
}

void Query::SetText(const QString &text)
{
    QString t = text;
    // CRLF goes first; the other way round it would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    SetSQL(t.split(QLatin1Char('\n')));
}

void Query::AddLine(const QString &line)
{
    m_sql.append(line);
    RescanParams();
}

void Query::ClearSQL()
{
    m_sql.clear();
    RescanParams();
}

QString Query::Text() const
{
    return m_sql.join(QLatin1Char('\n'));
}

void Query::RescanParams()
{
    // Built aside because FindParam still reads the old list. The swap at the end makes references
    // from Params and ParamByName stale.
    std::vector<Param> params;
    for (const QString &name : scanParamNames(Text())) {
        if (Param *old = FindParam(name))
            params.push_back(*old);
        else
            params.emplace_back(name);
    }
    m_params = std::move(params);
}

Param &Query::Params(int index)
{
    if (index < 0 || index >= ParamCount())
        throw Error(QStringLiteral("Parameter index out of range: %1").arg(index));
    return m_params[static_cast<size_t>(index)];
}

Param *Query::FindParam(const QString &name)
{
    for (Param &p : m_params)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param &Query::ParamByName(const QString &name)
{
    if (Param *p = FindParam(name))
        return *p;
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Query::Open()
{
    // An open query is not run again: new SQL or values take effect only once it is no longer
    // active.
    if (Active())
        return;
    if (!m_connection)
        throw DatabaseError(QStringLiteral("Query has no connection"));
    ResultSet rs = m_connection->Execute(Text(), m_params, true);
    std::vector<Column> columns;
    columns.reserve(rs.columns.size());
    for (const ResultColumn &c : rs.columns)
        columns.push_back({c.name, c.fieldType, c.size});
    Load(std::move(columns), std::move(rs.rows));
}

void Query::ExecSQL()
{
    if (!m_connection)
        throw DatabaseError(QStringLiteral("Query has no connection"));
    const ResultSet rs = m_connection->Execute(Text(), m_params, false);
    m_rowsAffected = rs.rowsAffected;
}

} // namespace r10::data
