#pragma once

#include <QString>
#include <optional>

namespace r10::data::oracle {

// The embedded session's fixed national settings: dates DD/MM/YYYY, decimal ',', group '.'.
enum class FormatKind
{
    Number,
    Date,
    Unsupported
};

// Which family a TO_CHAR format belongs to; only the elements this product uses are
// supported (numbers: FM 9 0 D G . ,; dates: DD MM YYYY YY HH24 HH MI SS and punctuation).
FormatKind classifyFormat(const QString &format);

// Decimal text of a double that reads back as the same double ("2.675", not 2.67499...).
QString shortestDecimal(double value);

// TO_CHAR(number, format) for a number given as plain decimal text ("-12.5", "7").
// Rounds half away from zero in decimal; prints '#' when the value does not fit.
// Returns nullopt when the format is not a supported number format.
std::optional<QString> formatNumber(const QString &decimalText, const QString &format);

// TO_CHAR(number) without a format: no trailing zeros, no leading zero before the decimal
// comma (0.5 → ",5").
QString numberText(const QString &decimalText);

// TO_CHAR(date, format) for a stored date 'YYYY-MM-DD[ HH:MM:SS]'; nullopt when the text is
// not such a date or the format is not a supported date format.
std::optional<QString> formatDate(const QString &stored, const QString &format);

// 'dd/mm/yyyy' as the session's date format reads it, stored form 'YYYY-MM-DD 00:00:00';
// nullopt when the text is not a valid date in that format.
std::optional<QString> sessionDateLiteral(const QString &text);

} // namespace r10::data::oracle
