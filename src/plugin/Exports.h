#pragma once

#include "plugin/ErrorException.h"

#include <cstdint>

// The plug-in's four designed exports, C linkage (the two extras: ExportsHeadless.h and
// ExportsCheck.h). An error leaves them as a C++ exception derived from
// std::runtime_error (what() is the message in UTF-8); see the README on catching it.
#if defined(_WIN32)
#define R10PH_EXPORT
#else
#define R10PH_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// The first two arguments are not read; connectionText is NUL-terminated 8-bit text.
R10PH_EXPORT void DBSyncXE(std::uint32_t notRead1, std::uint32_t notRead2, const char *connectionText);
R10PH_EXPORT void SetEmpresa(double codigo_empresa);
// The first argument is not read; modal: non-zero shows the window modally.
R10PH_EXPORT void Ex_F_RMapaRegistroPHV6(std::uint32_t notRead, std::uint8_t modal);
R10PH_EXPORT void LibExit();

} // extern "C"
