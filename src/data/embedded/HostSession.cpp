/*
 * Turns an already opened SQLite handle into the host's database and converts values between the
 * two. A handle first gets its settings and Oracle functions, then the extension with the host
 * routines, and last the logon, which calls a function by SQL and so needs the extension loaded
 * before it. The caller keeps ownership of the handle throughout. Failed calls to load, log on or
 * read the clock leave as DatabaseError with SQLite's message and result code.
 */
#include "data/embedded/HostSession.h"

#include "data/LoadedLibrary.h"
#include "data/embedded/ColumnTypes.h"
#include "errors/Errors.h"
#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/OracleFunctions.h"
#include "sqladapter/StatementPtr.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace r10::data::embedded {

namespace {

constexpr int kDefaultBusyTimeoutMs = 5000;

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

int bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text at once; the bytes are gone when this function
    // returns.
    return sqlite3_bind_text(s, i, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Does nothing; its address tells which loaded module this code sits in.
void anchor() {}

} // namespace

[[noreturn]] void throwHostError(sqlite3 *db, int rc)
{
    // The message belongs to the handle's latest call, so throw before using the handle again.
    // Without a handle, only the general text for the code is left.
    throw DatabaseError(db ? utf8(sqlite3_errmsg(db)) : QString::fromLatin1(sqlite3_errstr(rc)), rc);
}

QString defaultHostExtensionPath()
{
    const QString library = loaded::fileHolding(reinterpret_cast<const void *>(&anchor));
    const QString dir =
        library.isEmpty() ? QCoreApplication::applicationDirPath() : QFileInfo(library).absolutePath();
    return dir + QLatin1Char('/') + QString::fromLatin1(kExtensionFile);
}

void configureHostHandle(sqlite3 *db, const ConnectionParams &params)
{
    // Codes then tell causes apart: a unique violation arrives as 2067, not as the plain
    // constraint code 19.
    sqlite3_extended_result_codes(db, 1);
    bool ok = false;
    const int timeout = params.Value(QStringLiteral("BusyTimeout")).toInt(&ok);
    // "250" waits 250 ms and "0" does not wait at all; a missing, non-numeric or negative value
    // gives 5000.
    sqlite3_busy_timeout(db, ok && timeout >= 0 ? timeout : kDefaultBusyTimeoutMs);
    // A misspelt "COLUMN" must fail, not turn into a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    oracle::registerOracleFunctions(db);
}

void loadHostRoutinesAndLogOn(sqlite3 *db, const ConnectionParams &params)
{
    const QString setting = qEnvironmentVariable(kExtensionSetting).trimmed();
    // "none": a bare engine without the host's routines and without logon.
    if (setting.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return;
    const QString path = setting.isEmpty() ? defaultHostExtensionPath() : setting;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char *error = nullptr;
    const int rc = sqlite3_load_extension(db, path.toUtf8().constData(), kExtensionEntry, &error);
    // Switched off before the result is looked at, so loading stays disabled after a failure too.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (rc != SQLITE_OK) {
        // The text is copied first, because the buffer is SQLite's and is freed on the next line.
        const QString message = error ? QString::fromUtf8(error) : QString::fromLatin1(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(
            QStringLiteral("Cannot load the host database extension '%1': %2").arg(path, message), rc);
    }

    const QByteArray logon =
        QStringLiteral("SELECT \"%1\"(?1, ?2)").arg(QLatin1String(kLogonFunction)).toUtf8();
    sqlite3_stmt *raw = nullptr;
    int step = sqlite3_prepare_v2(db, logon.constData(), -1, &raw, nullptr);
    StatementPtr stmt(raw);
    if (step != SQLITE_OK)
        throwHostError(db, step);
    bindText(raw, 1, params.Value(QStringLiteral("User_Name")));
    bindText(raw, 2, params.Value(QStringLiteral("Password")));
    step = sqlite3_step(raw);
    // The function's result is not read: a refusal shows only as an error from this step.
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        throwHostError(db, step);
}

QString hostSysdate(sqlite3 *db)
{
    const QByteArray sql = QStringLiteral("SELECT \"%1\"()").arg(QLatin1String(kSysdateFunction)).toUtf8();
    sqlite3_stmt *raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr);
    StatementPtr stmt(raw);
    if (rc != SQLITE_OK)
        throwHostError(db, rc);
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW)
        throwHostError(db, rc);
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
}

QString storedTimestamp(const QDateTime &dt)
{
    // Fractions of a second are dropped, and no time zone is converted or written.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void normaliseColumn(std::vector<std::vector<QVariant>> &rows, size_t column, SourceType type)
{
    for (auto &row : rows) {
        QVariant &v = row[column];
        if (v.isNull())
            continue;
        // Text that does not parse as a time stamp stays text.
        if (type == SourceType::DateTime && v.typeId() == QMetaType::QString) {
            const QDateTime dt = parseStoredTimestamp(v.toString());
            if (dt.isValid())
                v = dt;
        } else if (type == SourceType::String && v.typeId() != QMetaType::QString) {
            // 15 digits hide binary rounding: 0.1 + 0.2 becomes "0.3", not "0.30000000000000004".
            v = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
        }
    }
}

} // namespace r10::data::embedded
