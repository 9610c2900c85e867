/*
 * Converts values into a field's storage type and orders stored values. storageFromEngine is
 * lenient: what does not convert is returned as it came, so a fetch does not fail over one value.
 * storageFromUser is strict and throws instead. Both share integerOfWidth, whose empty result
 * means the number does not fit; compareValues works on the stored forms, and sameValue rests on
 * it.
 */
#include "data/ValueConversion.h"

#include "data/Formatting.h"
#include "errors/Errors.h"

#include <cmath>
#include <limits>
#include <optional>

namespace r10::data {

namespace {

bool isDateVariant(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

QDateTime asDateTime(const QVariant &v)
{
    // A bare date counts as midnight of that day.
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}

// The whole number in the field's storage; nothing when the storage cannot hold it (a value
// cut to 32 bits would read back as another number).
std::optional<QVariant> integerOfWidth(FieldType t, qint64 v)
{
    if (t == FieldType::Int64)
        return QVariant::fromValue(v);
    // SByte and Int16 are also stored as int, so int's limits apply to them too.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return QVariant(static_cast<int>(v));
}

// The nearest whole number, half away from zero; nothing beyond 64 bits or for NaN.
std::optional<qint64> roundedWhole(double d)
{
    // Written as a negated less-than so that NaN, which fails this comparison, is turned away. The
    // bound lies just under 2^63, about 9.223e18, which keeps llround in range.
    if (!(std::fabs(d) < 9.2e18))
        return std::nullopt;
    return std::llround(d);
}

std::optional<QVariant> integerOfWidth(FieldType t, double d)
{
    // 2.5 gives 3 and -2.5 gives -3 before the width is checked.
    const std::optional<qint64> whole = roundedWhole(d);
    return whole ? integerOfWidth(t, *whole) : std::nullopt;
}

// Storage of a value assigned by code, or the platform's conversion error naming it.
QVariant userInteger(const std::optional<QVariant> &stored, const QString &given)
{
    if (!stored)
        throw ConversionError::notAnInteger(given);
    return *stored;
}

} // namespace

bool isIntegerType(FieldType t)
{
    return t == FieldType::SByte || t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Int64;
}

bool isNumericType(FieldType t)
{
    return isIntegerType(t) || t == FieldType::Double;
}

QVariant storageFromEngine(FieldType t, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (isIntegerType(t)) {
        // Doubles are rounded here: 2.6 becomes 3. One too large for the field, such as 3e9 for
        // Int32, is handed back unchanged.
        if (v.typeId() == QMetaType::Double)
            return integerOfWidth(t, v.toDouble()).value_or(v);
        bool ok = false;
        // Text must be a whole number to convert; "12.5" leaves ok false and stays text.
        const qint64 n = v.toLongLong(&ok);
        return ok ? integerOfWidth(t, n).value_or(v) : v;
    }
    switch (t) {
    case FieldType::Double: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case FieldType::String:
        return isNumberVariant(v) && v.typeId() == QMetaType::Double ? QVariant(floatToStr(v.toDouble()))
                                                                     : QVariant(v.toString());
    case FieldType::DateTime: {
        if (isDateVariant(v))
            return asDateTime(v);
        // The form with a time is tried first, then the bare date, which yields midnight; other
        // text is kept.
        QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd"));
        return dt.isValid() ? QVariant(dt) : v;
    }
    case FieldType::Blob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    case FieldType::Boolean:
        return QVariant(v.toBool());
    default:
        return v;
    }
}

QVariant storageFromUser(FieldType t, int size, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    if (isIntegerType(t)) {
        if (text)
            return userInteger(integerOfWidth(t, strToInt(v.toString())), v.toString());
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return userInteger(integerOfWidth(t, v.toDouble()), floatToStr(v.toDouble()));
        // The day number is floored, not rounded, so an afternoon does not move to the next day:
        // 45000.75 gives 45000.
        if (isDateVariant(v))
            return userInteger(integerOfWidth(t, std::floor(dateTimeToDays(asDateTime(v)))),
                               dateTimeToStr(asDateTime(v)));
        return userInteger(integerOfWidth(t, v.toLongLong()), v.toString());
    }
    switch (t) {
    case FieldType::Double:
        if (text)
            return QVariant(strToFloat(v.toString()));
        if (isDateVariant(v))
            return QVariant(dateTimeToDays(asDateTime(v)));
        return QVariant(v.toDouble());
    case FieldType::String: {
        QString s;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            s = floatToStr(v.toDouble());
        else if (isDateVariant(v))
            s = dateTimeToStr(asDateTime(v));
        else if (v.typeId() == QMetaType::Bool)
            s = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            s = v.toString();
        // The cut counts UTF-16 units, and a size of 0 means no limit.
        if (size > 0 && s.size() > size)
            s.truncate(size);
        return QVariant(s);
    }
    case FieldType::DateTime:
        if (text)
            return QVariant(strToDateTime(v.toString()));
        if (isNumberVariant(v)) {
            // A number is read as a count of days; one that gives no valid date is reported with
            // the number in the message.
            const QDateTime dt = daysToDateTime(v.toDouble());
            if (!dt.isValid())
                throw ConversionError(
                    QStringLiteral("'%1' is not a valid date and time").arg(floatToStr(v.toDouble())));
            return QVariant(dt);
        }
        return QVariant(asDateTime(v));
    case FieldType::Blob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    case FieldType::Boolean:
        if (text) {
            // Only the two words are accepted, in any case and with blanks around them; "1" as
            // text throws, while the number 1 goes through toBool.
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return QVariant(true);
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return QVariant(false);
            throw ConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(v.toString()));
        }
        return QVariant(v.toBool());
    default:
        return v;
    }
}

int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    // Two nulls compare equal, which makes sameValue true for them.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumberVariant(a) && isNumberVariant(b)) {
        // Two integers are compared as qint64, because a double has 53 bits of precision:
        // 9007199254740993 and 9007199254740992 would come out equal.
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double &&
            a.typeId() != QMetaType::Float && b.typeId() != QMetaType::Float) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDateVariant(a) && isDateVariant(b)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // QByteArray's compare promises a sign, not exactly -1 or 1, so callers should test the result
    // against 0.
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return a.toByteArray().compare(b.toByteArray());
    // What is left, mixed kinds included, is compared as text: the number 10 against the text "9"
    // gives -1.
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    return compareValues(a, b) == 0;
}

} // namespace r10::data
