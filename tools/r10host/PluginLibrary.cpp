#include "PluginLibrary.h"

#include "SingleLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <dlfcn.h>
#include <stdexcept>

namespace r10::host {

namespace {

template <typename Fn> Fn symbol(void *handle, const char *name)
{
    void *address = dlsym(handle, name);
    if (!address)
        throw std::runtime_error(std::string("the plug-in does not export ") + name);
    return reinterpret_cast<Fn>(address);
}

} // namespace

PluginLibrary::PluginLibrary(const QString &path)
{
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    try {
        m_dbSync = symbol<DBSyncFn>(m_handle, "DBSyncXE");
        m_setEmpresa = symbol<SetEmpresaFn>(m_handle, "SetEmpresa");
        m_ex = symbol<ExFn>(m_handle, "Ex_F_RMapaRegistroPHV6");
        m_libExit = symbol<LibExitFn>(m_handle, "LibExit");
    } catch (...) {
        dlclose(m_handle);
        throw;
    }
}

PluginLibrary::~PluginLibrary()
{
    if (!m_exited) {
        try {
            LibExit();
        } catch (const std::exception &e) {
            QTextStream(stderr) << "r10host: LibExit: " << QString::fromUtf8(e.what()) << '\n';
        } catch (...) {
            QTextStream(stderr) << "r10host: LibExit failed\n";
        }
    }
    dlclose(m_handle);
}

void PluginLibrary::DBSyncXE(const QString &connectionText)
{
    const QByteArray ansi = connectionText.toLocal8Bit();
    m_dbSync(0, 0, ansi.constData());
}

void PluginLibrary::SetEmpresa(double company)
{
    m_setEmpresa(company);
}

void PluginLibrary::Ex_F_RMapaRegistroPHV6(bool modal)
{
    m_ex(0, modal ? 1 : 0);
}

void PluginLibrary::LibExit()
{
    m_exited = true;
    m_libExit();
}

void *PluginLibrary::exportNamed(const char *name, const char *kind) const
{
    void *address = dlsym(m_handle, name);
    if (!address)
        throw std::runtime_error(std::string("the plug-in has no ") + kind + " export " + name);
    return address;
}

QString PluginLibrary::DefaultPath()
{
    const QString fromEnv = qEnvironmentVariable("R10_PLUGIN");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libr10ph.so");
}

QString connectionText(const QString &server, const QString &user, const QString &password,
                       const QString &company)
{
    const std::pair<const char *, const QString *> values[] = {{"SERVER NAME", &server},
                                                               {"USER NAME", &user},
                                                               {"PASSWORD", &password},
                                                               {"DEFAULT COMPANY", &company}};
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
