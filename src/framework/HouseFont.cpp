/*
 * Builds the windows' font; the sans-serif hint guides Qt's substitute where FreeSans is not
 * installed.
 */
#include "framework/HouseFont.h"

namespace r10::framework {

QFont houseFont(int pointSize, bool bold)
{
    QFont font(QStringLiteral("FreeSans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace r10::framework
