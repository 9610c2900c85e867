// The Oracle-dialect adapter: any text either is refused with the adapter's own error, or
// becomes exactly one SQLite statement that SQLite can parse against the host's schema, with
// no text left over and with the parameters the translation announces.
#include "FuzzSupport.h"
#include "gen/Schema.h"
#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/OracleDialect.h"
#include "sqladapter/OracleFunctions.h"
#include "sqladapter/SqliteCatalog.h"
#include "sqladapter/TranslationCache.h"

#include <QSet>
#include <sqlite3.h>

namespace {

using r10::fuzz::check;
using r10::fuzz::fail;

struct Host
{
    sqlite3 *db = nullptr;
    std::unique_ptr<r10::data::oracle::SqliteCatalog> catalog;

    Host()
    {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            fail(QStringLiteral("cannot open an in-memory database"));
        // As the embedded engine opens a session: no double-quoted strings, Oracle's
        // functions, the host's schema and routines.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        r10::data::oracle::registerOracleFunctions(db);
        r10::hostdb::createHostSchema(db);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        char *error = nullptr;
        if (sqlite3_load_extension(db, R10_FUZZ_HOSTDB_EXTENSION, r10::data::embedded::kExtensionEntry,
                                   &error) != SQLITE_OK)
            fail(QStringLiteral("cannot load the host extension: %1").arg(QString::fromUtf8(error)));
        catalog = std::make_unique<r10::data::oracle::SqliteCatalog>(db);
    }
};

Host &host()
{
    static Host h;
    return h;
}

// What SQLite says of text it cannot parse at all, as opposed to names the input made up.
bool isSyntaxError(const QString &message)
{
    return message.contains(QLatin1String("syntax error")) ||
           message.contains(QLatin1String("unrecognized token")) ||
           message.contains(QLatin1String("incomplete input"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString oracle =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Host &h = host();
    r10::data::oracle::Translation tr;
    try {
        tr = r10::data::oracle::translateUncached(oracle, h.catalog.get());
    } catch (const r10::data::oracle::UnsupportedStatement &) {
        return 0;
    } catch (const std::exception &e) {
        fail(QStringLiteral("the adapter raised something other than its refusal: %1")
                 .arg(QString::fromUtf8(e.what())));
    }

    const QByteArray sql = tr.sql.toUtf8();
    check(!sql.contains('\0'), QStringLiteral("the translation holds a NUL: %1").arg(tr.sql));
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(h.db, sql.constData(), static_cast<int>(sql.size()), 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(h.db));
        sqlite3_finalize(stmt);
        check(!isSyntaxError(message),
              QStringLiteral("SQLite cannot parse the translation (%1):\n%2\nfrom:\n%3")
                  .arg(message, tr.sql, oracle));
        return 0;
    }
    check(stmt != nullptr, QStringLiteral("the translation is empty:\n%1\nfrom:\n%2").arg(tr.sql, oracle));
    check(tail && QByteArray(tail).trimmed().isEmpty(),
          QStringLiteral("the translation is more than one statement:\n%1\nfrom:\n%2").arg(tr.sql, oracle));

    const QSet<QString> announced(tr.paramNames.cbegin(), tr.paramNames.cend());
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const char *raw = sqlite3_bind_parameter_name(stmt, i);
        const QString name = raw ? QString::fromUtf8(raw + 1) : QString();
        check(raw && raw[0] == ':' &&
                  (announced.contains(name) || (tr.usesSysdate && name == u"SYS$SYSDATE")),
              QStringLiteral("parameter %1 of the translation is not announced:\n%2\nfrom:\n%3")
                  .arg(QString::fromUtf8(raw ? raw : "?"), tr.sql, oracle));
    }
    sqlite3_finalize(stmt);
    return 0;
}
