#include "JsonDump.h"
#include "PagePainter.h"
#include "Report.h"
#include "data/Errors.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace r10::reportkit {

namespace {

QPageLayout::Orientation orientationOf(const TppReport &report)
{
    return report.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageSize pageSizeOf(const TppReport &report)
{
    return QPageSize(QSizeF(report.PaperWidth / 1000.0, report.PaperHeight / 1000.0), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

// The pages [from, to] (1-based, inclusive, 0 meaning the end) onto any paged device.
void paintRange(const TppReport &report, QPagedPaintDevice &device, QPainter &painter, int from, int to)
{
    const int count = report.PageCount();
    const int first = from > 0 ? from : 1;
    const int last = to > 0 ? std::min(to, count) : count;
    bool firstPage = true;
    for (int n = first; n <= last; ++n) {
        if (!firstPage)
            device.newPage();
        firstPage = false;
        painter.save();
        scaleToDevice(painter, device.logicalDpiX(), device.logicalDpiY());
        report.paintPage(n, painter);
        painter.restore();
    }
}

} // namespace

void TppReport::WritePdf(const QString &fileName)
{
    Generate();
    {
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw IOError(QStringLiteral("Cannot write '%1': %2").arg(fileName, probe.errorString()));
    }
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setPageSize(pageSizeOf(*this));
    writer.setPageOrientation(orientationOf(*this));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Report"));
    writer.setCreator(QStringLiteral("R10"));
    QPainter painter(&writer);
    paintRange(*this, writer, painter, 0, 0);
    if (!painter.end())
        throw IOError(QStringLiteral("Cannot write '%1'").arg(fileName));
}

void TppReport::Print(const PrintOptions &options)
{
    Generate();
    QPrinter printer(QPrinter::HighResolution);
    if (!options.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFile);
    } else if (!options.printerName.isEmpty()) {
        printer.setPrinterName(options.printerName);
    }
    if (!printer.isValid())
        throw IOError(QStringLiteral("No printer is available"));
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(*this));
    printer.setPageOrientation(orientationOf(*this));
    printer.setCopyCount(std::max(1, options.copies));
    printer.setDocName(QStringLiteral("Report"));
    QPainter painter;
    if (!painter.begin(&printer))
        throw IOError(QStringLiteral("The printer could not be started"));
    paintRange(*this, printer, painter, options.fromPage, options.toPage);
    painter.end();
}

QByteArray TppReport::DumpJson()
{
    return dumpJson(Generate());
}

} // namespace r10::reportkit
