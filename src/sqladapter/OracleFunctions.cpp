/*
 * Gives SQLite callbacks for text functions, LIKE, division and TO_CHAR that follow Oracle's
 * rules, and registers them on one connection. A callback settles what NULL means for it, converts
 * its arguments through textOf or numericText, and writes a result or an error to the context.
 * Text results go through resultText or resultBytes, which turn an empty one into NULL. ASCII text
 * and whole numbers take shorter byte paths, which must give the same answers as the QString
 * paths. The callbacks share no changing state.
 */
#include "sqladapter/OracleFunctions.h"

#include "errors/Errors.h"
#include "sqladapter/Emitter.h"
#include "sqladapter/OracleFormat.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace r10::data::oracle {

namespace {

// Oracle's implicit conversion of a value to text; nullopt for NULL.
std::optional<QString> textOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        // shortestDecimal comes first to keep binary rounding noise out of the text; numberText
        // then sets the decimal comma, so 2.675 becomes "2,675".
        return numberText(shortestDecimal(sqlite3_value_double(v)));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

// Oracle has no empty text: an empty result is NULL.
void resultText(sqlite3_context *ctx, const QString &text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const char *message)
{
    sqlite3_result_error(ctx, message, -1);
}

// The bytes of a text or blob argument when they are plain ASCII, where bytes and characters
// are one and the same: per-row work then needs no QString. nullptr otherwise.
const char *asciiBytes(sqlite3_value *v, int &size)
{
    // The text call must come before the size call, because it may convert the value and the size
    // then counts the converted bytes. SQLite owns the pointer, which holds only until the value
    // is converted again or the callback returns.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    size = sqlite3_value_bytes(v);
    if (!p)
        return nullptr;
    for (int k = 0; k < size; ++k) {
        if (static_cast<unsigned char>(p[k]) >= 0x80)
            return nullptr;
    }
    return p;
}

void resultBytes(sqlite3_context *ctx, const char *p, size_t size)
{
    if (size == 0)
        return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, p, static_cast<int>(size), SQLITE_TRANSIENT);
}

// After this test callers may dereference textOf unchecked, since it is nullopt only for NULL.
bool anyNull(int argc, sqlite3_value **argv)
{
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL)
            return true;
    }
    return false;
}

// Oracle's SUBSTR over a text of `len` characters: the first character and how many, or none
// when the result is NULL (a start outside the text, a count below one).
std::optional<std::pair<qint64, qint64>> substrRange(int argc, sqlite3_value **argv, qint64 len)
{
    qint64 position = qint64(sqlite3_value_double(argv[1]));
    if (position == 0)
        position = 1;
    // A negative position counts back from the end. For 'abcdef', position -3 and count 2, start
    // is 6 - 3 = 3, three characters remain, and the smaller count gives 'de'. Position -7 gives
    // start -1, outside the text.
    const qint64 start = position > 0 ? position - 1 : len + position;
    if (start < 0 || start >= len)
        return std::nullopt;
    qint64 count = len - start;
    if (argc == 3) {
        const qint64 wanted = qint64(sqlite3_value_double(argv[2]));
        if (wanted < 1)
            return std::nullopt;
        count = std::min(count, wanted);
    }
    return std::pair{start, count};
}

void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    int size = 0;
    // Reals stay off the byte path because SQLite writes 0.5 with a point, where textOf gives
    // ",5". The pointer p stays valid, as substrRange reads only the other arguments.
    if (type == SQLITE_TEXT || type == SQLITE_INTEGER) {
        if (const char *p = asciiBytes(argv[0], size)) {
            const auto range = substrRange(argc, argv, size);
            if (!range)
                return sqlite3_result_null(ctx);
            return resultBytes(ctx, p + range->first, static_cast<size_t>(range->second));
        }
    }
    // Counts code points, not UTF-16 units, so a surrogate pair is one character and is not cut in
    // half.
    const QList<uint> chars = textOf(argv[0])->toUcs4();
    const auto range = substrRange(argc, argv, chars.size());
    if (!range)
        return sqlite3_result_null(ctx);
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData() + range->first),
                                      range->second));
}

void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto subject = textOf(argv[0]);
    if (!subject)
        return sqlite3_result_null(ctx);
    // A NULL search leaves the subject unchanged, while a NULL or absent replacement deletes the
    // matches: replace('a-b', '-') gives 'ab'.
    const auto search = textOf(argv[1]);
    if (!search)
        return resultText(ctx, *subject);
    const auto replacement = argc == 3 ? textOf(argv[2]) : std::nullopt;
    QString out = *subject;
    out.replace(*search, replacement.value_or(QString()));
    resultText(ctx, out);
}

enum class TrimSide
{
    Both,
    Left,
    Right
};

template <TrimSide side> void fnTrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // The second argument is a set of characters, not a string to strip: rtrim('10.500', '0.')
    // drops two zeros, stops at the 5 and gives '10.5'. If all characters are in the set, the
    // result is empty and so NULL.
    const QString s = *textOf(argv[0]);
    const QString set = argc == 2 ? *textOf(argv[1]) : QStringLiteral(" ");
    qsizetype from = 0, to = s.size();
    if (side != TrimSide::Right) {
        while (from < to && set.contains(s.at(from)))
            ++from;
    }
    if (side != TrimSide::Left) {
        while (to > from && set.contains(s.at(to - 1)))
            --to;
    }
    resultText(ctx, s.mid(from, to - from));
}

template <bool upper> void fnCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto s = textOf(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    resultText(ctx, upper ? s->toUpper() : s->toLower());
}

// Oracle's LIKE: case-sensitive; '_' is one character, '%' any run of characters.
bool likeMatch(const QList<uint> &p, const QList<uint> &s, std::optional<uint> escape)
{
    // Works without recursion: starP remembers the latest '%' and starS the text position tried
    // after it. On a mismatch that '%' takes in one more character and matching resumes behind it.
    // With '%bc' against 'bbc', the first try fails at the second b, starS becomes 1, and 'bc'
    // then fits.
    qsizetype pi = 0, si = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            const uint c = p[pi];
            // Must come before the wildcard tests, so that an escaped '%' or '_' is compared as a
            // plain character.
            if (escape && c == *escape && pi + 1 < p.size()) {
                if (p[pi + 1] == s[si]) {
                    pi += 2;
                    ++si;
                    continue;
                }
            } else if (c == u'%') {
                starP = pi++;
                starS = si;
                continue;
            } else if (c == u'_' || c == s[si]) {
                ++pi;
                ++si;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP + 1;
        si = ++starS;
    }
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    std::optional<uint> escape;
    if (argc == 3) {
        const QList<uint> e = textOf(argv[2])->toUcs4();
        if (e.size() != 1)
            return resultError(ctx, "ORA-01425: escape character must be character string of length 1");
        escape = e[0];
    }
    // SQLite turns X LIKE Y into like(Y, X), so the pattern is the first argument and the text the
    // second.
    sqlite3_result_int(ctx, likeMatch(textOf(argv[0])->toUcs4(), textOf(argv[1])->toUcs4(), escape) ? 1 : 0);
}

void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Whole numbers and ASCII text go byte for byte; the rest takes Oracle's conversions.
    std::string out;
    // NULL adds nothing, so ('A', NULL, 0.5) gives 'A,5'; if nothing is added at all, the result
    // is NULL. Each branch appends UTF-8, so the pieces can be mixed.
    for (int k = 0; k < argc; ++k) {
        switch (sqlite3_value_type(argv[k])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER: {
            char buf[24];
            const auto res = std::to_chars(buf, buf + sizeof buf, sqlite3_value_int64(argv[k]));
            out.append(buf, res.ptr);
            break;
        }
        case SQLITE_FLOAT:
            out += textOf(argv[k])->toStdString();
            break;
        default: {
            int size = 0;
            if (const char *p = asciiBytes(argv[k], size))
                out.append(p, static_cast<size_t>(size));
            else
                out += textOf(argv[k])->toStdString();
        }
        }
    }
    resultBytes(ctx, out.data(), out.size());
}

void fnDivide(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int ta = sqlite3_value_numeric_type(argv[0]);
    const int tb = sqlite3_value_numeric_type(argv[1]);
    if ((ta != SQLITE_INTEGER && ta != SQLITE_FLOAT) || (tb != SQLITE_INTEGER && tb != SQLITE_FLOAT))
        return resultError(ctx, "ORA-01722: invalid number");
    if (sqlite3_value_double(argv[1]) == 0.0)
        return resultError(ctx, "ORA-01476: divisor is equal to zero");
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 b = sqlite3_value_int64(argv[1]);
        // An even division stays an integer: 6 / 3 gives 2, while 7 / 2 goes on to the real
        // division and gives 3.5. A divisor of -1 also goes there, because the smallest 64-bit
        // integer overflows with it in both % and /.
        if (b != -1 && a % b == 0)
            return sqlite3_result_int64(ctx, a / b);
    }
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) / sqlite3_value_double(argv[1]));
}

// Plain decimal text with a point, as formatNumber takes it, unlike textOf with its comma. Text
// such as '12' counts as a number; 'abc' gives nullopt.
std::optional<QString> numericText(sqlite3_value *v)
{
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return shortestDecimal(sqlite3_value_double(v));
    default:
        return std::nullopt;
    }
}

bool looksLikeStoredDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    return re.match(text).hasMatch();
}

// The masks of zeros only ('00', '0000') on a whole number, the product's per-row case: a sign
// place (blank or '-'), then the digits padded with zeros; '#' all along when they do not fit.
bool zeroMask(sqlite3_context *ctx, sqlite3_value *value, sqlite3_value *format)
{
    // Returning false leaves the context untouched, so fnToChar can go on with the general path;
    // true means the result is set.
    if (sqlite3_value_type(format) != SQLITE_TEXT)
        return false;
    const auto *mask = reinterpret_cast<const char *>(sqlite3_value_text(format));
    const int places = sqlite3_value_bytes(format);
    if (!mask || places < 1 || places > 19)
        return false;
    for (int k = 0; k < places; ++k) {
        if (mask[k] != '0')
            return false;
    }
    if (sqlite3_value_numeric_type(value) != SQLITE_INTEGER)
        return false;
    const sqlite3_int64 v = sqlite3_value_int64(value);
    // Negating in unsigned arithmetic also handles the smallest 64-bit integer, whose magnitude
    // does not fit the signed type.
    const unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, magnitude);
    const int count = static_cast<int>(res.ptr - digits);
    std::string out;
    // Both branches give places + 1 characters. With '00', 7 gives ' 07', -7 gives '-07' and 123
    // gives '###'.
    if (count > places) {
        out.assign(static_cast<size_t>(places) + 1, '#');
    } else {
        out += v < 0 ? '-' : ' ';
        out.append(static_cast<size_t>(places - count), '0');
        out.append(digits, res.ptr);
    }
    resultBytes(ctx, out.data(), out.size());
    return true;
}

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (argc == 2 && zeroMask(ctx, argv[0], argv[1]))
        return;
    const int type = sqlite3_value_type(argv[0]);
    if (argc == 1) {
        const QString t = *textOf(argv[0]);
        if (type == SQLITE_TEXT && looksLikeStoredDate(t))
            return resultText(ctx, *formatDate(t, QStringLiteral("DD/MM/YYYY")));
        return resultText(ctx, t);
    }
    const QString format = *textOf(argv[1]);
    switch (classifyFormat(format)) {
    case FormatKind::Number: {
        const auto number = numericText(argv[0]);
        if (!number)
            return resultError(ctx, "ORA-01722: invalid number");
        return resultText(ctx, *formatNumber(*number, format));
    }
    case FormatKind::Date: {
        // Only stored text counts as a date here; a number or blob under a date format ends in the
        // error.
        const auto text = formatDate(*textOf(argv[0]), format);
        if (!text || type != SQLITE_TEXT)
            return resultError(ctx,
                               "ORA-01858: a non-numeric character was found where a numeric was expected");
        return resultText(ctx, *text);
    }
    case FormatKind::Unsupported:
        break;
    }
    resultError(ctx, "ORA-01481: invalid number format model");
}

using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);

// SQLite keeps a separate function for each name and argument count; -1 accepts any count.
// SQLITE_DETERMINISTIC promises equal results for equal arguments, so a callback must not depend
// on the time or on changing state.
void add(sqlite3 *db, const char *name, int argc, Fn fn)
{
    const int rc = sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(QStringLiteral("Cannot register the SQL function %1: %2")
                                .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errstr(rc))),
                            rc);
}

} // namespace

// Registrations belong to this handle alone, so each connection needs its own call. They replace
// SQLite's built-ins of the same name and count. A throw midway leaves the earlier ones in place.
void registerOracleFunctions(sqlite3 *db)
{
    add(db, "substr", 2, fnSubstr);
    add(db, "substr", 3, fnSubstr);
    add(db, "replace", 2, fnReplace);
    add(db, "replace", 3, fnReplace);
    add(db, "trim", 1, fnTrim<TrimSide::Both>);
    add(db, "trim", 2, fnTrim<TrimSide::Both>);
    add(db, "ltrim", 1, fnTrim<TrimSide::Left>);
    add(db, "ltrim", 2, fnTrim<TrimSide::Left>);
    add(db, "rtrim", 1, fnTrim<TrimSide::Right>);
    add(db, "rtrim", 2, fnTrim<TrimSide::Right>);
    add(db, "upper", 1, fnCase<true>);
    add(db, "lower", 1, fnCase<false>);
    // The LIKE operator calls the first, and the second when it has an ESCAPE clause, so both are
    // needed to change its meaning.
    add(db, "like", 2, fnLike);
    add(db, "like", 3, fnLike);
    add(db, kConcatFunction, -1, fnConcat);
    add(db, kDivideFunction, 2, fnDivide);
    add(db, kToCharFunction, 1, fnToChar);
    add(db, kToCharFunction, 2, fnToChar);
}

} // namespace r10::data::oracle
