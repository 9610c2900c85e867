/*
 * Checks that text stays inside its box and inside the printable area, from the bare arithmetic to
 * the painted pixels. Plain numbers go through availableBox and fitLine first; then small reports
 * are built, generated and inspected as the display items of their pages; the JSON dump, a painted
 * image, word wrapping, list shortening and the fonts follow. Bands and labels are set up
 * completely before Generate is called, because the tests read its result as it stands. Items are
 * collected as pointers into the generated document, which therefore has to outlive them.
 */
#include "ReportFixtures.h"
#include "reportkit/JsonDump.h"
#include "reportkit/PagePainter.h"
#include "reportkit/TextFit.h"
#include "reportkit/TextMeasure.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

using namespace r10::reportkit;
using namespace r10::reportkit::testing;

namespace {

// ---- The rule on one line -------------------------------------------------------------------

struct FitCase
{
    const char *why;
    // The width at the full font size, before any condensing. It may be larger than the box.
    Um textWidth;
    // A Span is a left edge and a width, not two edges: {5000, 20000} ends at 25000.
    Span designed;
    TextAlign align;
    bool autoSize;
    // In points. It sets how far a line may be condensed, since that stops at 6 pt: a text of 8 pt
    // can go down to a scale of 0.75, one of 7 pt to 0.857 and one of 6 pt not at all.
    double size;
    // The expected box after any growth by autoSize; run is the part of it that the text takes up.
    Span box;
    Span run;
    double scale;
    bool clipped;
};

// GoogleTest finds this through the argument's namespace. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.why;
}

class LineFitting : public ::testing::TestWithParam<FitCase>
{
};

// The two steps run in their order: availableBox settles how much room there is, then fitLine
// places the text in it, condenses it, or cuts it when condensing is not enough. Both need the
// same align and autoSize, because the alignment decides which way an auto-sized box grows.
TEST_P(LineFitting, PlacesCondensesOrClipsInsideTheBox)
{
    const FitCase &c = GetParam();
    const Span area{0, 100000};
    const LineFit fit = fitLine(c.textWidth, availableBox(c.designed, area, c.align, c.autoSize), c.align,
                                c.autoSize, c.size);
    EXPECT_EQ(fit.box.left, c.box.left);
    EXPECT_EQ(fit.box.width, c.box.width);
    EXPECT_EQ(fit.run.left, c.run.left);
    EXPECT_EQ(fit.run.width, c.run.width);
    // The scale is a quotient such as 20/22, so it gets a tolerance; the lengths must match
    // exactly.
    EXPECT_NEAR(fit.scale, c.scale, 1e-3);
    EXPECT_EQ(fit.clipped, c.clipped);
    // Whatever happens, the run stays in its box and the box in the area.
    EXPECT_GE(fit.run.left, fit.box.left);
    EXPECT_LE(fit.run.right(), fit.box.right());
    EXPECT_GE(fit.box.left, area.left);
    EXPECT_LE(fit.box.right(), area.right());
}

// Centred, the spare 20000 - 10000 is halved, so the run starts at 5000 + 5000 = 10000;
// right-aligned it starts at 25000 - 10000 = 15000. At 7 pt, squeezing 22000 into 20000 gives
// about 6.4 pt and passes, while 30000 is still 25714 at 6 pt and is cut. The right-aligned
// auto-sized box keeps its right edge at 60000 and so starts at 45000. In the last case the box
// grows from 5000 to 10000, where the area ends, and 21000 * 0.75 = 15750 is cut there.
INSTANTIATE_TEST_SUITE_P(Table, LineFitting,
                         ::testing::Values(FitCase{"fits, left",
                                                   10000,
                                                   {5000, 20000},
                                                   TextAlign::Left,
                                                   false,
                                                   8,
                                                   {5000, 20000},
                                                   {5000, 10000},
                                                   1,
                                                   false},
                                           FitCase{"fits, centred",
                                                   10000,
                                                   {5000, 20000},
                                                   TextAlign::Center,
                                                   false,
                                                   8,
                                                   {5000, 20000},
                                                   {10000, 10000},
                                                   1,
                                                   false},
                                           FitCase{"fits, right",
                                                   10000,
                                                   {5000, 20000},
                                                   TextAlign::Right,
                                                   false,
                                                   8,
                                                   {5000, 20000},
                                                   {15000, 10000},
                                                   1,
                                                   false},
                                           FitCase{"a little too wide: condensed to the box",
                                                   22000,
                                                   {0, 20000},
                                                   TextAlign::Center,
                                                   false,
                                                   7,
                                                   {0, 20000},
                                                   {0, 20000},
                                                   20.0 / 22.0,
                                                   false},
                                           FitCase{"too wide even at 6 pt: condensed to 6 pt and clipped",
                                                   30000,
                                                   {0, 20000},
                                                   TextAlign::Right,
                                                   false,
                                                   7,
                                                   {0, 20000},
                                                   {0, 20000},
                                                   6.0 / 7.0,
                                                   true},
                                           FitCase{"a 6 pt text is never condensed",
                                                   21000,
                                                   {0, 20000},
                                                   TextAlign::Left,
                                                   false,
                                                   6,
                                                   {0, 20000},
                                                   {0, 20000},
                                                   1,
                                                   true},
                                           FitCase{"auto-sized, right-aligned: grows to the left",
                                                   15000,
                                                   {50000, 10000},
                                                   TextAlign::Right,
                                                   true,
                                                   8,
                                                   {45000, 15000},
                                                   {45000, 15000},
                                                   1,
                                                   false},
                                           FitCase{"auto-sized, left-aligned: grows to the right",
                                                   15000,
                                                   {50000, 10000},
                                                   TextAlign::Left,
                                                   true,
                                                   8,
                                                   {50000, 15000},
                                                   {50000, 15000},
                                                   1,
                                                   false},
                                           FitCase{"auto-sized, centred: grows both ways",
                                                   30000,
                                                   {40000, 20000},
                                                   TextAlign::Center,
                                                   true,
                                                   8,
                                                   {35000, 30000},
                                                   {35000, 30000},
                                                   1,
                                                   false},
                                           FitCase{"auto-sized up to the area's edge, then condensed",
                                                   21000,
                                                   {90000, 5000},
                                                   TextAlign::Left,
                                                   true,
                                                   8,
                                                   {90000, 10000},
                                                   {90000, 10000},
                                                   0.75,
                                                   true}),
                         [](const auto &tpi) { return std::to_string(tpi.index); });

// The area starts at 1000 here, not at 0 as in the table, so that cuts at both of its ends show.
TEST(AvailableBox, IsCutToTheArea)
{
    const Span area{1000, 99000};
    // Designed to end at 110000, past the area's right edge of 1000 + 99000 = 100000, so half of
    // its width is left.
    const Span crossing = availableBox({90000, 20000}, area, TextAlign::Left, false);
    EXPECT_EQ(crossing.left, 90000);
    EXPECT_EQ(crossing.right(), 100000);
    const Span before = availableBox({0, 5000}, area, TextAlign::Right, false);
    EXPECT_EQ(before.left, 1000);
    EXPECT_EQ(before.right(), 5000);
    // A centred box has to grow evenly to keep its middle, here 90000. There is 10000 free to the
    // right of it and 89000 to the left, so the smaller decides for both sides: 80000 to 100000.
    const Span centred = availableBox({85000, 10000}, area, TextAlign::Center, true);
    EXPECT_EQ(centred.left, 80000);
    EXPECT_EQ(centred.right(), 100000);
}

// ---- The rule in generated pages ------------------------------------------------------------

const QString kLong =
    QStringLiteral("UE, HIL, EUA, CHL, CHN, LG, MI, EGI, UE, HIL, EUA, CHL, CHN, LG, MI, EGI");

// Every text of the document inside its box and the box inside the printable area.
void expectInsideBoxes(const TppReport &report, const Document &doc)
{
    const Um left = report.MarginLeft;
    const Um right = report.PageWidth() - report.MarginRight;
    const Um bottom = report.PageHeight() - report.MarginBottom;
    for (const Page &page : doc.pages) {
        for (const DisplayItem &item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            SCOPED_TRACE(item.text.toStdString());
            // An item holds the rectangle of the text itself and gives its box as an offset from
            // it, so boxDx is zero or negative: a text at 15 mm in a box that starts at 5 mm has a
            // boxDx of -10 mm.
            const Um bx = item.x + item.boxDx;
            const Um by = item.y + item.boxDy;
            EXPECT_GE(item.x, bx);
            EXPECT_LE(item.x + item.w, bx + item.boxW);
            EXPECT_GE(item.y, by);
            EXPECT_LE(item.y + item.h, by + item.boxH);
            EXPECT_GE(bx, left);
            EXPECT_LE(bx + item.boxW, right);
            EXPECT_LE(by + item.boxH, bottom);
        }
    }
}

// The texts come page by page, in the order the items have there. The pointers lead into doc and
// hold only while it lives unchanged. An empty prefix matches every text.
std::vector<const DisplayItem *> textsOf(const Document &doc, const QString &prefix)
{
    std::vector<const DisplayItem *> found;
    for (const Page &page : doc.pages)
        for (const DisplayItem &item : page.items)
            if (item.kind == ItemKind::Text && item.text.startsWith(prefix))
                found.push_back(&item);
    return found;
}

// One label and what must come of it. With wrap it may take several lines; with stretch its box
// also grows in height to show them all.
struct ElementCase
{
    const char *why;
    bool wrap;
    bool stretch;
    TextAlign align;
    Um width;
    int lines;      // printed lines
    bool condensed; // some line drawn narrower than measured
    bool clipped;
};

void PrintTo(const ElementCase &c, std::ostream *os)
{
    *os << c.why;
}

class TextElements : public ::testing::TestWithParam<ElementCase>
{
};

TEST_P(TextElements, NeverDrawOutsideTheirBox)
{
    const ElementCase &c = GetParam();
    TppReport report;
    smallPage(report);
    report.MarginLeft = report.MarginRight = mm(5);
    report.TitleBand().Height = mm(6);
    report.TitleBand().HeightMode = PrintHeight::Dynamic;
    // The wrapping cases get the whole list, the others only its first 20 characters, "UE, HIL,
    // EUA, CHL, C". The widths in the table are tuned to that piece at 7 pt: it fits 40 mm,
    // condenses into 23 mm and is clipped at 10 mm. Another text or font size moves these limits.
    TppLabel &label = addLabel(report.TitleBand(), kLong.left(c.wrap ? kLong.size() : 20), mm(10), mm(1));
    label.Font.size = 7;
    label.Width = c.width;
    label.Alignment = c.align;
    label.WordWrap = c.wrap;
    label.Stretch = c.stretch;
    addLabel(report.TitleBand(), QStringLiteral("below"), 0, mm(5));

    const Document &doc = report.Generate();
    expectInsideBoxes(report, doc);
    std::vector<const DisplayItem *> lines;
    // The header, the page number and the neighbour are texts too, and must not be counted as
    // lines of the label.
    for (const DisplayItem *item : textsOf(doc, QString()))
        if (item->text != QLatin1String("HEADER") && item->text != QLatin1String("below") &&
            !item->text.startsWith(QStringLiteral("Página")))
            lines.push_back(item);
    // Text, width and box width of each line, shown when the count is wrong, because the count
    // alone does not tell how the text was broken.
    QString printed;
    for (const DisplayItem *line : lines)
        printed += QStringLiteral("[%1 %2/%3]").arg(line->text).arg(line->w).arg(line->boxW);
    EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << printed.toStdString();
    // One condensed line is enough. A clipped line at 7 pt counts here as well, since it is
    // condensed to 6/7 before it is cut; that is why the 10 mm case expects both flags.
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](auto *i) { return i->scale < 1.0; }), c.condensed);
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](auto *i) { return i->clipped; }), c.clipped);
}

// Wrapped lines have no need to condense, so the 25 mm cases expect neither flag: with stretch all
// four lines print, without it only the one that the designed height holds, and the others are
// left out whole. The 200 mm box is cut at the margin, but its text is short enough to fit all the
// same.
INSTANTIATE_TEST_SUITE_P(Table, TextElements,
                         ::testing::Values(ElementCase{"a fixed box that holds the text", false, false,
                                                       TextAlign::Left, mm(40), 1, false, false},
                                           ElementCase{"a fixed box a little too narrow condenses", false,
                                                       false, TextAlign::Center, mm(23), 1, true, false},
                                           ElementCase{"a fixed box far too narrow clips", false, false,
                                                       TextAlign::Right, mm(10), 1, true, true},
                                           ElementCase{"a stretching box wraps every word in", true, true,
                                                       TextAlign::Center, mm(25), 4, false, false},
                                           ElementCase{"a fixed wrapping box shows the lines it has room for",
                                                       true, false, TextAlign::Left, mm(25), 1, false, false},
                                           ElementCase{"a box reaching past the printable area is cut there",
                                                       false, false, TextAlign::Left, mm(200), 1, false,
                                                       false}),
                         [](const auto &tpi) { return std::to_string(tpi.index); });

// A plain test may share the fixture's name, because the parameterised ones are registered as
// Table/TextElements. The frame follows the height of the title band, so its rectangle tells how
// tall the band was printed.
TEST(TextElements, AGrownBoxKeepsTheRoomBelowItsLastLine)
{
    TppReport report;
    smallPage(report);
    TppBand &title = report.TitleBand();
    title.Height = mm(5);
    title.HeightMode = PrintHeight::Dynamic;
    TppLabel &oneLine = addLabel(title, QStringLiteral("curto"), 0, mm(1));
    oneLine.Height = mm(3);
    oneLine.WordWrap = oneLine.Stretch = true;
    TppLabel &grown = addLabel(title, kLong, mm(40), mm(1));
    grown.Height = mm(3);
    grown.Width = mm(25);
    grown.WordWrap = grown.Stretch = true;
    auto &frame = title.Add<TppShape>();
    frame.Width = mm(100);
    frame.Height = mm(5);
    // Without this the frame would keep its designed 5 mm and say nothing about the band.
    frame.StretchWithParent = true;

    const Document &doc = report.Generate();
    const auto lines = textsOf(doc, QString());
    Um lastLine = 0;
    // The lines of the grown label are told by their place: they start at 40 mm or further right,
    // and the limit of 90 mm keeps out texts at the foot of the page.
    for (const DisplayItem *item : lines)
        if (item->x >= mm(40) && item->y < mm(90))
            lastLine = std::max(lastLine, item->y + item->h);
    const auto rect = std::find_if(doc.pages[0].items.begin(), doc.pages[0].items.end(),
                                   [](const DisplayItem &i) { return i.kind == ItemKind::Rect; });
    ASSERT_NE(rect, doc.pages[0].items.end());
    // The one-line design leaves 1 mm above the text and 1 mm below its box; so does the grown one.
    const Um designedRoom = mm(5) - (mm(1) + mm(3));
    // The design leaves 5 - (1 + 3) = 1 mm under the label, so its new bottom is the frame's
    // bottom less that millimetre. The last line must not reach into it.
    const Um grownBoxBottom = rect->y + rect->h - designedRoom;
    EXPECT_GE(grownBoxBottom, lastLine);
    EXPECT_EQ(rect->y + rect->h - grownBoxBottom, designedRoom);
    EXPECT_GT(rect->h, mm(5));
}

// Two labels are designed at the same 5 mm from the top, one tied to the list and one not. Only
// the tied one may move when the list grows.
TEST(TextElements, ElementsBelowAGrownOneMoveDownByItsGrowth)
{
    TppReport report;
    smallPage(report);
    TppBand &title = report.TitleBand();
    title.Height = mm(12);
    title.HeightMode = PrintHeight::Dynamic;
    TppLabel &list = addLabel(title, kLong, mm(10), 0);
    list.Width = mm(30);
    list.WordWrap = list.Stretch = true;
    TppLabel &next = addLabel(title, QStringLiteral("next"), mm(10), mm(5));
    // The link is a plain pointer, and another label is added after it is taken, so the test
    // relies on the band keeping its elements at fixed addresses.
    next.ShiftRelativeTo = &list;
    addLabel(title, QStringLiteral("fixed"), mm(50), mm(5));

    const Document &doc = report.Generate();
    const DisplayItem *moved = findText(doc, QStringLiteral("next"));
    const DisplayItem *stayed = findText(doc, QStringLiteral("fixed"));
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(stayed, nullptr);
    Um listBottom = 0;
    // The list's lines are found by place: left of 40 mm, which leaves out "fixed" at 50 mm, and
    // starting no lower than "next". The + 1 lets in a line that starts level with "next", so an
    // overlap would be noticed.
    for (const DisplayItem *item : textsOf(doc, QString()))
        if (item->x < mm(40) && item->text != QLatin1String("next") && item->y < moved->y + 1)
            listBottom = std::max(listBottom, item->y + item->h);
    EXPECT_GE(moved->y, listBottom);
    EXPECT_GT(moved->y, mm(15)); // 10 header + 5 designed
    EXPECT_EQ(stayed->y, mm(15));
}

// The height is passed down in steps: the wrapped text makes the detail band taller, the region
// follows the band and the shape follows the region. Both need StretchWithParent; if either lacked
// it, the red cell would stay at 4 mm and leave a gap under it.
TEST(TextElements, ARegionFollowingItsBandFillsARowMadeTallerByANeighbour)
{
    TppReport report;
    smallPage(report);
    TppBand &detail = report.DetailBand();
    report.DataPipeline = numberedRows(2);
    detail.Height = mm(4);
    detail.HeightMode = PrintHeight::Dynamic;
    TppLabel &tall = addLabel(detail, kLong, 0, 0);
    tall.Width = mm(20);
    tall.WordWrap = tall.Stretch = true;
    auto &region = detail.Add<TppRegion>();
    region.Left = mm(30);
    region.Width = mm(20);
    region.Height = mm(4);
    region.StretchWithParent = true;
    auto &cell = region.Add<TppShape>();
    cell.Left = mm(30);
    cell.Width = mm(20);
    cell.Height = mm(4);
    cell.Brush = QColor(Qt::red);
    cell.StretchWithParent = true;

    const Document &doc = report.Generate();
    std::vector<const DisplayItem *> cells;
    // The shape is the one element with a brush, so the filled rectangles are its cells, one for
    // each of the two rows.
    for (const DisplayItem &item : doc.pages[0].items)
        if (item.kind == ItemKind::Rect && item.fill)
            cells.push_back(&item);
    ASSERT_EQ(cells.size(), 2u);
    // The first row's red cell reaches the second row's top.
    EXPECT_EQ(cells[0]->y + cells[0]->h, cells[1]->y);
    // The cells would also touch if no row had grown, so the growth is checked by itself.
    EXPECT_GT(cells[0]->h, mm(4));
}

TEST(TextElements, PageNumberEndsAtTheRightEdgeWhateverItsLength)
{
    TppReport report;
    smallPage(report, false);
    // The page is 100 mm wide, so this margin puts the printable edge at 94 mm, just where the box
    // below ends: 85 + 9. It has no room to grow to the right.
    report.MarginRight = mm(6);
    report.FooterBand().Height = mm(5);
    auto &page = report.FooterBand().Add<TppSystemVariable>();
    page.Type = TppSystemVariable::VarType::PageNoDesc;
    page.Left = mm(85);
    page.Width = mm(9);
    page.Height = mm(4);
    page.Alignment = TextAlign::Right;
    // The text is wider than the 9 mm designed for it. With right alignment the missing width is
    // added on the left, and the right edge stays at 94 mm.
    page.AutoSize = true;
    report.DataPipeline = numberedRows(950); // nine a page: 106 pages
    report.DetailBand().Height = mm(10);
    addField(report.DetailBand(), QStringLiteral("NAME"));

    const Document &doc = report.Generate();
    // The page numbers have to reach three digits, or the test would not cover the change of
    // length it is about.
    ASSERT_GE(doc.pageCount(), 100);
    for (const DisplayItem *item : textsOf(doc, QStringLiteral("Página"))) {
        SCOPED_TRACE(item->text.toStdString());
        EXPECT_EQ(item->x + item->w, mm(94));
        EXPECT_EQ(item->scale, 1.0);
        EXPECT_LT(item->x, mm(85)) << "grew to the left of its designed box";
    }
    expectInsideBoxes(report, doc);
}

TEST(TextElements, ChildColumnsStopAtThePrintableArea)
{
    TppReport report;
    smallPage(report, false);
    report.MarginRight = mm(5);
    report.TitleBand().Height = mm(5);
    auto &sub = report.TitleBand().Add<TppSubReport>();
    TppChildReport &child = sub.Report();
    child.DataPipeline = numberedRows(4, QStringLiteral("coluna "));
    child.Columns = 2;
    // The cell starts 30 mm into its column, so it spans 30 to 50 mm in the first and 80 to 100 mm
    // in the second. Only the second crosses the edge at 95 mm and loses 5 mm.
    child.ColumnPositions = {0, mm(50)};
    // Going across puts the second row into the second column at once. Going down, the four rows
    // of 5 mm could all fit in the first column, and the cell that crosses the edge would not be
    // printed.
    child.Traversal = ColumnTraversal::LeftToRight;
    child.DetailBand().Height = mm(5);
    TppDBText &cell = addField(child.DetailBand(), QStringLiteral("NAME"), mm(30));
    cell.Width = mm(20); // the second column's cell ends at 100 mm, past the 95 mm of printable width
    // The text lies against the right end of its cell, so in an uncut cell it would end past 95 mm
    // and fail the last check.
    cell.Alignment = TextAlign::Right;

    const Document &doc = report.Generate();
    expectInsideBoxes(report, doc);
    for (const DisplayItem *item : textsOf(doc, QStringLiteral("coluna")))
        EXPECT_LE(item->x + item->w, mm(95));
}

// ---- The footer speaks for its page ---------------------------------------------------------

TEST(PageFooter, ShowsTheRowThePagePrintedNotTheNextOne)
{
    TppReport report;
    smallPage(report);
    auto rows = groupedRows();
    report.DataPipeline = rows;
    TppGroup &group = report.AddGroup(QStringLiteral("GRP"));
    // Together with the tall rows this gives one row a page: a1 and a2 are parted by their height,
    // b1 and c1 by the group's page break.
    group.NewPage = true;
    group.Header.Height = mm(5);
    addField(group.Header, QStringLiteral("GRP"));
    report.DetailBand().Height = mm(50); // a2 goes to a page of its own
    addField(report.DetailBand(), QStringLiteral("NAME"));
    report.SummaryBand().Height = mm(5);
    // Adds a fifth page without a row. Its footer still shows c1, the last row printed, while
    // PageRecord is -1 because this page printed none.
    report.SummaryBand().NewPage = true;
    addLabel(report.SummaryBand(), QStringLiteral("SUM"));
    // When a page is closed, the pipeline may already stand on the row that starts the next one.
    // The footer must read the row its own page printed: a1 on the first page, not a2.
    TppDBText &footerName = addField(report.FooterBand(), QStringLiteral("NAME"), 0, mm(5));
    footerName.Width = mm(40);
    std::vector<int> pageRecords;
    // Runs as each page's footer is about to print, so pageRecords gets one number a page. It is
    // captured by reference and has to live until Generate returns.
    report.FooterBand().BeforePrint = [&] { pageRecords.push_back(report.PageRecord); };

    const Document &doc = report.Generate();
    ASSERT_EQ(doc.pageCount(), 5);
    const std::vector<QString> expected = {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1"),
                                           QStringLiteral("c1"), QStringLiteral("c1")};
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        // The field stands 5 mm down in the footer band, so the first item from 95 mm down is
        // taken to be it.
        const auto footer = std::find_if(doc.pages[size_t(p)].items.begin(), doc.pages[size_t(p)].items.end(),
                                         [](const DisplayItem &i) { return i.y >= mm(95); });
        ASSERT_NE(footer, doc.pages[size_t(p)].items.end());
        EXPECT_EQ(footer->text, expected[size_t(p)]);
    }
    EXPECT_EQ(pageRecords, (std::vector<int>{0, 1, 2, 3, -1})) << "the summary page printed no row";
    EXPECT_EQ(report.PageRecord, -1);
}

// ---- What the devices receive ---------------------------------------------------------------

TEST(TextElements, TheDumpGivesEachTextItsBoxAndHowItWasFitted)
{
    TppReport report;
    // Without the header of the other tests the title starts at the top of the page, so the label
    // is the first item and its y is its own 1 mm.
    smallPage(report, false);
    report.TitleBand().Height = mm(5);
    TppLabel &label = addLabel(report.TitleBand(), kLong, mm(10), mm(1));
    // The list is far wider than this, so the line goes through both steps: condensed from the
    // default 8 pt to 6 pt, a scale of 0.75, and then cut.
    label.Width = mm(20);
    const QJsonObject item = QJsonDocument::fromJson(dumpJson(report.Generate()))
                                 .object()[QStringLiteral("pages")]
                                 .toArray()[0]
                                 .toObject()[QStringLiteral("items")]
                                 .toArray()[0]
                                 .toObject();
    const QJsonObject box = item[QStringLiteral("box")].toObject();
    EXPECT_EQ(box[QStringLiteral("x")].toInt(), mm(10));
    EXPECT_EQ(box[QStringLiteral("y")].toInt(), mm(1));
    EXPECT_EQ(box[QStringLiteral("w")].toInt(), mm(20));
    EXPECT_EQ(box[QStringLiteral("h")].toInt(), mm(4));
    EXPECT_NEAR(item[QStringLiteral("scale")].toDouble(), 6.0 / 8.0, 1e-3);
    EXPECT_TRUE(item[QStringLiteral("clipped")].toBool());
    // Only the characters that show are text: a PDF viewer finds and copies nothing hidden.
    const QString shown = item[QStringLiteral("text")].toString();
    // An empty text would pass both startsWith and the first width check, so it is ruled out here.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(kLong.startsWith(shown));
    TextMeasure measure;
    // This has to be the font the label was printed with; both are left at the default.
    const FontSpec font;
    // What is shown must be the longest start of the list that fits. The widths are measured at 8
    // pt and taken at 6/8: the shown text stays within 20 mm, and one character more does not.
    EXPECT_LE(measure.width(font, shown) * 6 / 8, mm(20));
    EXPECT_GT(measure.width(font, kLong.left(shown.size() + 1)) * 6 / 8, mm(20));
}

TEST(TextElements, PaintedInkStaysInsideTheBox)
{
    TppReport report;
    smallPage(report, false);
    report.TitleBand().Height = mm(10);
    // Two boxes, 1 to 5 mm and 6 to 10 mm down the page, both starting at 10 mm. At 10 pt the list
    // is too long for either, so each line has to be fitted and should reach the end of its box.
    for (const auto &[top, width] : {std::pair{1.0, 20.0}, std::pair{6.0, 60.0}}) {
        TppLabel &label = addLabel(report.TitleBand(), kLong, mm(10), mm(top));
        label.Width = mm(width);
        label.Height = mm(4);
        label.Font.size = 10;
    }
    const Document &doc = report.Generate();
    // 10 pixels a millimetre.
    QImage image(1000, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, so all drawing is finished before the pixels are
        // read.
        QPainter painter(&image);
        // An inch is 25.4 mm, so 254 dots an inch make 10 pixels a millimetre, and the image
        // covers 100 by 12 mm.
        scaleToDevice(painter, 254, 254, 1.0);
        paintDisplayPage(doc, doc.pages[0], painter);
    }
    // The same two boxes as above, now in whole millimetres; the two lists have to be changed
    // together.
    for (const auto &[top, width] : {std::pair{1, 20}, std::pair{6, 60}}) {
        // Each starts at the opposite end, so a blank strip leaves inkRight at 0 and fails the
        // last check.
        int inkRight = 0, inkLeft = 1000;
        // Scans the 4 mm of the box over the whole width of the image, so ink beside the box is
        // found too. Pixels with a grey of 128 or more, such as the pale edge of a letter, do not
        // count.
        for (int y = top * 10; y < (top + 4) * 10; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    inkRight = std::max(inkRight, x);
                    inkLeft = std::min(inkLeft, x);
                }
        SCOPED_TRACE("box of " + std::to_string(width) + " mm");
        EXPECT_GE(inkLeft, 100);
        EXPECT_LE(inkRight, 100 + width * 10);
        // The 20 mm box ends at pixel 300, so its ink has to go past 270. A line cut 3 mm too
        // early fails here.
        EXPECT_GT(inkRight, 100 + width * 10 - 30) << "the box is used up to its end";
    }
}

} // namespace

namespace {

TEST(TextWrapping, AListWithoutBlanksBreaksAfterItsCommas)
{
    TextMeasure measure;
    FontSpec font;
    font.size = 6;
    const QString codes = QStringLiteral("10,11,12,13,14,15,16,17,18,20,21,1001,10");
    const QStringList lines = measure.wrap(font, codes, mm(17.5));
    // With a single line the loop below would check nothing, so at least one break is required
    // first.
    ASSERT_GE(lines.size(), 2);
    // Joined without a separator, the lines give the codes back: a break after a comma drops no
    // character and adds none.
    EXPECT_EQ(lines.join(QString()), codes);
    // The last line is left out, as it ends with the list itself, in a digit.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith(QLatin1Char(','))) << lines[i].toStdString();
        EXPECT_LE(measure.width(font, lines[i]), mm(17.5));
    }
    // A word with nowhere to break is cut at the box's edge.
    const QStringList digits = measure.wrap(font, QStringLiteral("123456789012345678901234567890"), mm(10));
    ASSERT_GE(digits.size(), 2);
    for (const QString &line : digits)
        EXPECT_LE(measure.width(font, line), mm(10));
}

} // namespace

namespace {

// One label on a title band, its lines as printed.
QStringList printedLines(const std::function<void(TppLabel &)> &setUp)
{
    TppReport report;
    smallPage(report, false);
    report.TitleBand().Height = mm(5);
    report.TitleBand().HeightMode = PrintHeight::Dynamic;
    TppLabel &label = addLabel(report.TitleBand(), QString(), mm(5), mm(1));
    // Runs when the label is in its band but before the layout, so a test can change the text,
    // font, width and wrapping in one place.
    setUp(label);
    const Document &doc = report.Generate();
    // Every test that uses this helper thus checks the boxes as well, and below that no line was
    // clipped.
    expectInsideBoxes(report, doc);
    QStringList lines;
    // This page has no header or page number, so its texts are the label's lines and nothing else,
    // from top to bottom.
    for (const DisplayItem &item : doc.pages.front().items)
        if (item.kind == ItemKind::Text) {
            EXPECT_FALSE(item.clipped) << item.text.toStdString();
            lines << item.text;
        }
    return lines;
}

TEST(TextOptions, ALineBreakInAOneLineBoxReadsAsABlank)
{
    // Four ways of writing a line break, and each gives one blank; the pair \r\n must not give
    // two.
    for (const QString &text : {QStringLiteral("E\nQUEBRA"), QStringLiteral("E\r\nQUEBRA"),
                                QStringLiteral("E\rQUEBRA"), QStringLiteral("E\u2028QUEBRA")})
        EXPECT_EQ(printedLines([&](TppLabel &l) { l.Caption = text; }),
                  QStringList{QStringLiteral("E QUEBRA")});
    // In a wrapping box the same break is kept and starts a new line.
    EXPECT_EQ(printedLines([](TppLabel &l) {
                  l.Caption = QStringLiteral("E\nQUEBRA");
                  l.WordWrap = l.Stretch = true;
              }),
              (QStringList{QStringLiteral("E"), QStringLiteral("QUEBRA")}));
}

TEST(TextOptions, ACodeCondensesBeforeItWraps)
{
    TextMeasure measure;
    FontSpec font;
    font.size = 7;
    const QString digits = QStringLiteral("076012345678901");
    const QString tag = QStringLiteral("ABCDEFGHIJKLMNO");
    // Too wide at 7 pt, wide enough at 6 pt for the digits, not for the letters.
    const Um width = measure.width(font, digits) * 6 / 7 + 200;
    // The width is that of the digits at 6 pt with 200 to spare. This makes sure that the letters
    // are wider even at 6 pt in the font in use; otherwise the second half of the test would prove
    // nothing.
    ASSERT_GT(measure.width(font, tag) * 6 / 7, width);
    auto cell = [&](const QString &text) {
        return printedLines([&](TppLabel &l) {
            l.Caption = text;
            l.Font = font;
            l.Width = width;
            l.WordWrap = l.Stretch = l.CondenseBeforeWrap = true;
        });
    };
    EXPECT_EQ(cell(digits), QStringList{digits}) << "condensed, on one line";
    // Condensing cannot save this one, so it is printed on two lines. It has no blank to break at,
    // so the break falls inside the word, and joining the lines must give back every letter.
    const QStringList lines = cell(tag);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), tag) << "whole, over two lines";
}

TEST(TextOptions, AListStopsAtItsLinesWithTheCountOfTheRest)
{
    QStringList values;
    for (int v = 1; v <= 23000; ++v)
        values << QString::number(v);
    const QStringList lines = printedLines([&](TppLabel &l) {
        l.Caption = values.join(QStringLiteral(", "));
        l.Width = mm(80);
        l.WordWrap = l.Stretch = true;
        l.MaxLines = 3;
        l.ListSeparator = QStringLiteral(", ");
        // Receives how many values were left out and returns the words that end the list. They
        // take room on the last line, so they also limit how many values can be shown.
        l.MoreCaption = [](qsizetype rest) { return QStringLiteral("… e mais %1").arg(rest); };
    });
    ASSERT_EQ(lines.size(), 3);
    // A break after a comma drops the blank that followed it. Joining with a blank puts it back,
    // so the split below finds every separator again.
    const QString all = lines.join(u' ');
    const qsizetype more = all.indexOf(QStringLiteral(" … e mais "));
    // indexOf gives -1 when the words are missing, and they must also come after at least one
    // value.
    ASSERT_GT(more, 0) << all.toStdString();
    const QStringList shown = all.left(more).split(QStringLiteral(", "));
    EXPECT_EQ(shown, values.mid(0, shown.size()));
    // Shown and left out must add up: after 50 values the words would have to say 22950. The
    // marker is 10 characters long, blanks included, so the number starts at more + 10.
    EXPECT_EQ(shown.size() + all.mid(more + 10).toInt(), 23000) << all.toStdString();
    // One value more would not have fitted in three lines.
    TextMeasure measure;
    // The next longer list, with one value more and a count one lower, is wrapped at the same
    // width in the default font. It needs a fourth line, so the printed list was as long as it
    // could be.
    const QString longer = values.mid(0, shown.size() + 1).join(QStringLiteral(", ")) +
                           QStringLiteral(" … e mais %1").arg(23000 - shown.size() - 1);
    EXPECT_GT(measure.wrap(FontSpec{}, longer, mm(80)).size(), 3);
    // A list that fits is printed as it is.
    EXPECT_EQ(printedLines([](TppLabel &l) {
                  l.Caption = QStringLiteral("1, 2, 3");
                  l.WordWrap = l.Stretch = true;
                  // MoreCaption stays unset, for the three values fit on the one line and there is
                  // no rest to count.
                  l.MaxLines = 1;
                  l.ListSeparator = QStringLiteral(", ");
              }),
              QStringList{QStringLiteral("1, 2, 3")});
}

// A plant's data in any script prints readably: the house font's set-up reaches a font for it.
TEST(Fonts, EveryScriptOfAPlantHasAGlyph)
{
    // Italic is a face of its own and may lack what the upright one has, so both are tried.
    for (const bool italic : {false, true}) {
        FontSpec font;
        font.italic = italic;
        // A QFont holds only the family asked for; QFontInfo tells which one the system supplied.
        const QString family = QFontInfo(layoutFont(font)).family();
        EXPECT_TRUE(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"))
            << family.toStdString() << ": Arial's metrics lay every line out";
        const QFontMetricsF metrics(layoutFont(font));
        // Plain and accented Latin, an ox emoji, Arabic and Hebrew. The emoji, U+1F402, does not
        // fit in 16 bits, which is why the characters are char32_t and are tested with inFontUcs4.
        for (const char32_t c : {U'A', U'Ç', U'\U0001F402', U'س', U'ع', U'א'})
            EXPECT_TRUE(metrics.inFontUcs4(c))
                << "U+" << std::hex << static_cast<unsigned>(c) << (italic ? " italic" : "");
    }
}

} // namespace
