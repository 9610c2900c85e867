/*
 * Keeps a report's bands and groups, runs its generation and paints the finished pages. Generate
 * fills a separate document through generateReport and moves it into m_pages only on success;
 * paintPage and PageCount read m_pages, so there is nothing to paint before a successful run.
 */
#include "reportkit/Report.h"

#include "reportkit/Generator.h"
#include "reportkit/GlyphTable.h"
#include "reportkit/PagePainter.h"

#include <QPainter>
#include <QStandardPaths>
#include <QThread>

namespace r10::reportkit {

TppSubReport::TppSubReport()
    : TppComponent(ElementKind::SubReport), m_report(std::make_unique<TppChildReport>())
{
}
TppSubReport::~TppSubReport() = default;

TppCustomReport::~TppCustomReport() = default;

TppBand &TppCustomReport::band(BandKind kind)
{
    auto &slot = m_bands[kind];
    if (!slot)
        slot = std::make_unique<TppBand>(kind);
    return *slot;
}

// Unlike band(), this does not create a missing band, so asking for one cannot add it to the
// report.
TppBand *TppCustomReport::FindBand(BandKind kind) const
{
    const auto it = m_bands.find(kind);
    return it == m_bands.end() ? nullptr : it->second.get();
}

// The group is held by pointer, so the returned reference stays valid when later groups make the
// vector grow.
TppGroup &TppCustomReport::AddGroup(const QString &breakName)
{
    m_groups.push_back(std::make_unique<TppGroup>());
    m_groups.back()->BreakName = breakName;
    return *m_groups.back();
}

TppReport::TppReport(QObject *parent) : QObject(parent), m_pages(std::make_unique<Document>()) {}
TppReport::~TppReport() = default;

const Document &TppReport::Generate()
{
    // Emitted while the old pages still exist; the next step destroys them, along with whatever
    // earlier references from Generate or Pages point to.
    Q_EMIT generationStarted();
    // The old pages go first: two generations of a long report side by side double the memory.
    m_pages = std::make_unique<Document>();
    auto doc = std::make_unique<Document>();
    try {
        const QDateTime now = Clock ? Clock() : QDateTime::currentDateTime();
        generateReport(*this, *doc, now, [this](int page) { Q_EMIT pageGenerated(page); });
    } catch (...) {
        m_pages = std::make_unique<Document>();
        // Listeners get their finishing signal on failure too, with 0 pages, before the exception
        // goes on to the caller.
        Q_EMIT generationFinished(0);
        throw;
    }
    m_pages = std::move(doc);
    Q_EMIT generationFinished(m_pages->pageCount());
    return *m_pages;
}

void TppReport::PrintToDevices()
{
    if (DeviceType.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0)
        Print(PrintOptions{});
    else
        Generate();
}

void TppReport::paintPage(int n, QPainter &painter) const
{
    if (n < 1 || n > m_pages->pageCount())
        return;
    // Font engines belong to the thread that loaded them: another thread paints with its own.
    if (!m_glyphs) {
        m_glyphs = std::make_unique<GlyphTables>();
        m_glyphsThread = QThread::currentThread();
    }
    // The kept tables stay with the first thread that painted; a null pointer tells
    // paintDisplayPage to do without them.
    GlyphTables *tables = m_glyphsThread == QThread::currentThread() ? m_glyphs.get() : nullptr;
    paintDisplayPage(*m_pages, m_pages->pages[static_cast<size_t>(n - 1)], painter, tables);
}

QString TppReport::DefaultOutputPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
           DefaultFileName;
}

} // namespace r10::reportkit
