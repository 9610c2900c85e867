#pragma once

class QWidget;

namespace r10::plugin {

// Shows a window application-modal and returns when it has been closed or hidden.
void ShowModal(QWidget *window);

} // namespace r10::plugin
