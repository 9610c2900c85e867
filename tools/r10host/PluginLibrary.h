#pragma once

#include <QLibrary>
#include <QString>
#include <cstdint>

namespace r10::host {

// The plug-in loaded with QLibrary and its four exports, called the way the plant's host calls
// them. An error inside an export arrives as a C++ exception derived from std::runtime_error
// (on 32-bit Windows the plug-in raises a Windows exception, turned into one here); the caller
// catches std::exception.
class PluginLibrary
{
public:
    // Loads the library (which builds its objects on load). Throws std::runtime_error with
    // the loader's message when it cannot be loaded or lacks an export.
    explicit PluginLibrary(const QString &path);
    // Calls LibExit unless it already ran, then unloads. Never throws.
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary &) = delete;
    PluginLibrary &operator=(const PluginLibrary &) = delete;

    void DBSyncXE(const QString &connectionText);
    void SetEmpresa(double company);
    void Ex_F_RMapaRegistroPHV6(bool modal);
    void LibExit();

    // An export beyond the four (the headless report, the statement check), of the library as
    // loaded. Throws std::runtime_error naming the kind of export when the plug-in lacks it.
    template <typename Fn> Fn extraExport(const char *name, const char *kind) const
    {
        return reinterpret_cast<Fn>(exportNamed(name, kind));
    }

    // The plug-in beside this program, unless R10_PLUGIN names another.
    static QString DefaultPath();

private:
    void *exportNamed(const char *name, const char *kind) const;

#if defined(_WIN32) && defined(__i386__)
    // The host's register convention: leading integers in EAX, EDX, ECX; a double on the
    // stack, removed by the callee.
    using DBSyncFn = void(__attribute__((regparm(3))) *)(std::uint32_t, std::uint32_t, const char *);
    using SetEmpresaFn = void(__attribute__((stdcall)) *)(double);
    using ExFn = void(__attribute__((regparm(3))) *)(std::uint32_t, std::uint8_t);
#else
    using DBSyncFn = void (*)(std::uint32_t, std::uint32_t, const char *);
    using SetEmpresaFn = void (*)(double);
    using ExFn = void (*)(std::uint32_t, std::uint8_t);
#endif
    using LibExitFn = void (*)();

    mutable QLibrary m_library;
    DBSyncFn m_dbSync = nullptr;
    SetEmpresaFn m_setEmpresa = nullptr;
    ExFn m_ex = nullptr;
    LibExitFn m_libExit = nullptr;
    bool m_exited = false;
};

// Connection text as a host writes it: the four lines, CR LF, no line for an empty company.
QString connectionText(const QString &server, const QString &user, const QString &password,
                       const QString &company);

} // namespace r10::host
