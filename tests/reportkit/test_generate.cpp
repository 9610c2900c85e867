/*
 * Lays out small reports and checks where things land: page numbers, positions, sums and behaviour
 * after an error. For pagination, a builder function fills a Built, Generate produces the
 * document, and pagesOfTexts turns it into a map that is compared with a table of expected pages.
 * The later tests set up a report of their own or reuse detailRows, then inspect single items.
 * Expected values follow from the 100 mm page, whose body is 80 mm between header and footer, or
 * the full page without them.
 */
#include "ReportFixtures.h"
#include "errors/Errors.h"
#include "reportkit/Generator.h"

#include <gtest/gtest.h>

using namespace r10::reportkit;
using namespace r10::reportkit::testing;

namespace {

// A report and the pipelines it reads; cases build one of these each.
struct Built
{
    TppReport report;
    std::vector<PipelinePtr> keep;
};

using Builder = void (*)(Built &);

// A row of the table: the builder, the total of pages and the texts to look for. pagesOf need not
// name every text, but the pages given for a text must be its full list, repeats included.
struct PaginationCase
{
    const char *why;
    Builder build;
    int expectedPages;
    std::vector<std::pair<QString, std::vector<int>>> pagesOf; // text → every page it prints on
};

// The outer report has no pipeline, yet its detail band prints once and carries the child. The 40
// rows fill both columns of page 1 with R1 to R30; the last ten fit in the first column of page 2,
// which is why COL is expected twice and then once.
void twoColumnChild(Built &b)
{
    smallPage(b.report);
    b.report.DetailBand().Height = mm(5);
    auto &sub = b.report.DetailBand().Add<TppSubReport>();
    TppChildReport &child = sub.Report();
    child.DataPipeline = numberedRows(40);
    child.Columns = 2;
    child.ColumnPositions = {0, mm(50)};
    child.ColumnWidth = mm(50);
    child.ColumnHeaderBand().Height = mm(5);
    addLabel(child.ColumnHeaderBand(), QStringLiteral("COL"));
    child.DetailBand().Height = mm(5);
    addField(child.DetailBand(), QStringLiteral("NAME"));
}

void groupsOnNewPages(Built &b)
{
    smallPage(b.report);
    auto rows = groupedRows();
    b.report.DataPipeline = rows;
    TppGroup &group = b.report.AddGroup(QStringLiteral("GRP"));
    // Applies from the second group on: A stays on page 1 and no blank page comes before it.
    group.NewPage = true;
    group.Header.Height = mm(5);
    addField(group.Header, QStringLiteral("GRP"));
    group.Footer.Height = mm(5);
    addLabel(group.Footer, QStringLiteral("END"));
    b.report.DetailBand().Height = mm(5);
    addField(b.report.DetailBand(), QStringLiteral("NAME"));
}

// 70 of the 80 mm body taken by the title, then a 20 mm child report in the summary.
void childAfterTallTitle(Built &b, bool keepTogether)
{
    // The title leaves 10 mm. Kept together, the 20 mm of rows move to page 2 as a block;
    // otherwise R1 and R2 use up the 10 mm and R3 starts page 2. The summary's own 1 mm does not
    // push the rows down.
    smallPage(b.report);
    b.report.TitleBand().Height = mm(70);
    addLabel(b.report.TitleBand(), QStringLiteral("TITLE"));
    b.report.SummaryBand().Height = mm(1);
    auto &sub = b.report.SummaryBand().Add<TppSubReport>();
    sub.KeepTogether = keepTogether;
    sub.Report().DataPipeline = numberedRows(4);
    sub.Report().DetailBand().Height = mm(5);
    addField(sub.Report().DetailBand(), QStringLiteral("NAME"));
}

void summaryOnNewPage(Built &b, int rows)
{
    // With rows at 0 the summary is already at the top of the body, so NewPage must not give an
    // empty page before it.
    smallPage(b.report);
    b.report.DataPipeline = numberedRows(rows);
    b.report.DetailBand().Height = mm(5);
    addField(b.report.DetailBand(), QStringLiteral("NAME"));
    b.report.SummaryBand().Height = mm(5);
    b.report.SummaryBand().NewPage = true;
    addLabel(b.report.SummaryBand(), QStringLiteral("SUM"));
}

// A printCount of 0 sets no limit. Heights decide then: five bands of 16 mm fill the 80 mm exactly
// and a sixth goes on. With a limit of 2, five rows of 5 mm print as 2, 2 and 1 over three pages,
// though all would fit on one.
void detailRows(Built &b, int rows, Um height, int printCount = 0)
{
    smallPage(b.report);
    b.report.DataPipeline = numberedRows(rows);
    b.report.DetailBand().Height = height;
    b.report.DetailBand().PrintCount = printCount;
    addField(b.report.DetailBand(), QStringLiteral("NAME"));
}

// The 200 mm band is cut at 80 and 160 mm, giving pieces of 80, 80 and 40. The 4 mm labels avoid
// both cuts: L150 ends at 154, and L195 lands 35 mm into the third piece.
void tallTitle(Built &b)
{
    smallPage(b.report);
    b.report.TitleBand().Height = mm(200);
    for (int top : {0, 50, 100, 150, 195})
        addLabel(b.report.TitleBand(), QStringLiteral("L%1").arg(top), 0, mm(top));
}

// 60 of the 80 mm body taken by the title, then a group whose header (5 mm) heads a list of
// rows of 5 mm in a child report kept together.
void headerOverKeptList(Built &b, int rows, bool newPage)
{
    // The title leaves 20 mm. Header and three rows take 5 + 15 = 20 and stay; a fourth row makes
    // 25, so header and list move together. Forty rows cannot be kept together at all: after the
    // new page, 15 rows fit under the header on page 2, 16 on page 3 and the last 9 on page 4.
    smallPage(b.report);
    b.report.TitleBand().Height = mm(60);
    addLabel(b.report.TitleBand(), QStringLiteral("TITLE"));
    b.report.DataPipeline = numberedRows(1, QStringLiteral("G"));
    TppGroup &group = b.report.AddGroup(QStringLiteral("NAME"));
    group.NewPage = newPage;
    group.Header.Height = mm(5);
    addLabel(group.Header, QStringLiteral("HDR"));
    b.report.DetailBand().Height = mm(1);
    auto &sub = b.report.DetailBand().Add<TppSubReport>();
    sub.KeepTogether = true;
    sub.Report().DataPipeline = numberedRows(rows);
    sub.Report().DetailBand().Height = mm(5);
    addField(sub.Report().DetailBand(), QStringLiteral("NAME"));
}

// The same title, then rows of 5 mm closed by a sum line of 5 mm.
void rowsAndSumAfterTitle(Built &b, int rows)
{
    // Three rows and the sum take 15 + 5 = 20 mm, exactly what the title leaves; with a fourth row
    // the sum no longer fits.
    smallPage(b.report);
    b.report.TitleBand().Height = mm(60);
    addLabel(b.report.TitleBand(), QStringLiteral("TITLE"));
    b.report.SummaryBand().Height = mm(1);
    auto &sub = b.report.SummaryBand().Add<TppSubReport>();
    sub.Report().DataPipeline = numberedRows(rows);
    sub.Report().DetailBand().Height = mm(5);
    addField(sub.Report().DetailBand(), QStringLiteral("NAME"));
    sub.Report().SummaryBand().Height = mm(5);
    addLabel(sub.Report().SummaryBand(), QStringLiteral("SUM"));
}

// Keeps order and repeats, so pages({1, 1, 2}) means two prints on page 1 and one on page 2.
std::vector<int> pages(std::initializer_list<int> list)
{
    return list;
}

class Pagination : public ::testing::TestWithParam<PaginationCase>
{
};

TEST_P(Pagination, TextsPrintOnTheExpectedPages)
{
    const PaginationCase &c = GetParam();
    Built b;
    // The builder must leave the default footer in place, since the last loop looks for a page
    // line for every page.
    c.build(b);
    const Document &doc = b.report.Generate();
    EXPECT_EQ(doc.pageCount(), c.expectedPages) << c.why;
    const auto where = pagesOfTexts(doc);
    for (const auto &[text, expected] : c.pagesOf) {
        const auto it = where.find(text);
        const std::vector<int> got = it == where.end() ? std::vector<int>{} : it->second;
        EXPECT_EQ(got, expected) << c.why << ": " << text.toStdString();
    }
    // Every page carries its own "page N of M" with the final count.
    for (int n = 1; n <= doc.pageCount(); ++n)
        EXPECT_EQ(where.count(pageNoText(n, doc.pageCount())), 1u) << c.why << " page " << n;
}

// The lambdas capture nothing, so they convert to the plain function pointer in Builder; variants
// of one builder fix their arguments inside the lambda.
INSTANTIATE_TEST_SUITE_P(
    Table, Pagination,
    ::testing::Values(
        // Body 80 mm, header 5 + 15 rows of 5 per column, two columns: 30 rows a page.
        PaginationCase{"long two-column child report",
                       twoColumnChild,
                       2,
                       {{QStringLiteral("R1"), pages({1})},
                        {QStringLiteral("R15"), pages({1})},
                        {QStringLiteral("R16"), pages({1})},
                        {QStringLiteral("R30"), pages({1})},
                        {QStringLiteral("R31"), pages({2})},
                        {QStringLiteral("R40"), pages({2})},
                        {QStringLiteral("COL"), pages({1, 1, 2})},
                        {QStringLiteral("Página 2 de 2"), pages({2})}}},
        PaginationCase{"each group starts a new page",
                       groupsOnNewPages,
                       3,
                       {{QStringLiteral("A"), pages({1})},
                        {QStringLiteral("a2"), pages({1})},
                        {QStringLiteral("b1"), pages({2})},
                        {QStringLiteral("C"), pages({3})},
                        {QStringLiteral("END"), pages({1, 2, 3})}}},
        PaginationCase{"kept-together child report moves to the next page",
                       [](Built &b) { childAfterTallTitle(b, true); },
                       2,
                       {{QStringLiteral("TITLE"), pages({1})},
                        {QStringLiteral("R1"), pages({2})},
                        {QStringLiteral("R4"), pages({2})}}},
        PaginationCase{"child report without keep-together continues on the next page",
                       [](Built &b) { childAfterTallTitle(b, false); },
                       2,
                       {{QStringLiteral("R1"), pages({1})},
                        {QStringLiteral("R2"), pages({1})},
                        {QStringLiteral("R3"), pages({2})}}},
        PaginationCase{"summary forced to a new page",
                       [](Built &b) { summaryOnNewPage(b, 3); },
                       2,
                       {{QStringLiteral("R3"), pages({1})}, {QStringLiteral("SUM"), pages({2})}}},
        PaginationCase{"summary already at a page top takes no blank page",
                       [](Built &b) { summaryOnNewPage(b, 0); },
                       1,
                       {{QStringLiteral("SUM"), pages({1})}}},
        PaginationCase{"bands exactly filling the body stay on one page",
                       [](Built &b) { detailRows(b, 5, mm(16)); },
                       1,
                       {{QStringLiteral("R5"), pages({1})}}},
        PaginationCase{"one band more than fits goes to page 2",
                       [](Built &b) { detailRows(b, 6, mm(16)); },
                       2,
                       {{QStringLiteral("R5"), pages({1})}, {QStringLiteral("R6"), pages({2})}}},
        PaginationCase{"a band taller than a page is split",
                       tallTitle,
                       3,
                       {{QStringLiteral("L0"), pages({1})},
                        {QStringLiteral("L50"), pages({1})},
                        {QStringLiteral("L100"), pages({2})},
                        {QStringLiteral("L150"), pages({2})},
                        {QStringLiteral("L195"), pages({3})}}},
        // 20 mm left: header 5 + four rows 20 do not fit, so the header goes on with its rows.
        PaginationCase{"a group header moves with the kept-together list it heads",
                       [](Built &b) { headerOverKeptList(b, 4, false); },
                       2,
                       {{QStringLiteral("TITLE"), pages({1})},
                        {QStringLiteral("HDR"), pages({2})},
                        {QStringLiteral("R1"), pages({2})}}},
        PaginationCase{"header and a list that fit stay where they are",
                       [](Built &b) { headerOverKeptList(b, 3, false); },
                       1,
                       {{QStringLiteral("HDR"), pages({1})}, {QStringLiteral("R3"), pages({1})}}},
        // 40 rows never fit one page: the list starts under its header and runs on.
        PaginationCase{"a list longer than a page starts right under its header",
                       [](Built &b) { headerOverKeptList(b, 40, true); },
                       4,
                       {{QStringLiteral("TITLE"), pages({1})},
                        {QStringLiteral("HDR"), pages({2})},
                        {QStringLiteral("R1"), pages({2})},
                        {QStringLiteral("R15"), pages({2})},
                        {QStringLiteral("R16"), pages({3})}}},
        PaginationCase{"rows and their sum that fit stay together",
                       [](Built &b) { rowsAndSumAfterTitle(b, 3); },
                       1,
                       {{QStringLiteral("R3"), pages({1})}, {QStringLiteral("SUM"), pages({1})}}},
        // Four rows fill the 20 mm left: the last goes on with the sum rather than leave it alone.
        PaginationCase{"a sum never stands alone at the top of a page",
                       [](Built &b) { rowsAndSumAfterTitle(b, 4); },
                       2,
                       {{QStringLiteral("R3"), pages({1})},
                        {QStringLiteral("R4"), pages({2})},
                        {QStringLiteral("SUM"), pages({2})}}},
        PaginationCase{"detail rows limited per page",
                       [](Built &b) { detailRows(b, 5, mm(5), 2); },
                       3,
                       {{QStringLiteral("R2"), pages({1})},
                        {QStringLiteral("R3"), pages({2})},
                        {QStringLiteral("R5"), pages({3})}}}));

TEST(Generation, FooterHeightIsReservedBeforeContent)
{
    Built b;
    detailRows(b, 40, mm(5));
    const Document &doc = b.report.Generate();
    // Positions count from the top of the page: 100 mm less the 10 mm footer. The sixteenth row of
    // a page starts at 85 and ends at 90, so equality is allowed.
    const Um footerTop = mm(90);
    for (const Page &page : doc.pages) {
        for (const DisplayItem &item : page.items) {
            if (item.text.startsWith(QLatin1Char('R'))) {
                // Adds the band's 5 mm and not the label's 4, so the row as a whole must clear the
                // footer.
                EXPECT_LE(item.y + mm(5), footerTop) << item.text.toStdString();
            }
        }
    }
}

// The sentence is too wide for 20 mm and wraps, so the first band must outgrow its 5 mm, take the
// box along and push the second row down.
TEST(Generation, StretchingTextGrowsItsBand)
{
    Built b;
    smallPage(b.report);
    b.report.DataPipeline = std::make_shared<MemoryPipeline>(
        QStringList{QStringLiteral("TXT")},
        std::vector<QVariantList>{{QStringLiteral("uma frase longa que precisa de varias linhas")},
                                  {QStringLiteral("next")}});
    TppBand &detail = b.report.DetailBand();
    detail.Height = mm(5);
    detail.HeightMode = PrintHeight::Dynamic;
    TppDBText &text = addField(detail, QStringLiteral("TXT"));
    text.Width = mm(20);
    text.WordWrap = true;
    text.Stretch = true;
    auto &box = detail.Add<TppShape>();
    box.Width = mm(20);
    box.Height = mm(5);
    box.StretchWithParent = true;

    const Document &doc = b.report.Generate();
    Um lowestLine = 0;
    int lines = 0;
    // Each wrapped line is a text item of its own; leaving out next, the header and the page line
    // leaves the lines of the sentence.
    for (const DisplayItem &item : doc.pages[0].items) {
        if (item.kind == ItemKind::Text && item.text != QLatin1String("next") &&
            item.text != QLatin1String("HEADER") && !item.text.startsWith(QStringLiteral("Página"))) {
            ++lines;
            lowestLine = std::max(lowestLine, item.y + item.h);
            EXPECT_LE(item.w, mm(20)) << item.text.toStdString();
        }
    }
    // A lower bound, since the exact number of lines depends on the font.
    EXPECT_GE(lines, 3);
    const DisplayItem *next = findText(doc, QStringLiteral("next"));
    ASSERT_NE(next, nullptr);
    EXPECT_GE(next->y, lowestLine) << "the second row starts below the grown first row";
    // The cell box follows the grown band.
    const auto frame = std::find_if(doc.pages[0].items.begin(), doc.pages[0].items.end(),
                                    [](const DisplayItem &i) { return i.kind == ItemKind::Rect; });
    ASSERT_NE(frame, doc.pages[0].items.end());
    // The first rectangle is the first row's box. The next text sits at the top of its own band,
    // so its y is also where the grown band ends.
    EXPECT_EQ(frame->y + frame->h, next->y);
}

// The sum sits in the child's summary: 1 + 2 + 3.5 gives 6,50. The same report is generated twice,
// and a total carried over would print 13,00 the second time.
TEST(Generation, SumsOnlyTheRowsOfEachRun)
{
    Built b;
    smallPage(b.report);
    auto qty = std::make_shared<MemoryPipeline>(QStringList{QStringLiteral("QTD")},
                                                std::vector<QVariantList>{{1}, {2}, {3.5}});
    auto &sub = b.report.SummaryBand().Add<TppSubReport>();
    sub.Report().DataPipeline = qty;
    sub.Report().DetailBand().Height = mm(5);
    sub.Report().SummaryBand().Height = mm(5);
    auto &sum = sub.Report().SummaryBand().Add<TppDBCalc>();
    sum.DataField = QStringLiteral("QTD");
    sum.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
    sum.Width = mm(30);
    sum.Height = mm(4);

    EXPECT_NE(findText(b.report.Generate(), QStringLiteral("6,50")), nullptr);
    EXPECT_NE(findText(b.report.Generate(), QStringLiteral("6,50")), nullptr)
        << "a second run starts from zero";
}

TEST(Generation, VisibilitySetByEventsAppliesPerInstance)
{
    Built b;
    detailRows(b, 4, mm(5));
    auto rows = std::static_pointer_cast<MemoryPipeline>(b.report.DataPipeline);
    TppLabel &mark = addLabel(b.report.DetailBand(), QStringLiteral("ODD"), mm(40));
    // One label object serves all the rows, so its Visible must be read as each band prints. Of
    // four consecutive row positions two are even, wherever the count starts.
    b.report.DetailBand().BeforePrint = [&] { mark.Visible = rows->Current() % 2 == 0; };
    const auto where = pagesOfTexts(b.report.Generate());
    ASSERT_TRUE(where.count(QStringLiteral("ODD")));
    EXPECT_EQ(where.at(QStringLiteral("ODD")).size(), 2u);
}

TEST(Generation, ImageIsStretchedKeepingItsAspectAndCentred)
{
    Built b;
    smallPage(b.report, false);
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto &image = b.report.TitleBand().Add<TppImage>();
    b.report.TitleBand().Height = mm(40);
    image.Picture = picture;
    image.Width = mm(40);
    image.Height = mm(40);
    const Document &doc = b.report.Generate();
    // No header or footer was asked for, so the picture is the single item.
    ASSERT_EQ(doc.pages.at(0).items.size(), 1u);
    const DisplayItem &item = doc.pages[0].items[0];
    EXPECT_EQ(item.kind, ItemKind::Image);
    EXPECT_EQ(item.w, mm(40));
    // The 2:1 picture is limited by the 40 mm width, so its height is 20 mm; the 20 mm left over
    // is halved, which puts its top at 10.
    EXPECT_EQ(item.h, mm(20));
    EXPECT_EQ(item.y, mm(10));
}

TEST(Generation, ErrorInAnEventLeavesNoPagesAndTheNextRunWorks)
{
    Built b;
    detailRows(b, 3, mm(5));
    bool fail = true;
    // Captures fail by reference, so clearing the flag later lets the same report run through
    // without building another.
    b.report.DetailBand().BeforePrint = [&] {
        if (fail)
            throw r10::DatabaseError(QStringLiteral("ORA-00942: table or view does not exist"));
    };
    EXPECT_THROW(b.report.Generate(), r10::DatabaseError);
    EXPECT_EQ(b.report.PageCount(), 0);
    fail = false;
    // Three rows of 5 mm need one page; pages left from the failed run would raise the count.
    EXPECT_EQ(b.report.Generate().pageCount(), 1);
}

} // namespace
