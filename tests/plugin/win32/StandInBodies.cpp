// Stand-in bodies for building the Windows export layer without Qt: each records what it
// received, so the layer can be linked into a DLL and its exports and imports inspected. They
// call nothing imported.
#include "plugin/EntryPoints.h"

#include <cstdint>
#include <stdexcept>

extern "C" {
// What the bodies received, for anyone who runs the thunks.
const char *r10test_connectionText = nullptr;
double r10test_company = 0;
int r10test_modal = -1;
int r10test_loads = 0;
int r10test_libExits = 0;
}

namespace r10::plugin {

void LibraryLoad()
{
    ++r10test_loads;
}

void LibraryUnload() {}

bool LibraryLoaded()
{
    return r10test_loads > 0;
}

void DBSyncXE(const char *connectionText)
{
    r10test_connectionText = connectionText;
    // The error path of the layer is compiled and linked like the real one.
    if (connectionText == nullptr)
        throw std::runtime_error("no connection text");
}

void SetEmpresa(double codigo_empresa)
{
    r10test_company = codigo_empresa;
}

void Ex_F_RMapaRegistroPHV6(bool modal)
{
    r10test_modal = modal ? 1 : 0;
}

void LibExit()
{
    ++r10test_libExits;
}

} // namespace r10::plugin

// The two cdecl extras the .def names; their real bodies need Qt.
extern "C" int Ex_Gera_RMapaRegistroPHV6(const char *, char *, std::uint32_t)
{
    return 1;
}

extern "C" int Ex_Verifica_RMapaRegistroPHV6(void (*)(const char *, void *), void *)
{
    return 1;
}
