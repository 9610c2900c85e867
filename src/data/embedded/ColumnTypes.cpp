/*
 * Works out which source type an embedded column has, so the map rules can treat it like a
 * driver's column. sourceTypeOfDecl reads the declared type; where that yields nothing,
 * sourceTypeOfValues judges by the fetched values. parseStoredTimestamp reads the text form in
 * which dates are stored.
 */
#include "data/embedded/ColumnTypes.h"

#include <QDateTime>
#include <QRegularExpression>

namespace r10::data::embedded {

std::optional<SourceColumnType> sourceTypeOfDecl(const QString &declType, int *size)
{
    // Built once and shared by later calls, as compiling a pattern is costly; matched against
    // trimmed upper-case text.
    static const QRegularExpression number(
        QStringLiteral("^NUMBER\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)$"));
    static const QRegularExpression text(
        QStringLiteral("^N?(?:VARCHAR2|VARCHAR|CHAR)\\s*\\(\\s*(\\d+)(?:\\s+(?:BYTE|CHAR))?\\s*\\)$"));
    const QString d = declType.trimmed().toUpper();
    *size = 0;
    if (d.isEmpty())
        return std::nullopt;
    if (const auto m = number.match(d); m.hasMatch()) {
        const int p = m.captured(1).toInt();
        // NUMBER(10,2) gives FmtBCD 10, 2 and NUMBER(10) gives BCD 10, 0. A negative scale, as in
        // NUMBER(5,-2), also ends as BCD with scale 0.
        const int s = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        if (s > 0)
            return SourceColumnType{SourceType::FmtBCD, p, s};
        return SourceColumnType{SourceType::BCD, p, 0};
    }
    if (d == QLatin1String("NUMBER"))
        return SourceColumnType{SourceType::FmtBCD, 38, 38};
    // VARCHAR2(30 CHAR) sets size to 30; the types matched further down leave it 0.
    if (const auto m = text.match(d); m.hasMatch()) {
        *size = m.captured(1).toInt();
        return SourceColumnType{SourceType::String, 0, 0};
    }
    if (d == QLatin1String("DATE") || d.startsWith(QLatin1String("TIMESTAMP")))
        return SourceColumnType{SourceType::DateTime, 0, 0};
    if (d == QLatin1String("BLOB"))
        return SourceColumnType{SourceType::Blob, 0, 0};
    if (d == QLatin1String("CLOB"))
        return SourceColumnType{SourceType::String, 0, 0};
    return std::nullopt;
}

QDateTime parseStoredTimestamp(const QString &text)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    if (stamp.match(text).hasMatch())
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Ten characters that are no date give an invalid QDate, and so an invalid result.
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime();
}

SourceColumnType sourceTypeOfValues(const std::vector<std::vector<QVariant>> &rows, size_t column, int *size)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    bool numbers = false, texts = false, blobs = false, allStamps = true;
    int longest = 0;
    for (const auto &row : rows) {
        const QVariant &v = row[column];
        if (v.isNull())
            continue;
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Double:
            numbers = true;
            break;
        case QMetaType::QByteArray:
            blobs = true;
            break;
        default: {
            texts = true;
            const QString s = v.toString();
            longest = std::max(longest, static_cast<int>(s.size()));
            // The stamp needs a time part, so one bare date makes the column text.
            if (!stamp.match(s).hasMatch())
                allStamps = false;
        }
        }
    }
    *size = 0;
    // One kind alone decides; a mix, no rows or only nulls end as String, sized by the longest
    // text or 0.
    if (texts && !numbers && !blobs && allStamps)
        return {SourceType::DateTime, 0, 0};
    if (numbers && !texts && !blobs)
        return {SourceType::FmtBCD, 38, 38};
    if (blobs && !texts && !numbers)
        return {SourceType::Blob, 0, 0};
    *size = longest;
    return {SourceType::String, 0, 0};
}

} // namespace r10::data::embedded
