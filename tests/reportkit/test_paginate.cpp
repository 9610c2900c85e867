/*
 * Checks where blocks land when they are laid out in columns, moved to a new page or split, using
 * small whole numbers instead of real page sizes. A shared fixture joins a Document to a Flow
 * whose hooks add pages, helpers build blocks with named texts, and the tests then look those
 * names up in the finished pages. The last tests call splitBlock directly and check that a dry run
 * leaves the real flow untouched.
 */
#include "reportkit/Paginate.h"

#include <gtest/gtest.h>

using namespace r10::reportkit;

namespace {

// Pages whose body runs from 10 to 100; every row is a block holding one text named after it.
struct Pages
{
    // Declared ahead of flow, which takes it when it is constructed; members are initialized in
    // the order of declaration.
    Document doc;
    Flow flow{doc, Flow::Hooks{[this] {
                                   // The count is taken before the page is added, so numbers start
                                   // at 1. The body is set again for the new page and gives 90 of
                                   // height.
                                   doc.pages.push_back(Page{doc.pageCount() + 1, {}});
                                   flow.setBody(10, 100);
                               },
                               [this] { ++ended; },
                               {}}};
    int ended = 0;

    // The first page is started here, when every member is ready, because the hooks use doc, flow
    // and ended.
    Pages() { flow.startFirstPage(); }
};

// Without a line height the block holds one text called name; with one it holds name.0, name.1 and
// so on. A remainder too short for a line gets no text: height 25 with lines of 10 gives lines at
// 0 and 10. The height must be above zero, since it may be the step that moves the loop on.
Block textBlock(const QString &name, Um height, Um lineHeight = 0)
{
    Block b;
    b.height = height;
    const Um step = lineHeight > 0 ? lineHeight : height;
    for (Um y = 0; y + step <= height; y += step) {
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.text = lineHeight > 0 ? QStringLiteral("%1.%2").arg(name).arg(y / step) : name;
        item.y = y;
        item.h = step;
        b.items.push_back(item);
    }
    return b;
}

std::vector<Block> rows(int n, Um height)
{
    std::vector<Block> out;
    for (int i = 0; i < n; ++i)
        out.push_back(textBlock(QStringLiteral("r%1").arg(i), height));
    return out;
}

// The defaults mean "not found": page numbers start at 1, so page 0 cannot be a real place.
struct Where
{
    int page = 0;
    Um x = -1;
    Um y = -1;
    bool operator==(const Where &) const = default;
};

// Gives the first match in page order, so a text that repeats, such as a header, has to be checked
// with countText.
Where locate(const Document &doc, const QString &text)
{
    for (const Page &p : doc.pages)
        for (const DisplayItem &i : p.items)
            if (i.text == text)
                return {p.number, i.x, i.y};
    return {};
}

int countText(const Document &doc, int page, const QString &text)
{
    int n = 0;
    // The page is given by number, from 1, and at() throws when there is no such page.
    for (const DisplayItem &i : doc.pages.at(static_cast<size_t>(page - 1)).items)
        n += i.text == text ? 1 : 0;
    return n;
}

struct ColumnCase
{
    const char *why;
    int rowCount;
    Um rowHeight;
    int columns;
    bool acrossFirst;
    bool header;
    int expectedPages;
    std::vector<std::pair<int, Where>> expected; // row index → where it lands
};

class ColumnLayout : public ::testing::TestWithParam<ColumnCase>
{
};

TEST_P(ColumnLayout, RowsLandWhereTheLayoutSays)
{
    const ColumnCase &c = GetParam();
    Pages pages;
    const Block header = textBlock(QStringLiteral("hdr"), 10);
    // Seven column positions are given whatever the count; a case with two columns uses 0 and 500.
    ColumnSpec layout{c.columns, {0, 500, 1000, 1500, 2000, 2500, 3000}, c.acrossFirst};
    placeColumns(pages.flow, 0, layout, c.header ? &header : nullptr, nullptr, rows(c.rowCount, c.rowHeight));
    EXPECT_EQ(pages.doc.pageCount(), c.expectedPages) << c.why;
    // Only the rows a case lists are checked, typically those at the ends of a column, line or
    // page.
    for (const auto &[row, where] : c.expected) {
        const Where got = locate(pages.doc, QStringLiteral("r%1").arg(row));
        EXPECT_EQ(got.page, where.page) << c.why << " row " << row;
        EXPECT_EQ(got.x, where.x) << c.why << " row " << row;
        EXPECT_EQ(got.y, where.y) << c.why << " row " << row;
    }
}

// Rows of 30 fit three lines into the body, at 10, 40 and 70. With seven per line, 21 rows
// therefore fill page 1 exactly, and in the case of 28 rows it is row 21 that opens page 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ColumnLayout,
    ::testing::Values(
        // 9 rows of 10 fill the 90 of body exactly: the last ends on the bottom line, no new page.
        ColumnCase{
            "rows exactly filling the page", 9, 10, 1, false, false, 1, {{0, {1, 0, 10}}, {8, {1, 0, 90}}}},
        // Header 10 + 8 rows per column; column 2 starts at the same top; page 2 restarts column 1.
        ColumnCase{"two columns down then across over pages",
                   20,
                   10,
                   2,
                   false,
                   true,
                   2,
                   {{0, {1, 0, 20}},
                    {7, {1, 0, 90}},
                    {8, {1, 500, 20}},
                    {15, {1, 500, 90}},
                    {16, {2, 0, 20}},
                    {19, {2, 0, 50}}}},
        // Lot grid: seven per line, left to right, then the next line.
        ColumnCase{"seven columns across then down",
                   10,
                   5,
                   7,
                   true,
                   false,
                   1,
                   {{0, {1, 0, 10}}, {6, {1, 3000, 10}}, {7, {1, 0, 15}}, {9, {1, 1000, 15}}}},
        ColumnCase{"across-first lines continue on the next page",
                   21,
                   30,
                   7,
                   true,
                   false,
                   1,
                   {{0, {1, 0, 10}}, {14, {1, 0, 70}}, {20, {1, 3000, 70}}}},
        ColumnCase{"across-first overflow breaks between lines",
                   28,
                   30,
                   7,
                   true,
                   false,
                   2,
                   {{20, {1, 3000, 70}}, {21, {2, 0, 10}}}}));

TEST(ColumnLayoutHeaders, HeaderRepeatsOnEveryColumnAndPageThatGetsRows)
{
    Pages pages;
    const Block header = textBlock(QStringLiteral("hdr"), 10);
    placeColumns(pages.flow, 0, ColumnSpec{2, {0, 500}, false}, &header, nullptr, rows(20, 10));
    // Under a header of 10 a column takes 8 rows, so page 1 takes 16 and the last 4 stay in the
    // first column of page 2.
    ASSERT_EQ(pages.doc.pageCount(), 2);
    EXPECT_EQ(countText(pages.doc, 1, QStringLiteral("hdr")), 2);
    EXPECT_EQ(countText(pages.doc, 2, QStringLiteral("hdr")), 1); // column 2 of page 2 has no rows
}

TEST(ColumnLayoutHeaders, SectionStartingLowMovesWhole)
{
    Pages pages;
    pages.flow.setY(95); // room for 5: neither header nor row fits
    const Block header = textBlock(QStringLiteral("hdr"), 10);
    placeColumns(pages.flow, 0, ColumnSpec{2, {0, 500}, false}, &header, nullptr, rows(1, 10));
    ASSERT_EQ(pages.doc.pageCount(), 2);
    EXPECT_EQ(countText(pages.doc, 1, QStringLiteral("hdr")), 0) << "no orphan header at the bottom";
    // On page 2 the header takes 10 to 20 and the row follows it.
    EXPECT_EQ(locate(pages.doc, QStringLiteral("r0")), (Where{2, 0, 20}));
}

TEST(ColumnLayoutHeaders, LastRowKeepsRoomForWhatFollows)
{
    Pages pages;
    // The last argument reserves 5 below the final row. Nine rows would end exactly at 100, but
    // row 8 then needs 105, so it moves to page 2 and leaves the cursor at 20.
    placeColumns(pages.flow, 0, ColumnSpec{1, {0}, false}, nullptr, nullptr, rows(9, 10), 5);
    ASSERT_EQ(pages.doc.pageCount(), 2);
    EXPECT_EQ(locate(pages.doc, QStringLiteral("r7")), (Where{1, 0, 80}));
    EXPECT_EQ(locate(pages.doc, QStringLiteral("r8")), (Where{2, 0, 10})) << "goes on with the sum";
    EXPECT_EQ(pages.flow.y(), 20);
}

struct PlaceCase
{
    const char *why;
    Um startY;
    Um blockHeight;
    Um lineHeight;
    int expectedPages;
    Where firstLine;
    Where lastLine;
};

class BlockPlacement : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(BlockPlacement, BlocksMoveOrSplitAndNeverLeaveBlankPages)
{
    const PlaceCase &c = GetParam();
    Pages pages;
    // An earlier block brings the cursor down to startY and keeps page 1 from being blank if the
    // tested block moves. When startY is the top itself there is nothing to fill.
    if (c.startY > pages.flow.top())
        pages.flow.place(textBlock(QStringLiteral("earlier"), c.startY - pages.flow.top()), 0);
    const Block block = textBlock(QStringLiteral("b"), c.blockHeight, c.lineHeight);
    pages.flow.place(block, 0);
    EXPECT_EQ(pages.doc.pageCount(), c.expectedPages) << c.why;
    // Lines are numbered from 0, so a block of 250 with lines of 10 ends with b.24.
    const int lines = c.blockHeight / c.lineHeight;
    EXPECT_EQ(locate(pages.doc, QStringLiteral("b.0")), c.firstLine) << c.why;
    EXPECT_EQ(locate(pages.doc, QStringLiteral("b.%1").arg(lines - 1)), c.lastLine) << c.why;
    for (const Page &p : pages.doc.pages)
        EXPECT_FALSE(p.items.empty()) << c.why << ": page " << p.number << " is blank";
}

// In the 250 case pages 2 and 3 take nine lines each, so b.18 opens page 4 and b.24 stands at 10 +
// 6 * 10 = 70. In the 160 case two lines fit per page, so b.2 starts page 2 and b.3 is at 50.
INSTANTIATE_TEST_SUITE_P(
    Table, BlockPlacement,
    ::testing::Values(
        PlaceCase{"fits below the cursor", 40, 60, 10, 1, {1, 0, 40}, {1, 0, 90}},
        PlaceCase{"does not fit: moves whole to the next page", 50, 60, 10, 2, {2, 0, 10}, {2, 0, 60}},
        PlaceCase{"exactly the body height at the top", 10, 90, 10, 1, {1, 0, 10}, {1, 0, 90}},
        // 250 high: 90 on page 1 (it started mid-page, so it first moves), 90, 70.
        PlaceCase{"taller than a page: split by lines", 50, 250, 10, 4, {2, 0, 10}, {4, 0, 70}},
        // Lines of 40 cannot be cut: the cut moves up to 80, so 80 per page.
        PlaceCase{"cut moves up to a line border", 10, 160, 40, 2, {1, 0, 10}, {2, 0, 50}}));

TEST(SplitBlock, FramesCrossingTheCutAreSplitTextIsNot)
{
    Block b;
    b.height = 100;
    DisplayItem frame;
    frame.kind = ItemKind::Rect;
    frame.y = 0;
    frame.h = 100;
    DisplayItem text;
    text.kind = ItemKind::Text;
    text.text = QStringLiteral("t");
    text.y = 45;
    text.h = 10;
    b.items = {frame, text};

    const auto [first, rest] = splitBlock(b, 50);
    // The text spans 45 to 55 and would be cut at 50.
    EXPECT_EQ(first.height, 45); // the text line pushed the cut up to its top
    ASSERT_EQ(first.items.size(), 1u);
    EXPECT_EQ(first.items[0].h, 45);
    // The frame is in both parts, 45 high and then 55 high, while the text goes whole to the
    // second. Positions there count from the cut, so both start at 0.
    ASSERT_EQ(rest.items.size(), 2u);
    EXPECT_EQ(rest.height, 55);
    EXPECT_EQ(rest.items[0].y, 0);
    EXPECT_EQ(rest.items[0].h, 55);
    EXPECT_EQ(rest.items[1].y, 0);
}

TEST(SplitBlock, OneLineTallerThanTheCutStaysWhereItIs)
{
    const Block b = textBlock(QStringLiteral("x"), 200);
    const auto [first, rest] = splitBlock(b, 90);
    // The line starts at the very top, so moving the cut above it would leave an empty first part
    // and the split would never advance. The line stays in the first part, which is reported as 90
    // high, and nothing is left over.
    EXPECT_EQ(first.height, 90);
    EXPECT_EQ(first.items.size(), 1u);
    EXPECT_TRUE(rest.items.empty());
}

TEST(DryRun, StopsAtTheFirstPageBreakAndPlacesNothing)
{
    Pages pages;
    pages.flow.setY(60);
    // The dry flow begins at the same cursor, 60. The first block ends at 90; the second would end
    // at 120, past the bottom at 100, so it sets overflowed instead of starting a page.
    Flow dry = pages.flow.dryRun();
    dry.place(textBlock(QStringLiteral("a"), 30), 0);
    EXPECT_FALSE(dry.overflowed());
    dry.place(textBlock(QStringLiteral("b"), 30), 0);
    EXPECT_TRUE(dry.overflowed());
    EXPECT_EQ(pages.doc.pageCount(), 1);
    EXPECT_TRUE(pages.doc.pages[0].items.empty());
    // The hook that ends a page must not run in a dry run, or trying a layout would print footers.
    EXPECT_EQ(pages.ended, 0);
}

} // namespace
