/*
 * Finds the executable or shared library that holds a given address, keeps it loaded and looks up
 * symbols in it. Windows and the other platforms implement the same functions separately, each
 * with a private helper that maps an address to a module handle or a file name. Failure is
 * reported as an empty string, false or null.
 */
#include "data/LoadedLibrary.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <QDir>
#include <iterator>
#include <windows.h>
#else
#include <QFileInfo>
#include <dlfcn.h>
#endif

namespace r10::data::loaded {

#ifdef _WIN32

namespace {

HMODULE moduleHolding(const void *address, DWORD flags)
{
    HMODULE module = nullptr;
    // The from-address flag makes the call read its second argument as an address instead of a
    // module name, hence the cast.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags, static_cast<LPCWSTR>(address),
                              &module))
        return nullptr;
    return module;
}

QString fileOf(HMODULE module)
{
    wchar_t name[32768];
    const DWORD length = ::GetModuleFileNameW(module, name, static_cast<DWORD>(std::size(name)));
    // A length equal to the buffer size means the path was cut off, so it is dropped.
    if (length == 0 || length >= std::size(name))
        return QString();
    return QDir::fromNativeSeparators(QString::fromWCharArray(name, static_cast<qsizetype>(length)));
}

} // namespace

QString programFile()
{
    // A null module handle stands for the running program's executable.
    return fileOf(nullptr);
}

QString fileHolding(const void *address)
{
    // The reference count stays untouched, so there is no handle to release.
    const HMODULE module = moduleHolding(address, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
    return module ? fileOf(module) : QString();
}

bool pinHolding(const void *address)
{
    return moduleHolding(address, GET_MODULE_HANDLE_EX_FLAG_PIN) != nullptr;
}

void *symbolBeside(const void *address, const char *symbol)
{
    const HMODULE module = moduleHolding(address, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
    return module ? reinterpret_cast<void *>(::GetProcAddress(module, symbol)) : nullptr;
}

#else

namespace {

const char *fileNameHolding(const void *address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return nullptr;
    return info.dli_fname;
}

} // namespace

QString programFile()
{
    // Resolves the link to the real path, and gives an empty string if it does not exist.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString fileHolding(const void *address)
{
    const char *name = fileNameHolding(address);
    return name ? QString::fromLocal8Bit(name) : QString();
}

bool pinHolding(const void *address)
{
    const char *name = fileNameHolding(address);
    // Taking a reference with RTLD_NODELETE marks the library as never to be unloaded.
    return name && dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

void *symbolBeside(const void *address, const char *symbol)
{
    const char *name = fileNameHolding(address);
    // RTLD_NOLOAD only finds a library that is already loaded, but it still takes a reference,
    // which the dlclose below gives back.
    void *library = name ? dlopen(name, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    if (!library)
        return nullptr;
    void *found = dlsym(library, symbol);
    dlclose(library);
    return found;
}

#endif

} // namespace r10::data::loaded
