/*
 * Checks what a TLibraryApplication takes over while it lives and gives back when destroyed,
 * inside a process that already has a QApplication. Most tests create it in an inner block, so the
 * closing brace is the tear-down, and compare state before, during and after. That state is
 * process-wide: the Application() instance, the default locale, the translations and the message
 * service. One test's object must therefore be gone before the next test creates its own.
 */
#include "plugin/LibraryApplication.h"

#include "errors/Errors.h"
#include "framework/Messages.h"
#include "framework/testing/ModalDialogAnswerer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using r10::framework::testing::ModalDialogAnswerer;
using r10::plugin::TLibraryApplication;

namespace {

TEST(LibraryApplication, ReusesTheHostsQApplicationAndIsTheLibraryWideInstance)
{
    QCoreApplication *host = QCoreApplication::instance();
    {
        TLibraryApplication app;
        EXPECT_FALSE(app.OwnsQApplication());
        EXPECT_EQ(QCoreApplication::instance(), host);
        EXPECT_EQ(r10::plugin::Application(), &app);
    }
    EXPECT_EQ(r10::plugin::Application(), nullptr);
}

// Whatever the machine's locale (the tests run under C.UTF-8), the library speaks Portuguese:
// Qt's calendar names the months so, and Qt's own texts come from its Portuguese catalogue.
TEST(LibraryApplication, SpeaksPortugueseOfBrazilWhateverTheMachinesLocale)
{
    // A default-constructed QLocale copies the current default, so this keeps the machine's
    // setting for the restore at the end. Without that, later tests would inherit whatever default
    // is left.
    const QLocale before;
    {
        TLibraryApplication app;
        EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
        EXPECT_EQ(QLocale().territory(), QLocale::Brazil);
        QCalendarWidget calendar;
        EXPECT_EQ(calendar.locale().monthName(12), QStringLiteral("dezembro"));
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Desfazer"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    }
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"))
        << "the catalogue leaves with the library";
    QLocale::setDefault(before);
}

TEST(LibraryApplication, FreesEveryWindowItStillOwns)
{
    // QPointer turns null when its widget is destroyed, so it can be tested after the application
    // is gone without touching freed memory.
    QPointer<QWidget> kept, freedEarlier;
    {
        TLibraryApplication app;
        kept = app.Adopt(new QWidget);
        freedEarlier = app.Adopt(new QWidget);
        kept->show();
        // An adopted window may be deleted by someone else first. The count drops from 2 to 1, and
        // tear-down must not delete that window a second time.
        delete freedEarlier.data();
        EXPECT_EQ(app.OwnedWindowCount(), 1);
        QWidget *handle = app.CreateHandle();
        EXPECT_EQ(app.CreateHandle(), handle); // one hidden window, made once
        EXPECT_FALSE(handle->isVisible());
    }
    EXPECT_TRUE(kept.isNull());
}

TEST(LibraryApplication, AnErrorEscapingAHandlerIsShownInTheStandardErrorBox)
{
    TLibraryApplication app;
    app.SetTitle(QStringLiteral("r10ph"));
    // Must exist before HandleException: the error box is modal and blocks the call until
    // something presses Ok.
    ModalDialogAnswerer answer(ModalDialogAnswerer::pressButton(QDialogButtonBox::Ok));
    bool after = false;
    app.HandleException(
        [] { throw r10::DatabaseError(QStringLiteral("ORA-00942: table or view does not exist")); });
    // Reached only if HandleException kept the exception in. Had it escaped, the test would have
    // ended above.
    after = true;
    EXPECT_TRUE(after);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.text(), QLatin1String("ORA-00942: table or view does not exist"));
    EXPECT_EQ(answer.icon(), QMessageBox::Critical);
    EXPECT_EQ(answer.title(), QLatin1String("r10ph"));
}

TEST(LibraryApplication, TheSilentAbortShowsNothing)
{
    TLibraryApplication app;
    int boxes = 0;
    // Any box that did show would run its own event loop, where this closes and counts it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++boxes;
            modal->close();
        }
    });
    closer.start(10);
    app.HandleException([] { throw r10::AbortError(); });
    // A handler that throws nothing must be just as quiet as one that aborts.
    app.HandleException([] {});
    closer.stop();
    EXPECT_EQ(boxes, 0);
}

// A window whose hide handler fails, the way a window can when the session has gone first.
class FailsOnHide : public QWidget
{
public:
    // The flag belongs to the caller and must outlive the widget, which writes to it while being
    // torn down.
    explicit FailsOnHide(bool *hiddenWhole) : m_hiddenWhole(hiddenWhole) {}
    std::function<void()> onHide;

protected:
    void hideEvent(QHideEvent *) override
    {
        *m_hiddenWhole = true; // a virtual call: reached only while the object is still whole
        if (onHide)
            onHide();
        // This runs during tear-down, so Application() must still return the live instance while
        // windows are being hidden. Wrapping the throw keeps it from passing through Qt's event
        // delivery.
        r10::plugin::Application()->HandleException(
            [] { throw r10::Error(QStringLiteral("sessão encerrada")); });
    }

private:
    bool *m_hiddenWhole;
};

TEST(LibraryApplication, OpenWindowsAreHiddenWholeAtTearDownAndShowNoBox)
{
    // Declared outside the block so it survives the application. If the window were hidden only
    // from QWidget's destructor, the override would no longer be called and this would stay false.
    bool hiddenWhole = false;
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++boxes;
            modal->close();
        }
    });
    closer.start(10);
    bool childSignalled = false;
    {
        TLibraryApplication app;
        auto *window = app.Adopt(new FailsOnHide(&hiddenWhole));
        // A child is deleted after its parent emits destroyed, so control is still alive when the
        // lambda below renames it. The rename would normally emit objectNameChanged;
        // childSignalled stays false only if the control's signals are silenced beforehand.
        auto *control = new QObject(window);
        QObject::connect(control, &QObject::objectNameChanged, [&] { childSignalled = true; });
        // A window that was never shown gets no hide event, so the test depends on this call.
        window->show();
        // A control that would react while the window goes away must stay silent.
        QObject::connect(window, &QObject::destroyed,
                         [control] { control->setObjectName(QStringLiteral("x")); });
    }
    closer.stop();
    EXPECT_TRUE(hiddenWhole);
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(childSignalled);
}

TEST(LibraryApplication, IsTheLibrarysMessageServiceWhileItLives)
{
    // Addresses are compared, so the very same service must be back afterwards, not merely an
    // equivalent one.
    r10::framework::MessageService *before = &r10::framework::messages();
    {
        TLibraryApplication app;
        EXPECT_EQ(&r10::framework::messages(), &app);
    }
    EXPECT_EQ(&r10::framework::messages(), before);
}

} // namespace
