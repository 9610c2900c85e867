#pragma once

#include "plugin/EntryPoints.h"

#include <QDateTime>
#include <functional>

namespace r10::lookup {
class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
} // namespace r10::lookup

namespace r10::plugin {

// What the library does when it is loaded and unloaded, and the bodies of its four exports
// (EntryPoints.h). The exports raise r10::Error (and its kinds) to the host unchanged.

// The local clock the report request compares the server's with; empty: the system clock.
void SetLocalClock(std::function<QDateTime()> clock);

// The library-wide lookup dialogs, created at load and freed by LibExit.
extern lookup::TF_PesquisaGlobal7 *F_PesquisaGlobal7;
extern lookup::TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report;

} // namespace r10::plugin
