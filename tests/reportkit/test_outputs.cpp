/*
 * Checks what a report gives out: the events run while it is generated, the JSON dump, the PDF and
 * the formatted values. The event tests share a fixture whose handlers append to a log, which is
 * compared with the expected order or counted per page. The JSON tests read the dump back, or
 * compare it byte for byte with text made by Qt's own writer. The PDF test extracts the text with
 * an outside program, and a table of cases drives the formatting checks.
 */
#include "ReportFixtures.h"
#include "errors/Errors.h"
#include "reportkit/DisplayFormat.h"
#include "reportkit/Generator.h"
#include "reportkit/JsonDump.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace r10::reportkit;
using namespace r10::reportkit::testing;

namespace {

// Title, page header and footer, three detail rows with a child report each, and a summary;
// every event writes its name to the log.
struct EventReport
{
    TppReport report;
    std::shared_ptr<MemoryPipeline> master = numberedRows(3, QStringLiteral("M"));
    std::shared_ptr<MemoryPipeline> items = numberedRows(2, QStringLiteral("I"));
    QStringList log;

    EventReport()
    {
        smallPage(report);
        report.DataPipeline = master;
        // The handlers capture this, so an EventReport has to stay where it was built; a copy's
        // handlers would still write to the first one's log.
        report.BeforePrint = [this] { log << QStringLiteral("report"); };
        report.HeaderBand().BeforePrint = [this] { log << QStringLiteral("header"); };
        report.FooterBand().BeforePrint = [this] { log << QStringLiteral("footer"); };
        report.TitleBand().Height = mm(5);
        report.TitleBand().BeforePrint = [this] { log << QStringLiteral("title"); };
        TppBand &detail = report.DetailBand();
        detail.Height = mm(5);
        detail.BeforePrint = [this] {
            // The name is read from the pipeline when the event runs, so the log also shows that
            // the master stood on the right row at that moment.
            log << QStringLiteral("detail ") + master->FieldValue(QStringLiteral("NAME")).toString();
        };
        auto &sub = detail.Add<TppSubReport>();
        sub.KeepTogether = true; // measuring for keep-together must not run events twice
        TppChildReport &child = sub.Report();
        child.DataPipeline = items;
        child.DetailBand().Height = mm(5);
        child.DetailBand().BeforePrint = [this] { log << QStringLiteral("item"); };
        TppDBText &name = addField(child.DetailBand(), QStringLiteral("NAME"));
        name.OnPrint = [this] {
            // Reads through the items member at print time, not through the child report, so a
            // test that swaps the child's pipeline must swap this member too.
            log << QStringLiteral("print ") + items->FieldValue(QStringLiteral("NAME")).toString();
        };
        child.SummaryBand().BeforePrint = [this] { log << QStringLiteral("items end"); };
        report.SummaryBand().BeforePrint = [this] { log << QStringLiteral("summary"); };
        report.SummaryBand().Height = mm(5);
    }
};

TEST(Events, RunInPrintOrderOncePerGeneration)
{
    EventReport r;
    r.report.Generate();
    // What one master row adds: two child rows, with the band's event ahead of its field's, and
    // then the child's summary.
    const QStringList perMaster = {QStringLiteral("item"), QStringLiteral("print I1"), QStringLiteral("item"),
                                   QStringLiteral("print I2"), QStringLiteral("items end")};
    QStringList expected = {QStringLiteral("report"), QStringLiteral("header"), QStringLiteral("title")};
    for (const QString &m : {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")})
        expected << QStringLiteral("detail ") + m << perMaster;
    // The footer comes after the summary because it closes the page. One header and one footer in
    // the list mean the whole report fits on a single page.
    expected << QStringLiteral("summary") << QStringLiteral("footer");
    EXPECT_EQ(r.log, expected);
}

TEST(Events, EveryOutputGeneratesAfreshAndRunsThemAgain)
{
    EventReport r;
    r.report.Generate();
    // The first run's log is the reference. Clearing the log before each further output shows that
    // the output ran the events itself, once and in the same order.
    const QStringList first = r.log;
    r.log.clear();
    r.report.DumpJson();
    EXPECT_EQ(r.log, first);
    r.log.clear();
    QTemporaryDir dir;
    r.report.WritePdf(dir.filePath(QStringLiteral("again.pdf")));
    EXPECT_EQ(r.log, first);
}

TEST(Events, PageEventsRunOncePerPage)
{
    EventReport r;
    r.items = numberedRows(30, QStringLiteral("I"));
    // The sub-report is the first element the fixture added to the detail band, which is what
    // makes the cast valid. The handler reads r.items while the child walks its DataPipeline, so
    // both must name the same rows.
    static_cast<TppSubReport &>(*r.report.DetailBand().Elements.front()).Report().DataPipeline = r.items;
    const int pages = r.report.Generate().pageCount();
    // The counts below would prove little on one page, so the rows have to spread over at least
    // three.
    ASSERT_GT(pages, 2);
    EXPECT_EQ(r.log.count(QStringLiteral("header")), pages);
    EXPECT_EQ(r.log.count(QStringLiteral("footer")), pages);
    // Three master rows times 30 items make 90: a page break must not run a row's event a second
    // time.
    EXPECT_EQ(r.log.count(QStringLiteral("item")), 90);
}

TEST(JsonDump, DescribesEveryItemInMicrometres)
{
    TppReport report;
    // With false the page adds no items of its own, which is why exactly two are expected below.
    smallPage(report, false);
    report.TitleBand().Height = mm(20);
    TppLabel &label = addLabel(report.TitleBand(), QStringLiteral("Olá"), mm(10), mm(5));
    label.Font.size = 9;
    label.Font.bold = true;
    label.FontColor = QColor(255, 0, 0);
    auto &box = report.TitleBand().Add<TppShape>();
    box.Left = mm(1);
    box.Top = mm(2);
    box.Width = mm(30);
    box.Height = mm(6);
    box.Brush = QColor(0xC0, 0xC0, 0xC0);
    // Without a pen the shape has no outline, and the dump shows that as a null color.
    box.Pen.reset();

    const QJsonObject root = QJsonDocument::fromJson(report.DumpJson()).object();
    const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), 1);
    const QJsonObject page = pages.at(0).toObject();
    EXPECT_EQ(page.value(QStringLiteral("number")).toInt(), 1);
    const QJsonArray items = page.value(QStringLiteral("items")).toArray();
    // Items are dumped in the order they were added, label first, so the indexes below are fixed.
    ASSERT_EQ(items.size(), 2);

    const QJsonObject text = items.at(0).toObject();
    EXPECT_EQ(text.value(QStringLiteral("kind")).toString(), QStringLiteral("text"));
    EXPECT_EQ(text.value(QStringLiteral("text")).toString(), QStringLiteral("Olá"));
    // Positions are in thousandths of a millimetre: mm(10) becomes 10000.
    EXPECT_EQ(text.value(QStringLiteral("x")).toInt(), 10000);
    EXPECT_EQ(text.value(QStringLiteral("y")).toInt(), 5000);
    EXPECT_GT(text.value(QStringLiteral("w")).toInt(), 0);
    EXPECT_EQ(text.value(QStringLiteral("color")).toString(), QStringLiteral("#ff0000"));
    // A missing key would read as undefined, not null, so this also proves that the key is written
    // when there is no fill.
    EXPECT_TRUE(text.value(QStringLiteral("fill")).isNull());
    const QJsonObject font = text.value(QStringLiteral("font")).toObject();
    EXPECT_EQ(font.value(QStringLiteral("family")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(font.value(QStringLiteral("size")).toDouble(), 9.0);
    EXPECT_TRUE(font.value(QStringLiteral("bold")).toBool());
    EXPECT_FALSE(font.value(QStringLiteral("italic")).toBool());

    const QJsonObject rect = items.at(1).toObject();
    EXPECT_EQ(rect.value(QStringLiteral("kind")).toString(), QStringLiteral("rect"));
    EXPECT_EQ(rect.value(QStringLiteral("x")).toInt(), 1000);
    EXPECT_EQ(rect.value(QStringLiteral("y")).toInt(), 2000);
    EXPECT_EQ(rect.value(QStringLiteral("w")).toInt(), 30000);
    EXPECT_EQ(rect.value(QStringLiteral("h")).toInt(), 6000);
    EXPECT_EQ(rect.value(QStringLiteral("fill")).toString(), QStringLiteral("#c0c0c0"));
    EXPECT_TRUE(rect.value(QStringLiteral("color")).isNull());
}

// Written page by page, the dump must still be one JSON text with every page in order, and a
// device that refuses the text must be told apart from one that took it.
TEST(JsonDump, StreamedPageByPage)
{
    Document doc;
    for (int n = 1; n <= 3; ++n) {
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.text = QStringLiteral("página %1").arg(n);
        doc.pages.push_back(Page{n, {item}});
    }
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeJson(doc, buffer));
    // The streamed text and the text built in memory must be identical, so a caller may use either
    // one.
    EXPECT_EQ(text, dumpJson(doc));
    QJsonParseError error{};
    const QJsonArray pages =
        QJsonDocument::fromJson(text, &error).object().value(QStringLiteral("pages")).toArray();
    // Checked ahead of the page count, so malformed text is reported with the parser's own message
    // and not as a wrong number of pages.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_EQ(pages.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        const QJsonObject page = pages.at(n - 1).toObject();
        EXPECT_EQ(page.value(QStringLiteral("number")).toInt(), n);
        EXPECT_EQ(
            page.value(QStringLiteral("items")).toArray().at(0).toObject().value(QStringLiteral("text")),
            QStringLiteral("página %1").arg(n));
    }
    // No pages still gives a complete object with an empty array, so a reader needs no special
    // case.
    EXPECT_EQ(dumpJson(Document{}), QByteArray(R"({"pages":[]})"));

    QByteArray none;
    QBuffer readOnly(&none);
    // A buffer opened for reading refuses writes, which stands in for a device that fails;
    // writeJson has to return false.
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(writeJson(doc, readOnly));
}

// Tools compare dumps byte for byte: the hand-written writer must give exactly what Qt's own
// JSON writer gives for the same objects, escapes, number forms and key order included.
QJsonObject qtItem(const DisplayItem &item)
{
    // An absent color becomes null instead of being left out. HexRgb writes #rrggbb, without the
    // alpha.
    const auto color = [](const std::optional<QColor> &c) {
        return c ? QJsonValue(c->name(QColor::HexRgb)) : QJsonValue(QJsonValue::Null);
    };
    // Indexed by the value of ItemKind, so the names must stay in the order of the enum.
    // QJsonObject sorts its keys, so the order of insertion here does not affect the text.
    static const char *const kinds[] = {"text", "rect", "line", "image"};
    QJsonObject o{{QStringLiteral("kind"), QLatin1String(kinds[static_cast<int>(item.kind)])},
                  {QStringLiteral("x"), item.x},
                  {QStringLiteral("y"), item.y},
                  {QStringLiteral("w"), item.w},
                  {QStringLiteral("h"), item.h},
                  {QStringLiteral("color"), color(item.color)},
                  {QStringLiteral("fill"), color(item.fill)}};
    if (item.kind == ItemKind::Text) {
        o.insert(QStringLiteral("text"), item.text);
        // The item holds the box as an offset from the text, while the dump gives its place on the
        // page: x -1503 with boxDx -3 would be written as -1506.
        o.insert(QStringLiteral("box"), QJsonObject{{QStringLiteral("x"), item.x + item.boxDx},
                                                    {QStringLiteral("y"), item.y + item.boxDy},
                                                    {QStringLiteral("w"), item.boxW},
                                                    {QStringLiteral("h"), item.boxH}});
        // Written only when it differs from 1, with three decimals: 0.88649 times 1000 is 886.49,
        // rounds to 886 and is written as 0.886.
        if (item.scale != 1.0)
            o.insert(QStringLiteral("scale"), std::round(item.scale * 1000.0) / 1000.0);
        if (item.clipped)
            o.insert(QStringLiteral("clipped"), true);
        o.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), item.font->family},
                                                     {QStringLiteral("size"), item.font->size},
                                                     {QStringLiteral("bold"), item.font->bold},
                                                     {QStringLiteral("italic"), item.font->italic}});
    }
    // An image has no outline, so it gets no pen key.
    if (item.kind == ItemKind::Rect || item.kind == ItemKind::Line)
        o.insert(QStringLiteral("pen"), item.penWidth);
    return o;
}

TEST(JsonDump, SameBytesAsQtsJsonWriter)
{
    // Chosen for their escapes: a null string, accents, quotes with both slashes, control
    // characters with and without a short form, a character outside the 16-bit range, and single
    // surrogates with no partner, first a high one and then a low one.
    const QString texts[] = {
        QString(),
        QStringLiteral("Câmara 3 - Resfriamento"),
        QStringLiteral("aspas \" e barra \\ e / barra"),
        QStringLiteral("controle \b\f\n\r\t \x01\x1f fim \x7f"),
        QString::fromUtf16(u"emoji \U0001F404 e sinal \u2028 e \uFFFD"),
        QString::fromUtf16(u"surrogate solto \xD83D fim"),
        QString::fromUtf16(u"\xDC04 baixo no início"),
    };
    Document doc;
    Page page{7, {}};
    // The number of the text also picks the values below, so negative, very large, fractional and
    // omitted values are spread over the seven items.
    int n = 0;
    for (const QString &text : texts) {
        DisplayItem item;
        item.text = text;
        item.x = -1500 + n;
        // Close to 2147483647, the largest 32-bit int, to show that big numbers are written digit
        // by digit and without an exponent.
        item.y = 2147480000 - n;
        item.w = n * 1000;
        item.boxDx = -n;
        item.boxW = 12345;
        FontSpec font;
        // Alternates a size with a fraction and a whole one, since Qt writes 8.0 as 8 and 7.5 as
        // 7.5.
        font.size = n % 2 ? 7.5 : 8.0;
        font.italic = n % 3 == 0;
        // A quoted family shows that strings inside the nested font object are escaped as well.
        font.family = n == 2 ? QStringLiteral("Liberation \"Sans\"") : QStringLiteral("Arial");
        item.font = font;
        // Item 3 needs rounding, item 4 has a short fraction, and the others leave the key out.
        item.scale = n == 3 ? 0.88649 : (n == 4 ? 0.1 : 1.0);
        item.clipped = n == 5;
        // Item 1 has no color and gives null; the highest red is 6 * 30 = 180, within the range of
        // a color channel.
        item.color = n == 1 ? std::optional<QColor>() : std::optional<QColor>(QColor(n * 30, 16, 255));
        page.items.push_back(item);
        ++n;
    }
    for (ItemKind kind : {ItemKind::Rect, ItemKind::Line, ItemKind::Image}) {
        DisplayItem item;
        item.kind = kind;
        item.w = 284300;
        item.penWidth = 265;
        item.fill = QColor(0xC0, 0xC0, 0xC0);
        item.image = 0;
        page.items.push_back(item);
    }
    doc.pages.push_back(page);
    // A page without items must still be written, with an empty array, and needs the comma before
    // it.
    doc.pages.push_back(Page{8, {}});

    // Only the outer wrapper is typed by hand. Each page goes through Qt's compact writer, and the
    // commas are put between them as the streaming writer has to do.
    QByteArray expected = R"({"pages":[)";
    for (size_t k = 0; k < doc.pages.size(); ++k) {
        QJsonArray items;
        for (const DisplayItem &item : doc.pages[k].items)
            items.append(qtItem(item));
        expected += (k ? "," : "") +
                    QJsonDocument(QJsonObject{{QStringLiteral("number"), doc.pages[k].number},
                                              {QStringLiteral("items"), items}})
                        .toJson(QJsonDocument::Compact);
    }
    expected += "]}";
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(dumpJson(doc).toStdString(), expected.toStdString());
}

TEST(JsonDump, RightAlignedTextEndsAtItsBoxEdge)
{
    TppReport report;
    smallPage(report, false);
    report.TitleBand().Height = mm(10);
    TppLabel &label = addLabel(report.TitleBand(), QStringLiteral("R10"), mm(20));
    label.Alignment = TextAlign::Right;
    const DisplayItem *item = findText(report.Generate(), QStringLiteral("R10"));
    ASSERT_NE(item, nullptr);
    // The label starts at 20 mm and its right edge is at 50 mm. The item's x depends on the
    // measured width, so x plus w must meet the edge exactly, with no rounding gap.
    EXPECT_EQ(item->x + item->w, mm(50));
}

TEST(Pdf, PrintsTheSameTextsAsTheScreen)
{
    // The text is read back by an outside program, so without it the test is skipped and does not
    // fail.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TppReport report;
    smallPage(report);
    report.DataPipeline = numberedRows(20, QStringLiteral("Linha "));
    report.DetailBand().Height = mm(5);
    addField(report.DetailBand(), QStringLiteral("NAME"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    report.WritePdf(pdf);
    ASSERT_EQ(report.PageCount(), 2);

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 30 seconds; a program that fails to start ends the test here too.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The first and last rows show that nothing was lost at the page break. "1 de 2" on the first
    // page shows that the total is known before that page is written.
    for (const QString &expected :
         {QStringLiteral("HEADER"), QStringLiteral("Linha 1"), QStringLiteral("Linha 20"),
          QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " missing from\n"
                                             << text.toStdString();
    // pdftotext ends a page with a form feed, so the count of them is the count of pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << "two pages";
}

TEST(Pdf, UnwritablePathFails)
{
    TppReport report;
    smallPage(report);
    // The folder does not exist, so the file cannot be opened, and the caller must get an IOError
    // instead of a silent return.
    EXPECT_THROW(report.WritePdf(QStringLiteral("/nonexistent-dir/x.pdf")), r10::IOError);
}

// One value with its pattern. An empty pattern means the format is chosen by the type of the
// value.
struct FormatCase
{
    QVariant value;
    const char *pattern;
    bool blankWhenZero;
    const char *expected;
};

class DisplayFormats : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(DisplayFormats, FormatLikeTheDesigner)
{
    const FormatCase &c = GetParam();
    // Left at its defaults, which give the decimal comma, the thousands dot and the day-first
    // dates expected in the table.
    r10::data::FormatSettings brazil;
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.pattern), c.blankWhenZero, brazil),
              QString::fromUtf8(c.expected))
        << c.pattern;
}

// In the date patterns mm is the month and nn the minutes. After the semicolon comes the form for
// negative numbers: -5.857 takes it and rounds to -5,86. Zero is blank only when blankWhenZero
// asks for it, so 0.0 otherwise gives 0,00, and a null value gives an empty text even with a
// pattern.
INSTANTIATE_TEST_SUITE_P(Table, DisplayFormats,
                         ::testing::Values(FormatCase{QDateTime(QDate(2024, 3, 7), QTime(0, 0)), "dd/mm/yyyy",
                                                      false, "07/03/2024"},
                                           FormatCase{QDateTime(QDate(2024, 3, 7), QTime(5, 4, 9)),
                                                      "dd/mm/yyyy hh:nn:ss", false, "07/03/2024 05:04:09"},
                                           FormatCase{5.8, "#,0.00;-#,0.00", false, "5,80"},
                                           FormatCase{-5.857, "#,0.00;-#,0.00", false, "-5,86"},
                                           FormatCase{1234567.5, "#,0.00;-#,0.00", false, "1.234.567,50"},
                                           FormatCase{0.0, "#,0.00;-#,0.00", false, "0,00"},
                                           FormatCase{0, "", true, ""}, FormatCase{12, "", true, "12"},
                                           FormatCase{6.25, "", false, "6,25"},
                                           FormatCase{QVariant(), "#,0.00", false, ""},
                                           FormatCase{QStringLiteral("texto"), "", false, "texto"},
                                           FormatCase{QDateTime(QDate(2024, 1, 2), QTime(13, 0)), "", false,
                                                      "02/01/2024 13:00:00"}));

} // namespace
