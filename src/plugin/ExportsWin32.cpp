// The exports for the 32-bit Windows host, which calls them with its register convention:
// up to three leading 32-bit arguments in EAX, EDX, ECX; floating-point arguments on the
// stack, removed by the callee. Each entry point below moves its arguments into an ordinary
// cdecl call. Only this file knows about the convention; elsewhere it compiles to nothing.
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))

#include "Lifecycle.h"

#include <cstdint>
#include <windows.h>

extern "C" {

void __cdecl r10ph_DBSyncXE(std::uint32_t, std::uint32_t, const char *connectionText)
{
    r10::plugin::DBSyncXE(connectionText);
}

void __cdecl r10ph_SetEmpresa(double codigo_empresa)
{
    r10::plugin::SetEmpresa(codigo_empresa);
}

void __cdecl r10ph_Ex_F_RMapaRegistroPHV6(std::uint32_t, std::uint32_t modal)
{
    r10::plugin::Ex_F_RMapaRegistroPHV6((modal & 0xFFu) != 0);
}

void __cdecl r10ph_LibExit()
{
    r10::plugin::LibExit();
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

// Load and unload, as the host's loader reports them. Nothing may escape into the loader.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    try {
        if (reason == DLL_PROCESS_ATTACH)
            r10::plugin::LibraryLoad();
        else if (reason == DLL_PROCESS_DETACH && reserved == nullptr)
            r10::plugin::LibraryUnload();
    } catch (...) {
        return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
    }
    return TRUE;
}

#endif
