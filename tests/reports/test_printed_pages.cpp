// The printed pages of whole demo days: every text inside its box and the paper's printable
// area, no two texts on top of each other, borders printed once, and footers that speak for
// their page.
#include "CorpusFixture.h"
#include "CorpusSupport.h"
#include "PlantSession.h"
#include "gen/DemoGenerator.h"
#include "reportkit/JsonDump.h"
#include "reports/R10Controls.h"
#include "reports/RMapaRegistroPHV6.h"
#include "session/GlobalLibrary.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using r10::reports::TF_RMapaRegistroPHV6;

constexpr int kMargin = 6350;
constexpr int kPageWidth = 297000;
constexpr int kPageHeight = 210000;
constexpr int kFooterTop = kPageHeight - kMargin - 22490;

// The 1,200-head demo of 15/12/2026. The day before is edited: a rendering reason of 100
// characters, a half carcass with 40 characters of anomaly codes, and the openings of the day
// before that moved onto it, so it prints more than a hundred pages.
const QDate kDay(2026, 12, 15);
const QDate kEditedDay(2026, 12, 14);
const QString kReason = QStringLiteral("Condenação total por contaminação generalizada da carcaça "
                                       "na linha de inspeção final, destino graxaria")
                            .leftJustified(100, QLatin1Char('.'), true);

struct Text
{
    int x, y, w, h;
    int bx, by, bw, bh;
    QString text;
    double scale = 1.0;
    bool clipped = false;
    double size = 0;
    bool bold = false;
};

struct Rect
{
    int x, y, w, h, pen;
};

struct Page
{
    std::vector<Text> texts;
    std::vector<Rect> boxes; // outlined boxes whose border shows
    std::vector<Rect> rules; // lines, the pen across their middle
    std::vector<Rect> all;   // every drawn shape, image and rule
};

// The width of a blank of Arial at this size, in micrometres.
int blankWidth(double points)
{
    return static_cast<int>(0.2778 * points * 25400.0 / 72.0);
}

std::vector<Page> readDump(const QByteArray &json)
{
    std::vector<Page> pages;
    for (const QJsonValue &p : QJsonDocument::fromJson(json).object()[QStringLiteral("pages")].toArray()) {
        Page page;
        for (const QJsonValue &v : p.toObject()[QStringLiteral("items")].toArray()) {
            const QJsonObject o = v.toObject();
            const auto at = [&](const char *k) { return o[QLatin1String(k)].toInt(); };
            const QString kind = o[QStringLiteral("kind")].toString();
            if (kind == QLatin1String("text")) {
                const QJsonObject box = o[QStringLiteral("box")].toObject();
                const QJsonObject font = o[QStringLiteral("font")].toObject();
                page.texts.push_back(
                    {at("x"), at("y"), at("w"), at("h"), box[QStringLiteral("x")].toInt(),
                     box[QStringLiteral("y")].toInt(), box[QStringLiteral("w")].toInt(),
                     box[QStringLiteral("h")].toInt(), o[QStringLiteral("text")].toString(),
                     o[QStringLiteral("scale")].toDouble(1.0), o[QStringLiteral("clipped")].toBool(),
                     font[QStringLiteral("size")].toDouble(), font[QStringLiteral("bold")].toBool()});
                continue;
            }
            const Rect shape{at("x"), at("y"), at("w"), at("h"), at("pen")};
            page.all.push_back(shape);
            if (kind == QLatin1String("line"))
                page.rules.push_back(shape);
            else if (kind == QLatin1String("rect") && !o[QStringLiteral("color")].isNull() &&
                     o[QStringLiteral("color")] != o[QStringLiteral("fill")])
                // A bar outlined in its own colour has no border to share.
                page.boxes.push_back(shape);
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

std::string where(int page, const Text &t)
{
    return "page " + std::to_string(page) + " \"" + t.text.toStdString() + "\" at " + std::to_string(t.x) +
           "," + std::to_string(t.y);
}

// Strips of ink that no text may cross: each rule, and the four borders of each outlined box
// (a box draws its border inside itself).
std::vector<Rect> strokes(const Page &page)
{
    std::vector<Rect> out;
    for (const Rect &r : page.rules)
        out.push_back(r.h == 0 ? Rect{r.x, r.y - r.pen / 2, r.w, r.pen, 0}
                               : Rect{r.x - r.pen / 2, r.y, r.pen, r.h, 0});
    for (const Rect &b : page.boxes) {
        out.push_back({b.x, b.y, b.w, b.pen, 0});
        out.push_back({b.x, b.y + b.h - b.pen, b.w, b.pen, 0});
        out.push_back({b.x, b.y, b.pen, b.h, 0});
        out.push_back({b.x + b.w - b.pen, b.y, b.pen, b.h, 0});
    }
    return out;
}

bool crosses(const Rect &stroke, const Text &t)
{
    return stroke.x < t.x + t.w && t.x < stroke.x + stroke.w && stroke.y < t.y + t.h &&
           t.y < stroke.y + stroke.h;
}

// Texts on one line that neighbours could read as one: closer than three quarters of a blank at
// the smallest size a text condenses to.
constexpr int kLeastGap = 3 * 588 / 4;

bool onOneLine(const Text &a, const Text &b)
{
    return std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > std::min(a.h, b.h) / 2;
}

// The chamber header's caption (9 pt bold), the item list's caption row, and its rows below it.
bool isChamberCaption(const Text &t)
{
    return t.text == QLatin1String("Câmara:") && t.size == 9;
}
constexpr int kItemLeft = kMargin + 1270;
constexpr int kItemRight = kItemLeft + 142748 + 141552;

// Every rule of a well-printed page, checked over the whole dump. Values beyond their column's
// declared width may be cut at the edge of a one-line box, never elsewhere.
void expectWellPrinted(const std::vector<Page> &pages, bool cutAllowed = false)
{
    int failures = 0;
    auto fail = [&](const std::string &message) {
        if (++failures <= 20)
            ADD_FAILURE() << message;
    };
    for (size_t n = 0; n < pages.size(); ++n) {
        const int page = static_cast<int>(n) + 1;
        const std::vector<Text> &texts = pages[n].texts;
        const std::string onPage = "page " + std::to_string(page);
        for (const Rect &r : pages[n].all) {
            if (r.x < kMargin || r.x + r.w > kPageWidth - kMargin)
                fail(onPage + ": shape at x " + std::to_string(r.x) + " to " + std::to_string(r.x + r.w) +
                     " outside the printable width");
        }
        const std::vector<Rect> ink = strokes(pages[n]);
        for (const Text &t : texts)
            for (const Rect &stroke : ink)
                if (crosses(stroke, t))
                    fail(where(page, t) + ": crossed by a rule at " + std::to_string(stroke.x) + "," +
                         std::to_string(stroke.y));
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = 0; j < texts.size(); ++j) {
                const Text &a = texts[i];
                const Text &b = texts[j];
                if (i == j || !onOneLine(a, b) || b.x < a.x + a.w)
                    continue;
                if (b.x - (a.x + a.w) < kLeastGap)
                    fail(where(page, a) + " runs into " + where(page, b));
            }
        // A chamber header never ends a page without rows of its list below it.
        for (const Text &caption : texts) {
            if (!isChamberCaption(caption))
                continue;
            const auto captions = std::find_if(texts.begin(), texts.end(), [&](const Text &t) {
                return t.text == QLatin1String("SISBOV") && t.by > caption.by;
            });
            const auto row = std::find_if(texts.begin(), texts.end(), [&](const Text &t) {
                return captions != texts.end() && t.by > captions->by + 4000 && t.by < kFooterTop &&
                       t.bx >= kItemLeft && t.bx < kItemRight;
            });
            if (row == texts.end())
                fail(where(page, caption) + ": a chamber header without any of its rows");
        }
        // The grand total's sum has at least one of the rows it sums above it.
        for (const Text &sum : texts) {
            if (sum.bx != kMargin + 46171)
                continue;
            const bool row = std::any_of(texts.begin(), texts.end(), [&](const Text &t) {
                return t.bx == kMargin + 46302 && t.y < sum.y;
            });
            if (!row)
                fail(where(page, sum) + ": the grand total alone, without the rows it sums");
        }
        for (const Text &t : texts) {
            if (t.x < t.bx || t.x + t.w > t.bx + t.bw || t.y < t.by || t.y + t.h > t.by + t.bh)
                fail(where(page, t) + ": drawn outside its box");
            if (t.bx < kMargin || t.bx + t.bw > kPageWidth - kMargin || t.by < kMargin ||
                t.by + t.bh > kPageHeight - kMargin)
                fail(where(page, t) + ": box outside the printable area");
            if (t.clipped && !cutAllowed)
                fail(where(page, t) + ": cut short");
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const Text &a = texts[i];
                const Text &b = texts[j];
                if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    fail(where(page, a) + " overlaps " + where(page, b));
            }
        // A box draws its border inside itself: where two boxes share a border they overlap by
        // one pen and print it once; borders lying side by side print it twice as heavy.
        const std::vector<Rect> &boxes = pages[n].boxes;
        for (const Rect &a : boxes)
            for (const Rect &b : boxes) {
                if (&a == &b)
                    continue;
                const bool acrossX = a.x < b.x + b.w && b.x < a.x + a.w;
                const bool acrossY = a.y < b.y + b.h && b.y < a.y + a.h;
                // a's bottom (right) border against b's top (left) border.
                const auto doubled = [&](int aEnd, int bStart) {
                    const int overlap = std::min(aEnd, bStart + b.pen) - std::max(aEnd - a.pen, bStart);
                    return overlap > -a.pen / 2 && overlap < a.pen / 2;
                };
                if (acrossX && doubled(a.y + a.h, b.y))
                    fail("page " + std::to_string(page) + ": doubled border at y " + std::to_string(b.y));
                if (acrossY && doubled(a.x + a.w, b.x))
                    fail("page " + std::to_string(page) + ": doubled border at x " + std::to_string(b.x));
            }
    }
    EXPECT_EQ(failures, 0);
}

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// The lines of the boxes at this left edge, top to bottom, joined without the blanks that wrapping
// takes away: a wrapped value read whole.
QString joinedAt(const Page &page, int x, int fromY, int toY)
{
    std::vector<const Text *> lines;
    for (const Text &t : page.texts)
        if (t.bx == x && t.by >= fromY && t.by < toY)
            lines.push_back(&t);
    std::sort(lines.begin(), lines.end(), [](auto *a, auto *b) { return a->y < b->y; });
    QString all;
    for (const Text *t : lines)
        all += t->text;
    return withoutBlanks(all);
}

struct Plant
{
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<r10::session::TGlobal_Library> session;
};
std::unique_ptr<Plant> s_plant;

class PrintedPages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_plant = std::make_unique<Plant>();
        ASSERT_TRUE(s_plant->dir.isValid());
        s_plant->path = s_plant->dir.filePath(QStringLiteral("demo.db"));
        corpus::writeDemoPlant(s_plant->path, 1, 1200, kDay);
        edit();
        s_plant->session = corpus::openPlantSession(s_plant->dir, QStringLiteral("sqlite:") + s_plant->path);
    }
    static void TearDownTestSuite() { s_plant.reset(); }

    static void edit()
    {
        corpus::RawDb raw(s_plant->path);
        raw.exec(QStringLiteral("UPDATE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" SET DATA_ABATE = "
                                "'2026-12-14 00:00:00' WHERE DATA_ABATE = '2026-12-13 00:00:00'"));
        raw.exec(QStringLiteral("INSERT INTO \"VELTO_PEC.TIPIFICACAO_GADO\" VALUES (6, 'CONDENADO', 1, '%1')")
                     .arg(kReason));
        const QString firstRecords = QStringLiteral(
            "SELECT I.ID_REGISTRO_ABATE FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I "
            "JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H ON H.ID_HISTORICO_ABERTURA_CAMARA = "
            "I.ID_HISTORICO_ABERTURA_CAMARA WHERE H.DATA_ABATE = '2026-12-14 00:00:00' AND "
            "H.ID_LINHA_PRODUCAO = 1 ORDER BY I.ID_HISTORICO_ABERTURA_CAMARA_ITEM LIMIT %1");
        raw.exec(QStringLiteral("UPDATE \"VELTO_PEC.REGISTRO_ABATE\" SET ID_TIPIFICACAO = 6 WHERE "
                                "ID_REGISTRO_ABATE IN (%1)")
                     .arg(firstRecords.arg(12)));
        const QString anomalous = raw.rows(firstRecords.arg(30)).back().front();
        int id = 900000;
        for (int code : {10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 1001, 1002})
            for (const char *band : {"A", "B"})
                raw.exec(QStringLiteral("INSERT INTO \"VELTO_PEC.HISTORICO_ANOMALIA\" VALUES (%1, %2, 'PH', "
                                        "'%3', %4, '2026-12-14 08:00:00')")
                             .arg(++id)
                             .arg(anomalous, QLatin1String(band))
                             .arg(code));
    }

    // The report of a day on a line with these filters, as its page dump.
    std::vector<Page> print(const QDate &day, qint64 line, const QString &lots = {})
    {
        TF_RMapaRegistroPHV6 window(nullptr, s_plant->session->DBXConnection);
        window.FormShow(&window);
        window.DBLookupComboBoxLinha->SetKeyValue(static_cast<double>(line));
        window.cxDateEditDataAbate->setDate(day);
        window.edtLote->setPlainText(lots);
        EXPECT_TRUE(window.PreparaRelatorio());
        window.ppRelatorio()->Clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(18, 0)); };
        return readDump(r10::reportkit::dumpJson(window.ppRelatorio()->Generate()));
    }
};

struct DayCase
{
    const char *name;
    QDate day;
    qint64 line;
    int minPages;
    int maxPages;
};

void PrintTo(const DayCase &c, std::ostream *os)
{
    *os << c.name;
}

class DemoDays : public PrintedPages, public ::testing::WithParamInterface<DayCase>
{
};

TEST_P(DemoDays, EveryTextInsideItsBoxAndThePageNoneOverlapBordersOnce)
{
    const DayCase &c = GetParam();
    const std::vector<Page> pages = print(c.day, c.line);
    ASSERT_GE(static_cast<int>(pages.size()), c.minPages);
    ASSERT_LE(static_cast<int>(pages.size()), c.maxPages);
    expectWellPrinted(pages);
    // "Página N de M" ends at the printable width on every page.
    for (size_t n = 0; n < pages.size(); ++n) {
        const QString pageNo = QStringLiteral("Página %1 de %2").arg(n + 1).arg(pages.size());
        const auto it = std::find_if(pages[n].texts.begin(), pages[n].texts.end(),
                                     [&](const Text &t) { return t.text == pageNo; });
        ASSERT_NE(it, pages[n].texts.end()) << pageNo.toStdString();
        EXPECT_EQ(it->x + it->w, kPageWidth - kMargin) << pageNo.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoDays,
                         ::testing::Values(DayCase{"SmallDay", kDay, r10::hostdb::demo::kSecondLine, 2, 30},
                                           DayCase{"Day1200Head", kDay, r10::hostdb::demo::kMainLine, 63, 63},
                                           DayCase{"DayOfMoreThanAHundredPages", kEditedDay,
                                                   r10::hostdb::demo::kMainLine, 100, 200}),
                         [](const auto &tpi) { return std::string(tpi.param.name); });

TEST_F(PrintedPages, LongValuesPrintWholeInsideTheirCells)
{
    QStringList sixtyLots;
    for (int lot = 1; lot <= 60; ++lot)
        sixtyLots << QString::number(lot);
    const std::vector<Page> pages = print(kEditedDay, r10::hostdb::demo::kMainLine, sixtyLots.join(u'\n'));
    ASSERT_GE(pages.size(), 100u);
    expectWellPrinted(pages);

    // The lot filter wraps inside the header frame, whole, on every page.
    const int valueLeft = kMargin + 28046;
    const int lotTop = kMargin + 30692;
    const QString caption = joinedAt(pages.front(), valueLeft, lotTop, lotTop + 1);
    EXPECT_TRUE(caption.startsWith(QStringLiteral("1,2,3,4,"))) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(QStringLiteral(",59,60"))) << caption.toStdString();

    int reasonInTotals = 0, condensedSisbov = 0, anomalyLists = 0;
    for (const Page &page : pages) {
        for (const Text &t : page.texts) {
            // Opening and grand totals: the status column starts 1.852 mm into the table.
            if (t.text.startsWith(QStringLiteral("Condenação total por")) && t.bx == kMargin + 1852) {
                EXPECT_EQ(joinedAt(page, t.bx, t.by, t.by + 1).toStdString(),
                          withoutBlanks(kReason).toStdString());
                ++reasonInTotals;
            }
            if (t.text.size() == 15 && t.text.startsWith(QStringLiteral("076")) && t.scale < 1.0) {
                EXPECT_GE(t.scale * 7.0, 6.0 - 1e-6) << t.text.toStdString();
                ++condensedSisbov;
            }
            if (t.text.startsWith(QStringLiteral("10,11,12"))) {
                EXPECT_EQ(joinedAt(page, t.bx, t.by, t.by + 1).toStdString(),
                          "10,11,12,13,14,15,16,17,18,20,21,1001,10");
                ++anomalyLists;
            }
        }
    }
    EXPECT_GE(reasonInTotals, 2) << "in an opening's totals and in the grand totals";
    EXPECT_GT(condensedSisbov, 0);
    EXPECT_EQ(anomalyLists, 2) << "both halves of the carcass";
}

// Values at and past their declared widths, as an auditor tries them: an enablement whose
// legend text runs past any fixed field, a chamber named with a line break and an emoji, a line
// description of 200 characters and an Arabic place in the inspection line, four-digit lots,
// a 15-character alphanumeric ear tag, and a lot filter of 23,000 values.
const QString kEarTag = QStringLiteral("AB12CD34EF56GH7");
const QString kLongLine = QStringLiteral("LINHA DE ABATE BOVINOS ").repeated(9).left(200);
constexpr int kFilterLots = 23000;

class EdgePages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_edge = std::make_unique<Plant>();
        ASSERT_TRUE(s_edge->dir.isValid());
        s_edge->path = s_edge->dir.filePath(QStringLiteral("edge.db"));
        corpus::writeDemoPlant(s_edge->path, 7, 300, kDay);
        corpus::RawDb raw(s_edge->path);
        raw.exec(QStringLiteral("UPDATE \"VELTO_PEC.DESTINO_ABATE\" SET DESCRICAO = DESCRICAO || ' %1' "
                                "WHERE CLASSIFICACAO_RASTREABILIDADE IS NOT NULL")
                     .arg(QStringLiteral("COM EXIGENCIAS SANITARIAS DO PAIS IMPORTADOR ").repeated(4)));
        raw.exec(QStringLiteral("UPDATE \"VELTO_MAT.CAMARA\" SET DESCRICAO = 'CAMARA 🐂 FRIA E' || char(10) "
                                "|| 'QUEBRA'"));
        raw.exec(QStringLiteral("UPDATE \"VELTO_PCP.LINHA_PRODUCAO\" SET DESCRICAO = '%1', SIF = 'SIF 123', "
                                "LOCAL_PRODUCAO = 'مسلخ دمشق'")
                     .arg(kLongLine));
        raw.exec(QStringLiteral("UPDATE \"VELTO_PEC.LOTE_ABATE\" SET SEQUENCIA = SEQUENCIA + 1000"));
        raw.exec(QStringLiteral("UPDATE \"VELTO_PEC.DIA\" SET NUMERO_DIA = '%1' WHERE ID_DIA = (SELECT "
                                "R.ID_DIA FROM \"VELTO_PEC.REGISTRO_ABATE\" R WHERE R.ID_DIA IS NOT NULL AND "
                                "R.DATA_ABATE = '2026-12-15 00:00:00' ORDER BY R.ID_REGISTRO_ABATE LIMIT 1)")
                     .arg(kEarTag));
        s_edge->session = corpus::openPlantSession(s_edge->dir, QStringLiteral("sqlite:") + s_edge->path);
    }
    static void TearDownTestSuite() { s_edge.reset(); }
    static std::unique_ptr<Plant> s_edge;
};
std::unique_ptr<Plant> EdgePages::s_edge;

// The text layer of a PDF as pdftotext reads it: each word with its box in micrometres.
struct Word
{
    int page;
    int x0, y0, x1, y1;
    QString text;
};

std::vector<Word> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    int page = 0;
    const auto um = [](const QString &pt) { return static_cast<int>(pt.toDouble() * 25400.0 / 72.0); };
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        words.push_back({page, um(m.captured(1)), um(m.captured(2)), um(m.captured(3)), um(m.captured(4)),
                         m.captured(5)});
    }
    return words;
}

// The rows of a wrapped value at this box, top to bottom, joined with blanks.
QStringList linesAt(const Page &page, int bx, int by)
{
    std::vector<const Text *> lines;
    for (const Text &t : page.texts)
        if (t.bx == bx && t.by == by)
            lines.push_back(&t);
    std::sort(lines.begin(), lines.end(), [](auto *a, auto *b) { return a->y < b->y; });
    QStringList out;
    for (const Text *t : lines)
        out << t->text;
    return out;
}

TEST_F(EdgePages, ValuesPastTheirWidthsPrintWholeApartAndOnlyWhereTheyShow)
{
    TF_RMapaRegistroPHV6 window(nullptr, s_edge->session->DBXConnection);
    window.FormShow(&window);
    window.DBLookupComboBoxLinha->SetKeyValue(static_cast<double>(r10::hostdb::demo::kMainLine));
    window.cxDateEditDataAbate->setDate(kDay);
    QStringList lots;
    for (int lot = 1; lot <= kFilterLots; ++lot)
        lots << QString::number(lot);
    window.edtLote->setPlainText(lots.join(u'\n'));
    ASSERT_TRUE(window.PreparaRelatorio());
    window.ppRelatorio()->Clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(18, 0)); };
    const std::vector<Page> pages = readDump(r10::reportkit::dumpJson(window.ppRelatorio()->Generate()));
    ASSERT_GE(pages.size(), 3u);
    expectWellPrinted(pages, true);

    // The lot filter: three lines at most, whole values, and the count of the rest.
    const QStringList filter = linesAt(pages.front(), kMargin + 28046, kMargin + 30692);
    ASSERT_FALSE(filter.isEmpty());
    EXPECT_LE(filter.size(), 3);
    const QString caption = filter.join(u' ');
    static const QRegularExpression more(QStringLiteral("^1, 2, 3, (.*), (\\d+) … e mais ([\\d.]+)$"));
    const QRegularExpressionMatch m = more.match(caption);
    ASSERT_TRUE(m.hasMatch()) << caption.toStdString();
    const int shown = m.captured(2).toInt();
    EXPECT_EQ(shown + QString(m.captured(3)).remove(u'.').toInt(), kFilterLots) << caption.toStdString();
    EXPECT_TRUE(m.captured(3).contains(u'.')) << "thousands grouped as the plant reads them";

    int breaks = 0, earTags = 0, sisbovOnOneLine = 0, lotPairs = 0, rightAligned = 0;
    QStringList legend;
    bool summary = false;
    for (size_t n = 0; n < pages.size(); ++n) {
        const Page &page = pages[n];
        const std::vector<Rect> ink = strokes(page);
        for (const Text &t : page.texts) {
            summary = summary || t.text == QLatin1String("Total Geral");
            // A line break in a database text reads as a blank.
            EXPECT_FALSE(t.text.contains(QStringLiteral("EQUEBRA"))) << t.text.toStdString();
            breaks += t.text.contains(QStringLiteral("FRIA E QUEBRA")) ? 1 : 0;
            // SISBOV cells, in either column of the item list.
            const int sisbov = t.bx - kItemLeft - 38626 - 794;
            if (sisbov == 0 || sisbov == 142748) {
                EXPECT_FALSE(t.clipped) << t.text.toStdString();
                if (t.text.startsWith(kEarTag.left(4))) {
                    EXPECT_EQ(linesAt(page, t.bx, t.by).join(QString()), kEarTag) << "whole, over two lines";
                    EXPECT_EQ(linesAt(page, t.bx, t.by).size(), 2);
                    ++earTags;
                } else if (t.text.size() == 15) {
                    EXPECT_EQ(linesAt(page, t.bx, t.by).size(), 1) << t.text.toStdString();
                    EXPECT_GE(t.scale * 7.0, 6.0 - 1e-6) << t.text.toStdString();
                    ++sisbovOnOneLine;
                }
            }
            // Lots of the chamber header's grid keep a blank's width between them.
            if (t.bx >= kMargin + 231511 && t.y < kFooterTop && t.text.size() == 4 && t.size == 7)
                for (const Text &next : page.texts)
                    if (&next != &t && next.size == 7 && onOneLine(t, next) && next.x >= t.x + t.w &&
                        next.x - (t.x + t.w) < 6000) {
                        EXPECT_GE(next.x - (t.x + t.w), blankWidth(7 * std::min(t.scale, next.scale)))
                            << t.text.toStdString() << " " << next.text.toStdString();
                        ++lotPairs;
                    }
            // Right-aligned numbers and captions keep an inset from the border on their right.
            if (t.text == QLatin1String("Quantidade") || t.text.startsWith(QStringLiteral("pH Aceito")) ||
                t.text.startsWith(QStringLiteral(">= ")) || t.text.startsWith(QStringLiteral("<= "))) {
                int border = kPageWidth;
                for (const Rect &stroke : ink)
                    if (stroke.h > stroke.w && stroke.x >= t.x + t.w && stroke.y < t.y + t.h &&
                        t.y < stroke.y + stroke.h)
                        border = std::min(border, stroke.x);
                EXPECT_GE(border - (t.x + t.w), 1000) << where(static_cast<int>(n) + 1, t);
                ++rightAligned;
            }
            // The report-wide legend: descriptions at their column on the summary pages.
            if (summary && t.bx == kMargin + 1323 && t.size == 7) {
                const QStringList rows = linesAt(page, t.bx, t.by);
                if (rows.front() == t.text)
                    legend << rows.join(u' ');
            }
        }
    }
    EXPECT_GT(breaks, 0);
    EXPECT_EQ(earTags, 2) << "both halves of the carcass";
    EXPECT_GT(sisbovOnOneLine, 0);
    EXPECT_GT(lotPairs, 0);
    EXPECT_GT(rightAligned, 0);
    ASSERT_FALSE(legend.isEmpty());
    EXPECT_EQ(QSet<QString>(legend.begin(), legend.end()).size(), legend.size())
        << legend.join(u'\n').toStdString();
    for (const QString &row : legend)
        EXPECT_TRUE(row.endsWith(QStringLiteral(" com Maturação")) ||
                    row.endsWith(QStringLiteral(" sem Maturação")))
            << row.toStdString();

    // The PDF's text layer holds what the page shows: every word lies in a drawn text.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("edge.pdf"));
    window.ppRelatorio()->WritePdf(pdf);
    const std::vector<Word> words = pdfWords(pdf);
    ASSERT_GT(words.size(), 100u);
    int outside = 0;
    constexpr int slack = 300;
    for (const Word &w : words) {
        ASSERT_LE(w.page, static_cast<int>(pages.size()));
        int left = kPageWidth, right = 0;
        for (const Text &t : pages[static_cast<size_t>(w.page - 1)].texts)
            if (t.x < w.x1 && w.x0 < t.x + t.w && t.y - 1000 < w.y1 && w.y0 < t.y + t.h + 1000) {
                left = std::min(left, t.x);
                right = std::max(right, t.x + t.w);
            }
        if (w.x0 < left - slack || w.x1 > right + slack) {
            if (++outside <= 10)
                ADD_FAILURE() << "page " << w.page << " word \"" << w.text.toStdString() << "\" at " << w.x0
                              << ".." << w.x1 << " outside the drawn text " << left << ".." << right;
        }
    }
    EXPECT_EQ(outside, 0);
}

// On an opening's last page the footer used to show the next opening's hours.
TEST_F(PrintedPages, EveryFooterShowsTheHoursOfTheOpeningItsPagePrinted)
{
    const std::vector<Page> pages = print(kDay, r10::hostdb::demo::kMainLine);
    ASSERT_EQ(pages.size(), 63u);
    const int headerHoursX = kMargin + 87178;
    QString opening; // hours of the opening whose rows or totals the page prints
    int summaryPages = 0, openingPages = 0;
    for (size_t n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE("page " + std::to_string(n + 1));
        const Page &page = pages[n];
        const bool summary = std::any_of(page.texts.begin(), page.texts.end(), [](const Text &t) {
            return t.text == QLatin1String("Total Geral") ||
                   t.text == QLatin1String("Motivo Desclassificações");
        });
        for (const Text &t : page.texts)
            if (t.x == headerHoursX && t.y < kFooterTop)
                opening = t.text;
        QString footer;
        for (const Text &t : page.texts)
            if (t.bx == kMargin && t.y == kFooterTop + 15750)
                footer = t.text;
        if (summary || summaryPages > 0) {
            ++summaryPages;
            EXPECT_EQ(footer, QString()) << "the summary pages belong to no one opening";
        } else {
            ASSERT_FALSE(opening.isEmpty());
            EXPECT_EQ(footer, opening);
            ++openingPages;
        }
    }
    EXPECT_GE(summaryPages, 1);
    EXPECT_EQ(openingPages + summaryPages, 63);
}

} // namespace
