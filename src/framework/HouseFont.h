#pragma once

#include <QFont>

namespace r10::framework {

// The house font of every window, in points as the windows were designed ("MS Sans Serif"
// 8 point). FreeSans stands in for it: measured at the design size, its captions come
// within a pixel or two of the designed font's, so the designed geometry holds them whole.
QFont houseFont(int pointSize = 8, bool bold = false);

} // namespace r10::framework
