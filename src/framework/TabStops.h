#pragma once

class QWidget;

namespace r10::framework {

// Where Tab (forward) or Shift+Tab goes from `from` (null: the window itself) in window, as the
// designed platform walks its tab order: a group of exclusive radio items is one stop, entered
// on its ticked item (on the first one met when none is ticked) and left as a whole. Controls
// that take no Tab focus, hidden or disabled ones are passed by. Null when nothing takes it.
QWidget *nextTabStop(QWidget *window, QWidget *from, bool forward);

} // namespace r10::framework
