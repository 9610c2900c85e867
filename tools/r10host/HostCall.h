#pragma once

#include <type_traits>

namespace r10::host {

#if defined(_WIN32) && defined(__i386__)

// On 32-bit Windows the plug-in reports an error as a Windows exception (its code and message
// in Exports.h), which C++ cannot catch: runs call(context) under a Windows exception frame
// and throws std::runtime_error with the plug-in's message when one arrives.
void callCatchingPluginError(void (*call)(void *), void *context);

template <typename F> void callExport(F &&call)
{
    using Call = std::remove_reference_t<F>;
    callCatchingPluginError([](void *c) { (*static_cast<Call *>(c))(); }, &call);
}

#else

// Elsewhere the plug-in's errors are C++ exceptions already.
template <typename F> void callExport(F &&call)
{
    call();
}

#endif

} // namespace r10::host
