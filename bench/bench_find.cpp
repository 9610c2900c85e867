// Find in the preview and the spreadsheet file on the 1,200-head demo day (about 60 pages):
// the first search folds every page's texts, later ones only scan; then the CSV of the day.
// Prints figures; not a pass/fail check. Target: a search of the whole report well under 100 ms.
#include "BenchDemo.h"
#include "reportkit/TextSearch.h"
#include "reports/R10Controls.h"
#include "reports/R10Planilha.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double msSince(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// A SISBOV number printed near the end of the report: the search the inspector makes.
QString lastSisbov(const r10::reportkit::Document &doc)
{
    for (auto page = doc.pages.rbegin(); page != doc.pages.rend(); ++page)
        for (const auto &item : page->items)
            if (item.text.size() >= 12 && item.text.front().isDigit())
                return item.text;
    return QStringLiteral("000000000000000");
}

} // namespace

int main(int argc, char **argv)
{
    benchdemo::preferOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!benchdemo::useFolder(dir, "bench_find"))
        return 1;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    benchdemo::makeDemoDay(path, 1200);
    const auto session = benchdemo::openSession(path);

    r10::reports::TF_RMapaRegistroPHV6 window(nullptr, session->DBXConnection);
    window.FormShow(&window);
    window.cxDateEditDataAbate->setDate(benchdemo::kDay);
    window.PreparaRelatorio();
    const r10::reportkit::Document &doc = window.ppRelatorio()->Generate();
    std::size_t texts = 0;
    for (const auto &page : doc.pages)
        texts += page.items.size();
    std::printf("report: %d pages, %zu display items\n", doc.pageCount(), texts);

    const QString sisbov = lastSisbov(doc);
    r10::reportkit::TextSearchIndex index(doc);
    std::printf("%-28s %9s %9s\n", "search", "ms", "found");
    auto timed = [&](const char *what, const QString &needle) {
        QElapsedTimer t;
        t.start();
        const std::size_t found = index.find(needle).size();
        std::printf("%-28s %9.2f %9zu\n", what, msSince(t), found);
    };
    timed("first (folds every page)", sisbov);
    timed("the same SISBOV again", sisbov);
    timed("\"camara\" (accents folded)", QStringLiteral("camara"));
    timed("\"UE\" (on every row)", QStringLiteral("UE"));
    timed("a miss", QStringLiteral("Não existe no relatório"));

    QElapsedTimer t;
    t.start();
    const int rows = r10::reports::EscrevePlanilhaCsv(window, dir.filePath(QStringLiteral("dia.csv")));
    std::printf("csv: %d rows in %.1f ms\n", rows, msSince(t));
    std::printf("target: every search of the whole report well under 100 ms\n");
    return 0;
}
