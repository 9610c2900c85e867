#pragma once

#include "data/Connection.h"

#include <QString>
#include <memory>

class QSqlDatabase;
class QSqlField;
class QSqlQuery;

namespace r10::data {

// What differs between the servers this product reaches through Qt SQL: the driver, what
// happens once the driver has opened a session, the text the server gets, how values are bound
// and how result columns are described.
class QtSqlDialect
{
public:
    virtual ~QtSqlDialect() = default;

    virtual QString driverName() const = 0;
    virtual QString missingDriverMessage() const = 0;
    // Database name, user and options, before the driver opens. Throws DatabaseError.
    virtual void configure(QSqlDatabase &db, const ConnectionParams &params) = 0;
    // Runs once the driver has opened the session. Throws DatabaseError.
    virtual void afterOpen(QSqlDatabase &db, const ConnectionParams &params);
    virtual void beforeClose();

    // The text the server gets for a statement of the product, and values of hidden
    // parameters that text names (upper case) besides the statement's own.
    struct ServerText
    {
        QString sql;
        std::vector<Param> hidden;
    };
    virtual ServerText serverText(const QString &statement) = 0;
    virtual QVariant bound(const Param &p) const;
    // Result columns once the statement ran, and their values once fetched.
    virtual std::vector<ResultColumn> describe(const QSqlQuery &q) const;
    virtual void settle(std::vector<ResultColumn> &columns, std::vector<std::vector<QVariant>> &rows) const;
};

// A database engine over Qt SQL. By default Oracle: QOCI, or QODBC when the setting
// R10_ORACLE_DRIVER says so; statements go to the server as written, parameters bound by name.
class QtSqlEngine : public Engine
{
public:
    QtSqlEngine();
    explicit QtSqlEngine(std::unique_ptr<QtSqlDialect> dialect);
    ~QtSqlEngine() override;

    void open(const ConnectionParams &params) override;
    void close() override;
    bool isOpen() const override;
    ResultSet execute(const QString &statement, const std::vector<Param> &params, bool wantRows) override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;

    // The Qt SQL driver the Oracle engine asks for, from the environment.
    static QString driverName();

private:
    std::unique_ptr<QtSqlDialect> m_dialect;
    QString m_connectionName;
    bool m_open = false;
};

// A column as Qt's Oracle driver (QOCI) or ODBC driver (QODBC) describes it, read the way the
// data-type map rules expect: a number's length is its precision and its precision the scale.
// A number that may hold a fraction always reaches the floating-point rule.
ResultColumn describeQtField(const QSqlField &f, const QString &driver);

// Qt SQL stays loaded for the life of the process once this product has used it: it hands
// the application clean-up routines that run when the application object is destroyed,
// which may be after a host has unloaded the plug-in.
void keepQtSqlResident();

} // namespace r10::data
