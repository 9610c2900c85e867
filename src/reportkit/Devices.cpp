/*
 * Sends a report to PDF or to a printer, or returns its layout as JSON. The entry points call
 * Generate first, so the pages exist before anything is painted. Both kinds of output then set up
 * a device for the report's paper and hand it to paintRange. A PDF written to a named file goes
 * through writePdfFile, which puts the check against the input files and the commit around
 * paintPdf; a PDF for a caller's device goes straight to paintPdf.
 */
#include "errors/Errors.h"
#include "output/AtomicFile.h"
#include "output/FilePaths.h"
#include "reportkit/JsonDump.h"
#include "reportkit/PagePainter.h"
#include "reportkit/PdfMetadata.h"
#include "reportkit/Report.h"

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
    // The paper is held in thousandths of a millimetre: 210000 becomes 210 mm. ExactMatch keeps
    // that size instead of taking a standard one close to it.
    return QPageSize(QSizeF(report.PaperWidth / 1000.0, report.PaperHeight / 1000.0), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

// The pages [from, to] (1-based, inclusive, 0 meaning the end) onto any paged device.
void paintRange(const TppReport &report, QPagedPaintDevice &device, QPainter &painter, int from, int to)
{
    const int count = report.PageCount();
    const int first = from > 0 ? from : 1;
    // With 5 pages, from 2 and to 9 paint pages 2 to 5; from 7 leaves the loop empty and paints
    // nothing.
    const int last = to > 0 ? std::min(to, count) : count;
    bool firstPage = true;
    for (int n = first; n <= last; ++n) {
        // A paged device opens with its first page ready, so newPage comes only between pages;
        // before the first it would put out a blank sheet.
        if (!firstPage)
            device.newPage();
        firstPage = false;
        // Each page starts from the painter's unscaled state: the scaling set for one page ends
        // with the restore.
        painter.save();
        scaleToDevice(painter, device.logicalDpiX(), device.logicalDpiY());
        report.paintPage(n, painter);
        painter.restore();
    }
}

void paintPdf(const TppReport &report, QIODevice &out, int from, int to)
{
    const PdfDocumentInfo &info = report.PdfInfo;
    // The creation date is the one given, else the report's Clock, else the present time.
    const PdfMetadata metadata(info,
                               info.created.isValid() ? info.created
                               : report.Clock         ? report.Clock()
                                                      : QDateTime::currentDateTime(),
                               QStringLiteral("Qt ") + QString::fromLatin1(qVersion()));
    PdfTailTap tap(out);
    QPdfWriter writer(&tap);
    writer.setResolution(600);
    writer.setPageSize(pageSizeOf(report));
    writer.setPageOrientation(orientationOf(report));
    // The laid-out positions already include the report's margins, so the writer must add none.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(metadata.title);
    writer.setCreator(metadata.creator);
    if (info.form == PdfForm::ArchiveA1b) {
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setDocumentXmpMetadata(metadata.xmpPacket());
    } else {
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    }
    QPainter painter;
    if (!painter.begin(&writer))
        throw IOError(QStringLiteral("Não foi possível iniciar o PDF"));
    paintRange(report, writer, painter, from, to);
    painter.end(); // true even after failed writes: the device tells
    // A file whose writes failed is not committed; the device gives the system's reason.
    if (!tap.failed())
        appendInfoUpdate(out, tap, metadata.infoDictionary());
}

// Through a temporary file: the target is replaced only once every page is on disk.
void writePdfFile(const TppReport &report, const QString &fileName, int from, int to)
{
    // Comes before the output file is opened, so a refused target is left untouched.
    if (report.InputFiles)
        data::checkOutputs({fileName}, report.InputFiles());
    data::AtomicFile out(fileName);
    paintPdf(report, out.device(), from, to);
    out.commit();
}

} // namespace

void TppReport::WritePdf(const QString &fileName)
{
    Generate();
    writePdfFile(*this, fileName, 0, 0);
}

void TppReport::WritePdf(QIODevice &out)
{
    Generate();
    paintPdf(*this, out, 0, 0);
}

void TppReport::Print(const PrintOptions &options)
{
    Generate();
    if (!options.outputFile.isEmpty()) {
        // One copy: a file holds the pages once, whatever the copy count says.
        writePdfFile(*this, options.outputFile, options.fromPage, options.toPage);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!options.printerName.isEmpty())
        printer.setPrinterName(options.printerName);
    if (!printer.isValid())
        throw IOError(QStringLiteral("Nenhuma impressora disponível"));
    // Puts the origin at the corner of the paper, where the laid-out positions count from.
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(*this));
    printer.setPageOrientation(orientationOf(*this));
    // A copy count of zero or less prints one copy.
    printer.setCopyCount(std::max(1, options.copies));
    printer.setDocName(PdfInfo.title.isEmpty() ? QStringLiteral("Report") : PdfInfo.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw IOError(QStringLiteral("Não foi possível iniciar a impressora"));
    paintRange(*this, printer, painter, options.fromPage, options.toPage);
    painter.end();
}

QByteArray TppReport::DumpJson()
{
    return dumpJson(Generate());
}

} // namespace r10::reportkit
