/*
 * Loads the plug-in, looks up its exports and wraps each call so that a plug-in error reaches the
 * caller as a C++ exception. The four standard exports are resolved in the constructor, so a
 * library lacking one is refused before any call. Text crosses the border as 8-bit strings in the
 * system's code page, and the destructor makes sure LibExit has been called before the code is
 * unloaded. A helper builds the connection text that DBSyncXE takes.
 */
#include "PluginLibrary.h"

#include "HostCall.h"
#include "SingleLine.h"

#include <QCoreApplication>
#include <QTextStream>
#include <stdexcept>

namespace r10::host {

namespace {

// The cast is unchecked: Fn must match the export's real signature and calling convention, which
// differ on 32-bit Windows, or the call would corrupt its arguments.
template <typename Fn> Fn symbol(QLibrary &library, const char *name)
{
    const QFunctionPointer address = library.resolve(name);
    if (!address)
        throw std::runtime_error(std::string("the plug-in does not export ") + name);
    return reinterpret_cast<Fn>(address);
}

} // namespace

PluginLibrary::PluginLibrary(const QString &path) : m_library(path)
{
    // As a host loads it: every symbol bound now, none offered to libraries loaded later.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_library.load())
        throw std::runtime_error("cannot load the plug-in: " + m_library.errorString().toStdString());
    // A constructor that throws does not get its destructor run, and QLibrary does not unload by
    // itself, so the library is released here. LibExit is not called on this path.
    try {
        m_dbSync = symbol<DBSyncFn>(m_library, "DBSyncXE");
        m_setEmpresa = symbol<SetEmpresaFn>(m_library, "SetEmpresa");
        m_ex = symbol<ExFn>(m_library, "Ex_F_RMapaRegistroPHV6");
        m_libExit = symbol<LibExitFn>(m_library, "LibExit");
    } catch (...) {
        m_library.unload();
        throw;
    }
}

PluginLibrary::~PluginLibrary()
{
    // An exception leaving a destructor would end the program, so a failing LibExit is just
    // reported on stderr and the unload still follows.
    if (!m_exited) {
        try {
            LibExit();
        } catch (const std::exception &e) {
            QTextStream(stderr) << "r10host: LibExit: " << QString::fromUtf8(e.what()) << '\n';
        } catch (...) {
            QTextStream(stderr) << "r10host: LibExit failed\n";
        }
    }
    m_library.unload();
}

void PluginLibrary::DBSyncXE(const QString &connectionText)
{
    // The named array keeps the bytes alive until the call has returned; constData() of a
    // temporary made in an earlier statement would dangle. Characters the code page lacks are lost
    // in this conversion.
    const QByteArray ansi = connectionText.toLocal8Bit();
    callExport([&] { m_dbSync(0, 0, ansi.constData()); });
}

void PluginLibrary::SetEmpresa(double company)
{
    callExport([&] { m_setEmpresa(company); });
}

void PluginLibrary::Ex_F_RMapaRegistroPHV6(bool modal)
{
    callExport([&] { m_ex(0, modal ? 1 : 0); });
}

void PluginLibrary::LibExit()
{
    // Set before the call, so that a LibExit that throws is not run a second time by the
    // destructor.
    m_exited = true;
    callExport([&] { m_libExit(); });
}

// The kind serves the message alone, as in "the plug-in has no check export" followed by the name.
// m_library is mutable because resolve() is not const.
void *PluginLibrary::exportNamed(const char *name, const char *kind) const
{
    const QFunctionPointer address = m_library.resolve(name);
    if (!address)
        throw std::runtime_error(std::string("the plug-in has no ") + kind + " export " + name);
    return reinterpret_cast<void *>(address);
}

QString PluginLibrary::DefaultPath()
{
    // A variable that is set but empty counts as not set.
    const QString fromEnv = qEnvironmentVariable("R10_PLUGIN");
    if (!fromEnv.isEmpty())
        return fromEnv;
#ifdef _WIN32
    return QCoreApplication::applicationDirPath() + QStringLiteral("/r10ph.dll");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libr10ph.so");
#endif
}

QString connectionText(const QString &server, const QString &user, const QString &password,
                       const QString &company)
{
    const std::pair<const char *, const QString *> values[] = {{"SERVER NAME", &server},
                                                               {"USER NAME", &user},
                                                               {"PASSWORD", &password},
                                                               {"DEFAULT COMPANY", &company}};
    // A line break inside a value would end its line early, and the rest would be read as a
    // further NAME=VALUE line. The company is checked like the others; when empty it passes and
    // its line is left out below.
    for (const auto &[name, value] : values) {
        const QString found = controlCharacterIn(*value);
        if (!found.isEmpty())
            throw std::invalid_argument(std::string(name) + " holds the control character " +
                                        found.toStdString() + "; a value is one line of text");
    }
    QString text = QStringLiteral("SERVER NAME=") + server + QStringLiteral("\r\nUSER NAME=") + user +
                   QStringLiteral("\r\nPASSWORD=") + password + QStringLiteral("\r\n");
    if (!company.isEmpty())
        text += QStringLiteral("DEFAULT COMPANY=") + company + QStringLiteral("\r\n");
    return text;
}

} // namespace r10::host
