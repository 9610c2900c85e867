#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Text conversions of numbers and dates under the library's format settings, with the
// platform's rules (FloatToStr, FormatFloat, FormatDateTime, StrToFloat, StrToInt, StrToDateTime).
namespace r10::data {

// Whether a value holds a number of any width (not text that looks like one).
bool isNumberVariant(const QVariant &v);

// 15 significant digits, no thousands separator, scientific only for very large or tiny values.
QString floatToStr(double value);

// Patterns of up to three sections "positive;negative;zero" with 0 # . , and quoted literals.
// A negative section carries its own sign; without one a '-' is put in front.
QString formatFloat(const QString &pattern, double value);

// Pattern letters d m y h n s z, "c", "/", ":", am/pm and quoted literals; m right after h is minutes.
QString formatDateTime(const QString &pattern, const QDateTime &value);

// Short date format, plus the long time format when the value has a time of day.
QString dateTimeToStr(const QDateTime &value);

// Leading and trailing blanks allowed; the decimal separator is the library's.
bool tryStrToFloat(const QString &text, double *out);
double strToFloat(const QString &text); // throws ConversionError

bool tryStrToInt(const QString &text, qint64 *out);
qint64 strToInt(const QString &text); // throws ConversionError::notAnInteger

// Day, month and year in the order of the short date format, optionally followed by a time.
bool tryStrToDateTime(const QString &text, QDateTime *out);
QDateTime strToDateTime(const QString &text); // throws ConversionError

// The platform's date-time number: days since 30 December 1899, the fraction being the time of day.
double dateTimeToDays(const QDateTime &value);
QDateTime daysToDateTime(double days); // invalid outside years 1 to 9999

} // namespace r10::data
