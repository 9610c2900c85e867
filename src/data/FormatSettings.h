#pragma once

#include <QChar>
#include <QString>

namespace r10::data {

// The library-wide number and date conventions that every text conversion uses.
// Set once at load (Brazilian defaults); tests may change and restore them.
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy"); // the platform's pattern letters
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

FormatSettings &formatSettings();

} // namespace r10::data
