// The host database over Qt's own SQLite driver: the same file, adapter and host routines as
// the embedded engine, but every statement, binding and fetch goes through Qt SQL. It runs the
// Qt SQL engine's code paths on this machine, where Oracle's driver cannot run.
#include "data/Engines.h"
#include "data/LoadedLibrary.h"
#include "data/embedded/ColumnTypes.h"
#include "data/embedded/HostSession.h"
#include "data/qtsql/QtSqlEngine.h"
#include "errors/Errors.h"
#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/OracleDialect.h"
#include "sqladapter/SqliteCatalog.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

namespace r10::data::embedded {

namespace {

// The hidden SYSDATE parameter under a name every Qt driver reads as one placeholder.
const QString kHiddenSysdate = QStringLiteral("R10_HOST_SYSDATE");

// The host routines are loaded into the driver's handle through this module's SQLite: both
// must be one library, or the handle would be used by code that did not make it.
bool driverSharesOurSqlite(const QSqlDriver *driver)
{
    return loaded::symbolBeside(driver->metaObject(), "sqlite3_open_v2") ==
           reinterpret_cast<void *>(&sqlite3_open_v2);
}

template <typename T> T *handleOf(const QVariant &v, const char *typeName)
{
    if (!v.isValid() || qstrcmp(v.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<T *const *>(v.constData());
}

class QtSqliteDialect : public QtSqlDialect
{
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString missingDriverMessage() const override
    {
        return QStringLiteral("Qt's SQLite driver QSQLITE is not available: install it (Debian package "
                              "libqt6sql6-sqlite)");
    }

    void configure(QSqlDatabase &db, const ConnectionParams &params) override
    {
        const QString database = params.Value(QStringLiteral("Database"));
#ifdef _WIN32
        // Qt for Windows links SQLite into qsqlite.dll, a second copy the routines cannot join.
        throw DatabaseError(QStringLiteral("'%1': Qt's SQLite driver cannot be used on Windows (its SQLite "
                                           "is a copy of its own, which the host routines cannot be loaded "
                                           "into); open the demo database as 'sqlite:PATH'")
                                .arg(database));
#endif
        const QString path = database.mid(database.indexOf(QLatin1Char(':')) + 1).trimmed();
        if (path.isEmpty())
            throw DatabaseError(QStringLiteral("No database file given in '%1'").arg(database));
        // The driver would create a missing file; a missing host database is an error to report.
        if (!QFileInfo(path).isFile())
            throw DatabaseError(QFileInfo::exists(path)
                                    ? QStringLiteral("Database '%1' is not a file (a folder?)").arg(path)
                                    : QStringLiteral("Database file '%1' does not exist").arg(path));
        if (QFileInfo(path).size() == 0)
            throw DatabaseError(
                QStringLiteral(
                    "Database file '%1' is empty: not a host database (make one with r10host demo-db)")
                    .arg(path));
        db.setDatabaseName(path);
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    }

    void afterOpen(QSqlDatabase &db, const ConnectionParams &params) override
    {
        sqlite3 *handle = handleOf<sqlite3>(db.driver()->handle(), "sqlite3*");
        if (!handle)
            throw DatabaseError(QStringLiteral("Qt's SQLite driver gave no SQLite handle"));
        if (!driverSharesOurSqlite(db.driver()))
            throw DatabaseError(QStringLiteral("Qt's SQLite driver does not use this program's SQLite "
                                               "library; the host routines cannot be loaded into it"));
        configureHostHandle(handle, params);
        m_catalog = std::make_unique<oracle::SqliteCatalog>(handle);
        loadHostRoutinesAndLogOn(handle, params);
        m_db = handle;
    }

    void beforeClose() override
    {
        m_catalog.reset();
        m_db = nullptr;
    }

    ServerText serverText(const QString &statement) override
    {
        const oracle::Translation tr = oracle::translate(statement, m_catalog.get());
        ServerText text{tr.sql, {}};
        if (tr.usesSysdate) {
            text.sql.replace(QLatin1Char(':') + QLatin1String(kSysdateParam),
                             QLatin1Char(':') + kHiddenSysdate);
            Param sysdate(kHiddenSysdate);
            sysdate.SetAsString(hostSysdate(m_db));
            text.hidden.push_back(sysdate);
        }
        return text;
    }

    // Dates as the host database stores them; Oracle keeps no empty strings.
    QVariant bound(const Param &p) const override
    {
        if (p.IsNull())
            return QtSqlDialect::bound(p);
        switch (p.DataType()) {
        case ParamType::Date:
            return storedTimestamp(QDateTime(p.Value().toDate(), QTime(0, 0)));
        case ParamType::DateTime:
            return storedTimestamp(p.Value().toDateTime());
        case ParamType::String:
            if (p.Value().toString().isEmpty())
                return QVariant(QMetaType::fromType<QString>());
            break;
        default:
            break;
        }
        return QtSqlDialect::bound(p);
    }

    // The declared Oracle type of each column, as the embedded engine reads it; expressions
    // without one are typed from their values once fetched.
    std::vector<ResultColumn> describe(const QSqlQuery &q) const override
    {
        auto *stmt = handleOf<sqlite3_stmt>(q.result()->handle(), "sqlite3_stmt*");
        if (!stmt)
            throw DatabaseError(QStringLiteral("Qt's SQLite driver gave no statement handle"));
        std::vector<ResultColumn> columns;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            ResultColumn c;
            c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char *decl = sqlite3_column_decltype(stmt, i);
            int size = 0;
            const auto declared = decl ? sourceTypeOfDecl(QString::fromUtf8(decl), &size) : std::nullopt;
            c.type = declared ? *declared : SourceColumnType{SourceType::Unknown, 0, 0};
            c.size = size;
            columns.push_back(c);
        }
        return columns;
    }

    void settle(std::vector<ResultColumn> &columns, std::vector<std::vector<QVariant>> &rows) const override
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            ResultColumn &c = columns[i];
            if (c.type.type == SourceType::Unknown)
                c.type = sourceTypeOfValues(rows, i, &c.size);
            normaliseColumn(rows, i, c.type.type);
        }
    }

private:
    sqlite3 *m_db = nullptr;
    std::unique_ptr<oracle::SqliteCatalog> m_catalog;
};

} // namespace

} // namespace r10::data::embedded

namespace r10::data {

std::unique_ptr<Engine> makeQtSqliteEngine()
{
    return std::make_unique<QtSqlEngine>(std::make_unique<embedded::QtSqliteDialect>());
}

} // namespace r10::data
