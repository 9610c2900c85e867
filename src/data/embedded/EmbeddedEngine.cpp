/*
 * Runs Oracle-style statements on a SQLite file. open checks the path, opens the handle and sets
 * it up; execute then gets a compiled statement from prepare, which translates the text and caches
 * the result under its original wording, binds the parameters by name, steps through the rows and
 * works out the column types. The handle, the catalog and the cached statements belong together:
 * open starts them afresh and close takes them down, statements first.
 */
#include "data/embedded/EmbeddedEngine.h"

#include "data/Engines.h"
#include "data/embedded/ColumnTypes.h"
#include "data/embedded/HostSession.h"
#include "errors/Errors.h"
#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/SqliteCatalog.h"
#include "sqladapter/StatementPtr.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace r10::data::embedded {

namespace {

constexpr int kStatementCacheLimit = 256;

// Leaves a cached statement ready for its next execution whatever happened in this one.
class ResetOnExit
{
public:
    explicit ResetOnExit(sqlite3_stmt *s) : m_stmt(s) {}
    ~ResetOnExit()
    {
        // Reset ends the run and frees what an unfinished one still holds; it keeps the bindings,
        // so they are cleared separately.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    ResetOnExit(const ResetOnExit &) = delete;
    ResetOnExit &operator=(const ResetOnExit &) = delete;

private:
    sqlite3_stmt *m_stmt;
};

QString utf8(const unsigned char *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

int bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy; bytes is gone when this function returns,
    // before the statement steps.
    return sqlite3_bind_text(s, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

int bindParam(sqlite3_stmt *s, int i, const Param &p)
{
    if (p.IsNull())
        return sqlite3_bind_null(s, i);
    const QVariant &v = p.Value();
    switch (p.DataType()) {
    case ParamType::Integer:
        return sqlite3_bind_int64(s, i, v.toLongLong());
    case ParamType::Float:
        return sqlite3_bind_double(s, i, v.toDouble());
    case ParamType::Date:
        return bindText(s, i, storedTimestamp(QDateTime(v.toDate(), QTime(0, 0))));
    case ParamType::DateTime:
        return bindText(s, i, storedTimestamp(v.toDateTime()));
    case ParamType::String: {
        // Oracle keeps no empty strings: '' is NULL.
        const QString text = v.toString();
        return text.isEmpty() ? sqlite3_bind_null(s, i) : bindText(s, i, text);
    }
    case ParamType::Blob: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(s, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    case ParamType::Unknown:
        break;
    }
    return sqlite3_bind_null(s, i);
}

QVariant columnValue(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue(static_cast<qint64>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QVariant(utf8(sqlite3_column_text(s, i)));
    case SQLITE_BLOB: {
        // The pointer is good only until the next step, so QByteArray copies the bytes; the length
        // is asked for after the blob, as a conversion could change it.
        const auto *data = static_cast<const char *>(sqlite3_column_blob(s, i));
        return QVariant(QByteArray(data, sqlite3_column_bytes(s, i)));
    }
    default:
        return QVariant();
    }
}

} // namespace

struct EmbeddedEngine::Prepared
{
    oracle::Translation translation;
    StatementPtr stmt;
};

EmbeddedEngine::EmbeddedEngine() = default;

EmbeddedEngine::~EmbeddedEngine()
{
    close();
}

QString EmbeddedEngine::defaultExtensionPath()
{
    return defaultHostExtensionPath();
}

[[noreturn]] void EmbeddedEngine::fail(int rc) const
{
    // The message is the handle's latest, so fail must follow the failed call with no other call
    // on m_db in between.
    QString message = utf8(reinterpret_cast<const unsigned char *>(sqlite3_errmsg(m_db)));
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
    // SQLITE_BUSY. The error carries the full rc.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        message += QStringLiteral(" (the file %1 is in use by another connection)").arg(m_path);
    throw DatabaseError(message, rc);
}

void EmbeddedEngine::open(const ConnectionParams &params)
{
    close();
    const QString database = params.Value(QStringLiteral("Database"));
    // Everything up to the first colon is dropped: "emb:/tmp/h.db" gives "/tmp/h.db". Without a
    // colon indexOf returns -1, and mid(0) keeps the whole text.
    m_path = database.mid(database.indexOf(QLatin1Char(':')) + 1).trimmed();
    if (m_path.isEmpty())
        throw DatabaseError(QStringLiteral("No database file given in '%1'").arg(database));
    // SQLite would create a missing file; a missing host database is an error to report.
    if (!QFileInfo(m_path).isFile())
        throw DatabaseError(QFileInfo::exists(m_path)
                                ? QStringLiteral("Database '%1' is not a file (a folder?)").arg(m_path)
                                : QStringLiteral("Database file '%1' does not exist").arg(m_path));
    // SQLite takes a file of 0 bytes for a new, empty database, so the schema read below would not
    // tell it apart.
    if (QFileInfo(m_path).size() == 0)
        throw DatabaseError(
            QStringLiteral("Database file '%1' is empty: not a host database (make one with r10host demo-db)")
                .arg(m_path));

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even on failure; its message must be read before the
        // handle is closed.
        const QString message = db ? utf8(reinterpret_cast<const unsigned char *>(sqlite3_errmsg(db)))
                                   : QString::fromLatin1(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(QStringLiteral("Cannot open database file '%1': %2").arg(m_path, message), rc);
    }
    m_db = db;
    // Anything thrown in here closes the handle again, so m_db is set after open only when the
    // whole set-up worked.
    try {
        configureHostHandle(m_db, params);
        // Reading the schema now tells a file that is not a database, or is locked, at open.
        char *error = nullptr;
        const int check = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, &error);
        sqlite3_free(error);
        if (check != SQLITE_OK)
            fail(check);
        m_catalog = std::make_unique<oracle::SqliteCatalog>(m_db);
        loadHostRoutinesAndLogOn(m_db, params);
    } catch (...) {
        close();
        throw;
    }
}

void EmbeddedEngine::run(const char *statement)
{
    if (!m_db)
        throw DatabaseError(QStringLiteral("The database is not open"));
    const int rc = sqlite3_exec(m_db, statement, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void EmbeddedEngine::startTransaction()
{
    run("BEGIN");
}

void EmbeddedEngine::commit()
{
    // Autocommit is on when no transaction is open, and COMMIT would then be an error; so a call
    // without a transaction does nothing.
    if (m_db && !sqlite3_get_autocommit(m_db))
        run("COMMIT");
}

void EmbeddedEngine::rollback()
{
    // SQLite ends a transaction by itself after some errors, such as a full disk; a rollback that
    // follows then does nothing instead of raising a second error.
    if (m_db && !sqlite3_get_autocommit(m_db))
        run("ROLLBACK");
}

void EmbeddedEngine::close()
{
    // Statements and catalog use the handle, so they go first. A statement still held by execute
    // delays the real closing, which sqlite3_close_v2 allows. A second call finds nothing to do.
    m_statements.clear();
    m_catalog.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

std::shared_ptr<EmbeddedEngine::Prepared> EmbeddedEngine::prepare(const QString &statement)
{
    if (auto it = m_statements.find(statement); it != m_statements.end())
        return it.value();
    auto prepared = std::make_shared<Prepared>();
    prepared->translation = oracle::translate(statement, m_catalog.get());
    const QByteArray sql = prepared->translation.sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    // Owned before the checks, so that a throw below does not leak the statement.
    prepared->stmt.reset(raw);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!raw)
        throw DatabaseError(QStringLiteral("Empty statement"));
    // tail points past the first statement: "a; b" leaves " b" and is refused, while a closing
    // semicolon leaves nothing.
    if (tail && !QByteArray(tail).trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Only one statement can run at a time"));
    // A role statement holds a password: it is run and dropped, never kept.
    if (statement.trimmed().startsWith(QLatin1String("SET ROLE"), Qt::CaseInsensitive))
        return prepared;
    // A full cache is emptied whole; only statements that passed the checks above get in.
    if (m_statements.size() >= kStatementCacheLimit)
        m_statements.clear();
    m_statements.insert(statement, prepared);
    return prepared;
}

ResultSet EmbeddedEngine::execute(const QString &statement, const std::vector<Param> &params, bool wantRows)
{
    if (!m_db)
        throw DatabaseError(QStringLiteral("The database session is not open"));
    // Held here so that a statement dropped from the cache meanwhile lives to the end of its run.
    const std::shared_ptr<Prepared> prepared = prepare(statement);
    sqlite3_stmt *stmt = prepared->stmt.get();
    ResetOnExit reset(stmt);

    const int count = sqlite3_bind_parameter_count(stmt);
    QString sysdate;
    for (int i = 1; i <= count; ++i) {
        // SQLite numbers parameters from 1, and the name comes with its prefix, so +1 turns ":ID"
        // into "ID".
        const char *rawName = sqlite3_bind_parameter_name(stmt, i);
        const QString name = rawName ? QString::fromUtf8(rawName + 1) : QString();
        int rc = SQLITE_OK;
        if (name.compare(QLatin1String(kSysdateParam), Qt::CaseInsensitive) == 0) {
            // One server clock reading for the whole statement.
            if (sysdate.isNull())
                sysdate = hostSysdate(m_db);
            rc = bindText(stmt, i, sysdate);
        } else {
            const Param *param = nullptr;
            for (const Param &p : params)
                if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
                    param = &p;
            if (!param)
                throw DatabaseError(QStringLiteral("Parameter '%1' has no value").arg(name));
            rc = bindParam(stmt, i, *param);
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }

    ResultSet rs;
    const int columns = sqlite3_column_count(stmt);
    // Checked before the first step, so a write sent here has not run when the error is thrown.
    if (wantRows && columns == 0)
        throw DatabaseError(QStringLiteral("The statement returns no rows"));
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Rows are not wanted, but stepping goes on, as the statement has finished only at
        // SQLITE_DONE.
        if (!wantRows)
            continue;
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i)
            row[static_cast<size_t>(i)] = columnValue(stmt, i);
        rs.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        fail(rc);

    if (!wantRows) {
        // After a read-only statement sqlite3_changes still holds the count of an earlier write,
        // hence the 0.
        rs.rowsAffected = sqlite3_stmt_readonly(stmt) ? 0 : sqlite3_changes(m_db);
        return rs;
    }
    for (int i = 0; i < columns; ++i) {
        ResultColumn c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char *decl = sqlite3_column_decltype(stmt, i);
        int size = 0;
        // Expressions have no declared type and give a null decl; their type needs all the rows,
        // which is why columns are described after the loop.
        const auto declared = decl ? sourceTypeOfDecl(QString::fromUtf8(decl), &size) : std::nullopt;
        c.type = declared ? *declared : sourceTypeOfValues(rs.rows, static_cast<size_t>(i), &size);
        c.size = size;
        // Comes after the typing, so that sourceTypeOfValues has seen the column's values as
        // columnValue made them.
        normaliseColumn(rs.rows, static_cast<size_t>(i), c.type.type);
        rs.columns.push_back(c);
    }
    return rs;
}

} // namespace r10::data::embedded

namespace r10::data {

std::unique_ptr<Engine> makeEmbeddedEngine()
{
    return std::make_unique<embedded::EmbeddedEngine>();
}

} // namespace r10::data
