/*
 * Turns numbers and dates into text and back under the shared format settings. Numbers are first
 * reduced to a string of decimal digits and rounded on those digits, so binary noise in a double
 * does not reach the result. formatFloat splits its pattern into sections, rounds the value for
 * the chosen one and renders it, while formatDateTime walks its pattern from left to right. Each
 * text parser has a try form that returns false on bad input and a throwing form built on it.
 * Settings are read during the call, so a change affects later calls at once.
 */
#include "data/Formatting.h"

#include "data/FormatSettings.h"
#include "errors/Errors.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace r10::data {

// Booleans and numeric text do not count as numbers here.
bool isNumberVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

namespace {

// A non-negative number as decimal digits: value = 0.d1d2...dn * 10^point. Taken at 15
// significant digits first, as the platform does, so 2.675 rounds to 2.68 and not 2.67.
struct Decimal
{
    QString digits; // no trailing zeros; empty for zero
    int point = 0;
};

// Prints the value in scientific form and takes it apart: 1234.5 becomes "1.23450000000000e+03",
// hence digits "12345" and point 4. For 0.05 the digits are "5" and point is -1. Callers pass the
// absolute value and handle the sign themselves.
Decimal decompose(double absValue)
{
    Decimal d;
    if (absValue == 0.0)
        return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", absValue);
    QString text = QString::fromLatin1(buf);
    int e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    // Next to the largest double, 15 digits rounded up name a number no double holds, and the
    // text would not read back: those few values keep their 15 digits cut instead.
    if (std::isinf(std::strtod(buf, nullptr))) {
        std::snprintf(buf, sizeof buf, "%.20e", absValue);
        text = QString::fromLatin1(buf);
        e = text.indexOf(QLatin1Char('e'));
        // Sixteen characters are the first digit, the decimal point and fourteen more digits,
        // which makes 15 significant digits again.
        mantissa = text.left(16);
    }
    mantissa.remove(QLatin1Char('.'));
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    d.digits = mantissa;
    // The printed exponent counts from after the first digit, while point counts from before it,
    // hence the extra one.
    d.point = text.mid(e + 1).toInt() + 1;
    return d;
}

struct Rounded
{
    // Empty when the rounded value is below 1; renderSection adds the zeros its pattern asks for.
    QString intDigits;
    QString fracDigits; // exactly the asked number of decimals
    // Describes the rounded result, not the input: 0.004 at two decimals is zero.
    bool zero = true;
};

// Half away from zero, on the decimal digits.
Rounded roundTo(double absValue, int decimals)
{
    const Decimal d = decompose(absValue);
    int point = d.point;
    // Number of leading digits that survive. For 2.675 at two decimals the digits are "2675" and
    // point is 1, so keep is 3; the next digit is 5, and "267" goes up to "268", giving "2" and
    // "68".
    const int keep = point + decimals;
    Rounded r;
    // A negative keep means that even the first digit lies beyond the rounding position, so the
    // result is zero. A keep of 0 must go on, since the first digit can still round up: 0.005 at
    // two decimals becomes 0.01.
    if (d.digits.isEmpty() || keep < 0) {
        r.fracDigits = QString(decimals, QLatin1Char('0'));
        return r;
    }
    const bool up = keep < d.digits.size() && d.digits.at(keep) >= QLatin1Char('5');
    QString digs = d.digits.left(keep);
    while (digs.size() < keep)
        digs += QLatin1Char('0');
    if (up) {
        int i = keep - 1;
        // Nines turn to zeros while the carry moves left.
        while (i >= 0 && digs.at(i) == QLatin1Char('9')) {
            digs[i] = QLatin1Char('0');
            --i;
        }
        // The carry ran past the front, so the number gains a digit: 9.99 at one decimal goes from
        // "99" to "100" and point from 1 to 2, giving 10.0.
        if (i < 0) {
            digs.prepend(QLatin1Char('1'));
            ++point;
        } else {
            digs[i] = QChar(digs.at(i).unicode() + 1);
        }
    }
    if (point > 0) {
        r.intDigits = digs.left(point);
        r.fracDigits = digs.mid(point);
    } else {
        // Below 1, the zeros between the decimal point and the first digit have to be put back.
        r.fracDigits = QString(-point, QLatin1Char('0')) + digs;
    }
    r.fracDigits = r.fracDigits.left(decimals);
    while (r.fracDigits.size() < decimals)
        r.fracDigits += QLatin1Char('0');
    for (QChar c : digs)
        if (c != QLatin1Char('0'))
            r.zero = false;
    return r;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A separator goes in wherever the digits still to come form whole groups of three:
        // "1234567" becomes "1.234.567" with the default settings.
        if (i > 0 && (n - i) % 3 == 0)
            out += formatSettings().thousandSeparator;
        out += digits.at(i);
    }
    return out;
}

// A semicolon inside quotes does not split. The quotes stay in the section text, because
// parseSection needs them to tell literals from placeholders.
QStringList splitSections(const QString &pattern)
{
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

struct NumberSection
{
    // Literals before the first digit placeholder form the prefix, and those after it the suffix.
    QString prefix, suffix;
    // minFrac reaches to the last '0' after the point, maxFrac counts all placeholders there:
    // "0.0#" gives minInt 1, minFrac 1 and maxFrac 2.
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool thousands = false, hasDigits = false;
};

NumberSection parseSection(const QString &s)
{
    NumberSection sec;
    bool afterPoint = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        QString literal;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = s.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            literal = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            sec.hasDigits = true;
            if (afterPoint) {
                ++sec.maxFrac;
                if (c == QLatin1Char('0'))
                    sec.minFrac = sec.maxFrac;
            } else if (c == QLatin1Char('0')) {
                ++sec.minInt;
            }
            continue;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            continue;
        } else if (c == QLatin1Char(',')) {
            // The comma's position does not matter; one anywhere outside quotes turns on grouping.
            sec.thousands = true;
            continue;
        } else {
            literal = c;
        }
        (sec.hasDigits ? sec.suffix : sec.prefix) += literal;
    }
    return sec;
}

QString renderSection(const NumberSection &sec, const Rounded &r)
{
    // A section without placeholders prints as plain text, which lets a zero section show a word
    // instead of a number.
    if (!sec.hasDigits)
        return sec.prefix + sec.suffix;
    QString intPart = r.intDigits;
    while (intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // With no '0' before the point the integer part may stay empty: "#.##" prints 0.5 as ",5" with
    // the default separator.
    while (intPart.size() < sec.minInt)
        intPart.prepend(QLatin1Char('0'));
    // Grouping comes after padding so that the added zeros are grouped too: "0,000" prints 5 as
    // "0.005" with the default separators.
    if (sec.thousands)
        intPart = groupThousands(intPart);
    QString frac = r.fracDigits;
    // Trailing zeros go only down to the decimals that the pattern's '0' placeholders require.
    while (frac.size() > sec.minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString out = sec.prefix + intPart;
    if (!frac.isEmpty())
        out += formatSettings().decimalSeparator + frac;
    return out + sec.suffix;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Day and month names come from this fixed locale, whatever the system language or the format
// settings are.
QLocale brazil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const Decimal d = decompose(std::fabs(value));
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const QChar sep = formatSettings().decimalSeparator;
    const int exp10 = d.point - 1;
    // Fixed notation covers exponents -5 to 14: 0.00001 prints as "0,00001", while 0.000001 gives
    // "1E-6" and 1000000000000000 gives "1E15".
    if (exp10 >= 15 || exp10 < -5) {
        QString m = d.digits.left(1);
        if (d.digits.size() > 1)
            m += sep + d.digits.mid(1);
        return sign + m + QStringLiteral("E") + QString::number(exp10);
    }
    if (d.point <= 0)
        return sign + QStringLiteral("0") + sep + QString(-d.point, QLatin1Char('0')) + d.digits;
    QString intPart = d.digits.left(d.point);
    // Trailing zeros were dropped by decompose and must come back: 1200 arrives as "12" with point
    // 4.
    while (intPart.size() < d.point)
        intPart += QLatin1Char('0');
    const QString frac = d.digits.mid(d.point);
    return sign + intPart + (frac.isEmpty() ? QString() : sep + frac);
}

QString formatFloat(const QString &pattern, double value)
{
    if (pattern.isEmpty() || std::isnan(value) || std::isinf(value))
        return floatToStr(value);
    const QStringList sections = splitSections(pattern);
    const bool negative = value < 0;
    const double absValue = std::fabs(value);

    bool sign = negative;
    NumberSection sec = parseSection(sections.at(0));
    // An absent or empty negative section falls back to the first one, with the minus sign put in
    // front.
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        sec = parseSection(sections.at(1));
        sign = false;
    }
    Rounded r = roundTo(absValue, sec.maxFrac);
    // Tested after rounding, so -0.004 under "0.00" prints "0,00" with no minus sign, and a zero
    // section also serves values that merely round to zero.
    if (r.zero) {
        sign = false;
        if (sections.size() >= 3 && !sections.at(2).isEmpty()) {
            sec = parseSection(sections.at(2));
            // The zero section can ask for a different number of decimals, so the digits are built
            // again for it.
            r = roundTo(0.0, sec.maxFrac);
        }
    }
    return (sign ? QStringLiteral("-") : QString()) + renderSection(sec, r);
}

QString formatDateTime(const QString &pattern, const QDateTime &value)
{
    const FormatSettings &fs = formatSettings();
    const QDate date = value.date();
    const QTime time = value.time();
    const QString p = pattern.isEmpty() ? QStringLiteral("c") : pattern;
    QString out;
    // Separators and literals leave this flag set, so mm in "hh:mm" means minutes; in "dd/mm" no
    // hour came before it and it means the month.
    bool lastWasHour = false;
    int i = 0;
    // Counts how often the letter repeats from position i, ignoring case, without moving i; each
    // branch advances by itself.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    while (i < p.size()) {
        const QChar c = p.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = p.indexOf(c, i + 1);
            out += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const int n = run(lc);
            i += n;
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += brazil().dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += brazil().dayName(date.dayOfWeek(), QLocale::LongFormat);
            else
                out += formatDateTime(fs.shortDateFormat, QDateTime(date, QTime(0, 0)));
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            const int n = run(lc);
            i += n;
            // Three or more letters name a month even right after an hour.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += twoDigits(date.month());
            } else {
                out += brazil().monthName(date.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            }
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            const int n = run(lc);
            i += n;
            out += n <= 2 ? twoDigits(date.year() % 100)
                          : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            const int n = run(lc);
            i += n;
            out += n == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            lastWasHour = true;
        } else if (lc == QLatin1Char('n') || lc == QLatin1Char('s')) {
            const int n = run(lc);
            i += n;
            const int v = lc == QLatin1Char('n') ? time.minute() : time.second();
            out += n == 1 ? QString::number(v) : twoDigits(v);
            lastWasHour = false;
        } else if (lc == QLatin1Char('z')) {
            const int n = run(lc);
            i += n;
            out += n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'))
                          : QString::number(time.msec());
        } else if (lc == QLatin1Char('c')) {
            ++i;
            out += dateTimeToStr(value);
        } else if (p.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // Taken as a whole, because its letters m and its slash would otherwise be read as
            // pattern elements of their own.
            i += 5;
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
        } else if (c == QLatin1Char('/')) {
            ++i;
            out += fs.dateSeparator;
        } else if (c == QLatin1Char(':')) {
            ++i;
            out += fs.timeSeparator;
        } else {
            ++i;
            out += c;
        }
    }
    return out;
}

QString dateTimeToStr(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const FormatSettings &fs = formatSettings();
    QString out = formatDateTime(fs.shortDateFormat, value);
    // Midnight counts as a date without a time, so the time part is left out.
    if (value.time() != QTime(0, 0))
        out += QLatin1Char(' ') + formatDateTime(fs.longTimeFormat, value);
    return out;
}

bool tryStrToFloat(const QString &text, double *out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar sep = formatSettings().decimalSeparator;
    // Only the library's decimal separator is a decimal point; a '.' is not accepted when it is not.
    if (sep != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(sep, QLatin1Char('.'));
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The output is written only on success, so a caller's default survives a failure; a null
    // pointer just tests the text.
    if (ok && out)
        *out = v;
    return ok;
}

double strToFloat(const QString &text)
{
    double v = 0;
    if (!tryStrToFloat(text, &v))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

bool tryStrToInt(const QString &text, qint64 *out)
{
    // Blanks may lead but not trail: " 12" is read, "12 " is refused.
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?\\d+$"));
    if (!integer.match(text).hasMatch())
        return false;
    bool ok = false;
    // Digits that match the pattern can still exceed 64 bits, which toLongLong reports through ok.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok && out)
        *out = v;
    return ok;
}

qint64 strToInt(const QString &text)
{
    qint64 v = 0;
    if (!tryStrToInt(text, &v))
        throw ConversionError::notAnInteger(text);
    return v;
}

bool tryStrToDateTime(const QString &text, QDateTime *out)
{
    const FormatSettings &fs = formatSettings();
    const QString t = text.trimmed();
    // The first blank separates date from time; without one the time stays at midnight.
    const int blank = t.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();

    const QStringList pieces = datePart.split(fs.dateSeparator);
    if (pieces.size() != 3)
        return false;
    // The order of day, month and year follows the short date format's letters.
    QString order;
    // Keeps the first appearance of each letter: "dd/mm/yyyy" gives "dmy" and "yyyy-mm-dd" gives
    // "ymd".
    for (QChar c : fs.shortDateFormat.toLower())
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const int v = pieces.at(k).toInt(&ok);
        if (!ok)
            return false;
        (order.at(k) == QLatin1Char('d') ? day : order.at(k) == QLatin1Char('m') ? month : year) = v;
        // Years of one or two digits get a century: 49 becomes 2049 and 50 becomes 1950.
        if (order.at(k) == QLatin1Char('y') && pieces.at(k).size() <= 2 && v >= 0)
            year = v < 50 ? 2000 + v : 1900 + v;
    }
    // The platform's years run from 1 to 9999; Qt's would go on far past what a date-time holds.
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1 || year > 9999)
        return false;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        const QStringList hms = timePart.split(fs.timeSeparator);
        // Hours and minutes are required once a time is given; seconds default to zero.
        if (hms.size() < 2 || hms.size() > 3)
            return false;
        int v[3] = {0, 0, 0};
        for (int k = 0; k < hms.size(); ++k) {
            bool ok = false;
            v[k] = hms.at(k).toInt(&ok);
            if (!ok)
                return false;
        }
        time = QTime(v[0], v[1], v[2]);
        if (!time.isValid())
            return false;
    }
    if (out)
        *out = QDateTime(date, time);
    return true;
}

QDateTime strToDateTime(const QString &text)
{
    QDateTime v;
    if (!tryStrToDateTime(text, &v))
        throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return v;
}

double dateTimeToDays(const QDateTime &value)
{
    static const QDate epoch(1899, 12, 30);
    if (!value.isValid())
        return 0.0;
    // The fraction counts forward from midnight on either side of the epoch: 31/12/1899 06:00 is
    // 1.25 and 29/12/1899 06:00 is -0.75.
    return static_cast<double>(epoch.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime daysToDateTime(double days)
{
    static const QDate epoch(1899, 12, 30);
    // The platform's dates run from 01/01/0001 to 31/12/9999; a number beyond them (or no
    // number at all) is no date.
    constexpr double kFirstDay = -693593.0;
    // Exclusive bound, so every time of day on 31/12/9999, day 2958465, still passes.
    constexpr double kLastDay = 2958466.0;
    // Written as a negated range test because comparisons with NaN are false, which sends NaN down
    // this path too.
    if (!(days >= kFirstDay && days < kLastDay))
        return QDateTime();
    // Floor matches dateTimeToDays for negative numbers: -0.75 splits into day -1 and 0.25 of a
    // day, which is 06:00 on 29/12/1899.
    const double whole = std::floor(days);
    const qint64 msecs = std::llround((days - whole) * 86400000.0);
    // Rounding can yield a full 86400000 milliseconds, which no QTime holds; adding them to
    // midnight carries into the next day.
    return QDateTime(epoch.addDays(static_cast<qint64>(whole)), QTime(0, 0)).addMSecs(msecs);
}

} // namespace r10::data
