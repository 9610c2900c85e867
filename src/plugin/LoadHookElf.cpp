// The load and unload hooks for ELF platforms. This object is linked after every archive of
// the plug-in, so its constructor runs once every other static object of the library has been
// initialised, and its destructor before any of them is destroyed.
#if !defined(_WIN32)

#include "plugin/Lifecycle.h"

#include <QtGlobal>
#include <cstdlib>
#include <exception>
#include <semaphore.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

extern "C" int __cxa_atexit(void (*function)(void *), void *argument, void *owner);

namespace {

// Raised by the process's exit handlers, and only by them. Registered with no owner, so a
// dlclose does not run it, and with a function of the C library and a block that is never
// freed, so it stays callable after the plug-in is unmapped.
sem_t *g_exitStarted = nullptr;

void watchForExit()
{
    auto *flag = static_cast<sem_t *>(std::malloc(sizeof(sem_t)));
    if (!flag || ::sem_init(flag, 0, 0) != 0)
        return;
#ifdef __SANITIZE_ADDRESS__
    __lsan_ignore_object(flag); // meant to outlive the plug-in: nothing of ours can free it
#endif
    g_exitStarted = flag;
    __cxa_atexit(reinterpret_cast<void (*)(void *)>(reinterpret_cast<void (*)()>(&::sem_post)), flag, nullptr);
}

bool exitStarted()
{
    int value = 0;
    return g_exitStarted && ::sem_getvalue(g_exitStarted, &value) == 0 && value > 0;
}

// Nothing may leave a load or unload hook: the dynamic loader cannot pass it on.
__attribute__((constructor)) void onLoad()
{
    watchForExit();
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
    // At the process's exit Qt's own statics are already gone: an application object of the
    // plug-in's could not be destroyed any more, and the system frees everything anyway.
    if (exitStarted() && r10::plugin::LibraryOwnsQtApplication())
        return;
    try {
        r10::plugin::LibraryUnload();
    } catch (...) {
        qCritical("r10ph: unload failed");
    }
}

} // namespace

#endif
