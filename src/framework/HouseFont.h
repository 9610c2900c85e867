#pragma once

#include <QFont>

namespace r10::framework {

// The house font of every window: the platform sans-serif standing in for "MS Sans Serif"
// at height -11, i.e. a pixel size, so layouts keep their designed proportions.
QFont houseFont(int pixelSize = 11, bool bold = false);

} // namespace r10::framework
