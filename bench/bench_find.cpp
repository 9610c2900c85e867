// Find in the preview and the spreadsheet file on the 10,000-head demo day (about 500 pages):
// opening the find row folds every page's texts once; then every keystroke of a SISBOV number,
// a lot and a pH typed as the user types them runs a search of the whole report (a lone
// character is searched as typed only for whole cells; otherwise on Enter, timed apart) (and the
// occurrence list reads the printed row of each occurrence); then the CSV of the day.
// Prints figures; not a pass/fail check. Target: each keystroke's search at most 50 ms.
#include "BenchDemo.h"
#include "reportkit/TextSearch.h"
#include "reports/R10Controls.h"
#include "reports/R10Ocorrencias.h"
#include "reports/R10Planilha.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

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
    const int heads = argc > 1 ? std::atoi(argv[1]) : 10000;
    benchdemo::makeDemoDay(path, heads > 0 ? heads : 10000);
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
    {
        QElapsedTimer t;
        t.start();
        index.prepare();
        std::printf("opening the find row (folds every page): %.1f ms\n", msSince(t));
    }
    std::printf("%-34s %9s %9s\n", "keystroke", "ms", "found");
    double worst = 0;      // searches that run as the user types
    double worstEnter = 0; // a lone character, searched on Enter
    auto typed = [&](const char *what, const QString &text, bool wholeCell) {
        for (qsizetype n = 1; n <= text.size(); ++n) {
            QElapsedTimer t;
            t.start();
            const std::size_t found = index.find(text.left(n), wholeCell).size();
            const double ms = msSince(t);
            const bool onEnter = n == 1 && !wholeCell;
            (onEnter ? worstEnter : worst) = std::max(onEnter ? worstEnter : worst, ms);
            std::printf("%-20s %-13s %9.2f %9zu%s\n", what, qPrintable(text.left(n)), ms, found,
                        onEnter ? "  (on Enter)" : "");
        }
    };
    typed("SISBOV", sisbov, false);
    typed("lot", QStringLiteral("3"), false);
    typed("lot, whole cell", QStringLiteral("3"), true);
    typed("pH, whole cell", QStringLiteral("5,8"), true);
    typed("chamber", QStringLiteral("câmara"), false);
    typed("a miss", QStringLiteral("Não existe"), false);
    std::printf("slowest search while typing: %.2f ms (target: 50 ms)\n", worst);
    std::printf("slowest lone character on Enter: %.2f ms\n", worstEnter);

    // The occurrence list of a common text: one printed row read per occurrence.
    const std::vector<r10::reportkit::TextMatch> many = index.find(QStringLiteral("3"), true);
    const auto columns = r10::reports::ColunasDasOcorrencias();
    QElapsedTimer list;
    list.start();
    for (const auto &m : many)
        (void)columns.read(doc, m);
    std::printf("occurrence list of %zu lines: %.1f ms\n", many.size(), msSince(list));

    QElapsedTimer t;
    t.start();
    const int rows =
        r10::reports::EscrevePlanilhaCsv(window.Execucao(), dir.filePath(QStringLiteral("dia.csv")));
    std::printf("csv: %d rows in %.1f ms\n", rows, msSince(t));
    return 0;
}
