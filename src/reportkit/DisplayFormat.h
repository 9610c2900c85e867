#pragma once

#include "data/FormatSettings.h"

#include <QString>
#include <QVariant>

namespace r10::reportkit {

// Text of a value as a data element prints it. Patterns use the original platform's letters:
// dates "dd/mm/yyyy hh:nn:ss" ('/' and ':' become the settings' separators), numbers
// "#,0.00;-#,0.00" (sections positive;negative;zero, ',' groups thousands). An empty pattern
// prints numbers plainly and date-times by the short date format, with the time when there is one.
QString formatValue(const QVariant &value, const QString &pattern, bool blankWhenZero,
                    const data::FormatSettings &settings);

QString formatDateTime(const QDateTime &value, const QString &pattern, const data::FormatSettings &settings);
QString formatNumber(double value, const QString &pattern, const data::FormatSettings &settings);

} // namespace r10::reportkit
