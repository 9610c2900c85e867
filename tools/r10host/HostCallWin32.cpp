// A Windows exception frame for the calls into the plug-in, as a Delphi host's try/except
// sets one up. GCC has no __try/__except on 32-bit Windows: the frame is linked into the
// thread's chain (FS:[0]) by hand, and its handler unwinds the frames above it and jumps back.
#if defined(_WIN32) && defined(__i386__)

#include "HostCall.h"
#include "plugin/ErrorException.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace r10::host {

namespace {

struct CallFrame
{
    // The registration record the system walks: these two fields first, in this order.
    CallFrame *previous;
    EXCEPTION_DISPOSITION(__cdecl *handler)(EXCEPTION_RECORD *, void *, CONTEXT *, void *);
    void *resume[5]; // __builtin_setjmp's buffer
    char message[1024];
};

CallFrame *chainHead()
{
    CallFrame *head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void setChainHead(CallFrame *head)
{
    asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

EXCEPTION_DISPOSITION __cdecl onException(EXCEPTION_RECORD *record, void *establisher, CONTEXT *, void *)
{
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0 ||
        record->ExceptionCode != R10PH_ERROR_EXCEPTION)
        return ExceptionContinueSearch;
    auto *frame = static_cast<CallFrame *>(establisher);
    const char *text = record->NumberParameters >= 1
                           ? reinterpret_cast<const char *>(record->ExceptionInformation[0])
                           : nullptr;
    std::strncpy(frame->message, text ? text : "r10ph: error without a message", sizeof frame->message - 1);
    frame->message[sizeof frame->message - 1] = '\0';
    // The frames between the raise and this one are told to unwind; the chain then ends at ours.
    RtlUnwind(establisher, nullptr, record, nullptr);
    __builtin_longjmp(frame->resume, 1);
}

} // namespace

void __attribute__((noinline)) callCatchingPluginError(void (*call)(void *), void *context)
{
    CallFrame frame;
    frame.previous = chainHead();
    frame.handler = onException;
    frame.message[0] = '\0';
    if (__builtin_setjmp(frame.resume) == 0) {
        setChainHead(&frame);
        call(context);
        setChainHead(frame.previous);
        return;
    }
    setChainHead(frame.previous);
    throw std::runtime_error(std::string(frame.message));
}

} // namespace r10::host

#endif
