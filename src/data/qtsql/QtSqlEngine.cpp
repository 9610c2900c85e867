/*
 * Runs statements on a database through Qt SQL and turns the driver's results into ResultSet.
 * QtSqlEngine owns one named Qt connection and the sequence of open, execute and close; a
 * QtSqlDialect supplies what varies, and the Oracle one is the default. In execute() the dialect
 * rewrites the text, the engine binds values by name, runs it and fetches, then the dialect
 * describes the columns and may adjust the fetched rows. open() must succeed before execute(), and
 * driver failures there surface as DatabaseError.
 */
#include "data/qtsql/QtSqlEngine.h"

#include "data/Engines.h"
#include "data/LoadedLibrary.h"
#include "data/SqlParams.h"
#include "errors/Errors.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace r10::data {

namespace {

constexpr const char *kDriverSetting = "R10_ORACLE_DRIVER";

QString errorText(const QSqlError &e)
{
    // The server's own message is preferred; the general text serves when the failure never
    // reached the server, such as a driver problem.
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

int nativeCode(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    // Zero stands for a native code that is missing or not a number.
    return ok ? code : 0;
}

// Every marker written the same way, so drivers that match names exactly see one parameter.
QString canonicalMarkers(const QString &sql)
{
    QString out = sql;
    const std::vector<ParamMarker> markers = scanParamMarkers(sql);
    // Works from the last marker back to the first, so a replacement that changes the length
    // leaves the offsets still to be used valid. Markers :id and :Id both become :ID.
    for (auto it = markers.rbegin(); it != markers.rend(); ++it)
        out.replace(it->offset, it->length, QLatin1Char(':') + it->name.toUpper());
    return out;
}

} // namespace

// A null still carries the type of its parameter, so the driver can bind a typed null instead of
// an untyped one. String and Unknown share the text case at the end.
QVariant QtSqlDialect::bound(const Param &p) const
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

namespace {

// Oracle's describe gives every NUMBER without a declared precision (the bare type, FLOAT(b),
// and every computed number: COUNT(*), ROUND, NVL, CASE, arithmetic) the scale -127; Qt's
// driver passes that on as the field's precision and reports such a column's length as 38.
constexpr int kOracleFloatingScale = -127;

// ODBC's approximate types (SQL_FLOAT, SQL_REAL, SQL_DOUBLE), which QODBC keeps as the
// field's SQL type: several Oracle ODBC drivers describe an unconstrained NUMBER so.
bool isOdbcApproximate(int sqlType)
{
    return sqlType == 6 || sqlType == 7 || sqlType == 8;
}

// A number that may hold a fraction: the map rules' floating-point rule takes it, as the
// embedded engine takes an unconstrained NUMBER.
constexpr SourceColumnType kFloatingNumber{SourceType::FmtBCD, 38, 38};

// Reads the field's length as precision and its precision as scale. Through QOCI, NUMBER(10,2)
// gives FmtBCD 10,2, NUMBER(5,-2) gives BCD 5,0, and a scale of -127 gives the floating-point
// type. Order matters: the special scale is tested before the length, since such a column also
// reports length 38 and would otherwise pass for a whole number.
SourceColumnType numberType(const QSqlField &f, bool odbc)
{
    const int length = f.length();
    const int scale = f.precision();
    if (odbc) {
        // QODBC reports a scale of 0 as -1. DECIMAL(38,0), or no size at all, is how the
        // other drivers describe an unconstrained NUMBER, indistinguishable from NUMBER(38).
        if (isOdbcApproximate(f.typeID()))
            return kFloatingNumber;
        if (scale > 0)
            return {SourceType::FmtBCD, length > 0 ? std::min(length, 38) : 38, scale};
        // 38 itself is left out, unlike in the QOCI branch below, so that an unconstrained NUMBER
        // is not taken for a whole number and loses its fraction.
        if (length > 0 && length < 38)
            return {SourceType::BCD, length, 0};
        return kFloatingNumber;
    }
    if (scale == kOracleFloatingScale)
        return kFloatingNumber;
    if (scale > 0)
        return {SourceType::FmtBCD, length, scale};
    // NUMBER(p), NUMBER(p,-s), INTEGER: whole numbers by declaration.
    if (length > 0 && length <= 38)
        return {SourceType::BCD, length, 0};
    return kFloatingNumber;
}

} // namespace

ResultColumn describeQtField(const QSqlField &f, const QString &driver)
{
    ResultColumn c;
    c.name = f.name();
    const bool odbc = driver.compare(QLatin1String("QODBC"), Qt::CaseInsensitive) == 0;
    switch (f.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // A driver that reports a length yields a decimal of that many digits, capped at 38;
        // without one the column is a plain integer.
        c.type = f.length() > 0 ? SourceColumnType{SourceType::BCD, std::min(f.length(), 38), 0}
                                : SourceColumnType{SourceType::Integer, 0, 0};
        break;
    case QMetaType::Float:
        c.type = kFloatingNumber;
        break;
    case QMetaType::Double:
        // Numbers arrive as doubles because the dialect asks for that precision policy, so this is
        // the branch where declared precision and scale decide the type.
        c.type = numberType(f, odbc);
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
        // An unknown length, which Qt reports as a negative number, becomes 0.
        c.size = f.length() > 0 ? f.length() : 0;
        break;
    }
    return c;
}

namespace {

// Oracle as the plant runs it: statements unchanged, numbers as doubles so that the driver's
// precision and scale reach the map rules (the driver's default hands NUMBER over as text).
class OracleDialect : public QtSqlDialect
{
public:
    // Reads the environment at each call and throws if the setting names an unsupported driver, so
    // a wrong setting surfaces when a session is opened.
    QString driverName() const override { return QtSqlEngine::driverName(); }
    QString missingDriverMessage() const override
    {
        return QStringLiteral("Oracle driver %1 is not available: install the Qt SQL plug-in for it, or "
                              "choose another with %2")
            .arg(driverName(), QString::fromLatin1(kDriverSetting));
    }
    void configure(QSqlDatabase &db, const ConnectionParams &params) override
    {
        db.setDatabaseName(params.Value(QStringLiteral("Database")));
        db.setUserName(params.Value(QStringLiteral("User_Name")));
        db.setPassword(params.Value(QStringLiteral("Password")));
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    }
    ServerText serverText(const QString &statement) override { return {canonicalMarkers(statement), {}}; }
};

} // namespace

void QtSqlDialect::afterOpen(QSqlDatabase &, const ConnectionParams &) {}

void QtSqlDialect::beforeClose() {}

// Keeps the order of the record's fields, because execute() matches values to columns by position.
std::vector<ResultColumn> QtSqlDialect::describe(const QSqlQuery &q) const
{
    std::vector<ResultColumn> columns;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        columns.push_back(describeQtField(record.field(i), driverName()));
    return columns;
}

// Nothing to adjust by default: describe() has already typed the columns from the driver's record.
// A dialect that can type an expression only from its values overrides this.
void QtSqlDialect::settle(std::vector<ResultColumn> &, std::vector<std::vector<QVariant>> &) const {}

void keepQtSqlResident()
{
    // A function-local static runs the pinning once per process, however many engines are made.
    // The address of a Qt SQL function serves to identify the library to hold.
    static const bool pinned = loaded::pinHolding(reinterpret_cast<const void *>(&QSqlDatabase::drivers));
    (void)pinned;
}

QtSqlEngine::QtSqlEngine() : QtSqlEngine(std::make_unique<OracleDialect>()) {}

QtSqlEngine::QtSqlEngine(std::unique_ptr<QtSqlDialect> dialect) : m_dialect(std::move(dialect))
{
    keepQtSqlResident();
    // Qt keeps connections in a process-wide table by name, and adding a name again replaces the
    // earlier connection. The counter gives each engine its own name; only uniqueness matters, so
    // relaxed ordering is enough.
    static QAtomicInteger<int> counter;
    m_connectionName = QStringLiteral("r10-qtsql-%1").arg(counter.fetchAndAddRelaxed(1));
}

QtSqlEngine::~QtSqlEngine()
{
    close();
}

QString QtSqlEngine::driverName()
{
    // Case and surrounding blanks do not matter: " qodbc " selects QODBC. Unset or blank means
    // QOCI.
    const QString wanted = qEnvironmentVariable(kDriverSetting).trimmed().toUpper();
    if (wanted.isEmpty() || wanted == QLatin1String("QOCI"))
        return QStringLiteral("QOCI");
    if (wanted == QLatin1String("QODBC"))
        return QStringLiteral("QODBC");
    throw DatabaseError(QStringLiteral("%1=%2 is not a driver for Oracle: QOCI (the default) or QODBC")
                            .arg(QString::fromLatin1(kDriverSetting), qEnvironmentVariable(kDriverSetting)));
}

void QtSqlEngine::open(const ConnectionParams &params)
{
    // Reopening drops the previous session first, so the connection name is free again.
    close();
    const QString driver = m_dialect->driverName();
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DatabaseError(m_dialect->missingDriverMessage());
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
        m_dialect->configure(db, params);
        if (!db.open())
            throw DatabaseError(errorText(db.lastError()), nativeCode(db.lastError()));
        // Set before afterOpen(), so that if that step throws, close() still calls beforeClose()
        // and the dialect lets go of what it had set up.
        m_open = true;
        m_dialect->afterOpen(db, params);
    } catch (...) {
        // The local QSqlDatabase is already destroyed when this handler runs, so close() can
        // remove the connection without a copy still in use.
        close();
        throw;
    }
}

void QtSqlEngine::startTransaction()
{
    // The false argument keeps Qt from opening a closed connection just because it is looked up.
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

// Reports no failure, unlike startTransaction() and commit().
void QtSqlEngine::rollback()
{
    QSqlDatabase::database(m_connectionName, false).rollback();
}

// May be called repeatedly, and also after a failed open(): without a registered connection it
// does nothing.
void QtSqlEngine::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    // Runs while the driver's handle is still valid, because a dialect may hold objects built on
    // it.
    if (m_open)
        m_dialect->beforeClose();
    m_open = false;
    {
        // The inner scope ends this copy before removeDatabase(), which expects no QSqlDatabase
        // object to be using the connection any more.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool QtSqlEngine::isOpen() const
{
    return m_open;
}

ResultSet QtSqlEngine::execute(const QString &statement, const std::vector<Param> &params, bool wantRows)
{
    if (!m_open)
        throw DatabaseError(QStringLiteral("The database session is not open"));
    const QtSqlDialect::ServerText text = m_dialect->serverText(statement);
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery q(db);
    // Has to be set before the statement runs; it spares the driver from caching rows, which are
    // read here once and in order.
    q.setForwardOnly(true);
    if (!q.prepare(text.sql))
        throw DatabaseError(errorText(q.lastError()), nativeCode(q.lastError()));
    // The search does not stop at a match, so the last of several parameters with the same name
    // wins.
    const auto find = [](const std::vector<Param> &list, const QString &name) -> const Param * {
        const Param *found = nullptr;
        for (const Param &candidate : list)
            if (candidate.Name().compare(name, Qt::CaseInsensitive) == 0)
                found = &candidate;
        return found;
    };
    // Names are taken from the rewritten text, since that is what was prepared and it may name
    // hidden parameters. A hidden value goes before a caller's parameter of the same name, and a
    // name found in neither list is bound as a null string.
    for (const QString &name : scanParamNames(text.sql)) {
        const Param *p = find(text.hidden, name);
        if (!p)
            p = find(params, name);
        q.bindValue(QLatin1Char(':') + name,
                    p ? m_dialect->bound(*p) : QVariant(QMetaType::fromType<QString>()));
    }
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()), nativeCode(q.lastError()));

    ResultSet rs;
    // Whether there are rows is known only after exec(), so the statement has already run when
    // this error is thrown.
    if (!q.isSelect()) {
        if (wantRows)
            throw DatabaseError(QStringLiteral("The statement returns no rows"));
        rs.rowsAffected = q.numRowsAffected();
        return rs;
    }
    rs.columns = m_dialect->describe(q);
    const size_t count = rs.columns.size();
    while (q.next()) {
        if (!wantRows)
            continue; // a routine called as a query: run to the end, keep nothing
        std::vector<QVariant> row(count);
        for (size_t i = 0; i < count; ++i) {
            const QVariant v = q.value(static_cast<int>(i));
            // Typed nulls from the driver become one plain invalid QVariant, so null looks the
            // same in every column.
            row[i] = v.isNull() ? QVariant() : v;
        }
        rs.rows.push_back(std::move(row));
    }
    // next() returns false both at the end and on a failed fetch; only the error tells them apart,
    // and without this check a cut-off result would pass for a complete one.
    if (q.lastError().isValid())
        throw DatabaseError(errorText(q.lastError()), nativeCode(q.lastError()));
    if (!wantRows) {
        rs.columns.clear();
        return rs;
    }
    // Comes after the last fetch because a dialect may need all values of a column to determine
    // its type.
    m_dialect->settle(rs.columns, rs.rows);
    return rs;
}

std::unique_ptr<Engine> makeOracleEngine()
{
    return std::make_unique<QtSqlEngine>();
}

} // namespace r10::data
