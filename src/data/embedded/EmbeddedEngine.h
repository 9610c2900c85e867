#pragma once

#include "data/Connection.h"
#include "sqladapter/OracleDialect.h"

#include <QHash>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace r10::data::oracle {
class SqliteCatalog;
}

namespace r10::data::embedded {

// The embedded engine: an SQLite file that plays the host's Oracle database. Each statement
// is rewritten from Oracle's dialect once per session and kept prepared.
class EmbeddedEngine : public Engine
{
public:
    EmbeddedEngine();
    ~EmbeddedEngine() override;

    void open(const ConnectionParams &params) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    ResultSet execute(const QString &statement, const std::vector<Param> &params, bool wantRows) override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;

    // Where the host database's extension is looked for when the setting names none:
    // beside the module that holds this engine.
    static QString defaultExtensionPath();

private:
    struct Prepared;
    std::shared_ptr<Prepared> prepare(const QString &statement);
    [[noreturn]] void fail(int rc) const;
    void run(const char *statement);

    sqlite3 *m_db = nullptr;
    QString m_path;
    std::unique_ptr<oracle::SqliteCatalog> m_catalog;
    QHash<QString, std::shared_ptr<Prepared>> m_statements;
};

} // namespace r10::data::embedded
