#pragma once

#include <QString>

// Questions about the program and the libraries already loaded in this process, a library
// named by an address inside it: dladdr and dlopen(RTLD_NOLOAD) on Linux, GetModuleHandleEx
// on Windows.
namespace r10::data::loaded {

// The running program's file, its links resolved; empty when it cannot be told.
QString programFile();

// The file of the library (or program) that holds address; empty when it cannot be told.
QString fileHolding(const void *address);

// Keeps the library that holds address in memory until the process ends, whoever unloads it.
bool pinHolding(const void *address);

// The address of the exported symbol in the library that holds address; null when the library
// exports no such name.
void *symbolBeside(const void *address, const char *symbol);

} // namespace r10::data::loaded
