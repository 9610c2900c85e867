/*
 * Reads the same database in two ways, as rows of text that can be compared cell by cell. fetch
 * walks a product Query and passes each value through canonical, while RawDb::rows runs SQL
 * straight on SQLite and applies matching rules, sharing canonicalNumber for numbers and kNull for
 * nulls and empty text. A change to the text form on one path needs the same change on the other.
 */
#include "CorpusSupport.h"

#include "data/Query.h"
#include "errors/Errors.h"
#include "sqladapter/EmbeddedProtocol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace corpus {

QString serverPrefix()
{
    const QString prefix = qEnvironmentVariable("R10_TEST_SERVER_PREFIX");
    return prefix.isEmpty() ? QStringLiteral("sqlite:") : prefix;
}

QString canonicalNumber(double d)
{
    // An integer 5 and a double 5.0 both read "5". The finite test and the 1e15 limit keep the
    // cast to qint64 in range.
    if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(static_cast<qint64>(d));
    // Twelve significant digits drop binary rounding noise, so 0.1 + 0.2 reads "0.3".
    return QString::number(d, 'g', 12);
}

QString canonical(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return kNull;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A bare date gets midnight so that it equals the text a host DATE column holds.
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return canonicalNumber(v.toDouble());
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex());
    default: {
        const QString s = v.toString();
        return s.isEmpty() ? kNull : s;
    }
    }
}

QString hostExtensionPath()
{
    const QString setting = qEnvironmentVariable(r10::data::embedded::kExtensionSetting).trimmed();
    if (!setting.isEmpty())
        return setting;
    // applicationDirPath needs a QCoreApplication to exist, so a test without the setting must
    // create one first.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') +
           QString::fromLatin1(r10::data::embedded::kExtensionFile);
}

RawDb::RawDb(const QString &path)
{
    // There is no create flag, so a wrong path throws and leaves no new empty database behind.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw r10::DatabaseError(QStringLiteral("cannot open %1").arg(path));
    // SQLite refuses to load extensions until this is switched on. The option covers the C call
    // below and leaves the SQL function load_extension disabled.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char *error = nullptr;
    if (sqlite3_load_extension(m_db, hostExtensionPath().toUtf8().constData(),
                               r10::data::embedded::kExtensionEntry, &error) != SQLITE_OK) {
        // SQLite may leave error null, and its text has to be copied before it is freed.
        const QString message = QString::fromUtf8(error ? error : "unknown");
        sqlite3_free(error);
        throw r10::DatabaseError(QStringLiteral("cannot load %1: %2").arg(hostExtensionPath(), message));
    }
}

RawDb::~RawDb()
{
    sqlite3_close_v2(m_db);
}

void RawDb::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown");
        sqlite3_free(error);
        throw r10::DatabaseError(message + QStringLiteral(" in: ") + sql);
    }
}

Rows RawDb::rows(const QString &sql, const QVariantList &binds)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw r10::DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" in: ") + sql);
    // Finalizes the statement on every way out, including the throw after the loop.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(st, sqlite3_finalize);
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant &b = binds.at(i);
        // Binds go by position, item 0 to the first parameter. Types other than double, int and
        // long long go in as text, which SQLite copies because the UTF-8 buffer is gone after the
        // call.
        if (b.isNull())
            sqlite3_bind_null(st, i + 1);
        else if (b.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, b.toDouble());
        else if (b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, i + 1, b.toLongLong());
        else
            sqlite3_bind_text(st, i + 1, b.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    Rows out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                row << kNull;
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                row << canonicalNumber(sqlite3_column_double(st, c));
                break;
            case SQLITE_BLOB:
                row << QString::fromLatin1(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                                      sqlite3_column_bytes(st, c))
                                               .toHex());
                break;
            default: {
                const QString s =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
                row << (s.isEmpty() ? kNull : s);
            }
            }
        }
        out.push_back(row);
    }
    // Without this test, a statement that fails halfway would look like one with fewer rows.
    if (rc != SQLITE_DONE)
        throw r10::DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" in: ") + sql);
    return out;
}

Rows fetch(r10::data::Query &query, const QStringList &columns)
{
    const QStringList names = columns.isEmpty() ? query.FieldNames() : columns;
    // Fields are looked up once and read again after each Next, so the pointers must stay valid
    // for the whole walk.
    std::vector<r10::data::Field *> fields;
    for (const QString &n : names)
        fields.push_back(&query.FieldByName(n));
    Rows out;
    for (query.First(); !query.Eof(); query.Next()) {
        Row row;
        for (r10::data::Field *f : fields)
            row << canonical(f->Value());
        out.push_back(row);
    }
    return out;
}

Rows sorted(Rows rows)
{
    // The separator keeps cells apart: without it "a", "bc" and "ab", "c" would have equal keys.
    // The order is that of text, so "10" comes before "9".
    std::sort(rows.begin(), rows.end(),
              [](const Row &a, const Row &b) { return a.join(QChar(0x1f)) < b.join(QChar(0x1f)); });
    return rows;
}

std::string show(const Rows &rows)
{
    QString s;
    for (const Row &r : rows)
        s += QStringLiteral("  [") + r.join(QStringLiteral(" | ")) + QStringLiteral("]\n");
    return s.toStdString();
}

} // namespace corpus
