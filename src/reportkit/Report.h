#pragma once

#include "reportkit/Band.h"
#include "reportkit/DisplayList.h"
#include "reportkit/PdfInfo.h"
#include "reportkit/Pipeline.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class QThread;

namespace r10::reportkit {

class GlyphTables;

enum class ColumnTraversal
{
    TopToBottom,
    LeftToRight
};

// What the main report and its child reports share: a pipeline, bands, groups and columns.
class TppCustomReport
{
public:
    TppCustomReport() = default;
    virtual ~TppCustomReport();
    TppCustomReport(const TppCustomReport &) = delete;
    TppCustomReport &operator=(const TppCustomReport &) = delete;

    // Bands are created on first use; a report prints only the bands it has.
    TppBand &TitleBand() { return band(BandKind::Title); }
    TppBand &HeaderBand() { return band(BandKind::Header); }
    TppBand &ColumnHeaderBand() { return band(BandKind::ColumnHeader); }
    TppBand &DetailBand() { return band(BandKind::Detail); }
    TppBand &ColumnFooterBand() { return band(BandKind::ColumnFooter); }
    TppBand &SummaryBand() { return band(BandKind::Summary); }
    TppBand &FooterBand() { return band(BandKind::Footer); }
    TppBand *FindBand(BandKind kind) const;

    TppGroup &AddGroup(const QString &breakName);
    const std::vector<std::unique_ptr<TppGroup>> &Groups() const { return m_groups; }

    PipelinePtr DataPipeline;
    std::function<void()> BeforePrint;

    // Column layout of the detail rows: N columns at the given offsets from the report's left
    // edge (LeftMargin included), down then across or across then down.
    int Columns = 1;
    std::vector<Um> ColumnPositions;
    Um ColumnWidth = 0;
    ColumnTraversal Traversal = ColumnTraversal::TopToBottom;
    Um LeftMargin = 0;

private:
    TppBand &band(BandKind kind);

    std::map<BandKind, std::unique_ptr<TppBand>> m_bands;
    std::vector<std::unique_ptr<TppGroup>> m_groups;
};

class TppChildReport : public TppCustomReport
{
};

struct PrintOptions
{
    QString printerName; // empty: the default printer
    QString outputFile;  // set: print to this PDF file instead
    int fromPage = 0;    // inclusive range; 0 for all pages
    int toPage = 0;
    int copies = 1;
};

// The main report: paper, page bands and the outputs. Every output generates the pages afresh,
// so every band event runs again for each preview and each print.
class TppReport : public QObject, public TppCustomReport
{
    Q_OBJECT
public:
    explicit TppReport(QObject *parent = nullptr);
    ~TppReport() override;

    // Paper, as laid out (landscape swaps width and height of the portrait sheet).
    Um PaperWidth = mm(210);
    Um PaperHeight = mm(297);
    bool Landscape = true;
    Um MarginLeft = mm(6.35);
    Um MarginTop = mm(6.35);
    Um MarginRight = mm(6.35);
    Um MarginBottom = mm(6.35);
    bool CachePages = true;
    bool ThumbnailsEnabled = true;
    bool ThumbnailsVisible = true;
    bool AllowPrintToFile = true;
    QString DeviceType = QStringLiteral("Screen");          // "Screen" or "Printer"
    QString DefaultFileName = QStringLiteral("Report.pdf"); // in the user's documents folder
    // The clock behind the print-date variable; tests pin it.
    std::function<QDateTime()> Clock;
    // While the page footer prints: the row of the main pipeline whose bands printed last on
    // that page, whose values the footer's data texts show; -1 on a page that printed no row
    // (the summary's), where they show the last row printed.
    int PageRecord = -1;
    // What every PDF written and every printer job says about the document, and the PDF's form.
    PdfDocumentInfo PdfInfo;
    // Files the report reads while it runs (an embedded database): no output may be one of them.
    std::function<QStringList()> InputFiles;

    Um PageWidth() const { return Landscape ? PaperHeight : PaperWidth; }
    Um PageHeight() const { return Landscape ? PaperWidth : PaperHeight; }

    // Runs the report (events included) and keeps the pages. Exceptions from band events leave
    // here after the partial pages are dropped.
    const Document &Generate();
    const Document &Pages() const { return *m_pages; }
    int PageCount() const { return m_pages->pageCount(); }

    // The preview's entry: generate for the screen, or print when the device is the printer.
    void PrintToDevices();

    // Paints page n (1-based) with the painter's coordinates in micrometres.
    void paintPage(int n, QPainter &painter) const;

    // Outputs; each one generates afresh.
    void Print(const PrintOptions &options);
    // The file is replaced only when every write succeeded; IOError with the system's reason.
    void WritePdf(const QString &fileName);
    // Into an open device; its owner checks the writes (see data::AtomicFile).
    void WritePdf(QIODevice &out);
    QByteArray DumpJson();

    QString DefaultOutputPath() const;

Q_SIGNALS:
    void generationStarted();
    void pageGenerated(int pageNumber);
    void generationFinished(int pageCount);

private:
    std::unique_ptr<Document> m_pages;
    // The fonts' glyph tables of the thread that made them, kept from page to page.
    mutable std::unique_ptr<GlyphTables> m_glyphs;
    mutable const QThread *m_glyphsThread = nullptr;
};

} // namespace r10::reportkit
