// Find in the preview: the row, its keys, the highlights, and the designed window around it.

#include "PreviewFixture.h"
#include "framework/NumEdit.h"
#include "framework/OwnerDrawnList.h"
#include "framework/Preview7.h"
#include "framework/PreviewFindRow.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"
#include "reportkit/Report.h"
#include "reportkit/TextMeasure.h"
#include "reportkit/viewer/Viewer.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace r10::framework;
using namespace r10::reportkit;
using r10::framework::testing::RecordingMessageService;

namespace {

// Numbered rows over several pages; four of them name a chamber, spelt four ways.
struct ChamberRows
{
    TppReport report;
    int generations = 0;

    ChamberRows()
    {
        // Rows 2 and 3 both print on page 1, while 100 and 149 land on two different later pages.
        // That gives the tests a step within a page as well as steps across pages. The other rows
        // keep their "Linha n" text.
        previewfixture::numberedRows(report, {{2, QStringLiteral("Câmara Fria")},
                                              {3, QStringLiteral("CAMARA FRIA")},
                                              {100, QStringLiteral("camara fria")},
                                              {149, QStringLiteral("Sala: CÂMARA 9")}});
        report.BeforePrint = [this] { ++generations; };
    }

    // The page that prints a text, read straight from the pages.
    int pageOf(const QString &text) const
    {
        // The comparison is exact, including case and accents, so the four spellings stay distinct
        // here although the search treats them alike. The first page holding the text wins.
        const Document &doc = report.Pages();
        for (const Page &page : doc.pages)
            for (const DisplayItem &item : page.items)
                if (item.text == text)
                    return page.number;
        // No page has the number 0, so a missing text cannot be taken for a real page.
        return 0;
    }
};

// Runs body inside the modal showing once the report is in the viewer, then closes the window.
void whileShown(TCF_Preview7 &window, TppReport &report, const std::function<void()> &body)
{
    // Waits for the pages to be in the viewer as well as for the generation, because the find
    // tests search and paint those pages.
    previewfixture::whileShown(
        window, report, [&] { return window.IsExecuted() && window.ppViewer1->PageCount() > 0; },
        "the report never reached the viewer", body);
}

// Geometry of every designed control, in the window's coordinates.
std::map<QString, QRect> designedGeometry(TCF_Preview7 &w)
{
    // Keyed by object name, so two of these controls with the same name would overwrite each
    // other. Window coordinates make controls from different panels comparable with the find row.
    std::map<QString, QRect> geometry;
    for (QWidget *c : std::initializer_list<QWidget *>{w.ToolBar1, w.B_Sair, w.B_Imprime, w.Panel4, w.Panel2,
                                                       w.Label2, w.SpeedButton3, w.SpeedButton4, w.NumEdit1,
                                                       w.SpeedButton5, w.SpeedButton6, w.Panel3, w.Label3,
                                                       w.AdrockComboBox1, w.ppViewer1, w.Panel1, w.L_Status})
        geometry[c->objectName()] = QRect(c->mapTo(&w, QPoint(0, 0)), c->size());
    return geometry;
}

class PreviewFind : public ::testing::Test
{
protected:
    RecordingMessageService messages;
    ChamberRows rows;
    TCF_Preview7 window;

    // Looks the row up through the window on each call, so no test keeps a pointer of its own.
    TPreviewFindRow &row() { return *window.FindRow; }
    int shownPage() { return window.ppViewer1->AbsolutePageNo(); }
    QString status() { return window.L_Status->text(); }

    // The zoom item as if the user had picked it from the list.
    void zoomTo(int item)
    {
        // setCurrentIndex does not emit activated, which a combo box sends only for a user's
        // choice, so the signal is sent by hand. The index is set first, so that a handler reading
        // it sees the new item.
        window.AdrockComboBox1->setCurrentIndex(item);
        Q_EMIT window.AdrockComboBox1->activated(item);
    }

    void search(const QString &text)
    {
        // Sends Ctrl+F to the page box. A text left in the find box from an earlier search is
        // selected by this key, so the typed characters replace it.
        QTest::keyClick(window.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(row().isVisible());
        ASSERT_TRUE(row().EdtLocalizar->hasFocus());
        // Typed key by key, accented letters included, as a keyboard delivers them.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, row().EdtLocalizar, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        // Enter searches at once, without waiting for the typing pause.
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Return);
    }

    // Share of the occurrence's area that the highlight colours (strong yellow or orange).
    double highlighted(const TextMatch &match)
    {
        TppViewer &viewer = *window.ppViewer1;
        // Lets pending scrolling and painting happen first; otherwise the picture could show the
        // state before the search.
        QCoreApplication::processEvents();
        const QImage shot = viewer.PageArea()->grab().toImage();
        TextMeasure measure;
        const QRectF area = matchArea(rows.report.Pages(), match, measure);
        // Turns micrometres on the page into pixels: at 0.004 a page 297000 wide takes 1188
        // pixels.
        const double s = viewer.PixelsPerMicrometre();
        const int pageWidth = static_cast<int>(rows.report.PageWidth() * s);
        // A page that fits with its margins is centred, a wider one starts at the margin less the
        // scroll position. With a view of 1000 and a DeadSpace of 10, a page of 800 starts at 100,
        // and one of 1188 scrolled by 50 starts at -40.
        const int left = pageWidth + 2 * viewer.DeadSpace < shot.width()
                             ? (shot.width() - pageWidth) / 2
                             : viewer.DeadSpace - viewer.ScrollBox().HorzScrollBar().Position();
        // Vertically the page is not centred; it starts at the margin and moves with the scroll
        // bar.
        const int top = viewer.DeadSpace - viewer.ScrollBox().VertScrollBar().Position();
        const QRect px(left + static_cast<int>(area.left() * s), top + static_cast<int>(area.top() * s),
                       static_cast<int>(area.width() * s), static_cast<int>(area.height() * s));
        int coloured = 0, all = 0;
        // The outermost pixels are left out on each side, so that rounding does not bring in
        // pixels from outside the occurrence.
        for (int y = px.top() + 1; y < px.bottom(); ++y)
            for (int x = px.left() + 1; x < px.right(); ++x) {
                // Parts scrolled out of view are skipped and do not count in the total either.
                if (!shot.rect().contains(x, y))
                    continue;
                const QColor c = shot.pixelColor(x, y);
                ++all;
                // Yellow (255, 255, 0) and orange (255, 165, 0) pass; white fails on blue, and
                // black letters fail on red.
                if (c.red() > 200 && c.green() > 120 && c.blue() < 100)
                    ++coloured;
            }
        // Gives 0 when no part of the occurrence is in view, so a lower-limit check also proves
        // visibility, while an upper-limit check alone would pass for an area off screen.
        return all ? double(coloured) / all : 0.0;
    }
};

TEST_F(PreviewFind, EnterAndF3WalkTheOccurrencesAcrossPagesWithWrapAround)
{
    whileShown(window, rows.report, [&] {
        const int first = rows.pageOf(QStringLiteral("Câmara Fria"));
        const int third = rows.pageOf(QStringLiteral("camara fria"));
        const int fourth = rows.pageOf(QStringLiteral("Sala: CÂMARA 9"));
        // These three conditions carry the step table: two matches on page 1, none on page 2, and
        // the last two on separate pages after that.
        ASSERT_EQ(first, 1);
        ASSERT_GT(third, 2);
        ASSERT_GT(fourth, third);

        // Occurrences 1 and 2 lie before this page, so the search has to land on number 3 instead
        // of starting from the top.
        window.ppViewer1->GotoPage(2);
        search(QStringLiteral("câmara")); // case and accents do not matter
        struct Step
        {
            const char *what;
            // Key_unknown marks the first step, which sends no key and checks where the Enter
            // inside search has led.
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
            const char *status;
        };
        // The steps are chained and pass through occurrences 3, 4, 1, 2, 1, 4, 3, so both
        // directions wrap once. Moving a row changes what the rows after it should expect.
        const Step steps[] = {
            {"Enter from page 2: the next page that holds it",
             Qt::Key_unknown,
             {},
             third,
             "Ocorrência 3 de 4"},
            {"Enter", Qt::Key_Return, Qt::NoModifier, fourth, "Ocorrência 4 de 4"},
            {"F3 wraps to the first page", Qt::Key_F3, Qt::NoModifier, first, "Ocorrência 1 de 4"},
            {"F3 stays on a page with two", Qt::Key_F3, Qt::NoModifier, first, "Ocorrência 2 de 4"},
            {"Shift+F3", Qt::Key_F3, Qt::ShiftModifier, first, "Ocorrência 1 de 4"},
            {"Shift+F3 wraps to the last", Qt::Key_F3, Qt::ShiftModifier, fourth, "Ocorrência 4 de 4"},
            {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, third, "Ocorrência 3 de 4"},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.what);
            if (s.key != Qt::Key_unknown)
                QTest::keyClick(row().EdtLocalizar, s.key, s.modifiers);
            EXPECT_EQ(shownPage(), s.page);
            EXPECT_EQ(window.NumEdit1->Value(), double(s.page)) << "the page box follows";
            EXPECT_EQ(status(), QString::fromUtf8(s.status));
        }
        // Wrapping round is no failure and has to stay silent, in contrast to a missing text.
        EXPECT_EQ(messages.beeps(), 0);
    });
}

TEST_F(PreviewFind, F3FromThePageBoxCarriesOnFromThePageTheUserPagedTo)
{
    whileShown(window, rows.report, [&] {
        search(QStringLiteral("CAMARA"));
        ASSERT_EQ(status(), QStringLiteral("Ocorrência 1 de 4"));
        // Pages with the viewer itself, so the find is still at occurrence 1 while another page is
        // shown.
        window.ppViewer1->LastPage();
        // With the focus in the page box, F3 has to work from outside the find row.
        window.NumEdit1->setFocus();
        QTest::keyClick(window.NumEdit1, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 4 de 4"));
        EXPECT_EQ(shownPage(), rows.pageOf(QStringLiteral("Sala: CÂMARA 9")));
    });
}

TEST_F(PreviewFind, EveryOccurrenceOnTheShownPageIsHighlightedAndOnlyThere)
{
    whileShown(window, rows.report, [&] {
        zoomTo(7); // 100%: letters big enough to tell colours apart
        search(QStringLiteral("camara fria"));
        const TextSearchCursor &cursor = row().Cursor();
        // Three and not four: "Sala: CÂMARA 9" lacks the second word.
        ASSERT_EQ(cursor.count(), 3);
        // Kept by value, so the positions can still be used after Close below.
        const std::vector<TextMatch> onPage = cursor.onPage(1);
        ASSERT_EQ(onPage.size(), 2u);
        // The letters cover part of the colour and count as uncoloured, so the limit is far below
        // 1.
        for (const TextMatch &m : onPage)
            EXPECT_GT(highlighted(m), 0.3) << "occurrence on line " << m.item;
        r10::framework::testing::saveReviewPicture(&window, QStringLiteral("preview-find-highlight"));

        // The same place without a search shows no colour.
        row().Close();
        // The same places passed the lower limit above, so they were in view before the row was
        // closed.
        for (const TextMatch &m : onPage)
            EXPECT_LT(highlighted(m), 0.02);
    });
}

TEST_F(PreviewFind, AMissBeepsAndSaysSoInTheStatusLine)
{
    whileShown(window, rows.report, [&] {
        // Page 3 is not the opening page, so a search that fell back to page 1 would be noticed.
        window.ppViewer1->GotoPage(3);
        search(QStringLiteral("Maturação"));
        // One beep for the whole search: the nine typed letters must not add any.
        EXPECT_EQ(messages.beeps(), 1);
        EXPECT_EQ(status(), QStringLiteral("Texto não encontrado: Maturação"));
        EXPECT_EQ(shownPage(), 3);
        EXPECT_TRUE(row().Cursor().empty());
        // Nothing was found, so there is no occurrence to step to; F3 tries the text again and
        // misses again.
        QTest::keyClick(row().EdtLocalizar, Qt::Key_F3);
        EXPECT_EQ(messages.beeps(), 2) << "every try of a missing text says so";
    });
}

TEST_F(PreviewFind, EscapeClosesTheFindRowFirstThenTheWindow)
{
    whileShown(window, rows.report, [&] {
        search(QStringLiteral("Linha 7"));
        ASSERT_FALSE(row().Cursor().empty());
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Escape);
        EXPECT_FALSE(row().isVisible());
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.NumEdit1->hasFocus()) << "the focus goes back to the page box";
        EXPECT_EQ(status(), window.ppViewer1->Status()) << "the find's message goes with the row";

        // Open again, focus elsewhere: Escape still closes the row first.
        QTest::keyClick(window.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        // The row is open but does not have the focus, so Escape has to be handled for the window
        // as a whole and not just in the find box.
        window.AdrockComboBox1->setFocus();
        QTest::keyClick(window.AdrockComboBox1, Qt::Key_Escape);
        EXPECT_FALSE(row().isVisible());
        EXPECT_TRUE(window.isVisible());

        // The same key on the same widget now closes the window, because the row is already gone.
        QTest::keyClick(window.AdrockComboBox1, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
}

TEST_F(PreviewFind, TheDesignedControlsKeepTheirGeometry)
{
    whileShown(window, rows.report, [&] {
        EXPECT_FALSE(row().isVisible());
        // Taken before the first search, as the reference for both the open state and the state
        // after closing.
        const std::map<QString, QRect> closed = designedGeometry(window);
        // QRect::bottom is top + height - 1, so adding 1 gives the first row below the viewer.
        EXPECT_EQ(closed.at(QStringLiteral("ppViewer1")).bottom() + 1,
                  closed.at(QStringLiteral("Panel1")).top())
            << "a closed row takes no room";

        search(QStringLiteral("Linha"));
        // The layout has to be applied before the open geometry is measured.
        QCoreApplication::processEvents();
        const std::map<QString, QRect> open = designedGeometry(window);
        const QRect findRow(row().mapTo(&window, QPoint(0, 0)), row().size());
        for (const auto &[name, rect] : open) {
            SCOPED_TRACE(name.toStdString());
            if (name == QLatin1String("ppViewer1")) {
                // The page area gives up the row's height at its bottom, nothing else.
                EXPECT_EQ(rect.topLeft(), closed.at(name).topLeft());
                EXPECT_EQ(rect.width(), closed.at(name).width());
                // A viewer 600 high with a find row of 30 must end up 570 high.
                EXPECT_EQ(rect.height(), closed.at(name).height() - findRow.height());
            } else {
                EXPECT_EQ(rect, closed.at(name));
            }
            EXPECT_FALSE(rect.intersects(findRow)) << "the row covers no control";
        }

        QTest::keyClick(row().EdtLocalizar, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Comparing the maps checks every name and rectangle, so a control off by one pixel fails.
        EXPECT_EQ(designedGeometry(window), closed);
    });
}

TEST_F(PreviewFind, TheDesignedShortcutsWorkFromTheFindBox)
{
    whileShown(window, rows.report, [&] {
        search(QStringLiteral("Linha"));
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(window.AdrockComboBox1->hasFocus());
        QTest::keyClick(window.AdrockComboBox1, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(row().EdtLocalizar->hasFocus());
        // The old text is kept but selected, so Enter can repeat it and typing replaces it.
        EXPECT_EQ(row().EdtLocalizar->selectedText(), QStringLiteral("Linha")) << "ready to be typed over";
        QTest::keyClick(row().EdtLocalizar, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(window.NumEdit1->hasFocus());
    });
}

TEST_F(PreviewFind, APrintFromThePreviewForgetsWhatWasFound)
{
    // Generates again as a print does, which replaces the pages that the found positions refer to.
    window.ppViewer1->PrintHandler = [](TppReport &report, QWidget *) {
        report.Generate();
        return true;
    };
    whileShown(window, rows.report, [&] {
        search(QStringLiteral("camara"));
        ASSERT_EQ(row().Cursor().count(), 4);
        window.B_Imprime->click();
        EXPECT_EQ(rows.generations, 2);
        EXPECT_TRUE(row().Cursor().empty()) << "the old pages' positions must not be painted";
        // The box still holds "camara", and with an empty cursor Enter starts a new search instead
        // of stepping on.
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Return);
        EXPECT_EQ(row().Cursor().count(), 4) << "the new pages are searched";
    });
}

TEST_F(PreviewFind, AnOccurrenceBelowTheViewIsScrolledIntoIt)
{
    whileShown(window, rows.report, [&] {
        zoomTo(8); // 150%: a page is taller than the view
        ViewerScrollBar &v = window.ppViewer1->ScrollBox().VertScrollBar();
        ASSERT_EQ(v.Position(), 0);
        // Finds the last row that page 1 prints. It starts at 4 because rows 2 and 3 carry chamber
        // names and would end the count early; if "Linha 31" is on page 2, the result is 30.
        const int lastOnPage1 = [&] {
            int n = 4; // the rows before are named otherwise
            while (rows.pageOf(QStringLiteral("Linha %1").arg(n + 1)) == 1)
                ++n;
            return n;
        }();
        search(QStringLiteral("Linha %1").arg(lastOnPage1));
        EXPECT_EQ(shownPage(), 1);
        EXPECT_GT(v.Position(), 0);
        // An occurrence outside the view would measure 0, so this also shows that the scrolling
        // went far enough.
        EXPECT_GT(highlighted(row().Cursor().current()), 0.3) << "the occurrence is in view";
    });
}

// Types the text key by key into the open find row, without Enter.
void typeInto(QLineEdit *box, const QString &text)
{
    // Selects and clears nothing, so a second call adds to the text: "c" and then "amara" make
    // "camara".
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_F(PreviewFind, TheSearchRunsWhileTypingAfterAShortPause)
{
    whileShown(window, rows.report, [&] {
        QTest::keyClick(window.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        typeInto(row().EdtLocalizar, QStringLiteral("c"));
        // Three pauses are long enough for a search to have started if one character were
        // sufficient.
        QTest::qWait(3 * TPreviewFindRow::kTypingPauseMs);
        EXPECT_TRUE(row().Cursor().empty()) << "a lone character waits for Enter";
        typeInto(row().EdtLocalizar, QStringLiteral("amara"));
        // Checked right after the last key, before the pause can have run out.
        EXPECT_TRUE(row().Cursor().empty()) << "not while the keys come";
        // Five pauses are only the upper limit; the wait ends as soon as something is found.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !row().Cursor().empty(); }, 5 * TPreviewFindRow::kTypingPauseMs));
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 1 de 4"));
        typeInto(row().EdtLocalizar, QStringLiteral(" fria"));
        // The cursor still holds the four earlier matches, so the wait looks for the new count and
        // not just for a result.
        ASSERT_TRUE(QTest::qWaitFor([&] { return row().Cursor().count() == 3; }, 5 * TPreviewFindRow::kTypingPauseMs));
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 1 de 3"));
        EXPECT_TRUE(row().EdtLocalizar->hasFocus()) << "typing goes on in the box";
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Return);
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 2 de 3")) << "Enter steps on, it does not search again";
        EXPECT_EQ(messages.beeps(), 0);
    });
}

TEST_F(PreviewFind, WholeCellMatchesWholePrintedTextsOnly)
{
    whileShown(window, rows.report, [&] {
        search(QStringLiteral("Linha 1"));
        // Row 1 gives 1, rows 10 to 19 give 10, and rows 101 to 150 without 149 give 49, which
        // makes 60. Row 100 is missing as well, because it prints a chamber name.
        EXPECT_EQ(row().Cursor().count(), 60) << "Linha 1, 10-19 and 101-150 but 149";
        // Ticking the box searches again at once, without Enter. Only row 1 prints exactly "Linha
        // 1".
        row().ChkCelulaInteira->setChecked(true);
        EXPECT_EQ(row().Cursor().count(), 1);
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 1 de 1"));
        row().ChkCelulaInteira->setChecked(false);
        EXPECT_EQ(row().Cursor().count(), 60);
    });
}

TEST_F(PreviewFind, TheOccurrenceListGoesWhereItsLineSaysByKeyboardAlone)
{
    whileShown(window, rows.report, [&] {
        search(QStringLiteral("camara"));
        QTest::keyClick(row().EdtLocalizar, Qt::Key_L, Qt::ControlModifier);
        QTreeWidget *list = row().LstOcorrencias;
        ASSERT_TRUE(list->isVisible());
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(list->topLevelItemCount(), 4);
        const QStringList printed{QStringLiteral("Câmara Fria"), QStringLiteral("CAMARA FRIA"),
                                  QStringLiteral("camara fria"), QStringLiteral("Sala: CÂMARA 9")};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The first column shows the page number, the second the printed text, and the lines
            // keep the order of the occurrences.
            EXPECT_EQ(list->topLevelItem(i)->text(0), QString::number(rows.pageOf(printed[i])));
            EXPECT_TRUE(list->topLevelItem(i)->text(1).contains(printed[i]));
        }
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0)) << "the current occurrence is the current line";
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 1 de 4")) << "moving in the list goes nowhere yet";
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(shownPage(), rows.pageOf(printed[3]));
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 4 de 4"));
        EXPECT_TRUE(list->hasFocus());
        // F3 from there carries on from the occurrence the list went to, and the list follows.
        QTest::keyClick(list, Qt::Key_F3);
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 1 de 4"));
        EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
        // Up on the first line goes back to the text; Down goes into the list again.
        QTest::keyClick(list, Qt::Key_Up);
        EXPECT_TRUE(row().EdtLocalizar->hasFocus());
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Down);
        EXPECT_TRUE(list->hasFocus());
        // A click goes too.
        const QRect third = list->visualItemRect(list->topLevelItem(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 3 de 4"));
        r10::framework::testing::saveReviewPicture(&window, QStringLiteral("preview-find-list"));
    });
}

TEST_F(PreviewFind, F3AfterClosingCarriesOnFromTheLastOccurrence)
{
    whileShown(window, rows.report, [&] {
        search(QStringLiteral("camara"));
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Return);
        ASSERT_EQ(status(), QStringLiteral("Ocorrência 2 de 4"));
        QTest::keyClick(row().EdtLocalizar, Qt::Key_Escape);
        ASSERT_FALSE(row().isVisible());
        EXPECT_NE(status(), QStringLiteral("Ocorrência 2 de 4"));
        // The row was closed at occurrence 2 and this key goes on to 3, so closing hides the row
        // and its message but keeps the place.
        QTest::keyClick(window.NumEdit1, Qt::Key_F3);
        EXPECT_TRUE(row().isVisible());
        EXPECT_EQ(status(), QStringLiteral("Ocorrência 3 de 4"));
    });
}

TEST_F(PreviewFind, KeysOfTheOpenZoomListGoToTheListAlone)
{
    whileShown(window, rows.report, [&] {
        OwnerDrawnList *zoom = window.AdrockComboBox1;
        QAbstractItemView *list = zoom->view();
        // Returns the result of the wait instead of asserting it, so the caller can stop the test
        // body itself.
        const auto open = [&] {
            zoom->setFocus(Qt::ShortcutFocusReason);
            zoom->showPopup();
            return QTest::qWaitFor([&] { return list->isVisible(); }, 2000);
        };
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Up}) {
            SCOPED_TRACE(int(key));
            ASSERT_TRUE(open());
            // Sent to the window and not to a widget, so Qt has to route the key to the open popup
            // as it does with a real key press.
            QTest::keyClick(window.windowHandle(), key);
            EXPECT_TRUE(window.isVisible());
            // Escape alone closes the list; Down and Up move its highlight and leave it open, so
            // it is closed below before the next round.
            EXPECT_EQ(list->isVisible(), key != Qt::Key_Escape);
            if (list->isVisible())
                QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
            EXPECT_FALSE(list->isVisible());
            EXPECT_TRUE(window.isVisible()) << "Escape closed the list, not the window";
            // Down had moved the highlight to another item, but closing with Escape drops that,
            // and the current item stays 0.
            EXPECT_EQ(zoom->currentIndex(), 0) << "nothing chosen";
        }
        ASSERT_TRUE(open());
        // Moves the highlight from item 0 to item 1, which Return then makes the current zoom.
        QTest::keyClick(window.windowHandle(), Qt::Key_Down);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(zoom->currentIndex(), 1) << "Enter chose the item the list showed";
        EXPECT_EQ(window.ppViewer1->GetZoomSetting(), TppViewer::ZoomSetting::WholePage);
    });
}

} // namespace
