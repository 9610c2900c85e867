/*
 * Drives the plug-in's exported calls in the order a host makes them: load, connect, open the
 * report, LibExit, unload. The fixture loads the library before each test and unloads it after,
 * with the demo database standing in for the server. Results are read from shared globals, namely
 * Application(), Global_Library, the two search dialogs and F_RMapaRegistroPHV6, which the calls
 * set and clear. Tests copy those pointers into QPointers before a call that may clear them, to
 * tell a freed window from a merely forgotten one.
 */
#include "plugin/Lifecycle.h"

#include "data/FormatSettings.h"
#include "errors/Errors.h"
#include "fieldmaps/MapeamentoDadosParaJSON.h"
#include "framework/testing/ModalDialogAnswerer.h"
#include "framework/testing/RecordingMessageService.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "plugin/LibraryApplication.h"
#include "reports/RMapaRegistroPHV6.h"
#include "session/GlobalLibrary.h"
#include "tests/session/DemoHost.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

using namespace r10;
using framework::testing::ModalDialogAnswerer;
using framework::testing::RecordingMessageService;

namespace {

const QString kWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

class Lifecycle : public DemoHostTest
{
protected:
    void SetUp() override
    {
        DemoHostTest::SetUp();
        plugin::LibraryLoad();
    }
    // Runs after every test, including those that already called LibExit or LibraryUnload, so
    // unloading must tolerate being repeated. The clock is reset first so no substitute carries
    // over into the next test.
    void TearDown() override
    {
        plugin::SetLocalClock({});
        plugin::LibraryUnload();
    }
    // Builds the connection text with CRLF line ends. The byte array stays alive for the whole
    // call, which matters because DBSyncXE gets a bare pointer into it.
    void connect(const char *company = "1")
    {
        const QByteArray text = "SERVER NAME=sqlite:" + databasePath().toLocal8Bit() +
                                "\r\nUSER NAME=" + kUser + "\r\nPASSWORD=" + kPassword +
                                "\r\nDEFAULT COMPANY=" + company + "\r\n";
        plugin::DBSyncXE(text.constData());
    }
    // Asks the server session which company is active instead of trusting a local copy, so it
    // needs an open connection.
    double company()
    {
        return scalar(*session::Global_Library->DBXConnection,
                      QStringLiteral("SELECT VELTO.PKG_VELTO.GET_EMPRESA E FROM DUAL"))
            .toDouble();
    }
};

TEST_F(Lifecycle, LoadCreatesTheLibraryObjectsInOrderWithoutConnecting)
{
    ASSERT_NE(plugin::Application(), nullptr);
    ASSERT_NE(session::Global_Library, nullptr);
    EXPECT_EQ(session::Global_Library->parent(), plugin::Application());
    EXPECT_FALSE(session::Global_Library->DBXConnection->Connected());
    ASSERT_NE(plugin::F_PesquisaGlobal7, nullptr);
    ASSERT_NE(plugin::F_PesquisaGlobal7Report, nullptr);
    // The dialogs are bound to the session module's connection, which therefore came first.
    EXPECT_EQ(plugin::F_PesquisaGlobal7->GetConnection(), session::Global_Library->DBXConnection);
    EXPECT_EQ(plugin::F_PesquisaGlobal7Report->GetConnection(), session::Global_Library->DBXConnection);
    // The two search dialogs are the only windows owned right after loading.
    EXPECT_EQ(plugin::Application()->OwnedWindowCount(), 2);
    EXPECT_EQ(data::formatSettings().shortDateFormat, QLatin1String("dd/mm/yyyy"));
    EXPECT_EQ(fieldmaps::MapeamentoEscalaAbate->Count(), 36);
}

TEST_F(Lifecycle, LibExitFreesTheDialogsAndTheSessionAndUnloadTheRest)
{
    connect();
    // Copied now because LibExit nulls the globals, after which they couldn't show whether the
    // dialogs were really destroyed.
    QPointer<QWidget> single = plugin::F_PesquisaGlobal7, multi = plugin::F_PesquisaGlobal7Report;
    plugin::Ex_F_RMapaRegistroPHV6(false);
    QPointer<QWidget> report = reports::F_RMapaRegistroPHV6;
    plugin::LibExit();
    EXPECT_TRUE(single.isNull());
    EXPECT_TRUE(multi.isNull());
    EXPECT_EQ(session::Global_Library, nullptr);
    EXPECT_EQ(plugin::F_PesquisaGlobal7, nullptr);
    // A window opened without waiting outlives LibExit and goes with the application object.
    EXPECT_FALSE(report.isNull());
    plugin::LibraryUnload();
    EXPECT_TRUE(report.isNull());
    EXPECT_EQ(fieldmaps::MapeamentoEscalaAbate, nullptr);
    EXPECT_EQ(plugin::Application(), nullptr);
}

TEST_F(Lifecycle, DBSyncXEConnectsWithTheTextsCompanyAndSetEmpresaSwitchesIt)
{
    connect("2");
    EXPECT_TRUE(session::Global_Library->DBXConnection->Connected());
    EXPECT_NE(plugin::Application()->Handle(), nullptr);
    EXPECT_DOUBLE_EQ(company(), 2);
    plugin::SetEmpresa(1);
    EXPECT_DOUBLE_EQ(company(), 1);
}

TEST_F(Lifecycle, DBSyncXERaisesTheServersMessageOnAWrongPassword)
{
    // Bare LF line ends, no final newline and no company: the text must still parse far enough for
    // the login itself to be refused.
    const QByteArray text =
        "SERVER NAME=sqlite:" + databasePath().toLocal8Bit() + "\nUSER NAME=ana\nPASSWORD=errada";
    try {
        plugin::DBSyncXE(text.constData());
        // Records a failure without throwing, so the catch below can't swallow it.
        ADD_FAILURE() << "connected";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01017"))) << e.message().toStdString();
    }
    EXPECT_FALSE(session::Global_Library->DBXConnection->Connected());
}

// Starts the call early in a second so the server's clock and the local clock, read one
// after the other, fall in the same second.
QDateTime alignedLocalSecond()
{
    // At 850 ms it sleeps 151 ms and wakes just inside the next second. At 700 ms or less it goes
    // on at once, leaving about 300 ms before the second changes.
    if (QTime::currentTime().msec() > 700)
        QThread::msleep(static_cast<unsigned long>(1001 - QTime::currentTime().msec()));
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

// serverOffset is in seconds, positive when the server is ahead of the local clock.
struct ClockCase
{
    const char *what;
    qint64 serverOffset;
    bool shown;
};

TEST_F(Lifecycle, ModalRequestChecksTheServerClockWithinThreeHours)
{
    connect();
    // The limit is inclusive on both sides: 10800 seconds passes, 10801 is refused.
    const ClockCase cases[] = {
        {"same clock", 0, true},
        {"exactly 3 hours ahead", 3 * 3600, true},
        {"exactly 3 hours behind", -3 * 3600, true},
        {"one second more ahead", 3 * 3600 + 1, false},
        {"one second more behind", -3 * 3600 - 1, false},
    };
    for (const ClockCase &c : cases) {
        SCOPED_TRACE(c.what);
        setServerClockOffset(c.serverOffset);
        // Created anew on each pass, so warnings from an earlier case can't satisfy or spoil this
        // one.
        RecordingMessageService messages;
        const int windowsBefore = plugin::Application()->OwnedWindowCount();
        // The real local clock, with its milliseconds, against the server's offset clock.
        plugin::SetLocalClock({});
        // Kept right before the request: a second ticking over between the two clock readings
        // could turn a difference of 10800 into 10801 and flip a boundary case.
        alignedLocalSecond();
        if (c.shown) {
            QString title;
            // Installed before the modal call, which blocks until the window closes. The title is
            // taken here because the window no longer exists once the call returns.
            ModalDialogAnswerer answer([&title](QWidget *w) {
                title = w->windowTitle();
                w->close();
            });
            plugin::Ex_F_RMapaRegistroPHV6(true);
            EXPECT_TRUE(answer.answered());
            EXPECT_EQ(title, QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
            EXPECT_TRUE(messages.warnings().isEmpty());
        } else {
            // No answerer is needed: a refused request must return by itself, without entering a
            // modal loop.
            plugin::Ex_F_RMapaRegistroPHV6(true);
            EXPECT_EQ(messages.warnings(), QStringList{kWarning});
        }
        // Either way the modal window is freed before the call returns.
        EXPECT_EQ(plugin::Application()->OwnedWindowCount(), windowsBefore);
        EXPECT_EQ(reports::F_RMapaRegistroPHV6, nullptr);
    }
}

TEST_F(Lifecycle, ModelessRequestsIgnoreTheClockAndEachMakesAWindow)
{
    connect();
    // Five hours is beyond the three-hour limit, so a modal request would be refused here.
    setServerClockOffset(5 * 3600);
    RecordingMessageService messages;
    plugin::Ex_F_RMapaRegistroPHV6(false);
    // The global holds just the latest window, so the first must be saved before the second
    // request overwrites it.
    QPointer<QWidget> first = reports::F_RMapaRegistroPHV6;
    plugin::Ex_F_RMapaRegistroPHV6(false);
    QPointer<QWidget> second = reports::F_RMapaRegistroPHV6;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    EXPECT_TRUE(messages.all().empty());
    first->close(); // closing hides; the other stays
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(Lifecycle, AFailingClockQueryLeavesTheWindowUnshownWithItsOwner)
{
    // Not connected: the clock query fails and its error leaves the export.
    const int before = plugin::Application()->OwnedWindowCount();
    // The window is created before the clock is queried, so the failure leaves one extra window,
    // hidden and still owned by the application. Unloading frees it.
    EXPECT_THROW(plugin::Ex_F_RMapaRegistroPHV6(true), DatabaseError);
    ASSERT_NE(reports::F_RMapaRegistroPHV6, nullptr);
    EXPECT_FALSE(reports::F_RMapaRegistroPHV6->isVisible());
    EXPECT_EQ(plugin::Application()->OwnedWindowCount(), before + 1);
}

TEST_F(Lifecycle, ExportsAfterLibExitRaiseInsteadOfCrashing)
{
    // Global_Library is null from here on, so each export must check for it and raise rather than
    // dereference it.
    plugin::LibExit();
    EXPECT_THROW(plugin::SetEmpresa(1), Error);
    EXPECT_THROW(plugin::DBSyncXE("SERVER NAME=x"), Error);
}

} // namespace
