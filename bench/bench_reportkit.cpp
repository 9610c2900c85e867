// Generation and PDF cost of a long two-column list, the shape of the pH report's item list.
// Prints the figures for 200 and 400 pages; the cost should grow linearly with the rows.

#include "ProcessFigures.h"
#include "reportkit/MemoryPipeline.h"
#include "reportkit/Report.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace r10::reportkit;

namespace {

// Edges are in millimetres from the left of a list column; mm() converts them where the cells are
// placed.
struct Column
{
    double left;
    double right;
    const char *caption;
    TextAlign align;
};

// Neighbouring cells overlap by about 0.27 mm (Lote ends at 6.879, Seq. starts at 6.615), so their
// borders fall together instead of leaving a gap. The order must match the field list in
// buildReport, which pairs the two by index.
const Column kColumns[] = {{0, 6.879, "Lote", TextAlign::Right},
                           {6.615, 14.815, "Seq.", TextAlign::Center},
                           {14.55, 23.28, "Banda", TextAlign::Center},
                           {23.016, 38.891, "Habilitação", TextAlign::Center},
                           {38.626, 58.47, "SISBOV", TextAlign::Center},
                           {58.206, 66.673, "pH", TextAlign::Right},
                           {66.408, 122.242, "Conforme Para", TextAlign::Center},
                           {121.973, 141.552, "Motivo", TextAlign::Center}};

// Draws the cell border as a separate shape and insets the text within it. The caller must already
// have added the text to the same band. For Lote the text runs from 0.3 to 6.579 mm inside a box
// from 0 to 6.879.
void boxedText(TppBand &band, const Column &c, double height, TppText &text)
{
    auto &box = band.Add<TppShape>();
    box.Left = mm(c.left);
    box.Width = mm(c.right - c.left);
    box.Height = mm(height);
    // Lets the border follow the row when a wrapped value makes the band taller.
    box.StretchWithParent = true;
    text.Left = mm(c.left + 0.3);
    text.Width = mm(c.right - c.left - 0.6);
    text.Height = mm(height - 0.5);
    text.Top = mm(0.3);
    text.Alignment = c.align;
    text.Font.size = 7;
}

std::unique_ptr<TppReport> buildReport(int rows)
{
    auto report = std::make_unique<TppReport>();
    report->HeaderBand().Height = mm(47.625);
    auto &title = report->HeaderBand().Add<TppLabel>();
    title.Caption = QStringLiteral("Registro de pH em Meias Carcaças");
    title.Font = FontSpec{QStringLiteral("Arial"), 14, true, false};
    title.Left = mm(186.267);
    title.Width = mm(97.367);
    title.Top = mm(11.113);
    title.Alignment = TextAlign::Right;
    report->FooterBand().Height = mm(22.49);
    auto &page = report->FooterBand().Add<TppSystemVariable>();
    page.Type = TppSystemVariable::VarType::PageNoDesc;
    page.Left = mm(268.553);
    page.Width = mm(15);
    page.Top = mm(19.315);

    auto pipeline = std::make_shared<MemoryPipeline>(QStringList{
        QStringLiteral("LOTE"), QStringLiteral("SEQ"), QStringLiteral("BANDA"), QStringLiteral("HAB"),
        QStringLiteral("SISBOV"), QStringLiteral("PH"), QStringLiteral("STATUS"), QStringLiteral("MOTIVO")});
    // Values follow the order of the field names above and depend only on i, so runs are
    // repeatable. Row 41 gives lot 2, sequence 21, side B, pH 6.0 and an empty reason; row 42 is
    // divisible by 7 and gets "12,15".
    for (int i = 0; i < rows; ++i)
        pipeline->AddRow(QVariantList{
            i / 40 + 1, i / 2 + 1, i % 2 ? QStringLiteral("B") : QStringLiteral("A"), QStringLiteral("UE"),
            QStringLiteral("%1").arg(105000000000000LL + i), 5.5 + (i % 9) / 10.0,
            QStringLiteral("UE, CHINA, EUA, CHILE"), i % 7 ? QString() : QStringLiteral("12,15")});

    report->DetailBand().Height = mm(3.704);
    // The whole list hangs on this one subreport; the outer report gets no data pipeline of its
    // own.
    auto &sub = report->DetailBand().Add<TppSubReport>();
    sub.KeepTogether = true;
    TppChildReport &child = sub.Report();
    child.DataPipeline = pipeline;
    child.Columns = 2;
    // The second column starts at 142.748 mm, just clear of the last cell's right edge at 141.552.
    child.ColumnPositions = {0, mm(142.748)};
    child.ColumnWidth = mm(144.69);
    child.LeftMargin = mm(1.27);
    child.ColumnHeaderBand().Height = mm(7.144);
    child.DetailBand().Height = mm(3.704);
    child.DetailBand().HeightMode = PrintHeight::Dynamic;
    const QStringList fields = {QStringLiteral("LOTE"),   QStringLiteral("SEQ"),    QStringLiteral("BANDA"),
                                QStringLiteral("HAB"),    QStringLiteral("SISBOV"), QStringLiteral("PH"),
                                QStringLiteral("STATUS"), QStringLiteral("MOTIVO")};
    // The bound must equal the length of both kColumns and fields.
    for (int i = 0; i < 8; ++i) {
        auto &caption = child.ColumnHeaderBand().Add<TppLabel>();
        // The captions are UTF-8 bytes with accented letters, hence the explicit decoding.
        caption.Caption = QString::fromUtf8(kColumns[i].caption);
        caption.Font.bold = true;
        boxedText(child.ColumnHeaderBand(), kColumns[i], 7.144, caption);
        auto &value = child.DetailBand().Add<TppDBText>();
        value.DataField = fields[i];
        // Index 5 is PH, shown with two decimals.
        if (i == 5)
            value.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
        if (i == 6) {
            value.WordWrap = true;
            value.Stretch = true;
            value.Font.size = 6;
        }
        boxedText(child.DetailBand(), kColumns[i], 3.704, value);
    }
    return report;
}

using benchfigures::cpuSeconds;

long peakRssMb()
{
    return static_cast<long>(benchfigures::peakMiB());
}

// The PDF times exclude generation; run subtracts it.
struct Figures
{
    int pages;
    qint64 generateMs;
    qint64 pdfMs;
    qint64 pdfBytes;
    qint64 generateCpuMs;
    qint64 pdfCpuMs;
};

// WritePdf repeats the generation, so its cost is the total less the first pass: 300 ms to
// generate and 900 ms in WritePdf count as 600 ms for the PDF. This assumes both passes cost about
// the same. Building the report and its rows stays outside the timing.
Figures run(int rows, const QString &pdf)
{
    auto report = buildReport(rows);
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuSeconds();
    report->Generate();
    const qint64 generate = t.elapsed();
    const double cpu1 = cpuSeconds();
    t.restart();
    report->WritePdf(pdf); // generates again, then writes
    const qint64 total = t.elapsed();
    const double cpu2 = cpuSeconds();
    const auto generateCpu = static_cast<qint64>((cpu1 - cpu0) * 1000);
    const auto pdfCpu = static_cast<qint64>((cpu2 - cpu1) * 1000) - generateCpu;
    return {report->PageCount(), generate, total - generate, QFileInfo(pdf).size(), generateCpu, pdfCpu};
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QGuiApplication constructor, which picks the platform plugin. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Removed with its PDFs on return, so file sizes are read inside run.
    QTemporaryDir dir;
    // About 64 rows a page.
    const Figures small = run(200 * 64, dir.filePath(QStringLiteral("200.pdf")));
    // Read before the larger run, because a process-wide peak never falls again.
    const long peakAfterSmall = peakRssMb();
    const Figures large = run(400 * 64, dir.filePath(QStringLiteral("400.pdf")));
    // Wall-clock figures suffer when other work shares the machine; the CPU figures do not.
    std::printf("pages  generate_ms  generate_cpu_ms  pdf_ms  pdf_cpu_ms  pdf_kib\n");
    for (const Figures &f : {small, large})
        std::printf("%5d  %11lld  %15lld  %6lld  %10lld  %7lld\n", f.pages, f.generateMs, f.generateCpuMs,
                    f.pdfMs, f.pdfCpuMs, f.pdfBytes / 1024);
    // Ratios use wall-clock times, and the floor of 1 ms avoids dividing by zero: 400 ms against
    // 820 ms prints 2.05x.
    std::printf("growth 400/200: generate %.2fx, pdf %.2fx (linear is 2.00x)\n",
                double(large.generateMs) / std::max<qint64>(1, small.generateMs),
                double(large.pdfMs) / std::max<qint64>(1, small.pdfMs));
    std::printf("peak memory: %ld MiB after 200 pages, %ld MiB after 400 pages\n", peakAfterSmall,
                peakRssMb());
    // Printed for the reader to compare; the exit status does not depend on them.
    std::printf("targets: 200 pages generate < 1000 ms, PDF < 2000 ms, peak memory < 200 MiB\n");
    return 0;
}
