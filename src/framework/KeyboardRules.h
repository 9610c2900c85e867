#pragma once

class QKeyEvent;
class QObject;
class QWidget;

namespace r10::framework {

// Keyboard conduct of every library window, as the designed platform has it:
// - while a pop-up (a drop-down list, a calendar, a menu) is open, the keys belong to it: no
//   shortcut of the window behind it runs (Enter is not the dialog's OK, Escape does not close
//   the window), the key reaches the pop-up alone;
// - an Alt+letter that no accelerator took types nothing and beeps.
// Made once for the application; every window calls it after installing its own key preview,
// so the rules see each key first.
void installKeyboardRules();
// Takes them out again: a library unloaded from a host that keeps running must leave no filter
// of its code in the host's application.
void removeKeyboardRules();

// An Alt (not AltGr) key that carries a character: an accelerator, never typed text.
bool isAltCharacter(const QKeyEvent &event);

} // namespace r10::framework
