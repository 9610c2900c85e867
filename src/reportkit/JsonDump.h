#pragma once

#include "DisplayList.h"

#include <QByteArray>

namespace r10::reportkit {

// {"pages":[{"number":N,"items":[{"kind","x","y","w","h","text","font","color","fill"}]}]}, in
// micrometres, for tests and tools.
QByteArray dumpJson(const Document &doc);

} // namespace r10::reportkit
