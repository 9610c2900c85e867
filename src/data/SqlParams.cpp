/*
 * Finds the ":NAME" markers of a statement in one pass from left to right. At each position
 * scanParamMarkers jumps over a whole literal, quoted identifier or comment, records a marker, or
 * moves on, so a colon inside quoted text is never looked at. scanParamNames reduces the markers
 * to distinct names.
 */
#include "data/SqlParams.h"

namespace r10::data {

namespace {

bool startsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Index just past a quoted run that starts at i; a doubled quote stays inside.
int skipQuoted(const QString &sql, int i, QChar quote)
{
    const int n = sql.size();
    ++i;
    while (i < n) {
        if (sql.at(i) == quote) {
            // In 'it''s' the doubled quote is passed as a pair, so the run ends at the last quote.
            if (i + 1 < n && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

} // namespace

std::vector<ParamMarker> scanParamMarkers(const QString &sql)
{
    std::vector<ParamMarker> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const int eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':')) {
            // Both characters are passed, or the second colon of "::" could start a marker.
            if (next == QLatin1Char('=') || next == QLatin1Char(':')) {
                i += 2;
            } else if (startsName(next)) {
                // next is the name's first character, hence i + 2. In "x=:id" the colon is at 2
                // and j stops at 5: name "id", offset 2, length 3.
                int j = i + 2;
                while (j < n && continuesName(sql.at(j)))
                    ++j;
                out.push_back({sql.mid(i + 1, j - i - 1), i, j - i});
                i = j;
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    return out;
}

QStringList scanParamNames(const QString &sql)
{
    QStringList names;
    for (const ParamMarker &m : scanParamMarkers(sql))
        if (!names.contains(m.name, Qt::CaseInsensitive))
            names << m.name;
    return names;
}

} // namespace r10::data
