/*
 * Drives the preview window with key presses, clicks and focus changes while its modal loop runs,
 * then checks page, zoom, focus, status text, generation count and layout. Most tests pass a body
 * to whileShown, which runs it once the first generation has succeeded; the closing tests call
 * Execute themselves, because there the moment of closing is what varies. The report carries
 * one-shot failure switches and a counter, so switches and event filters have to be set before the
 * window is shown. Inside a body every step starts from the page, scroll position and focus left
 * by the step before, so the order of the lines matters.
 */
#include "PreviewFixture.h"
#include "errors/Errors.h"
#include "framework/NumEdit.h"
#include "framework/OwnerDrawnList.h"
#include "framework/Preview7.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"
#include "reportkit/Report.h"
#include "reportkit/viewer/Viewer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace r10::framework;
using namespace r10::reportkit;
using r10::framework::testing::RecordingMessageService;

namespace {

// Five A4 landscape pages of numbered rows; counts its generations.
struct FivePages
{
    TppReport report;
    // Counts only the runs that get past both throws below. A failed attempt leaves it unchanged,
    // so one failure followed by a good retry gives 1, not 2.
    int generations = 0;
    bool failNext = false;
    bool abortNext = false;
    // Stays -1 until BeforePrint has run once; a real loop level is 0 or more.
    int loopLevelAtGeneration = -1;

    FivePages()
    {
        previewfixture::numberedRows(report);
        // The hook captures this, so it works only while the object stays where it was built.
        report.BeforePrint = [this] {
            // Taken before either throw, so a failing attempt records its loop level too.
            loopLevelAtGeneration = QThread::currentThread()->loopLevel();
            if (abortNext) {
                // Cleared before the throw, since nothing after it runs; otherwise each later
                // attempt would abort as well.
                abortNext = false;
                throw r10::AbortError();
            }
            if (failNext) {
                failNext = false;
                throw r10::DatabaseError(QStringLiteral("ORA-03113: end-of-file on communication channel"));
            }
            ++generations;
        };
    }
};

// Runs body inside the modal showing, once the page box has the focus and `ready` holds (by
// default: the first generation has run), then closes the window.
void whileShown(TCF_Preview7 &window, TppReport &report, const std::function<void()> &body,
                std::function<bool()> ready = {})
{
    // An omitted argument arrives as an empty function, which tests false and would throw if
    // called.
    if (!ready)
        ready = [&] { return window.IsExecuted(); };
    // A test whose first generation fails has to pass its own condition, because IsExecuted stays
    // false after a failure and the default would never hold.
    previewfixture::whileShown(window, report, ready,
                               "page box never got the focus, or the report was never generated", body);
}

// Chooses a zoom item as the user does: opens the list and takes the item with Enter.
void chooseZoom(TCF_Preview7 &w, int item)
{
    w.AdrockComboBox1->setFocus(Qt::MouseFocusReason);
    w.AdrockComboBox1->showPopup();
    QAbstractItemView *list = w.AdrockComboBox1->view();
    // ASSERT_TRUE returns from chooseZoom only. The caller's body goes on after a failure here, so
    // its own checks may then fail as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    // Moves only the highlighted line of the open list; the choice is made by the Return key that
    // follows.
    list->setCurrentIndex(list->model()->index(item, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 2000));
}

void typeInPageBox(TCF_Preview7 &w, const QString &text)
{
    // With the old number selected, the typed digits replace it: a box showing 1 becomes 3, not 13
    // or 31. The viewer stays where it is until a Return is sent.
    w.NumEdit1->selectAll();
    QTest::keyClicks(w.NumEdit1, text);
}

class Preview7 : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the window goes first, while the report it shows
    // and the message recorder still exist.
    RecordingMessageService messages;
    FivePages five;
    TCF_Preview7 window;
};

TEST_F(Preview7, OpeningGeneratesOnceAndShowsPageOne)
{
    whileShown(window, five.report, [&] {
        EXPECT_EQ(five.generations, 1);
        EXPECT_TRUE(window.IsExecuted());
        EXPECT_EQ(five.report.PageCount(), 5);
        EXPECT_EQ(window.NumEdit1->Value(), 1.0);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 1);
        EXPECT_EQ(window.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        EXPECT_EQ(window.ppViewer1->GetZoomSetting(), TppViewer::ZoomSetting::PageWidth);
        EXPECT_EQ(window.L_Status->text(), window.ppViewer1->Status());
        // Without this check, two empty strings would satisfy the comparison above.
        EXPECT_FALSE(window.L_Status->text().isEmpty());
    });
    // Read after the window has closed, so an error raised by the closing itself is caught as
    // well.
    EXPECT_TRUE(messages.errors().isEmpty());
}

struct ZoomCase
{
    int item;
    TppViewer::ZoomSetting setting;
    // Compared only when the setting is Percentage; in the other cases the 0 is a filler.
    int percent;
};

class Preview7Zoom : public Preview7, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(Preview7Zoom, ZoomItemSetsTheViewerAndGivesTheFocusBackWithoutRegenerating)
{
    const ZoomCase c = GetParam();
    whileShown(window, five.report, [&] {
        // From another item, then the same item again: that choice too gives the focus back.
        for (int item : {c.item == 8 ? 7 : 8, c.item, c.item}) {
            // Item 2 runs as 8, 2, 2 and item 8 as 7, 8, 8. The last choice leaves the index as it
            // was, so code that reacted only to index changes would miss it and keep the focus in
            // the list.
            chooseZoom(window, item);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.NumEdit1->hasFocus(); }, 2000)) << item;
        }
        EXPECT_EQ(window.AdrockComboBox1->currentIndex(), c.item);
        EXPECT_EQ(window.ppViewer1->GetZoomSetting(), c.setting);
        if (c.setting == TppViewer::ZoomSetting::Percentage) {
            EXPECT_EQ(window.ppViewer1->ZoomPercentage(), c.percent);
        }
        // The page box was entered again after each of the three choices, but an entry generates
        // only as long as no generation has succeeded.
        EXPECT_EQ(five.generations, 1);
    });
}

// Item numbers do not follow the scale: item 2 gives 100 percent, item 3 gives 10 and item 8 gives
// 150, while items 0 and 1 fit the page to the view.
INSTANTIATE_TEST_SUITE_P(Items, Preview7Zoom,
                         ::testing::Values(ZoomCase{8, TppViewer::ZoomSetting::Percentage, 150},
                                           ZoomCase{1, TppViewer::ZoomSetting::WholePage, 0},
                                           ZoomCase{2, TppViewer::ZoomSetting::Percentage, 100},
                                           ZoomCase{3, TppViewer::ZoomSetting::Percentage, 10},
                                           ZoomCase{0, TppViewer::ZoomSetting::PageWidth, 0}));

TEST_F(Preview7, TypingAPageAndEnterGoesThereKeepingTheFocus)
{
    whileShown(window, five.report, [&] {
        typeInPageBox(window, QStringLiteral("3"));
        QTest::keyClick(window.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 3);
        EXPECT_TRUE(window.NumEdit1->hasFocus());
        // The count covers the digit and the Return together, so the digit has to be accepted
        // without a beep.
        EXPECT_EQ(messages.beeps(), 1) << "the box itself refuses the Enter character";
    });
}

TEST_F(Preview7, PageKeysCrossPageBorders)
{
    whileShown(window, five.report, [&] {
        chooseZoom(window, 8); // 150%: the page is taller than the view
        ViewerScrollBar &v = window.ppViewer1->ScrollBox().VertScrollBar();
        // The largest scroll position, which is the full height less the visible part: a Range of
        // 1500 and a ClientHeight of 600 give 900. It is worked out after the zoom, because the
        // zoom changes the Range.
        const int bottom = v.Range() - window.ppViewer1->ScrollBox().ClientHeight();
        // If the page fitted the view, its top and bottom would be the same position and the
        // checks below could not tell them apart.
        ASSERT_GT(bottom, 0);

        // Page 2 has a neighbour on both sides, so a page key can cross either border.
        window.ppViewer1->GotoPage(2);
        QTest::keyClick(window.NumEdit1, Qt::Key_End);
        EXPECT_EQ(v.Position(), bottom);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
        // From the bottom of a page this key goes to the top of the next one, and PageUp from a
        // top goes to the bottom of the page before.
        QTest::keyClick(window.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 3);
        EXPECT_EQ(v.Position(), 0);
        EXPECT_EQ(window.NumEdit1->Value(), 3.0);

        QTest::keyClick(window.NumEdit1, Qt::Key_PageUp);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
        EXPECT_EQ(v.Position(), bottom);

        QTest::keyClick(window.NumEdit1, Qt::Key_PageUp); // not at the top: scrolls within the page
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
        // Within a page, PageUp moves ten increments and stops at 0. With bottom at 900 and an
        // Increment of 8 the result is 820; with bottom at 50 it is 0.
        EXPECT_EQ(v.Position(), std::max(0, bottom - 10 * v.Increment()));

        QTest::keyClick(window.NumEdit1, Qt::Key_Home);
        EXPECT_EQ(v.Position(), 0);
        QTest::keyClick(window.NumEdit1, Qt::Key_Down);
        EXPECT_EQ(v.Position(), v.Increment());
    });
}

struct CtrlCase
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expectedPage;
    // Used twice: it picks the scroll position the test starts from and, when the page stays 3,
    // the one it must end at.
    bool expectBottom;
};

class Preview7HomeEnd : public Preview7, public ::testing::WithParamInterface<CtrlCase>
{
};

TEST_P(Preview7HomeEnd, ExactlyCtrlChangesPageAnythingElseScrolls)
{
    const CtrlCase c = GetParam();
    whileShown(window, five.report, [&] {
        chooseZoom(window, 8);
        // Page 3 of 5 is neither the first nor the last, so both Ctrl+Home and Ctrl+End have to
        // move.
        window.ppViewer1->GotoPage(3);
        ViewerScrollBar &v = window.ppViewer1->ScrollBox().VertScrollBar();
        // Starts away from the expected end, at 0 when the bottom is expected and at 50 otherwise,
        // so a key that did nothing would fail the position check.
        v.SetPosition(c.expectBottom ? 0 : 50);
        QTest::keyClick(window.NumEdit1, c.key, c.modifiers);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), c.expectedPage);
        // When the key changes the page, only the page number is checked, not where the new page
        // is scrolled to.
        if (c.expectedPage == 3) {
            EXPECT_EQ(v.Position(),
                      c.expectBottom ? v.Range() - window.ppViewer1->ScrollBox().ClientHeight() : 0);
        }
    });
}

// The Ctrl+Shift cases pin the exact match of modifiers: a test for Ctrl alone would jump to page
// 5 or 1, where these expect to stay on page 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, Preview7HomeEnd,
    ::testing::Values(CtrlCase{Qt::Key_End, Qt::ControlModifier, 5, false},
                      CtrlCase{Qt::Key_Home, Qt::ControlModifier, 1, false},
                      CtrlCase{Qt::Key_End, Qt::NoModifier, 3, true},
                      CtrlCase{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 3, true},
                      CtrlCase{Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 3, false}));

TEST_F(Preview7, NavigationButtonsMoveTheViewerAndThePageBoxFollows)
{
    whileShown(window, five.report, [&] {
        // The four clicks go next, last, previous, first, so the pages run 1, 2, 5, 4, 1. Each
        // result depends on the click before it.
        window.SpeedButton5->click();
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
        EXPECT_EQ(window.NumEdit1->Value(), 2.0);
        window.SpeedButton6->click();
        EXPECT_EQ(window.NumEdit1->Value(), 5.0);
        window.SpeedButton4->click();
        EXPECT_EQ(window.NumEdit1->Value(), 4.0);
        window.SpeedButton3->click();
        EXPECT_EQ(window.NumEdit1->Value(), 1.0);
    });
}

TEST_F(Preview7, ShortcutsWorkFromThePageBox)
{
    int prints = 0;
    // Replaces the printing with a bare Generate and a count. It holds the local counter by
    // reference, so it must not be called once this test body has ended.
    window.ppViewer1->PrintHandler = [&](TppReport &report, QWidget *) {
        report.Generate();
        ++prints;
        return true;
    };
    whileShown(window, five.report, [&] {
        QTest::keyClick(window.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(window.AdrockComboBox1->hasFocus());
        // Each key goes to the widget that should have the focus by now, here the zoom list
        // reached with Ctrl+Z.
        QTest::keyClick(window.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(window.NumEdit1->hasFocus());
        QTest::keyClick(window.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(prints, 1);
        EXPECT_EQ(five.generations, 2) << "printing from the preview generates again";
        // Escape comes last because it closes the window that the other shortcuts need.
        QTest::keyClick(window.NumEdit1, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
}

TEST_F(Preview7, APageBoxValueThatIsNotWholeIsAConversionError)
{
    whileShown(window, five.report, [&] {
        window.ppViewer1->GotoPage(2);
        window.NumEdit1->SetDecimals(1); // lets 2,5 into the box, as a paste would
        window.NumEdit1->SetValue(2.5);
        QTest::keyClick(window.NumEdit1, Qt::Key_Return);
        // The whole list is compared, so exactly one message must appear, with the value written
        // with a decimal comma.
        EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("'2,5' is not a valid integer value")});
        // Rounding 2.5 up would lead to page 3. Cutting it to 2 would look the same as staying
        // here, and only the error check above tells those two apart.
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
    });
}

TEST_F(Preview7, AFailedGenerationIsShownAndTheNextEntryRetries)
{
    five.failNext = true;
    // This test waits for the error message instead of IsExecuted, which is still false when the
    // body starts.
    whileShown(
        window, five.report,
        [&] {
            EXPECT_EQ(messages.errors(),
                      QStringList{QStringLiteral("ORA-03113: end-of-file on communication channel")});
            EXPECT_FALSE(window.IsExecuted());
            EXPECT_TRUE(window.isVisible());
            // The user leaves the box (Ctrl+Z) and comes back through the zoom list.
            QTest::keyClick(window.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
            // The retry needs a fresh entry into the page box, so the focus must really have left
            // it first.
            ASSERT_TRUE(window.AdrockComboBox1->hasFocus());
            // Choosing an item hands the focus back to the page box, and that entry starts the
            // second attempt. The failure switch was cleared by the first one, so this attempt
            // goes through.
            chooseZoom(window, 2);
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.IsExecuted(); }, 2000));
            EXPECT_EQ(five.generations, 1);
            EXPECT_EQ(five.report.PageCount(), 5);
        },
        [&] { return !messages.errors().isEmpty(); });
}

TEST_F(Preview7, TheFirstGenerationWaitsForTheWindowsOwnLoop)
{
    // Measured before the modal loop starts. A modal dialog adds one level, so 0 out here means 1
    // inside; a generation during the showing itself would record the outer level.
    const int outside = QThread::currentThread()->loopLevel();
    whileShown(window, five.report, [&] {
        // With a single run, the recorded level can only belong to the first generation.
        EXPECT_EQ(five.generations, 1);
        EXPECT_EQ(five.loopLevelAtGeneration, outside + 1)
            << "generated while the window was being shown, before its modal loop ran";
    });
}

// Ways the preview closes before or during its first generation; each must return from Execute.
struct CloseCase
{
    const char *when;
    // Installs the closing trigger before Execute. The QObject is the context or parent for what
    // it sets up, so that goes away together with it.
    std::function<void(TCF_Preview7 &, FivePages &, QObject &)> arrange;
    int errorsShown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CloseCase. Without it a failing case is printed as raw bytes.
void PrintTo(const CloseCase &c, std::ostream *os)
{
    *os << c.when;
}

class Preview7Closing : public Preview7, public ::testing::WithParamInterface<CloseCase>
{
};

// Closes the window when the watched object gets the event type.
class CloseOn : public QObject
{
public:
    // The parent owns the filter, so the code that creates it with new has nothing to delete.
    CloseOn(QEvent::Type type, QDialog &window, QObject &parent)
        : QObject(&parent), m_type(type), m_window(window)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The visibility test skips events that arrive before the window is shown or after it has
        // closed.
        if (event->type() == m_type && m_window.isVisible())
            m_window.reject();
        // Returning false lets the event reach the watched object even when the window was just
        // closed.
        return false;
    }

private:
    QEvent::Type m_type;
    QDialog &m_window;
};

TEST_P(Preview7Closing, ExecuteReturnsAndTheWindowIsGone)
{
    const CloseCase c = GetParam();
    // A local, so it is destroyed before the fixture's window and report. Its connections, filters
    // and pending timers end with it.
    QObject scope;
    c.arrange(window, five, scope);
    // Set once Execute is back; the timer reads it by reference and does nothing if it is already
    // true.
    bool returned = false;
    // A hang is the fault under test: break it so the suite goes on, and say so.
    QTimer::singleShot(10000, &scope, [&] {
        if (returned)
            return;
        ADD_FAILURE() << "Execute never returned";
        // Shown again first so that reject acts on a visible dialog: the window may be hidden
        // while the loop inside Execute still runs.
        window.show();
        window.reject();
    });
    window.Execute(&five.report);
    returned = true;
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(messages.errors().size(), c.errorsShown)
        << messages.errors().join(QLatin1Char('\n')).toStdString();
    // A modal window left behind would block input to the windows of later tests, as they share
    // one application.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// As the report window does: a first generation that ends without pages closes the preview.
void closeWhenEmpty(TCF_Preview7 &w, FivePages &f, QObject &scope)
{
    QObject::connect(&f.report, &TppReport::generationFinished, &scope, [&w](int pages) {
        // A normal run ends with 5 pages and leaves the window open.
        if (pages == 0)
            w.reject();
    });
}

// The names are built from the index, Case0 to Case4, because GoogleTest does not allow the spaces
// and commas of the descriptions in a test name.
INSTANTIATE_TEST_SUITE_P(
    Moments, Preview7Closing,
    ::testing::Values(CloseCase{"the first generation fails",
                                [](TCF_Preview7 &w, FivePages &f, QObject &scope) {
                                    f.failNext = true;
                                    closeWhenEmpty(w, f, scope);
                                },
                                1},
                      CloseCase{"the first generation ends silently without pages",
                                [](TCF_Preview7 &w, FivePages &f, QObject &scope) {
                                    // An AbortError ends the generation without a message, hence 0
                                    // errors here against 1 for the database error above.
                                    f.abortNext = true;
                                    closeWhenEmpty(w, f, scope);
                                },
                                0},
                      CloseCase{"the first page is being generated",
                                [](TCF_Preview7 &w, FivePages &f, QObject &scope) {
                                    // The close request comes from inside the running generation,
                                    // before the report is complete.
                                    QObject::connect(&f.report, &TppReport::pageGenerated, &scope,
                                                     [&w] { w.reject(); });
                                },
                                0},
                      CloseCase{"the page box first gets the focus, while the window is shown",
                                [](TCF_Preview7 &w, FivePages &, QObject &scope) {
                                    w.NumEdit1->installEventFilter(new CloseOn(QEvent::FocusIn, w, scope));
                                },
                                0},
                      CloseCase{"Escape is the first key",
                                [](TCF_Preview7 &w, FivePages &, QObject &scope) {
                                    // A zero timer needs a running event loop, so the lambda
                                    // starts only after Execute has been entered.
                                    QTimer::singleShot(0, &scope, [&w] {
                                        // Keys reach the menu's shortcuts once the window is active.
                                        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
                                        QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
                                    });
                                },
                                0}),
    [](const ::testing::TestParamInfo<CloseCase> &param) { return "Case" + std::to_string(param.index); });

// One control of the window's designed layout: its parent and place; -1 where the design
// leaves a value to the tool bar or the layout.
struct Designed
{
    const char *name;
    const char *parent;
    int left, top, width, height;
    // Holds the text with its & mnemonic mark; an empty caption skips the text checks.
    QString caption;
};

TEST_F(Preview7, ControlsSitWhereDesignedAndTheirCaptionsFit)
{
    // Places are relative to the parent, and the tool bar's children sit edge to edge: 0 + 65 =
    // 65, 65 + 65 = 130, 130 + 8 = 138.
    const QList<Designed> table{
        {"ToolBar1", "CF_Preview7", 0, 0, -1, 55, {}},
        {"B_Sair", "ToolBar1", 0, -1, 65, 50, QStringLiteral("&Sair")},
        {"B_Imprime", "ToolBar1", 65, -1, 65, 50, QStringLiteral("&Imprime")},
        {"ToolButton7", "ToolBar1", 130, -1, 8, -1, {}},
        {"Panel4", "ToolBar1", 138, -1, 543, 50, {}},
        {"Panel2", "Panel4", 0, -1, 155, 49, {}},
        {"Label2", "Panel2", 53, 2, -1, -1, QStringLiteral("Paginação")},
        {"SpeedButton3", "Panel2", 7, 20, 25, 25, {}},
        {"SpeedButton4", "Panel2", 34, 20, 25, 25, {}},
        {"NumEdit1", "Panel2", 61, 19, 34, 24, {}},
        {"SpeedButton5", "Panel2", 98, 20, 25, 25, {}},
        {"SpeedButton6", "Panel2", 125, 20, 25, 25, {}},
        {"Panel3", "Panel4", 158, -1, 138, 49, {}},
        {"Label3", "Panel3", 51, 3, -1, -1, QStringLiteral("Zoom")},
        {"AdrockComboBox1", "Panel3", 7, 21, 124, 22, {}},
        {"Panel1", "CF_Preview7", 0, -1, -1, 15, {}},
        {"L_Status", "Panel1", 11, 2, -1, -1, {}},
    };
    whileShown(window, five.report, [&] {
        for (const Designed &d : table) {
            SCOPED_TRACE(d.name);
            // The search goes through all levels, so L_Status is found although it sits inside
            // Panel1.
            auto *w = window.findChild<QWidget *>(QString::fromLatin1(d.name));
            if (!w && window.objectName() == QLatin1String(d.name))
                w = &window;
            ASSERT_NE(w, nullptr);
            ASSERT_NE(w->parentWidget(), nullptr);
            EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(d.parent));
            const QRect g = w->geometry();
            if (d.left >= 0) {
                EXPECT_EQ(g.left(), d.left);
            }
            if (d.top >= 0) {
                EXPECT_EQ(g.top(), d.top);
            }
            if (d.width >= 0) {
                EXPECT_EQ(g.width(), d.width);
            }
            if (d.height >= 0) {
                EXPECT_EQ(g.height(), d.height);
            }
            // Whole inside its parent: nothing of it is cut off.
            EXPECT_TRUE(w->parentWidget()->rect().contains(g))
                << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
            if (!d.caption.isEmpty()) {
                QString shown = d.caption;
                // The & is not drawn, so "&Sair" is measured as "Sair".
                shown.remove(QLatin1Char('&'));
                const int needed = QFontMetrics(w->font()).horizontalAdvance(shown);
                EXPECT_LE(needed, g.width()) << shown.toStdString();
                if (auto *label = qobject_cast<QLabel *>(w)) {
                    EXPECT_EQ(label->text(), d.caption);
                    // The contents rectangle leaves out the panel's frame, so a label running
                    // under the frame fails too.
                    EXPECT_LE(g.right(), w->parentWidget()->contentsRect().right())
                        << "label runs off its panel";
                }
                if (auto *button = qobject_cast<QToolButton *>(w)) {
                    EXPECT_EQ(button->text(), d.caption);
                }
            }
        }
        // Every zoom item is drawn whole in the designed 124 pixels.
        const QFontMetrics zoomFont(window.AdrockComboBox1->font());
        const QRect textArea = window.AdrockComboBox1->TextRect();
        for (int i = 0; i < window.AdrockComboBox1->count(); ++i) {
            const QString item = window.AdrockComboBox1->itemText(i);
            EXPECT_LE(zoomFont.horizontalAdvance(item), textArea.width()) << item.toStdString();
        }
        EXPECT_TRUE(window.ppViewer1->geometry().top() >= window.ToolBar1->geometry().bottom());
        // QRect::bottom is the last row inside the rectangle, so two touching areas pass: a viewer
        // ending at row 499 and a panel starting at 500.
        EXPECT_TRUE(window.ppViewer1->geometry().bottom() < window.Panel1->geometry().top());
        EXPECT_FALSE(
            r10::framework::testing::saveReviewPicture(&window, QStringLiteral("preview")).isEmpty());
    });
}

TEST_F(Preview7, RightClickOnTheZoomListOpensTheWindowsMenu)
{
    whileShown(window, five.report, [&] {
        // The right button's press and release, then the context-menu request the platform sends.
        const QPoint at(20, 10);
        QTest::mouseClick(window.AdrockComboBox1, Qt::RightButton, {}, at);
        // The simulated click does not produce this request by itself, so it is built by hand with
        // both the local and the global position.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, window.AdrockComboBox1->mapToGlobal(at));
        QApplication::sendEvent(window.AdrockComboBox1, &request);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.PopupMenu1->isVisible(); }, 2000));
        EXPECT_FALSE(window.AdrockComboBox1->view()->isVisible()) << "the list itself does not drop down";
        // Closed here so that no popup is still open when the window itself is closed.
        window.PopupMenu1->hide();
    });
}

TEST_F(Preview7, ThumbnailsOfOtherPagesStandOutFromTheList)
{
    whileShown(window, five.report, [&] {
        QListView *thumbs = window.ppViewer1->Thumbnails();
        ASSERT_TRUE(thumbs->isVisible());
        const QImage shot = thumbs->viewport()->grab().toImage();
        // Two pixels in from the bottom right corner, which has to be bare list and not part of a
        // page.
        const QColor listColour = shot.pixelColor(shot.width() - 2, shot.height() - 2);
        EXPECT_NE(listColour, QColor(Qt::white)) << "the list under the pages is not white";
        // Page 2 is not the current page: its sheet is white inside a dark edge.
        const QRect item = thumbs->visualRect(thumbs->model()->index(1, 0));
        // A thumbnail scrolled out of the view would have no pixels to count.
        ASSERT_TRUE(shot.rect().contains(item.center()));
        int sheet = 0;
        int edge = 0;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = item.left(); x <= item.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Each comparison adds 0 or 1, so both sums are pixel counts.
                sheet += c == QColor(Qt::white);
                edge += c.lightness() < 60;
            }
        }
        EXPECT_GT(sheet, 1000) << "the page's sheet is painted";
        // A one-pixel outline round a sheet of 100 by 140 pixels has 476 dark pixels, well above
        // the 200 required.
        EXPECT_GT(edge, 2 * 100) << "the sheet has an outline";
        EXPECT_FALSE(r10::framework::testing::saveReviewPicture(thumbs, QStringLiteral("preview-thumbnails"))
                         .isEmpty());
    });
}

} // namespace
