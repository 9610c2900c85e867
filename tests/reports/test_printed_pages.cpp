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
};

struct Rect
{
    int x, y, w, h, pen;
};

struct Page
{
    std::vector<Text> texts;
    std::vector<Rect> boxes;
};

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
                page.texts.push_back({at("x"), at("y"), at("w"), at("h"), box[QStringLiteral("x")].toInt(),
                                      box[QStringLiteral("y")].toInt(), box[QStringLiteral("w")].toInt(),
                                      box[QStringLiteral("h")].toInt(), o[QStringLiteral("text")].toString(),
                                      o[QStringLiteral("scale")].toDouble(1.0),
                                      o[QStringLiteral("clipped")].toBool()});
            } else if (kind == QLatin1String("rect") && !o[QStringLiteral("color")].isNull() &&
                       o[QStringLiteral("color")] != o[QStringLiteral("fill")]) {
                // A bar outlined in its own colour has no border to share.
                page.boxes.push_back({at("x"), at("y"), at("w"), at("h"), at("pen")});
            }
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

// Every rule of a well-printed page, checked over the whole dump.
void expectWellPrinted(const std::vector<Page> &pages)
{
    int failures = 0;
    auto fail = [&](const std::string &message) {
        if (++failures <= 20)
            ADD_FAILURE() << message;
    };
    for (size_t n = 0; n < pages.size(); ++n) {
        const int page = static_cast<int>(n) + 1;
        const std::vector<Text> &texts = pages[n].texts;
        for (const Text &t : texts) {
            if (t.x < t.bx || t.x + t.w > t.bx + t.bw || t.y < t.by || t.y + t.h > t.by + t.bh)
                fail(where(page, t) + ": drawn outside its box");
            if (t.bx < kMargin || t.bx + t.bw > kPageWidth - kMargin || t.by < kMargin ||
                t.by + t.bh > kPageHeight - kMargin)
                fail(where(page, t) + ": box outside the printable area");
            if (t.clipped)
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
            if (t.bx == kMargin && t.y == kFooterTop + 17727)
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
