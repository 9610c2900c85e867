#pragma once

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/Param.h"

#include <QPointer>
#include <QStringList>
#include <vector>

namespace r10::data {

// A statement on a connection. SQL is kept as a list of lines; parameters are the
// ":NAME" markers found in the text (case-insensitive, one per name, in order of first
// appearance; never inside literals, quoted identifiers or comments). Open fetches every
// row, which then reads like any other dataset.
class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(Connection *connection = nullptr, QObject *parent = nullptr);
    ~Query() override;

    Connection *GetConnection() const { return m_connection; }
    void SetConnection(Connection *c) { m_connection = c; }

    const QStringList &SQL() const { return m_sql; }
    void SetSQL(const QStringList &lines);          // re-scans parameters, keeping values of names that stay
    void SetText(const QString &text);              // splits on line breaks
    void AddLine(const QString &line);
    void ClearSQL();
    QString Text() const;                           // lines joined by "\n"

    int ParamCount() const { return static_cast<int>(m_params.size()); }
    Param &Params(int index);
    Param &ParamByName(const QString &name);       // case-insensitive; throws "Parameter '%s' not found"
    Param *FindParam(const QString &name);

    void Open() override;   // runs the statement and fetches every row
    void ExecSQL();         // runs a statement that returns no rows
    int RowsAffected() const { return m_rowsAffected; }

private:
    void RescanParams();

    // Guarded: a window's queries may outlive the session's connection (LibExit before unload).
    QPointer<Connection> m_connection;
    QStringList m_sql;
    std::vector<Param> m_params;
    int m_rowsAffected = 0;
};

} // namespace r10::data
