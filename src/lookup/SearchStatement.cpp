/*
 * Composes the text of a search statement as a list of lines and later swaps parts of it in place.
 * A choice statement wraps the caller's SQL as a subquery and ends in two marker lines;
 * replaceWhereRegion and replaceOrderByRegion find these markers and rewrite what follows them.
 * Both put their markers back, so one search or sort can follow another on the same list.
 */
#include "lookup/SearchStatement.h"

#include "errors/Errors.h"

namespace r10::lookup {

namespace {

bool isControlOrBlank(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7f;
}

QString caseExpression(const QString &quoted, CaseOption caseOption)
{
    switch (caseOption) {
    case CaseOption::Maiusculas:
        return QStringLiteral("Upper(") + quoted + QLatin1Char(')');
    case CaseOption::Minusculas:
        return QStringLiteral("Lower(") + quoted + QLatin1Char(')');
    case CaseOption::Identico:
        break;
    }
    return quoted;
}

// Must match caseExpression: the column is wrapped in Upper or Lower, so the word has to be in
// that case too for the two to compare equal.
QString convertedWord(const QString &word, CaseOption caseOption)
{
    switch (caseOption) {
    case CaseOption::Maiusculas:
        return asciiUpper(word);
    case CaseOption::Minusculas:
        return asciiLower(word);
    case CaseOption::Identico:
        break;
    }
    return word;
}

// A list without the marker cannot be edited in the right place, so this throws and the caller
// stops before changing any line.
int requireMarker(const QStringList &lines, const char *marker)
{
    const int at = markerLine(lines, QString::fromLatin1(marker));
    if (at < 0)
        throw Error(QStringLiteral("Marcador ausente na instrução: %1").arg(QString::fromLatin1(marker)));
    return at;
}

} // namespace

QString quoteIdentifier(const QString &name)
{
    QString inner = name;
    // Doubling an inner quote keeps it part of the name: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Changes only a to z; accented letters pass through, so "ação" gives "AçãO".
QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    return out;
}

// Returns the inside of an SQL string literal, without the outer quotes. Blanks and control
// characters go from both ends, inner blanks stay and apostrophes are doubled: " D'Or " becomes
// D''Or.
QString literalBody(const QString &valor)
{
    qsizetype begin = 0;
    qsizetype end = valor.size();
    while (begin < end && isControlOrBlank(valor.at(begin)))
        ++begin;
    while (end > begin && isControlOrBlank(valor.at(end - 1)))
        --end;

    // A line break or NUL inside the word would survive doubling the quotes but not every
    // driver's handling of the text; a search word is one printable line anyway.
    QString body;
    body.reserve(end - begin + 8);
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = valor.at(i);
        if (c == QLatin1Char('\''))
            body += QStringLiteral("''");
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            body += c;
    }
    return body;
}

QString predicado(const QString &operador, const QString &valor)
{
    const QString v = literalBody(valor);
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE '") + v + QStringLiteral("%' ");
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE '%") + v + QStringLiteral("' ");
    // Any other operador is written into the SQL as it stands, so callers must pass one of the
    // fixed comparison signs.
    return operador + QStringLiteral(" '") + v + QStringLiteral("' ");
}

QString whereLine(const QString &columnName, const QString &operador, const QString &word,
                  CaseOption caseOption)
{
    // For column Nome, "Iniciado", the word ana and Maiusculas this gives WHERE Upper("Nome") LIKE
    // 'ANA%' and a trailing blank.
    return QStringLiteral("WHERE ") + caseExpression(quoteIdentifier(columnName), caseOption) +
           QLatin1Char(' ') + predicado(operador, convertedWord(word, caseOption));
}

QStringList singleChoiceStatement(const QString &sql, const QString &orderField)
{
    // The caller's SQL is one entry however many line breaks it holds, so the WHERE marker is at
    // index 3 and the ORDER BY marker at 4.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"),
                      QString::fromLatin1(kWhereMarker), QString::fromLatin1(kOrderByMarker)};
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(orderField.trimmed());
    return lines;
}

QStringList multiChoiceStatement(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "),
            QString::fromLatin1(kWhereMarker), QString::fromLatin1(kOrderByMarker)};
}

int markerLine(const QStringList &lines, const QString &marker)
{
    // Whole-line match: a search word or column name that spells a marker stays inside
    // its own line and must not move a region boundary.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).trimmed() == marker)
            return static_cast<int>(i);
    return -1;
}

void replaceWhereRegion(QStringList &lines, const QString &newWhere)
{
    const int w = requireMarker(lines, kWhereMarker);
    const int o = requireMarker(lines, kOrderByMarker);
    // Removes the WHERE marker and any earlier condition, up to the ORDER BY marker. The first
    // search has 3 and 4 and removes one line; the next has 3 and 5 and removes two, so conditions
    // do not pile up.
    if (o - w > 0)
        lines.remove(w, o - w);
    lines.insert(w, QString::fromLatin1(kWhereMarker));
    lines.insert(w + 1, newWhere);
}

void replaceOrderByRegion(QStringList &lines, const QString &columnName)
{
    const int o = requireMarker(lines, kOrderByMarker);
    // Everything from the marker to the end goes, so this region must stay the last one in the
    // list.
    lines.remove(o, lines.size() - o);
    lines << QString::fromLatin1(kOrderByMarker) << QStringLiteral("ORDER BY ") + quoteIdentifier(columnName);
}

} // namespace r10::lookup
