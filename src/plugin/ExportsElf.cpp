// The exports for ELF platforms (load and unload run from LoadHookElf.cpp). The 32-bit Windows build uses
// ExportsWin32.cpp instead, which carries the host's register calling convention.
#if !defined(_WIN32)

#include "plugin/Exports.h"
#include "plugin/Lifecycle.h"

extern "C" {

void DBSyncXE(std::uint32_t, std::uint32_t, const char *connectionText)
{
    r10::plugin::DBSyncXE(connectionText);
}

void SetEmpresa(double codigo_empresa)
{
    r10::plugin::SetEmpresa(codigo_empresa);
}

void Ex_F_RMapaRegistroPHV6(std::uint32_t, std::uint8_t modal)
{
    r10::plugin::Ex_F_RMapaRegistroPHV6(modal != 0);
}

void LibExit()
{
    r10::plugin::LibExit();
}

} // extern "C"

#endif
