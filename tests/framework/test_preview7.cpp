#include "data/Errors.h"
#include "framework/NumEdit.h"
#include "framework/Preview7.h"
#include "framework/testing/RecordingMessageService.h"
#include "reportkit/MemoryPipeline.h"
#include "reportkit/Report.h"
#include "reportkit/viewer/Viewer.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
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
    int generations = 0;
    bool failNext = false;

    FivePages()
    {
        auto rows = std::make_shared<MemoryPipeline>(QStringList{QStringLiteral("N")});
        for (int i = 1; i <= 150; ++i)
            rows->AddRow(QVariantList{QStringLiteral("Linha %1").arg(i)});
        report.DataPipeline = rows;
        report.BeforePrint = [this] {
            if (failNext) {
                failNext = false;
                throw r10::DatabaseError(QStringLiteral("ORA-03113: end-of-file on communication channel"));
            }
            ++generations;
        };
        report.DetailBand().Height = mm(6);
        auto &text = report.DetailBand().Add<TppDBText>();
        text.DataField = QStringLiteral("N");
        text.Width = mm(60);
        text.Height = mm(5);
    }
};

// Runs body inside the modal showing, once the page box has the focus, then closes the window.
void whileShown(TCF_Preview7 &window, TppReport &report, const std::function<void()> &body)
{
    bool ran = false;
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.NumEdit1->hasFocus(); }, 5000))
            << "page box never got the focus";
        body();
        ran = true;
        if (window.isVisible())
            window.close();
    });
    window.Execute(&report);
    EXPECT_TRUE(ran);
}

void typeInPageBox(TCF_Preview7 &w, const QString &text)
{
    w.NumEdit1->selectAll();
    QTest::keyClicks(w.NumEdit1, text);
}

class Preview7 : public ::testing::Test
{
protected:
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
        EXPECT_FALSE(window.L_Status->text().isEmpty());
    });
    EXPECT_TRUE(messages.errors().isEmpty());
}

struct ZoomCase
{
    int item;
    TppViewer::ZoomSetting setting;
    int percent;
};

class Preview7Zoom : public Preview7, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(Preview7Zoom, ZoomItemSetsTheViewerAndGivesTheFocusBackWithoutRegenerating)
{
    const ZoomCase c = GetParam();
    whileShown(window, five.report, [&] {
        window.AdrockComboBox1->setFocus();
        // Start from another item: choosing the item already shown changes nothing.
        window.AdrockComboBox1->setCurrentIndex(c.item == 8 ? 7 : 8);
        window.AdrockComboBox1->setFocus();
        window.AdrockComboBox1->setCurrentIndex(c.item);
        EXPECT_EQ(window.ppViewer1->GetZoomSetting(), c.setting);
        if (c.setting == TppViewer::ZoomSetting::Percentage) {
            EXPECT_EQ(window.ppViewer1->ZoomPercentage(), c.percent);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.NumEdit1->hasFocus(); }, 2000));
        EXPECT_EQ(five.generations, 1);
    });
}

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
        EXPECT_EQ(messages.beeps(), 1) << "the box itself refuses the Enter character";
    });
}

TEST_F(Preview7, PageKeysCrossPageBorders)
{
    whileShown(window, five.report, [&] {
        window.AdrockComboBox1->setCurrentIndex(8); // 150%: the page is taller than the view
        ViewerScrollBar &v = window.ppViewer1->ScrollBox().VertScrollBar();
        const int bottom = v.Range() - window.ppViewer1->ScrollBox().ClientHeight();
        ASSERT_GT(bottom, 0);

        window.ppViewer1->GotoPage(2);
        QTest::keyClick(window.NumEdit1, Qt::Key_End);
        EXPECT_EQ(v.Position(), bottom);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
        QTest::keyClick(window.NumEdit1, Qt::Key_PageDown);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 3);
        EXPECT_EQ(v.Position(), 0);
        EXPECT_EQ(window.NumEdit1->Value(), 3.0);

        QTest::keyClick(window.NumEdit1, Qt::Key_PageUp);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
        EXPECT_EQ(v.Position(), bottom);

        QTest::keyClick(window.NumEdit1, Qt::Key_PageUp); // not at the top: scrolls within the page
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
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
    bool expectBottom;
};

class Preview7HomeEnd : public Preview7, public ::testing::WithParamInterface<CtrlCase>
{
};

TEST_P(Preview7HomeEnd, ExactlyCtrlChangesPageAnythingElseScrolls)
{
    const CtrlCase c = GetParam();
    whileShown(window, five.report, [&] {
        window.AdrockComboBox1->setCurrentIndex(8);
        window.ppViewer1->GotoPage(3);
        ViewerScrollBar &v = window.ppViewer1->ScrollBox().VertScrollBar();
        v.SetPosition(c.expectBottom ? 0 : 50);
        QTest::keyClick(window.NumEdit1, c.key, c.modifiers);
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), c.expectedPage);
        if (c.expectedPage == 3) {
            EXPECT_EQ(v.Position(),
                      c.expectBottom ? v.Range() - window.ppViewer1->ScrollBox().ClientHeight() : 0);
        }
    });
}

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
    window.ppViewer1->PrintHandler = [&](TppReport &report, QWidget *) {
        report.Generate();
        ++prints;
        return true;
    };
    whileShown(window, five.report, [&] {
        QTest::keyClick(window.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(window.AdrockComboBox1->hasFocus());
        QTest::keyClick(window.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(window.NumEdit1->hasFocus());
        QTest::keyClick(window.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(prints, 1);
        EXPECT_EQ(five.generations, 2) << "printing from the preview generates again";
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
        EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("'2,5' is not a valid integer value")});
        EXPECT_EQ(window.ppViewer1->AbsolutePageNo(), 2);
    });
}

TEST_F(Preview7, AFailedGenerationIsShownAndTheNextEntryRetries)
{
    five.failNext = true;
    whileShown(window, five.report, [&] {
        EXPECT_EQ(messages.errors(),
                  QStringList{QStringLiteral("ORA-03113: end-of-file on communication channel")});
        EXPECT_FALSE(window.IsExecuted());
        EXPECT_TRUE(window.isVisible());
        // The user leaves the box (Ctrl+Z) and comes back through the zoom list.
        QTest::keyClick(window.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(window.AdrockComboBox1->hasFocus());
        window.AdrockComboBox1->setCurrentIndex(2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.IsExecuted(); }, 2000));
        EXPECT_EQ(five.generations, 1);
        EXPECT_EQ(five.report.PageCount(), 5);
    });
}

} // namespace
