#pragma once

#include <QChar>

class QKeyEvent;

namespace r10::framework {

// The character a key press types, as the platform's key-press event sees it: control codes
// for Ctrl+letter (3 copy, 22 paste, 24 cut...), 13 for Enter, 27 for Escape, 8 for
// Backspace, the third character of an AltGr (Ctrl+Alt) key; null for keys that type nothing
// (arrows, Delete, function keys, Alt combinations).
QChar typedCharacter(const QKeyEvent *event);

} // namespace r10::framework
