/*
 * Turns variants into the text a report prints. formatValue picks the path by the value's type:
 * numbers go to formatNumber or, without a pattern, to plainNumber; dates go to formatDateTime
 * with the given pattern or the settings' own; other types print as their string. Null and invalid
 * values give empty text. The separators come from the settings, so those in a pattern mark places
 * and are not themselves printed.
 */
#include "reportkit/DisplayFormat.h"

#include "data/Formatting.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace r10::reportkit {

namespace {

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Count of one repeated letter at pos (case-insensitive).
int runLength(const QString &s, int pos)
{
    const QChar c = s.at(pos).toLower();
    int n = 0;
    while (pos + n < s.size() && s.at(pos + n).toLower() == c)
        ++n;
    return n;
}

QString groupDigits(const QString &digits, QChar separator)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes in where the digits left are a multiple of three: "1234567" gets one
        // before i = 1 and one before i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

QString plainNumber(const QVariant &v, const data::FormatSettings &settings)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 prints as 0.3.
        QString text = QString::number(v.toDouble(), 'g', 15);
        text.replace(QLatin1Char('.'), settings.decimalSeparator);
        return text;
    }
    return v.toString();
}

} // namespace

QString formatDateTime(const QDateTime &value, const QString &pattern, const data::FormatSettings &settings)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i).toLower();
        // Takes a whole run of one letter, in either case, so "dd" is one day and not two. The run
        // holds at least the letter at i, so the loop moves on each time.
        const int n = runLength(pattern, i);
        if (c == QLatin1Char('d')) {
            out += n >= 2 ? twoDigits(d.day()) : QString::number(d.day());
        } else if (c == QLatin1Char('m')) {
            out += n >= 2 ? twoDigits(d.month()) : QString::number(d.month());
        } else if (c == QLatin1Char('y')) {
            out += n >= 4 ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))
                          : twoDigits(d.year() % 100);
        } else if (c == QLatin1Char('h')) {
            out += n >= 2 ? twoDigits(t.hour()) : QString::number(t.hour());
        } else if (c == QLatin1Char('n')) {
            out += n >= 2 ? twoDigits(t.minute()) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += n >= 2 ? twoDigits(t.second()) : QString::number(t.second());
        } else if (c == QLatin1Char('/')) {
            out += QString(n, settings.dateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(n, settings.timeSeparator);
        } else {
            out += pattern.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString formatNumber(double value, const QString &pattern, const data::FormatSettings &settings)
{
    // A missing or empty section falls back to the first, and the minus sign is then added below;
    // a negative section of its own has to spell out its sign.
    const QStringList sections = pattern.split(QLatin1Char(';'));
    QString section = sections.value(0);
    bool signInPattern = false;
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        signInPattern = true;
    } else if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }

    // The digit part is the first run of '#', '0', ',' and '.'; the rest is printed as written.
    int start = -1;
    int end = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        const bool digitChar =
            c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
        if (digitChar && start < 0)
            start = i;
        if (digitChar && start >= 0)
            end = i + 1;
        if (!digitChar && start >= 0)
            break;
    }
    if (start < 0)
        return section;
    // For "R$ #,0.00 kg" start is 3 and end is 9: digits is "#,0.00", while "R$ " and " kg" go
    // around the number unchanged.
    const QString digits = section.mid(start, end - start);
    const int dot = static_cast<int>(digits.indexOf(QLatin1Char('.')));
    const QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString fracPart = dot < 0 ? QString() : digits.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const int decimals =
        static_cast<int>(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    const int requiredDecimals = static_cast<int>(fracPart.count(QLatin1Char('0')));

    const double magnitude = std::fabs(value);
    // Rounds to all the places the pattern offers; zeros past the required ones are cut below.
    // With "0.0##", 2.5 becomes "2.500" and then keeps one decimal, while 2.125 keeps three.
    QString fixed = QString::number(magnitude, 'f', decimals);
    QString whole = fixed;
    QString frac;
    if (const auto p = fixed.indexOf(QLatin1Char('.')); p >= 0) {
        whole = fixed.left(p);
        frac = fixed.mid(p + 1);
    }
    while (frac.size() > requiredDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Without a '0' before the point a lone zero is dropped: "#.00" shows 0.5 as ".50", with the
    // settings' separator.
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    QString number = grouping ? groupDigits(whole, settings.thousandSeparator) : whole;
    if (!frac.isEmpty())
        number += settings.decimalSeparator + frac;

    // A value that rounds to zero loses its minus: -0.001 with "0.00" prints as zero. The sign
    // stands next to the digits, after any leading text.
    const bool negative = value < 0 && !signInPattern && fixed.toDouble() != 0.0;
    return section.left(start) + (negative ? QStringLiteral("-") : QString()) + number + section.mid(end);
}

QString formatValue(const QVariant &value, const QString &pattern, bool blankWhenZero,
                    const data::FormatSettings &settings)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (data::isNumberVariant(value)) {
        const double number = value.toDouble();
        // Tests the value itself, not its rounded text: 0.001 with "0.00" still prints zeros.
        if (blankWhenZero && number == 0.0)
            return {};
        return pattern.isEmpty() ? plainNumber(value, settings) : formatNumber(number, pattern, settings);
    }
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const QDateTime dt =
            value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!pattern.isEmpty())
            return formatDateTime(dt, pattern, settings);
        QString text = formatDateTime(dt, settings.shortDateFormat, settings);
        // Midnight counts as having no time, so such a value prints its date alone.
        if (dt.time() != QTime(0, 0))
            text += QLatin1Char(' ') + formatDateTime(dt, settings.longTimeFormat, settings);
        return text;
    }
    const QString text = value.toString();
    // Of zeros held as text only a bare "0" is blanked; "0.00" still prints.
    if (blankWhenZero && text.trimmed() == QLatin1String("0"))
        return {};
    return text;
}

} // namespace r10::reportkit
