/*
 * Finds the first character below U+0020 and names it; a tab gives "U+0009".
 */
#include "SingleLine.h"

namespace r10::host {

QString controlCharacterIn(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() < 0x20)
            return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QString();
}

} // namespace r10::host
