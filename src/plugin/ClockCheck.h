#pragma once

#include <QDateTime>

namespace r10::plugin {

// True when the server's and the local clock differ by more than 3 hours (0.125 day) either
// way. Both are wall-clock readings compared in whole seconds; exactly 3 hours still agrees.
bool ClocksTooFarApart(const QDateTime &server, const QDateTime &local);

} // namespace r10::plugin
