/*
 * Tests how errors raised in event handlers end up in a message box. guarded runs a handler,
 * catches what it throws and reports it through the current message service; connectGuarded does
 * the same for a handler attached to a Qt signal. A RecordingMessageService takes over as the
 * current service for as long as it lives, so a test creates it before the guarded call and reads
 * the recorded texts afterwards. The last tests cover the real message boxes, the switch between
 * services and the helper that answers dialogs.
 */
#include "QtPrinters.h"
#include "errors/Errors.h"
#include "framework/HandlerGuard.h"
#include "framework/Messages.h"
#include "framework/testing/ModalDialogAnswerer.h"
#include "framework/testing/RecordingMessageService.h"

#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace r10;
using namespace r10::framework;
using r10::framework::testing::ModalDialogAnswerer;
using r10::framework::testing::RecordingMessageService;

namespace {

struct GuardCase
{
    const char *name;
    // Wrapped in std::function so that lambdas of different types fit in one table.
    std::function<void()> handler;
    QStringList expectedErrors;
};

class GuardTest : public ::testing::TestWithParam<GuardCase>
{
};

TEST_P(GuardTest, ShowsWhatTheHandlerRaisedAndLetsNothingEscape)
{
    RecordingMessageService recorder;
    // Tells a handler that raised nothing from one that was never called; both would leave the
    // error list empty.
    bool ran = false;
    EXPECT_NO_THROW(guarded([&] {
        ran = true;
        GetParam().handler();
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(recorder.errors(), GetParam().expectedErrors);
    EXPECT_TRUE(recorder.warnings().isEmpty());
}

// The text shown is the exception's own message. A thrown 42 carries none, so the general text
// stands in for it, and AbortError shows nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Failures, GuardTest,
    ::testing::Values(GuardCase{"Normal", [] {}, {}},
                      // A refused action is silent.
                      GuardCase{"Abort", [] { throw AbortError(); }, {}},
                      GuardCase{"DatabaseError",
                                [] { throw DatabaseError(QStringLiteral("ORA-00942: table missing"), 942); },
                                {QStringLiteral("ORA-00942: table missing")}},
                      GuardCase{"ConversionError",
                                [] { throw ConversionError::notAnInteger(QStringLiteral("2,5")); },
                                {QStringLiteral("'2,5' is not a valid integer value")}},
                      GuardCase{"StdException",
                                [] { throw std::runtime_error("disk full"); },
                                {QStringLiteral("disk full")}},
                      GuardCase{"Unknown", [] { throw 42; }, {QStringLiteral("Erro inesperado.")}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(GuardTest, ErrorRaisedWhileShowingTheBoxDoesNotEscape)
{
    // Deriving from the recorder makes this the current service, so reporting the first error
    // throws a second one. That one starts inside the guard's own error handling and must be
    // caught there too.
    struct ThrowingService : RecordingMessageService
    {
        void error(const QString &) override { throw std::runtime_error("box failed"); }
    } service;
    EXPECT_NO_THROW(guarded([] { throw Error(QStringLiteral("first")); }));
}

TEST(ConnectGuardedTest, PassesSignalArgumentsAndCatchesTheHandlersError)
{
    RecordingMessageService recorder;
    QPushButton button;
    QObject context;
    bool checkedSeen = false;
    connectGuarded(&button, &QPushButton::clicked, &context, [&](bool checked) {
        checkedSeen = checked;
        // Qt does not support exceptions passing through its signal delivery, so this one has to
        // be caught before it gets back to click().
        throw DatabaseError(QStringLiteral("ORA-01017"));
    });
    // A button that is not checkable would pass false, and the argument could not be told from the
    // initial value.
    button.setCheckable(true);
    button.click(); // checked becomes true
    EXPECT_TRUE(checkedSeen);
    EXPECT_EQ(recorder.errors(), QStringList{QStringLiteral("ORA-01017")});
}

TEST(ConnectGuardedTest, ConnectionEndsWithTheContext)
{
    QPushButton button;
    int calls = 0;
    {
        // The context dies at the end of this block and takes the connection with it, so only the
        // first of the two clicks is counted.
        QObject context;
        // The handler may leave out the bool that clicked passes.
        connectGuarded(&button, &QPushButton::clicked, &context, [&] { ++calls; });
        button.click();
    }
    button.click();
    EXPECT_EQ(calls, 1);
}

TEST(QtMessageServiceTest, ShowsModalBoxWithIconTitleAndText)
{
    struct Case
    {
        // A pointer to the member function lets one loop run the three kinds of box.
        void (QtMessageService::*show)(const QString &);
        QMessageBox::Icon icon;
    };
    const Case cases[] = {{&QtMessageService::error, QMessageBox::Critical},
                          {&QtMessageService::warning, QMessageBox::Warning},
                          {&QtMessageService::information, QMessageBox::Information}};
    // The boxes are expected to carry this name as their title.
    QApplication::setApplicationDisplayName(QStringLiteral("R10 test"));
    QtMessageService service;
    for (const Case &c : cases) {
        // Must exist before the box opens, because the call below blocks until someone presses its
        // button. A new one is made per box.
        ModalDialogAnswerer answer(ModalDialogAnswerer::pressButton(QDialogButtonBox::Ok));
        (service.*c.show)(QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! "));
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.icon(), c.icon);
        EXPECT_EQ(answer.text(), QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! "));
        EXPECT_EQ(answer.title(), QStringLiteral("R10 test"));
    }
}

TEST(MessageServiceTest, InstallAndRestore)
{
    // Kept to check by address that the same service is back once the recorder is gone.
    MessageService &production = messages();
    {
        RecordingMessageService recorder;
        EXPECT_EQ(&messages(), &recorder);
        messages().warning(QStringLiteral("w"));
        messages().beep();
        EXPECT_EQ(recorder.warnings(), QStringList{QStringLiteral("w")});
        EXPECT_EQ(recorder.beeps(), 1);
    }
    EXPECT_EQ(&messages(), &production);
}

TEST(ModalDialogAnswererTest, FailsWhenNoDialogAppears)
{
    // The failure is expected here, so it is captured and its text compared. No dialog opens in
    // the 100 ms of the loop, and the answerer is created and destroyed inside the statement, so a
    // failure reported at either moment is caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDialogAnswerer answer(ModalDialogAnswerer::accept(), 2);
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        },
        "never appeared");
}

} // namespace
