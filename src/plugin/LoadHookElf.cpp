// The load and unload hooks for ELF platforms. This object is linked after every archive of
// the plug-in, so its constructor runs once every other static object of the library has been
// initialised, and its destructor before any of them is destroyed.
#if !defined(_WIN32)

#include "Lifecycle.h"

#include <QtGlobal>
#include <exception>

namespace {

// Nothing may leave a load or unload hook: the dynamic loader cannot pass it on.
__attribute__((constructor)) void onLoad()
{
    try {
        r10::plugin::LibraryLoad();
    } catch (const std::exception &e) {
        qCritical("r10ph: load failed: %s", e.what());
    } catch (...) {
        qCritical("r10ph: load failed");
    }
}

__attribute__((destructor)) void onUnload()
{
    try {
        r10::plugin::LibraryUnload();
    } catch (...) {
        qCritical("r10ph: unload failed");
    }
}

} // namespace

#endif
