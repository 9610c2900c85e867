#pragma once

#include "data/ConnectionParams.h"
#include "data/MapRules.h"
#include "data/Param.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace r10::data {

// Rows as an engine hands them over: column names, source types, values.
struct ResultColumn
{
    QString name;
    SourceColumnType type;
    int size = 0;
    FieldType fieldType = FieldType::Unknown; // set by Connection::Execute from the map rules
};
struct ResultSet
{
    std::vector<ResultColumn> columns;
    std::vector<std::vector<QVariant>> rows;
    int rowsAffected = 0;
};

// What a database engine offers a connection. The statement text is the Oracle text as
// written; an engine that is not Oracle translates it.
class Engine
{
public:
    virtual ~Engine() = default;
    virtual void open(const ConnectionParams &params) = 0; // throws DatabaseError
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual ResultSet execute(const QString &statement, const std::vector<Param> &params, bool wantRows) = 0;
    // Groups writes; an engine without transactions runs each statement on its own.
    virtual void startTransaction() {}
    virtual void commit() {}
    virtual void rollback() {}
};

// A database connection. The engine follows the Database parameter: "sqlite:<path>" is the
// embedded engine; "qtsql-sqlite:<path>" the same file through Qt SQL's SQLite driver (tests
// and diagnostics); anything else is Oracle through Qt SQL (QOCI, or QODBC when the
// R10_ORACLE_DRIVER setting says so).
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    ConnectionParams &Params() { return m_params; }
    const ConnectionParams &Params() const { return m_params; }
    QString ConnectionName;
    QString DriverID;
    bool LoginPrompt = false;

    std::vector<MapRule> &MapRules() { return m_mapRules; }

    // Every new session runs BeforeConnect, opens, then AfterConnect. An exception from
    // AfterConnect closes the session again and leaves Open.
    std::function<void(Connection &)> BeforeConnect;
    std::function<void(Connection &)> AfterConnect;
    // Sees the text of every statement before it is sent; the installation check names with it
    // what a failing step sent.
    std::function<void(const QString &)> StatementSent;

    void Open();
    void Close();
    bool Connected() const;
    void SetConnected(bool on) { on ? Open() : Close(); }

    // Runs one statement; used by Query. Applies the map rules to the result's columns.
    ResultSet Execute(const QString &statement, const std::vector<Param> &params, bool wantRows);
    FieldType MapType(const SourceColumnType &t) const { return applyMapRules(m_mapRules, t); }

    // One batch of writes made visible together (or not at all, after Rollback).
    void StartTransaction();
    void Commit();
    void Rollback();

private:
    ConnectionParams m_params;
    std::vector<MapRule> m_mapRules;
    std::unique_ptr<Engine> m_engine;
};

// The file of an SQLite database ("sqlite:<path>", "qtsql-sqlite:<path>"); empty for a server one.
QString embeddedDatabaseFile(const ConnectionParams &params);

} // namespace r10::data
