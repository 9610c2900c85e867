/*
 * Runs statements on an Oracle server through a Qt SQL connection that is registered under a name
 * unique to each engine object. The object keeps only that name and an open flag; the methods look
 * the connection up by name when they need it. A statement has its markers unified, is prepared,
 * gets its values bound by name and is executed, and its rows are copied into a ResultSet. Handles
 * must be gone before a connection is removed, which explains the inner blocks in open and close.
 */
#include "QtSqlEngine.h"

#include "../Engines.h"
#include "../Errors.h"
#include "../SqlParams.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace r10::data {

namespace {

constexpr const char *kDriverSetting = "R10_ORACLE_DRIVER";

QString errorText(const QSqlError &e)
{
    // The server's own message is preferred; errors raised by Qt or the driver carry none, and
    // then the general text is used.
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

int nativeCode(const QSqlError &e)
{
    // A code that is empty or not a plain number becomes 0.
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code : 0;
}

// Every marker written the same way, so drivers that match names exactly see one parameter.
QString canonicalMarkers(const QString &sql)
{
    // Replaced from the last marker to the first, so the offsets of those still to come stay valid
    // even if a length changes. ":id" and ":Id" both become ":ID".
    QString out = sql;
    const std::vector<ParamMarker> markers = scanParamMarkers(sql);
    for (auto it = markers.rbegin(); it != markers.rend(); ++it)
        out.replace(it->offset, it->length, QLatin1Char(':') + it->name.toUpper());
    return out;
}

// A NULL still carries the type of its parameter, so the driver binds a typed NULL; an unknown
// type is bound as text.
QVariant boundValue(const Param &p)
{
    switch (p.DataType()) {
    case ParamType::Integer:
        return p.IsNull() ? QVariant(QMetaType::fromType<qint64>()) : p.Value();
    case ParamType::Float:
        return p.IsNull() ? QVariant(QMetaType::fromType<double>()) : p.Value();
    case ParamType::Date:
        return p.IsNull() ? QVariant(QMetaType::fromType<QDate>()) : p.Value();
    case ParamType::DateTime:
        return p.IsNull() ? QVariant(QMetaType::fromType<QDateTime>()) : p.Value();
    case ParamType::Blob:
        return p.IsNull() ? QVariant(QMetaType::fromType<QByteArray>()) : p.Value();
    case ParamType::String:
    case ParamType::Unknown:
        break;
    }
    return p.IsNull() ? QVariant(QMetaType::fromType<QString>()) : p.Value();
}

// The driver's description of a column as the data-type map rules read it. For numbers
// the field's length is the precision and its precision the scale.
ResultColumn describe(const QSqlField &f)
{
    ResultColumn c;
    c.name = f.name();
    // Unknown lengths and scales come as zero or negative and count as 0 here. A Double field with
    // length 10 and precision 2 becomes FmtBCD(10, 2); with length 10 and no scale, BCD(10, 0);
    // with neither, FmtBCD(38, 38).
    const int precision = f.length() > 0 ? f.length() : 0;
    const int scale = f.precision() > 0 ? f.precision() : 0;
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        c.type = precision > 0 ? SourceColumnType{SourceType::BCD, precision, 0}
                               : SourceColumnType{SourceType::Integer, 0, 0};
        break;
    case QMetaType::Double:
        if (scale > 0)
            c.type = {SourceType::FmtBCD, precision, scale};
        else if (precision > 0 && precision <= 38)
            c.type = {SourceType::BCD, precision, 0};
        else
            c.type = {SourceType::FmtBCD, 38, 38};
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        c.type = {SourceType::DateTime, 0, 0};
        break;
    case QMetaType::QByteArray:
        c.type = {SourceType::Blob, 0, 0};
        break;
    default:
        c.type = {SourceType::String, 0, 0};
        c.size = precision;
        break;
    }
    return c;
}

} // namespace

QtSqlEngine::QtSqlEngine()
{
    // Shared by all engines and atomic, so engines created on different threads still get
    // different names.
    static QAtomicInteger<int> counter;
    m_connectionName = QStringLiteral("r10-oracle-%1").arg(counter.fetchAndAddRelaxed(1));
}

QtSqlEngine::~QtSqlEngine()
{
    close();
}

QString QtSqlEngine::driverName()
{
    // " qodbc " selects QODBC; anything else, an unset variable included, selects QOCI.
    const QString wanted = qEnvironmentVariable(kDriverSetting).trimmed().toUpper();
    return wanted == QLatin1String("QODBC") ? QStringLiteral("QODBC") : QStringLiteral("QOCI");
}

void QtSqlEngine::open(const ConnectionParams &params)
{
    // Opening again drops the previous session first, since the new one takes the same connection
    // name.
    close();
    const QString driver = driverName();
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DatabaseError(QStringLiteral("Oracle driver %1 is not available: install the Qt SQL plug-in "
                                           "for it, or choose another with %2")
                                .arg(driver, QString::fromLatin1(kDriverSetting)));
    {
        // The block ends the life of db before the method goes on; the registered connection stays
        // behind under its name.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
        db.setDatabaseName(params.Value(QStringLiteral("Database")));
        db.setUserName(params.Value(QStringLiteral("User_Name")));
        db.setPassword(params.Value(QStringLiteral("Password")));
        if (!db.open()) {
            // The error is copied and the handle emptied before the removal, because Qt warns
            // about a connection removed while still in use.
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DatabaseError(errorText(e), nativeCode(e));
        }
    }
    m_open = true;
}

void QtSqlEngine::startTransaction()
{
    // With false, Qt does not reopen a closed connection on lookup, so a lost session is not
    // silently replaced by a new one.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        throw DatabaseError(errorText(db.lastError()), nativeCode(db.lastError()));
}

void QtSqlEngine::commit()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.commit())
        throw DatabaseError(errorText(db.lastError()), nativeCode(db.lastError()));
}

void QtSqlEngine::rollback()
{
    QSqlDatabase::database(m_connectionName, false).rollback();
}

void QtSqlEngine::close()
{
    // Nothing is registered before the first open, after a failed one or after an earlier close,
    // so close may be called repeatedly.
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_open = false;
}

bool QtSqlEngine::isOpen() const
{
    // Reports what open and close last recorded; the server is not asked.
    return m_open;
}

ResultSet QtSqlEngine::execute(const QString &statement, const std::vector<Param> &params, bool wantRows)
{
    if (!m_open)
        throw DatabaseError(QStringLiteral("The Oracle session is not open"));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery q(db);
    // Rows are read once, in order, so the driver need not cache them for moving back.
    q.setForwardOnly(true);
    const QString sql = canonicalMarkers(statement);
    if (!q.prepare(sql))
        throw DatabaseError(errorText(q.lastError()), nativeCode(q.lastError()));
    // Names are taken from the unified text, so they match its markers exactly. If several
    // parameters share a name, the last one wins; a marker without a parameter gets a NULL string.
    for (const QString &name : scanParamNames(sql)) {
        const Param *p = nullptr;
        for (const Param &candidate : params)
            if (candidate.Name().compare(name, Qt::CaseInsensitive) == 0)
                p = &candidate;
        q.bindValue(QLatin1Char(':') + name, p ? boundValue(*p) : QVariant(QMetaType::fromType<QString>()));
    }
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()), nativeCode(q.lastError()));

    ResultSet rs;
    if (!q.isSelect()) {
        // This is known only after execution, so the statement has already run when the error is
        // thrown.
        if (wantRows)
            throw DatabaseError(QStringLiteral("The statement returns no rows"));
        rs.rowsAffected = q.numRowsAffected();
        return rs;
    }
    // Columns are described before the first row is fetched, so an empty result still has them.
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        rs.columns.push_back(describe(record.field(i)));
    while (q.next()) {
        std::vector<QVariant> row(static_cast<size_t>(record.count()));
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = q.value(i);
            // A typed NULL from the driver becomes an invalid QVariant, so NULLs look the same in
            // every column.
            row[static_cast<size_t>(i)] = v.isNull() ? QVariant() : v;
        }
        rs.rows.push_back(std::move(row));
    }
    // next() returns false both at the end and on a failed fetch; only the error tells a complete
    // result from a broken one.
    if (q.lastError().isValid())
        throw DatabaseError(errorText(q.lastError()), nativeCode(q.lastError()));
    return rs;
}

std::unique_ptr<Engine> makeOracleEngine()
{
    return std::make_unique<QtSqlEngine>();
}

} // namespace r10::data
