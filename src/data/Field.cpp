/*
 * Converts the current record's value of one column into the types callers ask for. Each typed
 * read starts from Value(), which asks the owning dataset, and then picks its conversion by the
 * type the variant really holds, not by the declared field type. Text conversions rely on the
 * shared formatting functions, and unreadable text ends in a ConversionError.
 */
#include "data/Field.h"

#include "data/DataSet.h"
#include "data/Formatting.h"
#include "errors/Errors.h"

#include <cmath>
#include <limits>

namespace r10::data {

namespace {

bool isStoredNumber(const QVariant &v)
{
    const int id = v.typeId();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Double;
}

// With the default floating-point rounding mode, 2.5 gives 2 and 3.5 gives 4.
qint64 roundToInteger(double d)
{
    // The platform rounds halves to the even neighbour here.
    return static_cast<qint64>(std::nearbyint(d));
}

} // namespace

Field::Field(DataSet &owner, int index, QString name, FieldType type, int size)
    : m_owner(&owner), m_index(index), m_name(std::move(name)), m_type(type), m_size(size)
{
}

bool Field::IsNull() const
{
    return Value().isNull();
}

QVariant Field::Value() const
{
    const QVariant v = m_owner->CurrentValue(m_index);
    return v.isValid() ? v : QVariant();
}

QString Field::TextFor(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return floatToStr(v.toDouble());
    case QMetaType::QDateTime:
        return dateTimeToStr(v.toDateTime());
    case QMetaType::QDate:
        // A plain date becomes midnight of that day, for which dateTimeToStr prints no time.
        return dateTimeToStr(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::DisplayTextFor(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return QString();
    // The format applies to stored numbers and date-times only; text, plain dates and booleans
    // fall through to TextFor even when a format is set.
    if (!m_displayFormat.isEmpty()) {
        if (isStoredNumber(v))
            return formatFloat(m_displayFormat, v.toDouble());
        if (v.typeId() == QMetaType::QDateTime)
            return formatDateTime(m_displayFormat, v.toDateTime());
    }
    return TextFor(v);
}

QString Field::AsString() const
{
    return TextFor(Value());
}

QString Field::DisplayText() const
{
    return DisplayTextFor(Value());
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::QString:
        return strToFloat(v.toString());
    case QMetaType::QDateTime:
        return dateTimeToDays(v.toDateTime());
    default:
        return v.toDouble();
    }
}

qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString:
        return strToInt(v.toString());
    case QMetaType::Double:
        return roundToInteger(v.toDouble());
    case QMetaType::QDateTime:
        // Floor keeps the day number for dates before the epoch too: 29/12/1899 06:00 is -0.75
        // days and gives -1, where a plain cast would give 0.
        return static_cast<qint64>(std::floor(dateTimeToDays(v.toDateTime())));
    default:
        return v.toLongLong();
    }
}

int Field::AsInteger() const
{
    const qint64 v = AsLargeInt();
    // Checked before narrowing, because the cast would silently change a value that does not fit
    // an int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw ConversionError::notAnInteger(AsString());
    return static_cast<int>(v);
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QDateTime();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return strToDateTime(v.toString());
    default:
        // Other types are read as a day count, so a number outside years 1 to 9999 gives an
        // invalid date-time.
        return daysToDateTime(v.toDouble());
    }
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QByteArray();
    // Values that are not raw bytes are sent as the UTF-8 form of their display-independent text,
    // without DisplayFormat.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : AsString().toUtf8();
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw ConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(v.toString()));
    }
    // A stored number is true when it differs from zero, so 0.5 is true.
    return isStoredNumber(v) ? v.toDouble() != 0.0 : v.toBool();
}

void Field::SetValue(const QVariant &v)
{
    m_owner->SetCurrentValue(m_index, v);
}

} // namespace r10::data
