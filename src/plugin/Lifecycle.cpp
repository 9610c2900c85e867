/*
 * Builds and tears down everything the library shares between calls, and holds the bodies of the
 * calls the host makes in between. Loading creates the application object first, then the session
 * module and the two lookup dialogs that use its connection. DBSyncXE fills in that connection's
 * parameters and opens it, after which the report request can ask the server for its date. LibExit
 * frees the dialogs and the session but leaves the application object alive until LibraryUnload,
 * so the helper functions check the two separately.
 */
#include "plugin/Lifecycle.h"

#include "data/FormatSettings.h"
#include "errors/Errors.h"
#include "fieldmaps/MapeamentoDadosParaJSON.h"
#include "framework/Messages.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "plugin/ClockCheck.h"
#include "plugin/ConnectionText.h"
#include "plugin/LibraryApplication.h"
#include "plugin/ModalLoop.h"
#include "plugin/UnitsLoader.h"
#include "reports/RMapaRegistroPHV6.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

#include <memory>
#include <utility>

namespace r10::plugin {

lookup::TF_PesquisaGlobal7 *F_PesquisaGlobal7 = nullptr;
lookup::TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report = nullptr;

namespace {

using session::Global_Library;

// Freed by LibraryUnload only: a static destructor would run among the exit handlers, after Qt's.
TLibraryApplication *g_app = nullptr;
std::function<QDateTime()> g_localClock;

// Throws instead of returning null, so the exports can use the result without a check of their
// own.
TLibraryApplication &application()
{
    if (!g_app)
        throw Error(QStringLiteral("A biblioteca r10ph não está carregada."));
    return *g_app;
}

// Checked apart from application(): after LibExit the application object still exists while this
// pointer is already null.
session::TGlobal_Library &globalLibrary()
{
    if (!Global_Library)
        throw Error(QStringLiteral("O módulo de sessão não existe (LibExit já foi chamado)."));
    return *Global_Library;
}

QDateTime localNow()
{
    return g_localClock ? g_localClock() : QDateTime::currentDateTime();
}

} // namespace

void LibraryLoad()
{
    if (g_app)
        return;
    // Set before the remaining steps, so that if one of them throws, LibraryUnload still finds the
    // application object and frees what it owns.
    g_app = new TLibraryApplication();
    fieldmaps::BuildFieldMaps();
    dxUnitsLoader().Initialize();
    // The session module comes first: the dialogs' statements are bound to its connection.
    Global_Library = new session::TGlobal_Library(g_app);
    // The application object keeps adopted windows through QPointer, so LibExit may delete the
    // dialogs directly; their entries turn null and are skipped at teardown.
    F_PesquisaGlobal7 = g_app->Adopt(new lookup::TF_PesquisaGlobal7(Global_Library->DBXConnection));
    F_PesquisaGlobal7Report =
        g_app->Adopt(new lookup::TF_PesquisaGlobal7Report(Global_Library->DBXConnection));
    data::formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void LibraryUnload()
{
    fieldmaps::ReleaseFieldMaps();
    // The exchange clears g_app before the destructor runs, so LibraryLoaded() already answers
    // false while the windows are being freed.
    delete std::exchange(g_app, nullptr);
    // Whatever LibExit did not free went with the application object.
    F_PesquisaGlobal7 = nullptr;
    F_PesquisaGlobal7Report = nullptr;
    reports::F_RMapaRegistroPHV6 = nullptr;
    Global_Library = nullptr;
}

bool LibraryLoaded()
{
    return g_app != nullptr;
}

bool LibraryOwnsQtApplication()
{
    return g_app && g_app->OwnsQApplication();
}

void DBSyncXE(const char *connectionText)
{
    // Goes first so that a library that is not loaded is reported before the connection text is
    // looked at.
    application().CreateHandle();
    const ConnectionText text = ConnectionText::FromAnsi(connectionText);
    // Else the empty name would reach the Oracle driver and come back as a missing driver.
    if (text.Value(QStringLiteral("SERVER NAME")).trimmed().isEmpty())
        throw Error(QStringLiteral("O texto de conexão não informa o banco de dados (SERVER NAME=...)."));
    data::Connection &connection = *globalLibrary().DBXConnection;
    connection.Params().SetValue(QStringLiteral("Database"), text.Value(QStringLiteral("SERVER NAME")));
    connection.Params().SetValue(QStringLiteral("User_Name"), text.Value(QStringLiteral("USER NAME")));
    connection.Params().SetValue(QStringLiteral("Password"), text.Value(QStringLiteral("PASSWORD")));
    connection.Params().SetValue(QStringLiteral("DEFAULT COMPANY"),
                                 text.Value(QStringLiteral("DEFAULT COMPANY")));
    connection.Open();
}

void SetEmpresa(double codigo_empresa)
{
    globalLibrary().SetEmpresa(codigo_empresa);
}

void Ex_F_RMapaRegistroPHV6(bool modal)
{
    TLibraryApplication &app = application();
    auto *window = app.Adopt(new reports::TF_RMapaRegistroPHV6());
    reports::F_RMapaRegistroPHV6 = window;
    window->F_PesquisaGlobal7Report = F_PesquisaGlobal7Report;

    // A failing clock query leaves the window unshown with its owner until unload.
    const QDateTime server = session::GetDataServidor();
    // Read right after the server has answered, so the time spent waiting for the query hardly
    // counts in the difference.
    const QDateTime local = localNow();

    // A non-modal window is shown without comparing the clocks and stays with the application
    // object, which frees it at unload if it still exists.
    if (!modal) {
        window->show();
        return;
    }
    // Frees the window on every way out from here: after the warning, when it was never shown,
    // after the modal loop, or on an exception. The application object's QPointer to it clears
    // itself.
    const std::unique_ptr<reports::TF_RMapaRegistroPHV6> freedOnReturn(window);
    if (ClocksTooFarApart(server, local))
        framework::messages().warning(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    else
        ShowModal(window);
}

void LibExit()
{
    // The dialogs go before the session module, because their statements are bound to its
    // connection. Each pointer is nulled after its delete, so LibraryUnload or a second call does
    // not free the object again.
    delete F_PesquisaGlobal7;
    F_PesquisaGlobal7 = nullptr;
    delete F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = nullptr;
    delete Global_Library; // closes its connections
    Global_Library = nullptr;
    dxUnitsLoader().Finalize();
}

void SetLocalClock(std::function<QDateTime()> clock)
{
    g_localClock = std::move(clock);
}

} // namespace r10::plugin
