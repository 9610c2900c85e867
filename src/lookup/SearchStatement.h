#pragma once

#include <QString>
#include <QStringList>

// The statement text both lookup dialogs send: the caller's SELECT wrapped in an outer
// query whose WHERE and ORDER BY regions are delimited by marker comment lines, so a
// search and a sort can each replace their own region and keep the other.
namespace r10::lookup {

inline constexpr auto kWhereMarker = "/* Clausula WHERE */";
inline constexpr auto kOrderByMarker = "/* Clausula ORDER BY */";

// The case options of the search row.
enum class CaseOption
{
    Maiusculas,
    Minusculas,
    Identico
};

// An SQL quoted identifier: the name in double quotes, inner double quotes doubled.
QString quoteIdentifier(const QString &name);

// Case conversion of the search word: only a to z and A to Z change.
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

// The search word as the body of one SQL character literal: blanks and control characters
// trimmed at both ends, control characters inside dropped, single quotes doubled.
QString literalBody(const QString &valor);

// The comparison part of the search clause for a match kind ("Contendo", "Iniciado",
// "Finalizado", or a comparison operator such as "=").
QString predicado(const QString &operador, const QString &valor);

// "WHERE <column expression> <predicado>" for the search row's state.
QString whereLine(const QString &columnName, const QString &operador, const QString &word,
                  CaseOption caseOption);

// The single-choice dialog's statement; the ORDER BY line only when orderField is not blank.
QStringList singleChoiceStatement(const QString &sql, const QString &orderField);

// The multi-choice dialog's statement before any search.
QStringList multiChoiceStatement(const QString &sql);

// Position of the last line that is the marker (surrounding blanks ignored), or -1.
int markerLine(const QStringList &lines, const QString &marker);

// Replaces the WHERE region (the marker and the old WHERE line) by the marker and newWhere.
void replaceWhereRegion(QStringList &lines, const QString &newWhere);

// Replaces everything from the ORDER BY marker on by the marker and an ascending sort on columnName.
void replaceOrderByRegion(QStringList &lines, const QString &columnName);

} // namespace r10::lookup
