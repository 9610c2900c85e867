// Finding texts in generated pages: folding, occurrences across pages, and the cursor that
// walks them.

#include "reportkit/TextMeasure.h"
#include "reportkit/TextSearch.h"

#include <gtest/gtest.h>

using namespace r10::reportkit;

namespace {

// The size is fixed at 40 by 3 mm however long the text is, and font, scale and box fields keep
// their defaults. Callers that leave out the position stack their texts on one spot, which is fine
// where a test looks at page and item numbers, but PrintedLine has to pass x and y.
DisplayItem text(const QString &t, Um x = mm(10), Um y = mm(10))
{
    DisplayItem item;
    item.kind = ItemKind::Text;
    item.text = t;
    item.x = x;
    item.y = y;
    item.w = mm(40);
    item.h = mm(3);
    return item;
}

// Carries no text, so it takes up an item index without adding anything to find.
DisplayItem box()
{
    DisplayItem item;
    item.kind = ItemKind::Rect;
    item.w = mm(10);
    item.h = mm(10);
    return item;
}

// Pages of the given texts, with a rectangle first on every page so item indexes are not
// text indexes.
Document pages(const std::vector<QStringList> &texts)
{
    Document doc;
    doc.pageWidth = mm(297);
    doc.pageHeight = mm(210);
    for (size_t p = 0; p < texts.size(); ++p) {
        Page page;
        // Page numbers start at 1 while the vector starts at 0; printed() takes the 1 off again.
        page.number = static_cast<int>(p) + 1;
        // The rectangle is item 0, so the first text of each page is item 1. The item numbers
        // expected below count on this.
        page.items.push_back(box());
        for (const QString &t : texts[p])
            page.items.push_back(text(t));
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

// Cuts the match out of the text as printed, not out of its folded form, so a comparison with the
// result also proves that start and length refer to printed characters.
QString printed(const Document &doc, const TextMatch &m)
{
    return doc.pages.at(static_cast<size_t>(m.page - 1))
        .items.at(static_cast<size_t>(m.item))
        .text.mid(m.start, m.length);
}

struct FoldCase
{
    const char *text;
    const char *folded;
};

TEST(TextSearchFold, CaseAndAccentsAreIgnoredAsAPortugueseReaderExpects)
{
    const FoldCase cases[] = {
        {"Câmara", "camara"},
        {"NÃO CONFORME", "nao conforme"},
        {"Habilitação", "habilitacao"},
        {"Início Coleta", "inicio coleta"},
        {"Maturação ÀÉÍÓÚ àéíóú âêô ü", "maturacao aeiou aeiou aeo u"},
        {"C\u0327A\u0303O", "cao"},         // decomposed input: the marks go with their letters
        {"105.000.123-4", "105.000.123-4"}, // digits and punctuation stay as they are
        {"Nº\u00A012", "nº 12"},            // a non-breaking blank is a blank
        {"", ""},
    };
    for (const FoldCase &c : cases) {
        // Names the input in a failure message, since all cases share the one EXPECT below.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foldForSearch(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded));
    }
}

TEST(TextSearchFold, OriginMapsEveryFoldedCharacterBackToThePrintedOne)
{
    // Seven characters: C, its cedilla, a, its tilde, o, blank, 1. The two marks at 1 and 3 have
    // no folded counterpart, so those indexes are missing from the expected origin.
    const QString printedText = QStringLiteral("C\u0327a\u0303o 1");
    std::vector<int> origin;
    const QString folded = foldForSearch(printedText, &origin);
    ASSERT_EQ(folded, QStringLiteral("cao 1"));
    // Five folded characters give six entries: the last, 7, is the printed length, so the end of a
    // range can be mapped as well as its start. Folded 0 to 3, "cao", maps to printed 0 to 5,
    // which takes in both marks.
    EXPECT_EQ(origin, (std::vector<int>{0, 2, 4, 5, 6, 7}));
}

TEST(TextSearchIndex, FindsEveryOccurrenceAcrossPagesInPrintOrder)
{
    const Document doc = pages({
        {QStringLiteral("Câmara: 3 - Resfriamento"), QStringLiteral("UE, HIL, EUA")},
        {QStringLiteral("Sem nada aqui")},
        {QStringLiteral("CAMARA camara"), QStringLiteral("Total")},
    });
    const TextSearchIndex index(doc);
    const std::vector<TextMatch> found = index.find(QStringLiteral("câmara"));
    // An ASSERT, because the lines below index into the result and must not run on a shorter one.
    ASSERT_EQ(found.size(), 3u);
    // The fields are page, item, start and length. The accented needle also finds the plain CAMARA
    // and camara of page 3, the second one starting at 7, after six letters and a blank.
    EXPECT_EQ(found[0], (TextMatch{1, 1, 0, 6}));
    EXPECT_EQ(found[1], (TextMatch{3, 1, 0, 6}));
    EXPECT_EQ(found[2], (TextMatch{3, 1, 7, 6}));
    EXPECT_EQ(printed(doc, found[0]), QStringLiteral("Câmara"));
    EXPECT_EQ(printed(doc, found[1]), QStringLiteral("CAMARA"));
    EXPECT_EQ(printed(doc, found[2]), QStringLiteral("camara"));
}

TEST(TextSearchIndex, MatchesStayInsideOneTextAndNeverOverlap)
{
    const Document doc = pages({{QStringLiteral("aaaa"), QStringLiteral("12"), QStringLiteral("34")}});
    const TextSearchIndex index(doc);
    // The search resumes behind a match: "aa" is found in "aaaa" at 0 and 2. Counting the overlap
    // at 1 too would give 3.
    EXPECT_EQ(index.find(QStringLiteral("aa")).size(), 2u) << "no overlapping occurrences";
    EXPECT_TRUE(index.find(QStringLiteral("1234")).empty()) << "two texts do not join";
    // The end of "12", a line break and the start of "34": a needle that holds a line break must
    // not bridge two texts either.
    EXPECT_TRUE(index.find(QStringLiteral("2\n3")).empty());
}

TEST(TextSearchIndex, ANeedleIsTrimmedAndABlankOneFindsNothing)
{
    // The second text is two blanks, so a blank needle that was searched for as it stands would
    // have something to hit.
    const Document doc = pages({{QStringLiteral("Lote 12"), QStringLiteral("  ")}});
    const TextSearchIndex index(doc);
    EXPECT_EQ(index.find(QStringLiteral("  12 ")).size(), 1u);
    EXPECT_TRUE(index.find(QStringLiteral("   ")).empty());
    EXPECT_TRUE(index.find(QString()).empty());
    EXPECT_TRUE(index.find(QStringLiteral("13")).empty());
}

TEST(TextSearchIndex, MatchAreaCoversThePrintedCharactersOnly)
{
    Document doc = pages({{QStringLiteral("SISBOV 105000000000123")}});
    const TextSearchIndex index(doc);
    const std::vector<TextMatch> found = index.find(QStringLiteral("105000000000123"));
    ASSERT_EQ(found.size(), 1u);
    TextMeasure measure;
    const DisplayItem &item = doc.pages[0].items[1];
    const QRectF area = matchArea(doc, found[0], measure);
    // The left edge is the item's x plus the width of everything before the match, including the
    // blank after SISBOV; the right edge follows from the width of the matched digits alone.
    EXPECT_DOUBLE_EQ(area.left(), item.x + measure.width(item.font, QStringLiteral("SISBOV ")));
    EXPECT_DOUBLE_EQ(area.width(), measure.width(item.font, QStringLiteral("105000000000123")));
    EXPECT_DOUBLE_EQ(area.top(), item.y);
    EXPECT_DOUBLE_EQ(area.height(), item.h);
}

TEST(TextSearchIndex, WholeCellMatchesOnlyTextsThatAreTheNeedle)
{
    const Document doc = pages({
        {QStringLiteral("97"), QStringLiteral("1997"), QStringLiteral(" 97 "), QStringLiteral("0,97")},
        {QStringLiteral("Câmara 3"), QStringLiteral("CAMARA 3"), QStringLiteral("3"), QStringLiteral("13")},
    });
    const TextSearchIndex index(doc);
    struct Case
    {
        const char *needle;
        size_t substring; // occurrences anywhere in a text
        size_t whole;     // texts that are the needle
    } cases[] = {
        {"97", 4, 2}, {" 97", 4, 2}, {"3", 4, 1}, {"camara 3", 2, 2}, {"câmara", 2, 0}, {"", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.needle);
        EXPECT_EQ(index.find(QString::fromUtf8(c.needle)).size(), c.substring);
        EXPECT_EQ(index.find(QString::fromUtf8(c.needle), true).size(), c.whole);
    }
    // A whole-cell match covers the printed text without the blanks around it.
    const std::vector<TextMatch> padded = index.find(QStringLiteral("97"), true);
    ASSERT_EQ(padded.size(), 2u);
    // Item 3 is " 97 ", the third text after the rectangle. The match starts at 1, past the
    // leading blank, and is 2 long.
    EXPECT_EQ(padded[1], (TextMatch{1, 3, 1, 2}));
}

TEST(TextSearchIndex, TheHighlightOfACondensedTextStaysInItsBox)
{
    Document doc = pages({{QStringLiteral("105000000000123")}});
    // A reference into doc, so the changes below reach the page that matchArea reads.
    DisplayItem &item = doc.pages[0].items[1];
    TextMeasure measure;
    const double full = measure.width(item.font, item.text);
    item.scale = 0.8; // the generator condensed it to fit its cell
    item.boxDx = 0;
    item.boxDy = 0;
    // The box gets the condensed width, in micrometres. The cast may drop a fraction, so the upper
    // bound checked below can lie slightly left of full * 0.8.
    item.boxW = static_cast<Um>(full * 0.8);
    item.boxH = item.h;
    const TextSearchIndex index(doc);
    // The needle is the end of the text, where an area measured without the scale would stick out
    // furthest.
    const QRectF area = matchArea(doc, index.find(QStringLiteral("000123")).at(0), measure);
    EXPECT_NEAR(area.right(), item.x + full * 0.8, 1.0) << "ends where the condensed text ends";
    EXPECT_LE(area.right(), item.x + item.boxW);
    EXPECT_NEAR(area.width(), measure.width(item.font, QStringLiteral("000123")) * 0.8, 2.0); // micrometres
}

TEST(PrintedLine, TheTextsOfTheOccurrencesRowLeftToRight)
{
    Document doc;
    Page page;
    page.items.push_back(box());
    page.items.push_back(text(QStringLiteral("Banda"), mm(40), mm(50)));
    page.items.push_back(text(QStringLiteral("Lote"), mm(10), mm(50)));
    page.items.push_back(text(QStringLiteral("Seq."), mm(25), mm(50) + 300)); // a little lower, same row
    // The row's texts are 3 mm high from y = 50, so it ends at 53. This one starts 0.1 mm below
    // that, and the next one ends at 49.9, 0.1 mm above the row.
    page.items.push_back(text(QStringLiteral("next row"), mm(10), mm(53) + 100));
    page.items.push_back(text(QStringLiteral("row above"), mm(10), mm(47) - 100));
    page.items.push_back(text(QStringLiteral("   "), mm(60), mm(50)));
    doc.pages.push_back(page);
    // The 1 is the item index of Banda, the text the row is taken from; it is part of the result.
    // By x the order is Lote (10), Seq. (25), Banda (40), so items 2, 3, 1, and the blank text at
    // 60 is left out.
    const std::vector<int> line = printedLine(doc.pages[0], 1);
    EXPECT_EQ(line, (std::vector<int>{2, 3, 1}));
}

// The four matches have indexes 0 to 3 on pages 1, 1, 3 and 5; "112" supplies the second. Members
// are initialised in the order they are declared, so doc has to stay above index, which is built
// from it.
class TextSearchCursorTest : public ::testing::Test
{
protected:
    // "12" twice on page 1, once on page 3, once on page 5.
    Document doc = pages({{QStringLiteral("12"), QStringLiteral("112")},
                          {QStringLiteral("x")},
                          {QStringLiteral("Lote 12")},
                          {QStringLiteral("y")},
                          {QStringLiteral("12-A")}});
    TextSearchIndex index{doc};
    TextSearchCursor cursor;

    int page() const { return cursor.current().page; }
};

TEST_F(TextSearchCursorTest, StartsOnTheShownPageOrTheNextThatHoldsTheText)
{
    struct Case
    {
        int from;
        bool forward;
        int index;
    };
    // Forwards takes the first match on or after the page, backwards the last match on or before
    // it. From page 4 that is index 3 (page 5) or index 2 (page 3). Page 6 forwards and page 0
    // backwards run off the end and wrap round. Backwards from page 1 gives 1, the later of its
    // two matches.
    const Case cases[] = {{1, true, 0},  {2, true, 2},  {3, true, 2},  {4, true, 3},  {6, true, 0},
                          {1, false, 1}, {2, false, 1}, {4, false, 2}, {5, false, 3}, {0, false, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from page " << c.from << (c.forward ? " forwards" : " backwards"));
        ASSERT_TRUE(cursor.start(index, QStringLiteral("12"), c.from, c.forward));
        EXPECT_EQ(cursor.count(), 4);
        EXPECT_EQ(cursor.currentIndex(), c.index);
    }
}

TEST_F(TextSearchCursorTest, NextAndPreviousWrapAroundTheReport)
{
    ASSERT_TRUE(cursor.start(index, QStringLiteral("12"), 3));
    std::vector<int> forwards;
    // Each page is noted before the step, so the fifth step is not recorded: it moves from page 3
    // to page 5, where the backward walk begins.
    for (int i = 0; i < 5; ++i) {
        forwards.push_back(page());
        cursor.next();
    }
    EXPECT_EQ(forwards, (std::vector<int>{3, 5, 1, 1, 3}));
    std::vector<int> backwards;
    for (int i = 0; i < 5; ++i) {
        backwards.push_back(page());
        cursor.previous();
    }
    EXPECT_EQ(backwards, (std::vector<int>{5, 3, 1, 1, 5}));
}

TEST_F(TextSearchCursorTest, AMissLeavesNoOccurrenceAndNavigationDoesNothing)
{
    EXPECT_FALSE(cursor.start(index, QStringLiteral("99"), 1));
    EXPECT_TRUE(cursor.empty());
    EXPECT_EQ(cursor.currentIndex(), -1);
    // With no matches there is nothing to wrap around to; the index has to stay at -1 after both
    // calls.
    cursor.next();
    cursor.previous();
    EXPECT_EQ(cursor.currentIndex(), -1);
    EXPECT_TRUE(cursor.onPage(1).empty());
}

TEST_F(TextSearchCursorTest, OnPageListsTheShownPagesOccurrences)
{
    ASSERT_TRUE(cursor.start(index, QStringLiteral("12"), 1));
    EXPECT_EQ(cursor.onPage(1).size(), 2u);
    EXPECT_EQ(cursor.onPage(2).size(), 0u);
    EXPECT_EQ(cursor.onPage(5).size(), 1u);
    // Clearing drops the matches and the needle, so page 1, which had two, now lists none.
    cursor.clear();
    EXPECT_TRUE(cursor.onPage(1).empty());
    EXPECT_TRUE(cursor.needle().isEmpty());
}

} // namespace
