/*
 * Prints numbers and dates as text under Oracle format strings, and reads day/month/year literals.
 * A format is first parsed into its parts, and the printing functions then fill those parts from
 * the value's text. Numbers are rounded on their decimal digits as strings, so no binary
 * floating-point error enters there. A format or value that does not parse gives nullopt rather
 * than a partial result.
 */
#include "sqladapter/OracleFormat.h"

#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace r10::data::oracle {

namespace {

// Output uses these marks however the format spells them: both D and '.' print a comma, both G and
// ',' print a dot.
constexpr QChar kDecimal = u',';
constexpr QChar kGroup = u'.';

struct NumberFormat
{
    bool fm = false;
    QString integerPart;  // 9, 0, G (and ',' as group)
    QString fractionPart; // 9, 0
    bool hasDecimal = false;
    // Counts group and decimal marks but not the FM prefix; it sets the width of the '#' overflow
    // text.
    int length = 0; // characters the format prints, sign not counted
};

// Splits a number format at its decimal mark. "FM999G990D00" gives integerPart "999G990",
// fractionPart "00" and length 10.
std::optional<NumberFormat> parseNumberFormat(const QString &format)
{
    NumberFormat f;
    QString rest = format;
    if (rest.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) {
        f.fm = true;
        rest = rest.mid(2);
    }
    if (rest.isEmpty())
        return std::nullopt;
    for (const QChar c0 : rest) {
        const QChar c = c0.toUpper();
        if (c == u'9' || c == u'0') {
            (f.hasDecimal ? f.fractionPart : f.integerPart) += c;
        } else if (c == u'G' || c == u',') {
            // A group mark needs an integer digit position before it and cannot follow the decimal
            // mark.
            if (f.hasDecimal || f.integerPart.isEmpty())
                return std::nullopt;
            f.integerPart += u'G';
        } else if (c == u'D' || c == u'.') {
            if (f.hasDecimal)
                return std::nullopt;
            f.hasDecimal = true;
        } else {
            return std::nullopt;
        }
    }
    f.length = int(rest.size());
    return f;
}

// Date elements, longest first so HH24 wins over HH and YYYY over YY.
const char *const kDateElements[] = {"YYYY", "HH24", "YY", "MM", "DD", "HH", "MI", "SS"};

// Splits a date format into elements, or only checks it when `elements` is null. Literal text is
// stored with a leading quote mark, by which formatDate tells it from an element: "DD/MM" gives
// DD, "/ and MM. Separators alone are not a date format, hence `any`.
bool parseDateFormat(const QString &format, QStringList *elements)
{
    int i = 0;
    bool any = false;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'"') {
            const int end = int(format.indexOf(u'"', i + 1));
            if (end < 0)
                return false;
            if (elements)
                *elements << u'"' + format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (QStringLiteral("/-:., ;").contains(c)) {
            if (elements)
                *elements << u'"' + QString(c);
            ++i;
            continue;
        }
        bool matched = false;
        for (const char *el : kDateElements) {
            const QLatin1String e(el);
            if (format.mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0) {
                // The table's upper-case spelling is stored, not the format's own, because
                // formatDate compares case-sensitively.
                if (elements)
                    *elements << QString(e);
                i += int(e.size());
                matched = any = true;
                break;
            }
        }
        if (!matched)
            return false;
    }
    return any;
}

// Decimal digits of |value| split at the point, rounded half away from zero to `decimals`.
void roundDecimal(const QString &decimalText, int decimals, bool *negative, QString *intDigits,
                  QString *fracDigits)
{
    QString t = decimalText.trimmed();
    *negative = t.startsWith(u'-');
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        t = t.mid(1);
    // The exponent only moves the point: "1.5e-3" has digits "15" and pointAt 1 - 3 = -2, so two
    // zeros go in front and the fraction becomes "0015".
    int exponent = 0;
    const int ePos = int(t.indexOf(u'e', 0, Qt::CaseInsensitive));
    if (ePos >= 0) {
        exponent = t.mid(ePos + 1).toInt();
        t = t.left(ePos);
    }
    const int dot = int(t.indexOf(u'.'));
    QString digits = dot < 0 ? t : t.left(dot) + t.mid(dot + 1);
    int pointAt = (dot < 0 ? int(t.size()) : dot) + exponent; // digits before the point
    if (pointAt < 0) {
        digits = QString(-pointAt, u'0') + digits;
        pointAt = 0;
    }
    if (digits.size() < pointAt)
        digits += QString(pointAt - digits.size(), u'0');
    const int keep = pointAt + decimals;
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), u'0');
    // The first dropped digit alone decides. The sign was taken off earlier, so rounding up here
    // means away from zero.
    const bool roundUp = digits.size() > keep && digits.at(keep) >= u'5';
    digits = digits.left(keep);
    if (roundUp) {
        // The carry runs left through the nines. "9.99" to one decimal keeps "99", which turns
        // into "00"; the carry leaves the front, so a 1 is prepended and the point moves, giving
        // "10" and "0".
        int k = keep - 1;
        for (; k >= 0; --k) {
            if (digits[k] == u'9') {
                digits[k] = u'0';
            } else {
                digits[k] = QChar(digits[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) {
            digits.prepend(u'1');
            ++pointAt;
        }
    }
    *intDigits = digits.left(pointAt);
    // A zero integer part ends up empty, which formatNumber and numberText both rely on.
    while (intDigits->size() > 0 && intDigits->at(0) == u'0')
        intDigits->remove(0, 1);
    *fracDigits = digits.mid(pointAt);
    // A value that rounds to zero loses its sign: "-0.004" to two decimals is plain zero.
    if (intDigits->isEmpty() && !fracDigits->contains(QRegularExpression(QStringLiteral("[1-9]"))))
        *negative = false;
}

} // namespace

// No format passes both parsers: each date element has a letter the number parser rejects or, in
// DD, a second decimal mark.
FormatKind classifyFormat(const QString &format)
{
    if (parseNumberFormat(format))
        return FormatKind::Number;
    if (parseDateFormat(format, nullptr))
        return FormatKind::Date;
    return FormatKind::Unsupported;
}

// Gives the shortest text that reads back as the same double. It may carry an exponent, which
// roundDecimal accepts. to_chars writes no terminator, so the length is passed on.
QString shortestDecimal(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// Without FM the width is fixed at the format's length plus one for the sign: "1234.5" under
// "999G990D00" gives "1.234,50" behind three blanks, 11 characters.
std::optional<QString> formatNumber(const QString &decimalText, const QString &format)
{
    const auto parsed = parseNumberFormat(format);
    if (!parsed)
        return std::nullopt;
    const NumberFormat &f = *parsed;
    bool negative = false;
    QString intDigits, fracDigits;
    roundDecimal(decimalText, int(f.fractionPart.size()), &negative, &intDigits, &fracDigits);

    // Integer positions, right to left; a 0 forces digits from its position rightwards.
    QString positions = f.integerPart;
    positions.remove(u'G');
    const int firstZero = int(positions.indexOf(u'0'));
    const int slots = int(positions.size());
    // For "0999" all four positions are forced, so 7 prints as "0007".
    const int forced = firstZero < 0 ? 0 : slots - firstZero;
    if (intDigits.isEmpty() && f.fractionPart.isEmpty() && slots > 0)
        intDigits = QStringLiteral("0"); // a zero value still prints one digit
    // Tested after rounding, which can add a digit: 99.5 under "99" becomes 100 and prints "###".
    if (intDigits.size() > slots)
        return QString(f.length + 1, u'#');
    const int printed = std::max(int(intDigits.size()), forced);
    const QString shown = QString(printed - intDigits.size(), u'0') + intDigits;

    QString body;
    bool anyPrinted = false;
    int slot = 0;
    int digitIndex = 0;
    for (const QChar c : f.integerPart) {
        // Before the first digit a group mark becomes a blank to hold the width, or nothing under
        // FM. It does not advance `slot`, which counts digit positions only.
        if (c == u'G') {
            if (anyPrinted)
                body += kGroup;
            else if (!f.fm)
                body += u' ';
            continue;
        }
        if (slot >= slots - printed) {
            body += shown.at(digitIndex++);
            anyPrinted = true;
        } else if (!f.fm) {
            body += u' ';
        }
        ++slot;
    }
    QString fraction = fracDigits;
    if (f.fm) {
        // FM drops trailing zeros that stand on 9 positions.
        const int lastZero = int(f.fractionPart.lastIndexOf(u'0'));
        // With no 0 in the fraction lastZero is -1 and all the zeros may go. The decimal mark
        // still prints: 5 under "FM990D99" gives "5,".
        while (fraction.size() > lastZero + 1 && fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    if (f.hasDecimal)
        body += kDecimal + fraction;

    const QString sign = negative ? QStringLiteral("-") : (f.fm ? QString() : QStringLiteral(" "));
    if (f.fm)
        return sign + body;
    // The sign stands right before the first printed character.
    int firstPrinted = 0;
    while (firstPrinted < body.size() && body.at(firstPrinted) == u' ')
        ++firstPrinted;
    return body.left(firstPrinted) + sign + body.mid(firstPrinted);
}

// Prints a number without a format, dropping trailing fraction zeros and a lone leading zero:
// "0.50" becomes ",5" and "-0.25" becomes "-,25".
QString numberText(const QString &decimalText)
{
    QString t = decimalText.trimmed();
    if (t.contains(u'e') || t.contains(u'E')) {
        bool negative = false;
        QString i, f;
        // Expands the exponent, rounding to 40 decimals. A smaller value leaves both parts empty,
        // and the final zero check turns that into "0".
        roundDecimal(t, 40, &negative, &i, &f);
        while (f.endsWith(u'0'))
            f.chop(1);
        t = (negative ? QStringLiteral("-") : QString()) + i + (f.isEmpty() ? QString() : u'.' + f);
    }
    const int dot = int(t.indexOf(u'.'));
    // Zeros are cut only when there is a point, so "100" stays whole.
    if (dot >= 0) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (t.startsWith(QLatin1String("0.")))
        t = t.mid(1);
    else if (t.startsWith(QLatin1String("-0.")))
        t = u'-' + t.mid(2);
    if (t == u"-0" || t.isEmpty())
        t = QStringLiteral("0");
    t.replace(u'.', kDecimal);
    return t;
}

std::optional<QString> formatDate(const QString &stored, const QString &format)
{
    // The time is optional, and so are its seconds. Only the shape is checked, not whether the day
    // exists.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = re.match(stored);
    if (!m.hasMatch())
        return std::nullopt;
    QStringList elements;
    if (!parseDateFormat(format, &elements))
        return std::nullopt;
    const QString year = m.captured(1), month = m.captured(2), day = m.captured(3);
    // A missing time reads as hour 0, while minute and second need an explicit "00". HH prints
    // hours 0 and 12 as 12, and 13 as 01.
    const int hour = m.captured(4).toInt();
    const QString minute = m.capturedLength(5) ? m.captured(5) : QStringLiteral("00");
    const QString second = m.capturedLength(6) ? m.captured(6) : QStringLiteral("00");
    QString out;
    for (const QString &el : elements) {
        if (el.startsWith(u'"'))
            out += el.mid(1);
        else if (el == u"YYYY")
            out += year;
        else if (el == u"YY")
            out += year.right(2);
        else if (el == u"MM")
            out += month;
        else if (el == u"DD")
            out += day;
        else if (el == u"HH24")
            out += QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
        else if (el == u"HH")
            out += QStringLiteral("%1").arg(hour % 12 == 0 ? 12 : hour % 12, 2, 10, QLatin1Char('0'));
        else if (el == u"MI")
            out += minute;
        else if (el == u"SS")
            out += second;
    }
    return out;
}

// Reads day before month, each with one or two digits, and returns a form formatDate accepts:
// "5/3/2024" gives "2024-03-05 00:00:00".
std::optional<QString> sessionDateLiteral(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern lets "31/02/2024" through; the calendar check rejects it.
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

} // namespace r10::data::oracle
