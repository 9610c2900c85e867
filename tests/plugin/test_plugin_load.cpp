/*
 * Loads the plug-in into the test process with dlopen, finds its entry points by name and calls
 * them as a host would: connect, set the company, open the report, exit, unload. The function
 * pointer types repeat the signatures by hand, because dlsym returns an untyped address, so they
 * must agree with the library. The window count shows what those calls did to the QApplication
 * that test and plug-in share. One test instead reads the exported names with nm, in a separate
 * process.
 */
#include "tests/session/DemoHost.h"

#include <QApplication>
#include <QProcess>
#include <QWidget>
#include <cstdint>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using DBSyncFn = void (*)(std::uint32_t, std::uint32_t, const char *);
using SetEmpresaFn = void (*)(double);
using ExFn = void (*)(std::uint32_t, std::uint8_t);
using LibExitFn = void (*)();

int visibleReportWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("R10 - Registro de pH em Meias Carcaças"))
            ++n;
    return n;
}

class PluginLoad : public DemoHostTest
{
protected:
    QByteArray text(const char *password) const
    {
        return "SERVER NAME=sqlite:" + databasePath().toLocal8Bit() + "\r\nUSER NAME=" + kUser +
               "\r\nPASSWORD=" + password + "\r\nDEFAULT COMPANY=1\r\n";
    }
};

TEST_F(PluginLoad, LoadConnectSetCompanyExitUnloadTwiceInOneProcess)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // RTLD_NOW resolves undefined functions here, so a missing dependency fails this line and
        // not a later call. RTLD_LOCAL keeps the symbols out of the global scope, which leaves
        // dlsym on this handle as the way to reach them.
        void *lib = dlopen(R10PH_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSyncXE"));
        auto setEmpresa = reinterpret_cast<SetEmpresaFn>(dlsym(lib, "SetEmpresa"));
        auto ex = reinterpret_cast<ExFn>(dlsym(lib, "Ex_F_RMapaRegistroPHV6"));
        auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
        ASSERT_TRUE(dbSync && setEmpresa && ex && libExit);
        // Nothing but the exports is visible from outside.
        EXPECT_EQ(dlsym(lib, "_ZN3r106plugin11LibraryLoadEv"), nullptr);

        const QByteArray good = text(kPassword);
        EXPECT_NO_THROW(dbSync(0, 0, good.constData()));
        EXPECT_NO_THROW(setEmpresa(2));
        EXPECT_NO_THROW(ex(0, 0));
        EXPECT_EQ(visibleReportWindows(), 1);
        EXPECT_NO_THROW(libExit());
        EXPECT_EQ(visibleReportWindows(), 1); // a modeless window stays until unload
        // One dlopen is matched by one dlclose. A failure ends the test, since a second round on a
        // library still loaded would prove nothing about loading afresh.
        ASSERT_EQ(dlclose(lib), 0);
        EXPECT_EQ(visibleReportWindows(), 0);
        // Really gone, not just unreferenced: the next round loads it afresh.
        EXPECT_EQ(dlopen(R10PH_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}

// The four designed exports, the headless report and the installation check; nothing of
// what is linked in (Qt's inline code, the C++ runtime's templates) leaks into the table.
TEST_F(PluginLoad, TheDynamicSymbolTableHoldsExactlyTheSixExports)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(R10PH_PATH)});
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList functions;
    for (const QString &line : QString::fromLatin1(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A defined symbol prints as address, type and name, such as "0000000000001139 T LibExit",
        // which splits into three parts. T marks a global symbol in the code section; lines of
        // another type or shape are skipped.
        if (parts.size() == 3 && parts[1] == QLatin1String("T"))
            functions << parts[2];
    }
    functions.sort();
    EXPECT_EQ(functions, (QStringList{QStringLiteral("DBSyncXE"), QStringLiteral("Ex_F_RMapaRegistroPHV6"),
                                      QStringLiteral("Ex_Gera_RMapaRegistroPHV6"),
                                      QStringLiteral("Ex_Verifica_RMapaRegistroPHV6"),
                                      QStringLiteral("LibExit"), QStringLiteral("SetEmpresa")}));
}

TEST_F(PluginLoad, AnErrorCrossesTheBoundaryAsAStdExceptionWithTheServersMessage)
{
    void *lib = dlopen(R10PH_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSyncXE"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    const QByteArray bad = text("errada");
    // The handler must end before dlclose: the exception object is destroyed on leaving it, and
    // the code that does so may lie in the library.
    try {
        dbSync(0, 0, bad.constData());
        ADD_FAILURE() << "connected";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1String("ORA-01017"))) << e.what();
    }
    libExit();
    dlclose(lib);
}

} // namespace
