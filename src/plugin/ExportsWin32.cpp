// The exports for the 32-bit Windows host, which calls them with its register convention:
// up to three leading 32-bit arguments in EAX, EDX, ECX; floating-point arguments on the
// stack, removed by the callee. Each entry point below moves its arguments into an ordinary
// cdecl call. Only this file knows about the convention; elsewhere it compiles to nothing.
//
// Nothing runs in DllMain: it is called under the loader lock, where creating the application
// object and windows, or loading Qt's platform plug-in, can deadlock. The library loads on the
// first export call instead, and LibExit tears all of it down (the host calls nothing after it
// and unloads next, again under the loader lock).
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))

#include "plugin/EntryPoints.h"
#include "plugin/ErrorException.h"
#include "plugin/WholeCharacters.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <windows.h>

namespace {

bool g_loaded = false;
bool g_tornDown = false;

// After LibExit nothing is built again: the bodies then raise as they do on other platforms.
void ensureLoaded()
{
    if (g_loaded || g_tornDown)
        return;
    r10::plugin::LibraryLoad();
    g_loaded = true;
}

#if defined(_MSC_VER)

// MSVC raises C++ exceptions as Windows (SEH) exceptions; they cross the entry points
// to the host as they are.
template <typename F> void guarded(F &&body)
{
    body();
}

#else

// MinGW i686 unwinds C++ exceptions with DWARF tables, which neither the entry points nor
// the host's frames have: an exception leaving a body would end in std::terminate. So the
// body's error is caught here, every C++ object of the call is gone, and the host gets a
// Windows exception it can catch like any other: code R10PH_ERROR_EXCEPTION, one argument,
// the address of the message (UTF-8, NUL-terminated, valid until the next failing call).
constexpr DWORD kHostException = R10PH_ERROR_EXCEPTION; // customer bit set; "R10"
char g_message[1024];

void keepMessage(const char *text)
{
    const char *from = text ? text : "";
    // A long message is cut on a whole character: a host shows it as it is.
    const std::size_t n = r10::plugin::wholeCharactersIn(from, std::strlen(from), sizeof g_message - 1);
    std::memcpy(g_message, from, n);
    g_message[n] = '\0';
}

template <typename F> bool failed(F &&body) noexcept
{
    try {
        body();
        return false;
    } catch (const std::exception &e) {
        keepMessage(e.what());
    } catch (...) {
        keepMessage("r10ph: unknown error");
    }
    return true;
}

[[noreturn]] void raiseToHost()
{
    const ULONG_PTR arguments[1] = {reinterpret_cast<ULONG_PTR>(g_message)};
    RaiseException(kHostException, EXCEPTION_NONCONTINUABLE, 1, arguments);
    // A non-continuable exception does not come back here.
    std::terminate();
}

template <typename F> void guarded(F &&body)
{
    if (failed(static_cast<F &&>(body)))
        raiseToHost();
}

#endif

} // namespace

extern "C" {

void __cdecl r10ph_DBSyncXE(std::uint32_t, std::uint32_t, const char *connectionText)
{
    guarded([connectionText] {
        ensureLoaded();
        r10::plugin::DBSyncXE(connectionText);
    });
}

void __cdecl r10ph_SetEmpresa(double codigo_empresa)
{
    guarded([codigo_empresa] {
        ensureLoaded();
        r10::plugin::SetEmpresa(codigo_empresa);
    });
}

void __cdecl r10ph_Ex_F_RMapaRegistroPHV6(std::uint32_t, std::uint32_t modal)
{
    guarded([modal] {
        ensureLoaded();
        r10::plugin::Ex_F_RMapaRegistroPHV6((modal & 0xFFu) != 0);
    });
}

void __cdecl r10ph_LibExit()
{
    guarded([] {
        ensureLoaded();
        g_tornDown = true;
        r10::plugin::LibExit();
        r10::plugin::LibraryUnload();
    });
}

} // extern "C"

#if defined(_MSC_VER)

// On entry of SetEmpresa the double sits at [esp+4] (low) and [esp+8] (high); pushing
// [esp+8] twice copies high then low, which is the cdecl layout of one double.
extern "C" __declspec(naked) void DBSyncXE()
{
    __asm {
        push ecx
        push edx
        push eax
        call r10ph_DBSyncXE
        add esp, 12
        ret
    }
}

extern "C" __declspec(naked) void SetEmpresa()
{
    __asm {
        push dword ptr [esp + 8]
        push dword ptr [esp + 8]
        call r10ph_SetEmpresa
        add esp, 8
        ret 8
    }
}

extern "C" __declspec(naked) void Ex_F_RMapaRegistroPHV6()
{
    __asm {
        movzx edx, dl
        push edx
        push eax
        call r10ph_Ex_F_RMapaRegistroPHV6
        add esp, 8
        ret
    }
}

extern "C" __declspec(naked) void LibExit()
{
    __asm { jmp r10ph_LibExit }
}

#else // MinGW: cdecl C names carry a leading underscore.

asm(".text\n"
    ".globl _DBSyncXE\n"
    "_DBSyncXE:\n"
    "    pushl %ecx\n"
    "    pushl %edx\n"
    "    pushl %eax\n"
    "    call _r10ph_DBSyncXE\n"
    "    addl $12, %esp\n"
    "    ret\n"
    ".globl _SetEmpresa\n"
    "_SetEmpresa:\n"
    "    pushl 8(%esp)\n"
    "    pushl 8(%esp)\n"
    "    call _r10ph_SetEmpresa\n"
    "    addl $8, %esp\n"
    "    ret $8\n"
    ".globl _Ex_F_RMapaRegistroPHV6\n"
    "_Ex_F_RMapaRegistroPHV6:\n"
    "    movzbl %dl, %edx\n"
    "    pushl %edx\n"
    "    pushl %eax\n"
    "    call _r10ph_Ex_F_RMapaRegistroPHV6\n"
    "    addl $8, %esp\n"
    "    ret\n"
    ".globl _LibExit\n"
    "_LibExit:\n"
    "    jmp _r10ph_LibExit\n");

#endif

// The loader's notifications: nothing of the library's runs under the loader lock.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}

#endif
