/*
 * Turns the host's date text into whole seconds from 1970-01-01 and back. parseHostDate checks the
 * layout and ranges before daysFromCivil counts the days; formatHostDate splits the seconds into
 * day and time, and civilFromDays recovers the date. The functions share no state.
 */
#include "HostDate.h"

namespace r10::hostdb {

namespace {

// Howard Hinnant's civil-calendar conversions: exact for every proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

void civilFromDays(qint64 z, qint64 &y, unsigned &m, unsigned &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<qint64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Reads exactly count ASCII digits, giving nothing if the text ends early or holds another
// character, a sign included.
std::optional<int> digits(QStringView text, qsizetype pos, qsizetype count)
{
    if (pos + count > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

} // namespace

std::optional<qint64> parseHostDate(QStringView text)
{
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    // The digits are tested first: once the day has been read, the text has at least 10 characters
    // and the indexing stays in bounds.
    if (!y || !mo || !d || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    // The month must be checked before daysInMonth uses it as an index.
    if (*mo < 1 || *mo > 12 || *d < 1 || *d > daysInMonth(*y, *mo))
        return std::nullopt;
    int h = 0, mi = 0, s = 0;
    if (text.size() > 10) {
        if (text[10] != u' ' && text[10] != u'T')
            return std::nullopt;
        const auto hh = digits(text, 11, 2), mm = digits(text, 14, 2);
        if (!hh || !mm || text.size() < 16 || text[13] != u':')
            return std::nullopt;
        h = *hh;
        mi = *mm;
        if (text.size() > 16) {
            const auto ss = digits(text, 17, 2);
            // Seconds must end the text, so a fraction or trailing blank is refused.
            if (!ss || text[16] != u':' || text.size() != 19)
                return std::nullopt;
            s = *ss;
        }
        if (h > 23 || mi > 59 || s > 59)
            return std::nullopt;
    }
    return daysFromCivil(*y, static_cast<unsigned>(*mo), static_cast<unsigned>(*d)) * kSecondsPerDay +
           h * 3600 + mi * 60 + s;
}

QString formatHostDate(qint64 seconds)
{
    qint64 days = seconds / kSecondsPerDay;
    qint64 rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so moments before 1970 need a borrow: -1 becomes day -1 with
    // 86399 seconds, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    qint64 y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days, y, m, d);
    return QString::asprintf("%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                             static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                             static_cast<long long>(rest % 60));
}

} // namespace r10::hostdb
