/*
 * Runs hand-made scenarios through the report layout and compares the dumped pages with the
 * designed positions, texts, colours and event order. A test fills a Scenario, builds a LayoutRun
 * on it, calls generate and searches the resulting PageDump, mostly with the small helpers at the
 * top. Designed measures are written in millimetres from a band's edge, and um turns them into the
 * dump's whole micrometres after the page margin is added. Later tests look at the layout object
 * itself: its named elements, its ownership, a painted page and the supplier caption's sources.
 */
#include "reportkit/JsonDump.h"
#include "reportkit/PagePainter.h"
#include "test_layout_fixture.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace r10::reports::testing {
namespace {

using reportkit::TppLabel;
using reportkit::TppShape;

constexpr double kMargin = 6.35;
constexpr double kHeaderHeight = 47.625;
// Works out at 181.16 mm: the page height less the bottom margin and the height of the footer
// band, which sits at the foot whatever prints above it.
constexpr double kFooterTop = 210 - 6.35 - 22.49;
// Left edge of the item list's first column on the page, and the offset of the second.
constexpr double kItemsLeft = kMargin + 1.27;
// The item list starts at 7.62 mm, so its second column starts at 7.62 + 142.748 = 150.368 mm.
constexpr double kSecondColumn = 142.748;

// Texts whose box starts inside [from, to] millimetres of the page.
std::vector<DumpItem> textsBetween(const std::vector<DumpItem> &items, double from, double to)
{
    // Only the left edge is tested, both ends count as inside, and the dump's order is kept. A
    // right-aligned or centred text is therefore found by where its first character falls, which
    // depends on its width.
    std::vector<DumpItem> found;
    for (const DumpItem &item : items)
        if (item.kind == QLatin1String("text") && item.x >= um(from) && item.x <= um(to))
            found.push_back(item);
    return found;
}

// The text of that content on that page at that height, if any.
const DumpItem *textAt(const std::vector<DumpItem> &items, const QString &text, int y)
{
    // The height has to match to the micrometre. The pointer refers into the vector passed in, so
    // the caller must keep that vector in a variable for as long as the result is used.
    for (const DumpItem &item : items)
        if (item.kind == QLatin1String("text") && item.text == text && item.y == y)
            return &item;
    return nullptr;
}

// The filled rectangle that holds a text, as the cell behind it.
const DumpItem *cellBehind(const PageDump &dump, const DumpItem &text)
{
    // Items of all pages share one list, so the page is compared first. Unfilled rectangles are
    // passed over, which keeps an outline or frame around several cells from being taken for the
    // cell. A text that touches the borders still counts as held.
    for (const DumpItem &item : dump.items)
        if (item.page == text.page && item.kind == QLatin1String("rect") && !item.fill.isEmpty() &&
            item.x <= text.x && item.x + item.w >= text.x + text.w && item.y <= text.y &&
            item.y + item.h >= text.y + text.h)
            return &item;
    return nullptr;
}

Scenario threeChambers()
{
    // Openings 1, 2 and 3 belong to chambers 5, 6 and 7 with three items each, and the grand total
    // of 9 agrees with them. With one page per opening and a summary the report has four pages.
    Scenario s;
    s.openings = {openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 3),
                  openingWithItems(2, 6, QStringLiteral("02 - Câmara Dois"), 3),
                  openingWithItems(3, 7, QStringLiteral("03 - Câmara Três"), 3)};
    s.grandTotals = {{QStringLiteral("UE"), 9}};
    return s;
}

// ---- Page header ----------------------------------------------------------------------------

struct HeaderCase
{
    const char *text;
    double edge; // left edge, or right edge for right-aligned texts, from the band's left
    bool rightAligned;
    // Used to find the text as well as to check it: a text at another height is reported as
    // absent, not as misplaced.
    double top;
    double size;
    bool bold;
    bool italic;
};

TEST(LayoutPageHeader, PrintsCaptionsValuesAndFilterListsWhereDesigned)
{
    Scenario s = threeChambers();
    s.listaCamara = QStringLiteral("5, 6, 7");
    s.listaLote = QStringLiteral("<Todas>");
    s.listaProcedencia = QStringLiteral("UE, HIL");
    LayoutRun run(s);
    const PageDump dump = run.generate();
    // Right edges are written as left plus width of the designed box. The captions end at 0.794 +
    // 26.194 = 26.988 mm from the band's left, and their values start at 28.046.
    const HeaderCase cases[] = {
        {"Registro de pH em Meias Carcaças", 186.267 + 97.367, true, 11.113, 14, true, false},
        {"Linha Produção:", 0.794 + 26.194, true, 18.785, 8, true, false},
        {"Linha Bovinos", 28.046, false, 18.785, 8, false, false},
        {"Data do Abate:", 0.794 + 26.194, true, 22.754, 8, true, false},
        {"06/03/2024", 28.046, false, 22.754, 8, false, false},
        {"Habilitação:", 0.794 + 26.194, true, 26.723, 8, true, false},
        {"UE, HIL", 28.046, false, 26.723, 8, false, false},
        {"Lote:", 0.794 + 26.194, true, 30.692, 8, true, false},
        {"<Todas>", 28.046, false, 30.692, 8, false, false},
        {"Câmara:", 0.794 + 26.194, true, 34.396, 8, true, false},
        {"5, 6, 7", 28.046, false, 34.396, 8, false, false},
        {"Situação:", 0.794 + 26.194, true, 38.1, 8, true, false},
        {"Todas", 28.046, false, 38.1, 8, false, false},
        {"Serviço de Inspeção Federal - 1234 - Campo Verde-MT", 271.463, true, 42.333, 8, false, true},
        {"R10", 273.58 + 10.054, true, 41.804, 11, true, false},
    };
    // The header belongs to every page, the summary page included, so the same table is checked on
    // each of them.
    for (int page = 1; page <= dump.pageCount; ++page) {
        const std::vector<DumpItem> items = dump.onPage(page);
        for (const HeaderCase &c : cases) {
            SCOPED_TRACE(std::string(c.text) + " on page " + std::to_string(page));
            const DumpItem *t = textAt(items, QString::fromUtf8(c.text), um(kMargin + c.top));
            ASSERT_NE(t, nullptr);
            // A right-aligned text is measured at its right edge, since its left edge moves with
            // the width of the font in use.
            EXPECT_EQ(c.rightAligned ? t->x + t->w : t->x, um(kMargin + c.edge));
            EXPECT_EQ(t->size, c.size);
            EXPECT_EQ(t->bold, c.bold);
            EXPECT_EQ(t->italic, c.italic);
        }
    }
}

TEST(LayoutPageHeader, FrameAndGreyBoxSitWhereDesigned)
{
    LayoutRun run(threeChambers());
    const PageDump dump = run.generate();
    const std::vector<DumpItem> page = dump.onPage(1);
    // Finds a rectangle by its top left corner alone, so a wrong size shows up as a failed
    // comparison below and not as a missing rectangle.
    auto rectAt = [&](double left, double top) {
        return std::find_if(page.begin(), page.end(), [&](const DumpItem &i) {
            return i.kind == QLatin1String("rect") && i.x == um(kMargin + left) && i.y == um(kMargin + top);
        });
    };
    const auto frame = rectAt(0, 17.727);
    ASSERT_NE(frame, page.end());
    EXPECT_EQ(frame->w, um(284.3));
    // The frame ends at 17.727 + 30.163 = 47.89 mm, which is 0.265 beyond the header's 47.625 and
    // so overlaps the border of the band underneath.
    EXPECT_EQ(frame->h, um(29.898 + 0.265)) << "reaches one rule into what follows, sharing its border";
    EXPECT_TRUE(frame->fill.isEmpty());
    const auto box = rectAt(273.58, 41.01);
    ASSERT_NE(box, page.end());
    EXPECT_EQ(box->fill, QStringLiteral("#eeeeee"));
    EXPECT_TRUE(box->color.isEmpty()) << "the R10 box has no outline";
}

TEST(LayoutPageHeader, ALongFilterListWrapsInsideTheFrameWhichGrows)
{
    Scenario s = threeChambers();
    // Sixty numbers joined by commas are too wide for one line of the header, which forces the
    // wrap that the test is about.
    QStringList lots;
    for (int lot = 1; lot <= 60; ++lot)
        lots << QString::number(lot);
    s.listaLote = lots.join(QStringLiteral(", "));
    LayoutRun run(s);
    const PageDump dump = run.generate();
    const std::vector<DumpItem> page = dump.onPage(1);
    const auto frame = std::find_if(page.begin(), page.end(), [&](const DumpItem &i) {
        return i.kind == QLatin1String("rect") && i.y == um(kMargin + 17.727);
    });
    ASSERT_NE(frame, page.end());
    // The list's lines, inside the frame, make up the whole list.
    QString joined;
    std::vector<int> lineTops;
    // The first character separates the list's lines from other values in the same column, and the
    // height leaves out the date, which also begins with a digit but prints above the list.
    for (const DumpItem &t : page)
        if (t.kind == QLatin1String("text") && t.x == um(kMargin + 28.046) && t.y >= um(kMargin + 30.692) &&
            t.text.front().isDigit()) {
            EXPECT_LE(t.x + t.w, frame->x + frame->w) << t.text.toStdString();
            EXPECT_LE(t.y + t.h, frame->y + frame->h) << t.text.toStdString();
            joined += t.text;
            lineTops.push_back(t.y);
        }
    // The growth below is taken from the distance between the first two lines, so there must be at
    // least two.
    ASSERT_GE(lineTops.size(), 2u);
    // A wrap may drop the blank at the end of a line, so blanks are taken out of both sides.
    // QString::remove edits in place, so both strings have lost their blanks after this.
    EXPECT_EQ(joined.remove(QLatin1Char(' ')), s.listaLote.remove(QLatin1Char(' ')));
    // Everything below the list moves down by as much as it grew, and the frame grows with it.
    const int growth = (lineTops[1] - lineTops[0]) * static_cast<int>(lineTops.size() - 1);
    // The chamber group prints the same caption at size 9 on this page; the size of 8 picks the
    // one in the page header.
    const DumpItem *camara = nullptr;
    for (const DumpItem &t : page)
        if (t.kind == QLatin1String("text") && t.text == QStringLiteral("Câmara:") && t.size == 8)
            camara = &t;
    ASSERT_NE(camara, nullptr);
    // With three lines of pitch p the growth is 2p: the first line was already part of the
    // designed height, so only the added lines push the caption down.
    EXPECT_EQ(camara->y, um(kMargin + 34.396) + growth);
    EXPECT_EQ(frame->h, um(29.898 + 0.265) + growth);
    const DumpItem *r10 = textAt(page, QStringLiteral("R10"), um(kMargin + 41.804) + growth);
    ASSERT_NE(r10, nullptr);
    EXPECT_LE(r10->y + r10->h, frame->y + frame->h);
}

// ---- Chamber groups -------------------------------------------------------------------------

TEST(LayoutChamberGroup, EachOpeningStartsANewPageAndTheSummaryFollowsOnItsOwn)
{
    Scenario s = threeChambers();
    // A second opening of the first chamber on the same day.
    s.openings.insert(s.openings.begin() + 1, openingWithItems(4, 5, QStringLiteral("01 - Câmara Um"), 2));
    LayoutRun run(s);
    const PageDump dump = run.generate();
    // Four openings take a page each, even the two of one chamber, and the summary takes the
    // fifth.
    ASSERT_EQ(dump.pageCount, 5);
    EXPECT_EQ(dump.pagesOf(QStringLiteral("01 - Câmara Um")), (std::vector<int>{1, 2}));
    EXPECT_EQ(dump.pagesOf(QStringLiteral("02 - Câmara Dois")), (std::vector<int>{3}));
    EXPECT_EQ(dump.pagesOf(QStringLiteral("03 - Câmara Três")), (std::vector<int>{4}));
    EXPECT_EQ(dump.pagesOf(QStringLiteral("Fechamento:")), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(dump.pagesOf(QStringLiteral("Total Geral")), (std::vector<int>{5}));
    // Whole texts are matched here, so the count is the number of times the heading itself
    // printed.
    EXPECT_TRUE(dump.texts(QStringLiteral("Total de Meias Carcaças")).size() == 5u)
        << "four opening totals and the grand total";
    // Every opening is recorded for the grand totals, the second of a chamber too.
    EXPECT_EQ(run.events.printedOpenings, (std::vector<int>{1, 4, 2, 3}));
}

struct ChamberHeaderCase
{
    const char *text;
    // When both left and right are 0 the horizontal position is not checked by the loop. The
    // maturation text uses this, since it is centred and compared with its box afterwards.
    double left;
    double right; // 0 when the text is left-aligned
    double top;
    double size;
    bool bold;
    const char *color;
};

TEST(LayoutChamberGroup, HeaderPrintsTheOpeningsMomentsAndCounts)
{
    Scenario s = threeChambers();
    // Only the first opening is matured, so the maturation text is expected once in the whole
    // report.
    s.openings[0].maturacao = true;
    // Only the items are taken from the helper's opening, so the chamber name passed to it does
    // not matter. Eight half carcasses give the "4" expected in the table.
    s.openings[0].items = openingWithItems(1, 5, QString(), 8).items; // 4 carcasses
    LayoutRun run(s);
    const PageDump dump = run.generate();
    // Heights in the table count from the top of the group band, which lies directly under the
    // page header at 53.975 mm.
    const double band = kMargin + kHeaderHeight;
    const ChamberHeaderCase cases[] = {
        {"Câmara:", 1.058, 0, 0.794, 9, true, "#000000"},
        {"01 - Câmara Um", 17.463, 0, 0.794, 9, true, "#000000"},
        {"MATURAÇÃO", 0, 0, 0.529, 9, true, "#ffffff"},
        {"Fechamento:", 0, 0.529 + 26.194, 5.821, 8, true, "#000000"},
        {"06/03/2024 18:00:00", 27.252, 0, 5.821, 8, false, "#000000"},
        {"Abertura:", 0, 0.529 + 26.194, 9.79, 8, true, "#000000"},
        {"07/03/2024 20:30:00", 27.252, 0, 9.79, 8, false, "#000000"},
        {"Data Início Coleta:", 0, 0.529 + 26.194, 13.494, 8, true, "#000000"},
        {"07/03/2024 21:00:00", 27.252, 0, 13.494, 8, false, "#000000"},
        {"Data Final Coleta:", 0, 0.529 + 26.194, 17.198, 8, true, "#000000"},
        {"07/03/2024 21:45:00", 27.252, 0, 17.198, 8, false, "#000000"},
        {"Total Horas:", 69.586, 0, 16.933, 8, true, "#000000"},
        {"Número de Carcaças na Câmara:", 196.321, 0, 12.965, 8, true, "#000000"},
        {"4", 0, 245.798 + 15.875, 12.965, 8, false, "#000000"},
        {"Identificação dos Lotes:", 196.321, 0, 16.933, 8, true, "#000000"},
    };
    const std::vector<DumpItem> page = dump.onPage(1);
    for (const ChamberHeaderCase &c : cases) {
        SCOPED_TRACE(c.text);
        // The page header has a "Câmara:" of its own, and the height given here is what tells the
        // two apart.
        const DumpItem *t = textAt(page, QString::fromUtf8(c.text), um(band + c.top));
        ASSERT_NE(t, nullptr);
        if (c.right > 0) {
            EXPECT_EQ(t->x + t->w, um(kMargin + c.right));
        } else if (c.left > 0) {
            EXPECT_EQ(t->x, um(kMargin + c.left));
        }
        EXPECT_EQ(t->size, c.size);
        EXPECT_EQ(t->bold, c.bold);
        EXPECT_EQ(t->color, QString::fromLatin1(c.color));
    }
    // The maturation text is centred in its black box.
    const DumpItem maturation = dump.only(QStringLiteral("MATURAÇÃO"));
    const DumpItem *box = cellBehind(dump, maturation);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->fill, QStringLiteral("#000000"));
    // Half of an odd width is not a whole micrometre, so the centres may differ by up to 1.
    EXPECT_NEAR(maturation.x + maturation.w / 2.0, box->x + box->w / 2.0, 1.0);
    // The hours print twice on an opening's page: beside their caption and at the page footer;
    // the summary page belongs to no one opening and shows none.
    EXPECT_EQ(dump.texts(QStringLiteral("26:30")).size(), 2u * (dump.pageCount - 1));
}

TEST(LayoutChamberGroup, LotsFillRowsOfSevenLeftToRight)
{
    Scenario s = threeChambers();
    // Ten lots are enough for one full row of seven and a second row of three.
    for (int lot = 301; lot <= 310; ++lot)
        s.openings[0].lots.push_back(lot);
    LayoutRun run(s);
    const PageDump dump = run.generate();
    const double gridLeft = kMargin + 231.511;
    // The grid's top is 6.35 + 47.625 + 16.404 = 70.379 mm from the top of the page.
    const double gridTop = kMargin + kHeaderHeight + 16.404;
    for (int i = 0; i < 10; ++i) {
        const QString lot = QString::number(301 + i);
        SCOPED_TRACE(lot.toStdString());
        // A lot number could also print in the item list, so the search is limited to texts that
        // start at or right of the grid's left edge.
        const std::vector<DumpItem> grid = textsBetween(dump.texts(lot), gridLeft, 290);
        ASSERT_EQ(grid.size(), 1u);
        const int column = i % 7;
        const int line = i / 7;
        // For column 0 the right edge is 237.861 + 3.81 + 5.588 = 247.259 mm, and each further
        // column adds 5.588.
        EXPECT_EQ(grid[0].x + grid[0].w, um(gridLeft + 3.81 + 5.588 * column + 5.588))
            << "right-aligned in its cell";
        EXPECT_EQ(grid[0].y, um(gridTop + 0.794) + line * um(4.763));
        EXPECT_EQ(grid[0].size, 7);
    }
    // The second line of lots makes the header grow: the item list starts below it.
    const DumpItem firstLotCaption = dump.texts(QStringLiteral("Lote")).front();
    // Two lines of 4.763 mm end 9.526 mm below the grid's top, so an item list that starts higher
    // would overlap the second line.
    EXPECT_GE(firstLotCaption.y, um(gridTop + 2 * 4.763));
}

// ---- Item list ------------------------------------------------------------------------------

TEST(LayoutItemList, RowsRunDownTheFirstColumnThenTheSecondThenTheNextPage)
{
    Scenario s;
    // A single opening with 150 items has to run over several pages, so anything that moves to a
    // new page is due to the list and not to a new group.
    s.openings = {openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 150)};
    LayoutRun run(s);
    const PageDump dump = run.generate();
    ASSERT_GE(dump.pageCount, 3);

    // Sequence numbers, by page and column, in the order they print.
    const double seqFrom = kItemsLeft + 6.615;
    // These bounds are the sequence cell's box, from 14.235 to 22.435 mm on the page; adding
    // kSecondColumn gives the same box in the second column.
    const double seqTo = kItemsLeft + 14.815;
    // The caption "Seq." falls in the same strip and is dropped because it does not convert to a
    // number. Sorting by height then gives the reading order without relying on the order of the
    // dump.
    auto numbersBetween = [](const std::vector<DumpItem> &items, double from, double to) {
        std::vector<DumpItem> found;
        for (const DumpItem &t : textsBetween(items, from, to)) {
            bool number = false;
            t.text.toInt(&number);
            if (number)
                found.push_back(t);
        }
        std::sort(found.begin(), found.end(), [](const DumpItem &a, const DumpItem &b) { return a.y < b.y; });
        return found;
    };
    std::vector<int> printed;
    int pagesWithItems = 0;
    for (int page = 1; page <= dump.pageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<DumpItem> items = dump.onPage(page);
        const std::vector<DumpItem> first = numbersBetween(items, seqFrom, seqTo);
        const std::vector<DumpItem> second =
            numbersBetween(items, seqFrom + kSecondColumn, seqTo + kSecondColumn);
        // The summary page has no item rows. A page with numbers in the second column but none in
        // the first would break the fill order, so that is checked before moving on.
        if (first.empty()) {
            EXPECT_TRUE(second.empty());
            continue;
        }
        ++pagesWithItems;
        // Only the first page is certain to be filled; the last page with items may end within its
        // first column.
        if (page == 1) {
            ASSERT_FALSE(second.empty()) << "the first page fills both columns";
            EXPECT_EQ(first.front().y, second.front().y) << "the second column starts at the first's top";
        }
        // First column, then second, then the next page: appending in this order makes printed
        // comparable with the plain run 1 to 150.
        for (const auto *column : {&first, &second})
            for (const DumpItem &t : *column)
                printed.push_back(t.text.toInt());
        // The captions repeat at the top of every column that has rows, just above its first row.
        for (const auto *column : {&first, &second}) {
            if (column->empty())
                continue;
            // The address tells which of the two lists is being visited, and with it where that
            // column's caption should be.
            const double offset = column == &first ? 0 : kSecondColumn;
            const std::vector<DumpItem> caption = textsBetween(items, seqFrom + offset, seqTo + offset);
            // The caption has to lie above the first row and less than 7.144 mm away, so a caption
            // left behind in another part of the page does not satisfy it.
            EXPECT_TRUE(std::any_of(caption.begin(), caption.end(),
                                    [&](const DumpItem &t) {
                                        return t.text == QLatin1String("Seq.") && t.y < column->front().y &&
                                               column->front().y - t.y < um(7.144);
                                    }))
                << (column == &first ? "first" : "second") << " column";
        }
    }
    EXPECT_GE(pagesWithItems, 3);
    std::vector<int> expected(150);
    // The scenario numbers its items from 1, so a row that is lost, repeated or out of place makes
    // the two vectors differ.
    for (int i = 0; i < 150; ++i)
        expected[size_t(i)] = i + 1;
    EXPECT_EQ(printed, expected) << "every item once, down then across, page after page";
}

struct ItemCellCase
{
    const char *text;
    // Both bounds are the borders of the cell's box, measured from the left edge of the item list.
    double from;
    double to;
    reportkit::TextAlign align;
    double size;
};

TEST(LayoutItemList, CellsPrintInTheirBoxesWithTheirAlignment)
{
    Scenario s;
    Opening o = openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 0);
    // Each value prints in one cell only, so a text can be traced to its column. The pH is given
    // as 5.7 and expected as "5,70", with a decimal comma and two places.
    o.items = {{17, 42, QStringLiteral("B"), QStringLiteral("HIL"), QStringLiteral("076123456789012"), 5.7,
                QStringLiteral("Cota Hilton"), QStringLiteral("12,15")}};
    s.openings = {o};
    LayoutRun run(s);
    const PageDump dump = run.generate();
    // Neighbouring boxes overlap by about 0.265 mm to share a border: the lot cell ends at 6.879
    // while the sequence cell starts at 6.615.
    const ItemCellCase cases[] = {
        {"17", 0, 6.879, reportkit::TextAlign::Right, 7},
        {"42", 6.615, 14.815, reportkit::TextAlign::Center, 7},
        {"B", 14.55, 23.28, reportkit::TextAlign::Center, 7},
        {"HIL", 23.016, 38.891, reportkit::TextAlign::Center, 7},
        {"076123456789012", 38.626, 58.47, reportkit::TextAlign::Center, 7},
        {"5,70", 58.206, 66.673, reportkit::TextAlign::Right, 7},
        {"Cota Hilton", 66.408, 122.242, reportkit::TextAlign::Center, 6},
        // Narrowed by the left margin: the second column ends at the printable width.
        {"12,15", 121.973, 140.282, reportkit::TextAlign::Center, 6},
    };
    for (const ItemCellCase &c : cases) {
        SCOPED_TRACE(c.text);
        // Found by where its centre falls: a SISBOV number fills its cell to the borders.
        std::vector<DumpItem> found;
        for (const DumpItem &t : dump.texts(QString::fromUtf8(c.text)))
            if (t.x + t.w / 2 > um(kItemsLeft + c.from) && t.x + t.w / 2 < um(kItemsLeft + c.to))
                found.push_back(t);
        ASSERT_EQ(found.size(), 1u);
        const DumpItem &t = found.front();
        EXPECT_EQ(t.size, c.size);
        // The text area is inset by 0.794 mm on both sides, so the centre stays that of the box.
        // For the sequence cell it is (7.409 + 14.021) / 2 = 10.715 mm from the list's left edge.
        if (c.align == reportkit::TextAlign::Center) {
            const double textTo = c.to - 0.794;
            EXPECT_NEAR(t.x + t.w / 2.0, um(kItemsLeft + (c.from + 0.794 + textTo) / 2), 2.0);
        } else {
            // For the lot this is 6.879 - 0.794 = 6.085 mm from the list's left edge.
            EXPECT_EQ(t.x + t.w, um(kItemsLeft + c.to - 0.794)) << "right-aligned, clear of the border";
        }
    }
    // The last heading is broken over two texts in the design, so each half is looked up on its
    // own, and neither is bold.
    const struct
    {
        const char *text;
        bool bold;
    } captions[] = {{"Lote", true},       {"Seq.", true}, {"Banda", true},         {"Habilitação", true},
                    {"SISBOV", true},     {"pH", true},   {"Conforme Para", true}, {"Motivo Descla-", false},
                    {"ssificação", false}};
    for (const auto &c : captions) {
        SCOPED_TRACE(c.text);
        // The upper bound of 142 mm stays just short of the second column at 142.748, so each
        // heading is counted once.
        const std::vector<DumpItem> found =
            textsBetween(dump.texts(QString::fromUtf8(c.text)), kItemsLeft, kItemsLeft + 142);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].bold, c.bold);
        EXPECT_EQ(found[0].size, 7);
    }
}

struct ColourCase
{
    const char *status;
    // Blank characters count as no anomaly: the fourth case holds three spaces and is expected to
    // print plain.
    const char *anomalias;
    const char *textColor;
    const char *fill;
};

TEST(LayoutItemList, ConformeParaIsWhiteOnRedExactlyForRowsWithAnomalies)
{
    // Red, plain, red, blank: a colour that carried over from the row before would show.
    const ColourCase cases[] = {
        {"Destinos um", "12,15", "#ffffff", "#ff0000"},
        {"Destinos dois", "", "#000000", "#ffffff"},
        {"Destinos tres", "7", "#ffffff", "#ff0000"},
        {"Destinos quatro", "   ", "#000000", "#ffffff"},
    };
    Scenario s;
    Opening o = openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 0);
    int seq = 0;
    // The status text differs in every row, which is how each row is found again in the dump.
    for (const ColourCase &c : cases)
        o.items.push_back({10, ++seq, QStringLiteral("A"), QStringLiteral("UE"), QStringLiteral("1"), 5.6,
                           QString::fromUtf8(c.status), QString::fromUtf8(c.anomalias)});
    s.openings = {o};
    LayoutRun run(s);
    const PageDump dump = run.generate();
    for (const ColourCase &c : cases) {
        SCOPED_TRACE(c.status);
        const DumpItem text = dump.only(QString::fromUtf8(c.status));
        EXPECT_EQ(text.color, QString::fromLatin1(c.textColor));
        const DumpItem *cell = cellBehind(dump, text);
        // The plain cells are expected to carry an explicit white fill. cellBehind skips unfilled
        // rectangles, so a cell with no fill at all would fail here and not at the colour.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->fill, QString::fromLatin1(c.fill));
        EXPECT_EQ(cell->x, um(kItemsLeft + 66.408));
        // The coloured cell is exactly the width of the column, 122.242 - 66.408 = 55.834 mm, so
        // the red must not spill into the neighbours.
        EXPECT_EQ(cell->w, um(122.242 - 66.408));
    }
}

TEST(LayoutItemList, LongDestinationsWrapAndTheWholeRowGrows)
{
    Scenario s;
    Opening o = openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 0);
    const QString longStatus = QStringLiteral(
        "União Europeia, Cota Hilton, Estados Unidos, Chile, China, Lista Geral, Mercado Interno");
    // The second row is short, so its position shows how far the first one pushed it down.
    o.items = {
        {10, 1, QStringLiteral("A"), QStringLiteral("UE"), QStringLiteral("1"), 5.6, longStatus, QString()},
        {10, 2, QStringLiteral("A"), QStringLiteral("UE"), QStringLiteral("2"), 5.6, QStringLiteral("UE"),
         QString()}};
    s.openings = {o};
    LayoutRun run(s);
    const PageDump dump = run.generate();
    // The destinations print as several lines inside their cell, which together give the text.
    std::vector<DumpItem> lines = textsBetween(dump.onPage(1), kItemsLeft + 66.408, kItemsLeft + 122.242);
    // Size 6 separates the destinations from the size 7 heading in the same column, and "UE" is
    // the destination of the second row. What remains are the wrapped lines of the first.
    lines.erase(
        std::remove_if(lines.begin(), lines.end(),
                       [](const DumpItem &t) { return t.size != 6 || t.text == QLatin1String("UE"); }),
        lines.end());
    std::sort(lines.begin(), lines.end(), [](const DumpItem &a, const DumpItem &b) { return a.y < b.y; });
    ASSERT_GE(lines.size(), 2u);
    QStringList joined;
    for (const DumpItem &line : lines) {
        EXPECT_LE(line.x + line.w, um(kItemsLeft + 122.242)) << line.text.toStdString();
        joined << line.text;
    }
    // Each break falls on a blank that is not printed, so joining with one blank restores the text
    // exactly; a break inside a word would fail.
    EXPECT_EQ(joined.join(QLatin1Char(' ')), longStatus);
    // The SISBOV value of this row is "1" as well, so the search is restricted to the sequence
    // cell.
    const std::vector<DumpItem> seqOne =
        textsBetween(dump.texts(QStringLiteral("1")), kItemsLeft + 6.615, kItemsLeft + 14.815);
    const std::vector<DumpItem> seqTwo =
        textsBetween(dump.texts(QStringLiteral("2")), kItemsLeft + 6.615, kItemsLeft + 14.815);
    ASSERT_EQ(seqOne.size(), 1u);
    ASSERT_EQ(seqTwo.size(), 1u);
    EXPECT_GT(seqTwo[0].y - seqOne[0].y, um(3.704)) << "the next row starts below the grown row";
    // Every box of the grown row has the row's height.
    const std::vector<DumpItem> page = dump.onPage(1);
    // The lot box is the rectangle at the list's left edge whose height spans the top of the first
    // row's sequence number. Headings share that left edge but lie above it.
    const auto lotBox = std::find_if(page.begin(), page.end(), [&](const DumpItem &i) {
        return i.kind == QLatin1String("rect") && i.x == um(kItemsLeft) && i.y <= seqOne[0].y &&
               i.y + i.h > seqOne[0].y;
    });
    ASSERT_NE(lotBox, page.end());
    const DumpItem *statusCell = cellBehind(dump, lines.front());
    ASSERT_NE(statusCell, nullptr);
    // The lot has a single line of text, so its box can only be this high if the row's growth was
    // passed on to the cells that did not need it.
    EXPECT_EQ(lotBox->h, statusCell->h);
    EXPECT_GE(statusCell->y + statusCell->h, lines.back().y + lines.back().h) << "the cell holds every line";
    EXPECT_GT(lotBox->h, um(3.704));
}

// ---- Totals and legends ---------------------------------------------------------------------

Scenario withTotalsAndLegends()
{
    // The first and third openings are matured and the second is not, and the same enablements
    // recur with other ranges. This gives the report-wide legend duplicates to drop and both
    // maturation variants to keep.
    Scenario s;
    Opening one = openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 8);
    one.maturacao = true;
    // The totals 3 and 5 add up to 8, the number of items in the opening and the sum that its
    // footer should print.
    one.totals = {{QStringLiteral("União Europeia, Cota Hilton"), 3}, {QStringLiteral("Lista Geral"), 5}};
    one.legend = {{QStringLiteral("UE - União Europeia"), QStringLiteral(">= 5,00 E <= 5,99"),
                   QStringLiteral("pH Aceito Maturacao")},
                  {QStringLiteral("HIL - Cota Hilton"), QStringLiteral(">= 5,10 E <= 5,99"),
                   QStringLiteral("pH Aceito Maturacao")}};
    Opening two = openingWithItems(2, 6, QStringLiteral("02 - Câmara Dois"), 4);
    two.totals = {{QStringLiteral("China"), 4}};
    // The last row carries the maturation caption although the opening is not matured. The
    // report-wide legend is expected to go by the row, so this one repeats the first opening's row
    // and its ">= 5,30" must not appear there.
    two.legend = {
        {QStringLiteral("UE - União Europeia"), QStringLiteral(">= 5,20 E <= 5,80"),
         QStringLiteral("pH Aceito")},
        {QStringLiteral("CHN - China"), QStringLiteral(">= 5,00 E <= 6,20"), QStringLiteral("pH Aceito")},
        {QStringLiteral("HIL - Cota Hilton"), QStringLiteral(">= 5,30"),
         QStringLiteral("pH Aceito Maturacao")}};
    // Has no totals, and its legend row repeats an enablement and maturation already given by the
    // first opening, with a different range.
    Opening three = openingWithItems(3, 7, QStringLiteral("03 - Câmara Três"), 2);
    three.maturacao = true;
    three.legend = {{QStringLiteral("UE - União Europeia"), QStringLiteral(">= 4,00"),
                     QStringLiteral("pH Aceito Maturacao")}};
    s.openings = {one, two, three};
    // These add up to 12 although the openings hold 8 + 4 + 2 = 14 items, so a summary that
    // counted the printed items would be caught.
    s.grandTotals = {{QStringLiteral("União Europeia, Cota Hilton"), 3},
                     {QStringLiteral("Lista Geral"), 5},
                     {QStringLiteral("China"), 4}};
    return s;
}

TEST(LayoutTotals, EachOpeningsFooterPrintsItsOwnTotalsSumAndLegend)
{
    LayoutRun run(withTotalsAndLegends());
    const PageDump dump = run.generate();
    // Each opening's rows, their sum, and its legend under the pH caption of its maturation.
    auto onPage = [&](const QString &text, int page) {
        // The same row text can print for several openings, so the results are narrowed to the
        // page of the opening in question.
        std::vector<DumpItem> found;
        for (const DumpItem &t : dump.texts(text))
            if (t.page == page)
                found.push_back(t);
        return found;
    };
    const struct
    {
        int page;
        std::vector<QString> rows;
        QString sum;
        QString phCaption;
        std::vector<QString> legend;
    } cases[] = {
        {1,
         {QStringLiteral("União Europeia, Cota Hilton"), QStringLiteral("Lista Geral")},
         QStringLiteral("8"),
         QStringLiteral("pH Aceito Maturacao"),
         {QStringLiteral("UE - União Europeia"), QStringLiteral("HIL - Cota Hilton")}},
        {2,
         {QStringLiteral("China")},
         QStringLiteral("4"),
         QStringLiteral("pH Aceito"),
         {QStringLiteral("UE - União Europeia"), QStringLiteral("CHN - China"),
          QStringLiteral("HIL - Cota Hilton")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        const std::vector<DumpItem> title = onPage(QStringLiteral("Total de Meias Carcaças"), c.page);
        ASSERT_EQ(title.size(), 1u);
        // Carries the height of the last text found; each expected text must lie below it, which
        // proves the order as well as the presence.
        int y = title[0].y;
        for (const QString &row : c.rows) {
            const std::vector<DumpItem> found = onPage(row, c.page);
            ASSERT_EQ(found.size(), 1u) << row.toStdString();
            EXPECT_GT(found[0].y, y);
            // The title sits 1.058 mm from the band's left; taking that off and adding 1.852 gives
            // the expected start of the status texts.
            EXPECT_EQ(found[0].x, title[0].x - um(1.058) + um(1.852)) << "status column at 1.852";
            y = found[0].y;
        }
        // The sum, right-aligned under the quantities.
        std::vector<DumpItem> sums = textsBetween(onPage(c.sum, c.page), kMargin + 46, kMargin + 63);
        ASSERT_FALSE(sums.empty());
        // On the second page both the only quantity and the sum are "4". The last one in the dump
        // is taken, and the check that it lies below the last row rejects the quantity.
        const DumpItem sumText = sums.back();
        EXPECT_GT(sumText.y, y);
        // The right edge is 63.236 - 1.852 = 61.384 mm from the band's left, the same inset as on
        // the left side.
        EXPECT_EQ(sumText.x + sumText.w, um(kMargin + 63.236 - 1.852)) << "inset as the status is";
        const std::vector<DumpItem> legendTitle = onPage(QStringLiteral("Legenda"), c.page);
        ASSERT_EQ(legendTitle.size(), 1u);
        // The legend starts at least 9.26 - 0.529 = 8.731 mm below the sum, with 0.1 mm of
        // tolerance.
        EXPECT_GE(legendTitle[0].y, sumText.y + um(9.26 - 0.529) - um(0.1));
        const std::vector<DumpItem> phCaption = onPage(c.phCaption, c.page);
        // The caption must print once for the opening, even on the second page, where the legend
        // rows do not all carry the same caption.
        ASSERT_EQ(phCaption.size(), 1u);
        EXPECT_EQ(phCaption[0].x + phCaption[0].w, um(kMargin + 103.981 - 1.323))
            << "inset as the descriptions";
        y = phCaption[0].y;
        for (const QString &row : c.legend) {
            const std::vector<DumpItem> found = onPage(row, c.page);
            ASSERT_EQ(found.size(), 1u) << row.toStdString();
            EXPECT_GT(found[0].y, y);
            EXPECT_EQ(found[0].x, um(kMargin + 1.323));
            y = found[0].y;
        }
    }
}

TEST(LayoutTotals, ReportWideLegendListsEachEnablementOncePerMaturationSortedByText)
{
    LayoutRun run(withTotalsAndLegends());
    // The legend is gathered while the report prints. A second run would show every row twice if
    // the rows of the first were still there.
    for (int generation = 1; generation <= 2; ++generation) {
        SCOPED_TRACE("generation " + std::to_string(generation));
        const PageDump dump = run.generate();
        const int summary = dump.pageCount;
        const struct
        {
            const char *descricao;
            const char *ph;
        } expected[] = {
            {"CHN - China sem Maturação", ">= 5,00 E <= 6,20"},
            {"HIL - Cota Hilton com Maturação", ">= 5,10 E <= 5,99"},
            {"UE - União Europeia com Maturação", ">= 5,00 E <= 5,99"},
            {"UE - União Europeia sem Maturação", ">= 5,20 E <= 5,80"},
        };
        const DumpItem title = dump.only(QStringLiteral("Descrição ph Aceito"));
        EXPECT_EQ(title.page, summary);
        int y = title.y;
        for (const auto &row : expected) {
            const DumpItem d = dump.only(QString::fromUtf8(row.descricao));
            EXPECT_EQ(d.page, summary);
            EXPECT_GT(d.y, y) << row.descricao;
            y = d.y;
            // The range also prints in the opening's own legend, so only one on the summary page
            // and at the height of the description counts.
            const std::vector<DumpItem> ph = dump.texts(QString::fromUtf8(row.ph));
            EXPECT_TRUE(std::any_of(ph.begin(), ph.end(),
                                    [&](const DumpItem &p) { return p.page == summary && p.y == d.y; }))
                << row.descricao << " with the range of the first opening that printed it";
        }
    }
}

// ---- Summary page ---------------------------------------------------------------------------

TEST(LayoutSummary, GrandTotalsThenReasonsBelowThem)
{
    Scenario s = withTotalsAndLegends();
    // The quantities 2 and 1 give the sum of 3 that is looked for at the end. Code "12"
    // deliberately equals the grand total, which the test has to tell apart by position.
    s.reasons = {{QStringLiteral("12"), QStringLiteral("pH acima do limite"), 2},
                 {QStringLiteral("15"), QStringLiteral("Carne escura (DFD)"), 1}};
    LayoutRun run(s);
    const PageDump dump = run.generate();
    const int summary = dump.pageCount;
    const DumpItem total = dump.only(QStringLiteral("Total Geral"));
    EXPECT_EQ(total.page, summary);
    EXPECT_EQ(total.y, um(kMargin + kHeaderHeight + 0.794)) << "the summary opens its page";
    // The title's box is centred at 6.35 + 109.802 + 32.348 = 148.5 mm, the middle of a page 297
    // mm wide.
    EXPECT_NEAR(total.x + total.w / 2.0, um(kMargin + 109.802 + 64.696 / 2), 2.0);
    // The grand total is the statement's own column, not a sum of what printed.
    const std::vector<DumpItem> twelve =
        textsBetween(dump.texts(QStringLiteral("12")), kMargin + 46, kMargin + 63);
    // The strip from 46 to 63 mm is where the quantities start; the reason code "12" prints
    // outside it.
    ASSERT_EQ(twelve.size(), 1u);
    EXPECT_EQ(twelve[0].x + twelve[0].w, um(kMargin + 63.236 - 1.852)) << "inset as the status is";

    const DumpItem reasons = dump.only(QStringLiteral("Motivo Desclassificações"));
    EXPECT_EQ(reasons.page, summary);
    const DumpItem lastLegend = dump.only(QStringLiteral("UE - União Europeia sem Maturação"));
    // The reasons are designed at a fixed place, so this fails if they stay there while the totals
    // and legend above them grow.
    EXPECT_GT(reasons.y, lastLegend.y) << "moved down below the grown grand totals";
    EXPECT_EQ(reasons.x, um(kMargin + 0.529));
    const DumpItem code = dump.only(QStringLiteral("Código"));
    const DumpItem *header = cellBehind(dump, code);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->fill, QStringLiteral("#eeeeee"));
    int y = code.y;
    for (const char *row : {"pH acima do limite", "Carne escura (DFD)"}) {
        const DumpItem d = dump.only(QString::fromUtf8(row));
        EXPECT_GT(d.y, y);
        y = d.y;
    }
    const DumpItem totalLabel = dump.only(QStringLiteral("Total"));
    EXPECT_GT(totalLabel.y, y);
    EXPECT_TRUE(totalLabel.bold);
    const std::vector<DumpItem> three = dump.texts(QStringLiteral("3"));
    // A "3" also prints as a quantity in the grand totals, so the sum is recognised by sharing the
    // height of "Total" and ending at 6.35 + 164.836 = 171.186 mm.
    EXPECT_TRUE(std::any_of(three.begin(), three.end(), [&](const DumpItem &t) {
        return t.y == totalLabel.y && t.x + t.w == um(kMargin + 145.786 + 19.05);
    })) << "sum of the quantities beside \"Total\"";
}

TEST(LayoutSummary, WithoutReasonsTheReasonsTableIsLeftOut)
{
    LayoutRun run(withTotalsAndLegends());
    const PageDump dump = run.generate();
    EXPECT_EQ(dump.pagesOf(QStringLiteral("Total Geral")), (std::vector<int>{dump.pageCount}));
    // "Total Geral" does print, yet "Total" must not be found; this works because texts compares
    // whole texts.
    for (const char *text : {"Motivo Desclassificações", "Código", "Total"})
        EXPECT_TRUE(dump.texts(QString::fromUtf8(text)).empty()) << text;
}

// ---- Page footer ----------------------------------------------------------------------------

struct FooterCase
{
    bool emissao;
    const char *assinatura;
};

class LayoutFooter : public ::testing::TestWithParam<FooterCase>
{
};

TEST_P(LayoutFooter, EveryPageCarriesSignaturesUserDateAndPageOfCount)
{
    // The caption must be in the environment while the layout is built. It is removed before
    // generate, so the test also shows that the value is kept from construction and not read again
    // while printing.
    qputenv("R10_SUPPLIER_CAPTION", "Sistema Velto - Fornecedor");
    Scenario s = threeChambers();
    s.emissao = GetParam().emissao;
    s.assinatura = QString::fromUtf8(GetParam().assinatura);
    LayoutRun run(s);
    qunsetenv("R10_SUPPLIER_CAPTION");
    const PageDump dump = run.generate();
    ASSERT_EQ(dump.pageCount, 4);
    const struct
    {
        QString text;
        // A value of -1 leaves the horizontal position unchecked, as for the three signatures,
        // which are centred over their lines.
        double left;
        double top;
        bool bold;
    } always[] = {
        {QStringLiteral("Inspetor de Qualidade"), -1, 13.494, true},
        {s.assinatura, -1, 13.494, true},
        {QStringLiteral("Garantia de Qualidade"), -1, 13.494, true},
        {QStringLiteral("Sistema Velto - Fornecedor"), 0.794, 19.315, false},
        {QStringLiteral("Usuario:"), 104.511, 19.315, false},
        {QStringLiteral("OPERADOR"), 116.681, 19.315, false},
    };
    for (int page = 1; page <= dump.pageCount; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<DumpItem> items = dump.onPage(page);
        for (const auto &c : always) {
            const DumpItem *t = textAt(items, c.text, um(kFooterTop + c.top));
            ASSERT_NE(t, nullptr) << c.text.toStdString();
            if (c.left >= 0) {
                EXPECT_EQ(t->x, um(kMargin + c.left));
            }
            EXPECT_EQ(t->bold, c.bold);
        }
        // The count of 4 has to be right on page 1 already, although it is known only when the
        // last page has been laid out.
        const DumpItem *pageNo =
            textAt(items, QStringLiteral("Página %1 de 4").arg(page), um(kFooterTop + 19.315));
        ASSERT_NE(pageNo, nullptr);
        // 6.35 + 284.3 = 290.65 mm, which is the page width of 297 less the right margin.
        EXPECT_EQ(pageNo->x + pageNo->w, um(kMargin + 284.3)) << "ends at the printable width";
        const DumpItem *emission = textAt(items, QStringLiteral("Emissão:"), um(kFooterTop + 19.315));
        const DumpItem *date = textAt(items, QStringLiteral("07/03/2024"), um(kFooterTop + 19.315));
        // Caption and date go together: both print when the option is on and neither when it is
        // off, on every page.
        EXPECT_EQ(emission != nullptr, GetParam().emissao);
        EXPECT_EQ(date != nullptr, GetParam().emissao);
        if (date) {
            EXPECT_EQ(date->x, um(kMargin + 234.421));
        }
    }
    // The middle signature is centred over its line.
    const DumpItem middle = dump.texts(s.assinatura).front();
    // The expected centre is 6.35 + 112.957 + 29.308 = 148.615 mm.
    EXPECT_NEAR(middle.x + middle.w / 2.0, um(kMargin + 112.957 + 58.616 / 2), 2.0);
    // When another signature is chosen it must replace this text, not print beside it.
    if (s.assinatura != QLatin1String("Supervisor de Qualidade")) {
        EXPECT_TRUE(dump.texts(QStringLiteral("Supervisor de Qualidade")).empty());
    }
}

// Not every combination is tried: printing without the emission date is checked with one of the
// two signatures.
INSTANTIATE_TEST_SUITE_P(Choices, LayoutFooter,
                         ::testing::Values(FooterCase{true, "Supervisor de Qualidade"},
                                           FooterCase{false, "Responsável do Setor"},
                                           FooterCase{true, "Responsável do Setor"}));

// ---- Events ---------------------------------------------------------------------------------

TEST(LayoutEvents, FireInPrintOrderWithTheReportAsSender)
{
    Scenario s;
    // The openings differ in their items, 2 against 3, and in their legend rows, 1 against 2, so
    // the number of calls shows which opening caused them.
    Opening one = openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 2);
    one.legend = {{QStringLiteral("UE - União Europeia"), QStringLiteral("x"), QStringLiteral("pH Aceito")}};
    Opening two = openingWithItems(2, 6, QStringLiteral("02 - Câmara Dois"), 3);
    two.legend = {{QStringLiteral("UE - União Europeia"), QStringLiteral("x"), QStringLiteral("pH Aceito")},
                  {QStringLiteral("CHN - China"), QStringLiteral("y"), QStringLiteral("pH Aceito")}};
    s.openings = {one, two};
    LayoutRun run(s);
    const PageDump dump = run.generate();

    std::vector<QString> body;
    int headers = 0;
    int footers = 0;
    // Page headers and footers fire once a page, at moments that depend on where pages break. They
    // are only counted, and the rest of the calls can then be compared as one fixed sequence.
    for (const QString &call : run.events.calls) {
        if (call == QLatin1String("ppHeaderBand1BeforePrint"))
            ++headers;
        else if (call == QLatin1String("ppFooterBand1BeforePrint"))
            ++footers;
        else
            body.push_back(call);
    }
    // For each opening: the group header, one detail call per item, the item list's summary, the
    // legend's summary, then one text call per legend row. The report's own summary and the
    // reasons title come last.
    const std::vector<QString> expected = {
        QStringLiteral("ppRelatorioBeforePrint"),    QStringLiteral("ppGroupHeaderBand1BeforePrint"),
        QStringLiteral("ppDetailBand5BeforePrint"),  QStringLiteral("ppDetailBand5BeforePrint"),
        QStringLiteral("ppSummaryBand5BeforePrint"), QStringLiteral("ppSummaryBand2BeforePrint"),
        QStringLiteral("ppDBText13Print"),           QStringLiteral("ppGroupHeaderBand1BeforePrint"),
        QStringLiteral("ppDetailBand5BeforePrint"),  QStringLiteral("ppDetailBand5BeforePrint"),
        QStringLiteral("ppDetailBand5BeforePrint"),  QStringLiteral("ppSummaryBand5BeforePrint"),
        QStringLiteral("ppSummaryBand2BeforePrint"), QStringLiteral("ppDBText13Print"),
        QStringLiteral("ppDBText13Print"),           QStringLiteral("ppSummaryBand1BeforePrint"),
        QStringLiteral("ppTitleBand5BeforePrint"),
    };
    EXPECT_EQ(body, expected);
    // The list above has no headers in it, so this separate check is what proves that not even a
    // page header fires before the report's own event.
    EXPECT_EQ(run.events.calls.front(), QStringLiteral("ppRelatorioBeforePrint"));
    EXPECT_EQ(headers, dump.pageCount);
    EXPECT_EQ(footers, dump.pageCount);
    for (QObject *sender : run.events.senders)
        EXPECT_EQ(sender, &run.layout.ppRelatorio());
}

TEST(LayoutEvents, AnotherGenerationRunsEveryEventAgainAndGivesTheSamePages)
{
    Scenario s = withTotalsAndLegends();
    s.reasons = {{QStringLiteral("12"), QStringLiteral("pH acima do limite"), 2}};
    LayoutRun run(s);
    const QByteArray first = reportkit::dumpJson(run.layout.ppRelatorio().Generate());
    const size_t callsOnce = run.events.calls.size();
    const QByteArray second = reportkit::dumpJson(run.layout.ppRelatorio().Generate());
    // A total of exactly twice the first count means that no event was skipped or fired again by
    // remembered state.
    EXPECT_EQ(run.events.calls.size(), 2 * callsOnce);
    // Comparing the complete dumps catches anything that a first run leaves behind, such as a
    // grown band, a colour or a collected legend row.
    EXPECT_EQ(first, second);
}

// ---- Elements by name -----------------------------------------------------------------------

TEST(LayoutElements, AreFoundByDesignedNameAndKind)
{
    LayoutRun run(threeChambers());
    R10Layout &layout = run.layout;
    for (const char *name : {"ppImage1",         "ppLabel12",    "ppLblCamara",       "ppLblLote",
                             "ppLblProcedencia", "ppShape18",    "ppDBText24",        "ppRegionConformePara",
                             "ppDBText13",       "ppSubReport1", "ppSubReport2",      "ppSubReport3",
                             "ppSubReport4",     "ppSubReport5", "ppSubReport6",      "ppSubReport7",
                             "ppTxtAssinatura",  "ppLabel7",     "ppSystemVariable1", "ppSystemVariable2",
                             "ppLabel17"})
        EXPECT_NE(layout.FindComponent(QString::fromLatin1(name)), nullptr) << name;
    for (const char *name : {"ppHeaderBand1", "ppGroupHeaderBand1", "ppDetailBand1", "ppGroupFooterBand1",
                             "ppSummaryBand1", "ppFooterBand1", "ppDetailBand5", "ppSummaryBand5",
                             "ppSummaryBand2", "ppSummaryBand4", "ppTitleBand5"})
        EXPECT_NE(layout.FindBand(QString::fromLatin1(name)), nullptr) << name;
    // The counts match the two item columns and the seven lots a row that the tests above measure
    // by position.
    EXPECT_EQ(layout.FindChildReport(QStringLiteral("ppChildReport3"))->Columns, 2);
    EXPECT_EQ(layout.FindChildReport(QStringLiteral("ppChildReport2"))->Columns, 7);
    // Looking up an unknown name gives null, while the setters below throw for it; callers of the
    // lookup have to check the result.
    EXPECT_EQ(layout.FindComponent(QStringLiteral("ppNoSuchThing")), nullptr);

    layout.SetCaption(QStringLiteral("ppLblLote"), QStringLiteral("7, 8"));
    EXPECT_EQ(layout.Element<TppLabel>(QStringLiteral("ppLblLote")).Caption, QStringLiteral("7, 8"));
    // Written out and not as EXPECT_THROW because the message is checked too: it has to name the
    // element that was refused.
    try {
        layout.SetCaption(QStringLiteral("ppShape18"), QStringLiteral("x"));
        ADD_FAILURE() << "a shape has no caption";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ppShape18")));
    }
    // The element exists but is of a kind without a fill, so the kind is checked as well as the
    // name.
    EXPECT_THROW(layout.SetFillColor(QStringLiteral("ppLblLote"), Qt::red), Error);
    EXPECT_THROW(layout.SetVisible(QStringLiteral("ppNoSuchThing"), false), Error);
}

TEST(LayoutElements, PageSetUpIsA4LandscapeWithQuarterInchMargins)
{
    LayoutRun run(threeChambers());
    const reportkit::TppReport &report = run.layout.ppRelatorio();
    EXPECT_EQ(report.objectName(), QStringLiteral("ppRelatorio"));
    EXPECT_EQ(report.PageWidth(), um(297));
    EXPECT_EQ(report.PageHeight(), um(210));
    // All four margins are equal, which leaves 297 - 2 x 6.35 = 284.3 mm to print on, the width
    // used for the header frame and the page number.
    for (int margin : {report.MarginLeft, report.MarginTop, report.MarginRight, report.MarginBottom})
        EXPECT_EQ(margin, um(6.35));
    EXPECT_EQ(report.DeviceType, QStringLiteral("Screen"));
    EXPECT_EQ(run.layout.FindBand(QStringLiteral("ppDetailBand1"))->PrintCount, 30);
}

TEST(LayoutElements, EveryDataSetIsRequired)
{
    Scenario s = threeChambers();
    LayoutDataSets data(s);
    RecordingEvents events(s, data);
    R10LayoutDataSets sets = data.pointers();
    // The other datasets stay valid, so the error can only come from this one, and its message has
    // to name it.
    sets.CDS_LegendaGeral = nullptr;
    try {
        R10Layout layout(sets, events);
        ADD_FAILURE() << "built without the report-wide legend";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("CDS_LegendaGeral")));
    }
}

TEST(LayoutElements, TheReportBelongsToTheParentWhenOneIsGiven)
{
    Scenario s = threeChambers();
    LayoutDataSets data(s);
    RecordingEvents events(s, data);
    QObject window;
    // A QPointer turns null by itself when its object is destroyed, so it can be asked about the
    // report after the layout has gone.
    QPointer<reportkit::TppReport> owned;
    QPointer<reportkit::TppReport> parented;
    {
        R10Layout alone(data.pointers(), events);
        owned = &alone.ppRelatorio();
        // Both layouts end with this block while the window lives on. The report without a parent
        // goes with its layout; the other stays until the window deletes it.
        R10Layout child(data.pointers(), events, &window);
        parented = &child.ppRelatorio();
        EXPECT_EQ(parented->parent(), &window);
    }
    EXPECT_TRUE(owned.isNull());
    EXPECT_FALSE(parented.isNull());
}

// ---- Painting -------------------------------------------------------------------------------

TEST(LayoutPainting, ThePaintedPageShowsTheRedCellAndTheGreyBox)
{
    Scenario s;
    Opening o = openingWithItems(1, 5, QStringLiteral("01 - Câmara Um"), 0);
    o.lots = {301, 302};
    o.items = {{301, 1, QStringLiteral("A"), QStringLiteral("UE"), QStringLiteral("1"), 5.6,
                QStringLiteral("Anômalo"), QStringLiteral("12")},
               {302, 2, QStringLiteral("A"), QStringLiteral("UE"), QStringLiteral("2"), 5.6,
                QStringLiteral("Normal"), QString()}};
    s.openings = {o};
    LayoutRun run(s);
    const PageDump dump = run.generate();
    constexpr double dpi = 150;
    const double pxPerUm = dpi / 25400.0;
    // At 150 dots per inch the page is 1753 by 1240 pixels, the fractions being cut off.
    QImage image(int(297 * dpi / 25.4), int(210 * dpi / 25.4), QImage::Format_RGB32);
    // A new QImage has undefined content, so without this the white checks would depend on chance.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved or read.
        QPainter painter(&image);
        reportkit::scaleToDevice(painter, dpi, dpi);
        run.layout.ppRelatorio().paintPage(1, painter);
    }
    // Saves the page for viewing when a directory is named in the environment; the result of
    // saving does not affect the test.
    const QString pngDir = qEnvironmentVariable("R10_LAYOUT_PNG_DIR");
    if (!pngDir.isEmpty())
        image.save(pngDir + QStringLiteral("/layout-page1.png"));
    auto pixelInside = [&](const DumpItem &cell) {
        // Just inside the cell's left border, clear of the centred text.
        return image.pixelColor(int((cell.x + um(1)) * pxPerUm), int((cell.y + cell.h / 2) * pxPerUm));
    };
    const DumpItem *red = cellBehind(dump, dump.only(QStringLiteral("Anômalo")));
    const DumpItem *white = cellBehind(dump, dump.only(QStringLiteral("Normal")));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(pixelInside(*red), QColor(Qt::red));
    // Unpainted paper is white too, so this shows that the red did not reach the second row, not
    // that its cell was painted.
    EXPECT_EQ(pixelInside(*white), QColor(Qt::white));
    // Samples 1 mm inside the box's top left corner, at 280.93 by 48.36 mm, which is pixel 1659 by
    // 285.
    const QColor grey =
        image.pixelColor(int(um(kMargin + 273.58 + 1) * pxPerUm), int(um(kMargin + 41.01 + 1) * pxPerUm));
    EXPECT_EQ(grey, QColor(0xEE, 0xEE, 0xEE));
}

// ---- Supplier caption -----------------------------------------------------------------------

struct SupplierCase
{
    const char *environment; // nullptr: unset
    const char *file;        // nullptr: no settings file
    const char *expected;
};

class LayoutSupplierCaption : public ::testing::TestWithParam<SupplierCase>
{
};

TEST_P(LayoutSupplierCaption, ComesFromTheEnvironmentElseTheSettingsFile)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("r10ph.ini"));
    if (GetParam().file) {
        // QSettings writes its file at the latest when it is destroyed, so the inner block makes
        // the value readable before the caption is asked for.
        QSettings ini(settings, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Report/SupplierCaption"), QString::fromUtf8(GetParam().file));
    }
    // Other tests in the same process may rely on this variable, so its value is put back below;
    // an empty value is treated like an unset one.
    const QByteArray previousSettings = qgetenv("R10_SETTINGS");
    qputenv("R10_SETTINGS", settings.toUtf8());
    if (GetParam().environment)
        qputenv("R10_SUPPLIER_CAPTION", GetParam().environment);
    else
        qunsetenv("R10_SUPPLIER_CAPTION");
    const QString caption = R10Layout::SupplierCaption();
    qunsetenv("R10_SUPPLIER_CAPTION");
    // Restored before the comparison, so the environment is the same again whichever way the check
    // goes.
    if (previousSettings.isEmpty())
        qunsetenv("R10_SETTINGS");
    else
        qputenv("R10_SETTINGS", previousSettings);
    EXPECT_EQ(caption, QString::fromUtf8(GetParam().expected));
}

// The first case sets both sources to different texts, so it proves that the environment wins; the
// second leaves only the file, and the third has neither.
INSTANTIATE_TEST_SUITE_P(Sources, LayoutSupplierCaption,
                         ::testing::Values(SupplierCase{"Fornecedor do Ambiente", "Fornecedor do Arquivo",
                                                        "Fornecedor do Ambiente"},
                                           SupplierCase{nullptr, "Fornecedor do Arquivo",
                                                        "Fornecedor do Arquivo"},
                                           SupplierCase{nullptr, nullptr, ""}));

} // namespace
} // namespace r10::reports::testing
