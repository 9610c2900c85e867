#pragma once

#include "reportkit/DisplayList.h"

#include <QByteArray>

class QIODevice;

namespace r10::reportkit {

// {"pages":[{"number":N,"items":[{"kind","x","y","w","h","text","font","color","fill"}]}]}, in
// micrometres, for tests and tools.
QByteArray dumpJson(const Document &doc);
// The same text written page by page: a long report's dump never stands whole in memory.
// False when the device refuses a write.
bool writeJson(const Document &doc, QIODevice &out);

} // namespace r10::reportkit
