#pragma once

#include "../Connection.h"

#include <QString>

namespace r10::data {

// Oracle through Qt SQL: QOCI, or QODBC when the setting R10_ORACLE_DRIVER says so.
// Statements go to the server as written; parameters are bound by name.
class QtSqlEngine : public Engine
{
public:
    QtSqlEngine();
    ~QtSqlEngine() override;

    void open(const ConnectionParams &params) override;
    void close() override;
    bool isOpen() const override;
    ResultSet execute(const QString &statement, const std::vector<Param> &params, bool wantRows) override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;

    // The Qt SQL driver this engine asks for, from the environment.
    static QString driverName();

private:
    QString m_connectionName;
    bool m_open = false;
};

} // namespace r10::data
