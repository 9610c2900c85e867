/*
 * Shows a report page by page, with a scrolling page view beside a list of thumbnails. The viewer
 * owns the page number, zoom and status; the page view asks it for the report and scale at each
 * paint, so a change of state needs a repaint and, when sizes change, new scroll ranges. Page
 * moves meet in setPage, which clamps the number, selects the thumbnail and announces the change.
 * The report's generation signals drive the status text and, at the end, a refresh of thumbnails
 * and page.
 */
#include "reportkit/viewer/Viewer.h"

#include "reportkit/PagePainter.h"
#include "reportkit/viewer/PrintSetupDialog.h"

#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QHash>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>

namespace r10::reportkit {

namespace {
const QColor kAroundPages(0xA0, 0xA0, 0xA0); // the system's button shadow
constexpr int kThumbWidth = 120;
} // namespace

// The scrolling page itself: paints the current page's display list at the viewer's scale.
class PageView : public QAbstractScrollArea
{
public:
    explicit PageView(TppViewer &viewer) : QAbstractScrollArea(&viewer), m_viewer(viewer)
    {
        setFrameShape(QFrame::NoFrame);
        // Clicking the page leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        verticalScrollBar()->setSingleStep(16);
        horizontalScrollBar()->setSingleStep(16);
    }

    QSize pageSizePx() const
    {
        const TppReport *report = m_viewer.Report();
        if (!report)
            return {};
        const double s = m_viewer.PixelsPerMicrometre();
        return {static_cast<int>(report->PageWidth() * s), static_cast<int>(report->PageHeight() * s)};
    }

    // Must run after a change of report, scale or view size. A page 800 pixels wide with a dead
    // space of 10 needs 820; in a view of 600 the bar runs from 0 to 220. A page that fits gets
    // the range 0 to 0.
    void updateScrollBars()
    {
        const QSize page = pageSizePx();
        const QSize area = viewport()->size();
        const int dead = m_viewer.DeadSpace;
        const int contentW = page.width() + 2 * dead;
        const int contentH = page.height() + 2 * dead;
        horizontalScrollBar()->setPageStep(area.width());
        horizontalScrollBar()->setRange(0, std::max(0, contentW - area.width()));
        verticalScrollBar()->setPageStep(area.height());
        verticalScrollBar()->setRange(0, std::max(0, contentH - area.height()));
        viewport()->update();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        updateScrollBars();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), kAroundPages);
        const TppReport *report = m_viewer.Report();
        const int n = m_viewer.AbsolutePageNo();
        // A number outside the report, such as 0 while it has no pages, leaves just the grey
        // ground.
        if (!report || n < 1 || n > report->PageCount())
            return;
        const QSize page = pageSizePx();
        const int dead = m_viewer.DeadSpace;
        // Centred when narrower than the view.
        const int x = page.width() + 2 * dead < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                                    : dead - horizontalScrollBar()->value();
        // The dead space scrolls along with the page, and a short page stays at the top, not
        // centred.
        const int y = dead - verticalScrollBar()->value();
        painter.fillRect(QRect(x, y, page.width(), page.height()), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The shift is in pixels, so it must come before the scale; the other way round it would
        // be shrunk to micrometres. From here on the page and PaintOverPage both draw in
        // micrometres.
        painter.translate(x, y);
        const double s = m_viewer.PixelsPerMicrometre();
        painter.scale(s, s);
        report->paintPage(n, painter);
        if (m_viewer.PaintOverPage)
            m_viewer.PaintOverPage(n, painter);
    }

private:
    TppViewer &m_viewer;
};

// Page thumbnails, painted when the list first shows them.
class ThumbnailModel : public QAbstractListModel
{
public:
    explicit ThumbnailModel(QObject *parent) : QAbstractListModel(parent) {}

    // Also called with the same report after a new generation: the reset makes the list ask again
    // for its rows, and the emptied cache keeps old thumbnails from showing.
    void setReport(const TppReport *report)
    {
        beginResetModel();
        m_report = report;
        m_cache.clear();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override
    {
        // A flat list: rows have no children, so a valid parent counts none.
        return parent.isValid() || !m_report ? 0 : m_report->PageCount();
    }

    // Row 0 is page 1. A thumbnail is rendered on the first request for its decoration and then
    // kept by page number, which is why the cache is mutable in this const method.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_report || !index.isValid())
            return {};
        const int n = index.row() + 1;
        if (role == Qt::DisplayRole)
            return QString::number(n);
        if (role == Qt::DecorationRole) {
            auto it = m_cache.constFind(n);
            if (it == m_cache.constEnd())
                it = m_cache.insert(n, render(n));
            return *it;
        }
        return {};
    }

private:
    QPixmap render(int n) const
    {
        // Fits the width and lets the height follow: a sheet of 210000 by 297000 micrometres
        // becomes 120 by 169 pixels.
        const double s = double(kThumbWidth) / std::max(1, m_report->PageWidth());
        QPixmap pixmap(kThumbWidth, static_cast<int>(m_report->PageHeight() * s));
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        painter.save();
        painter.scale(s, s);
        m_report->paintPage(n, painter);
        // Back to pixel coordinates, in which the edge below is drawn.
        painter.restore();
        // The sheet's edge, so a page stands out from the list also where it is blank.
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // The outline falls one pixel beyond the rectangle's width and height, so without the -1
        // its right and bottom sides would be lost.
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
        return pixmap;
    }

    const TppReport *m_report = nullptr;
    mutable QHash<int, QPixmap> m_cache;
};

int ViewerScrollBar::Position() const
{
    return m_bar->value();
}

void ViewerScrollBar::SetPosition(int position)
{
    m_bar->setValue(position); // QScrollBar clamps to its range
}

int ViewerScrollBar::Increment() const
{
    return m_bar->singleStep();
}

int ViewerScrollBar::Range() const
{
    // Gives the whole content length: a maximum of 220 plus a page step of 600 is 820. When all
    // fits, it is the view's own size.
    return m_bar->maximum() + m_bar->pageStep();
}

ViewerScrollBox::ViewerScrollBox(PageView *view)
    : m_view(view), m_vert(view->verticalScrollBar()), m_horz(view->horizontalScrollBar())
{
}

int ViewerScrollBox::ClientHeight() const
{
    return m_view->viewport()->height();
}

int ViewerScrollBox::ClientWidth() const
{
    return m_view->viewport()->width();
}

// The scroll box is built from m_view, so the class must declare m_view first, as members are
// initialised in order of declaration. Page view, list and model are children of the viewer and
// are deleted with it.
TppViewer::TppViewer(QWidget *parent)
    : QWidget(parent), m_view(new PageView(*this)), m_thumbnails(new QListView(this)),
      m_thumbModel(new ThumbnailModel(this)), m_scrollBox(std::make_unique<ViewerScrollBox>(m_view))
{
    m_thumbnails->setModel(m_thumbModel);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    // The list measures one item for all; otherwise it would ask for the decoration of each row to
    // lay them out, and so render the whole report at once.
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setIconSize(QSize(kThumbWidth, kThumbWidth));
    m_thumbnails->setFixedWidth(kThumbWidth + 40);
    m_thumbnails->setFocusPolicy(Qt::NoFocus);
    // The pages lie on the same grey as the page beside them, not on white.
    QPalette around = m_thumbnails->palette();
    around.setColor(QPalette::Base, kAroundPages);
    around.setColor(QPalette::Text, Qt::black);
    m_thumbnails->setPalette(around);
    connect(m_thumbnails, &QListView::clicked, this,
            [this](const QModelIndex &index) { GotoPage(index.row() + 1); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_thumbnails);
    layout->addWidget(m_view, 1);
}

TppViewer::~TppViewer() = default;

QWidget *TppViewer::PageArea() const
{
    return m_view->viewport();
}

// Null is accepted and leaves an empty view. The stored links cut just this viewer's three
// connections to the old report. The page number is set directly, without PageChange or a new
// status.
void TppViewer::SetReport(TppReport *report)
{
    for (const auto &link : m_reportLinks)
        disconnect(link);
    m_reportLinks.clear();
    m_report = report;
    m_thumbModel->setReport(report);
    if (report) {
        m_reportLinks << connect(report, &TppReport::generationStarted, this, &TppViewer::onGenerationStarted)
                      << connect(report, &TppReport::pageGenerated, this, &TppViewer::onPageGenerated)
                      << connect(report, &TppReport::generationFinished, this,
                                 &TppViewer::onGenerationFinished);
        m_thumbnails->setVisible(report->ThumbnailsEnabled && report->ThumbnailsVisible);
    }
    m_page = report && report->PageCount() > 0 ? 1 : 0;
    m_view->updateScrollBars();
}

int TppViewer::PageCount() const
{
    return m_report ? m_report->PageCount() : 0;
}

void TppViewer::setStatus(const QString &status)
{
    // Repeating the same text emits nothing.
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT StatusChange();
}

// Out-of-range numbers are clamped, so with 5 pages 0 becomes 1 and 6 becomes 5; callers can step
// past either end. Going to the page already shown still scrolls to its top and renews the status,
// but does not emit PageChange.
void TppViewer::setPage(int page)
{
    const int count = PageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 1, count);
    m_view->verticalScrollBar()->setValue(0);
    // Selecting a row in code does not emit clicked, so this does not come back through GotoPage.
    if (m_thumbnails->model()->rowCount() >= page)
        m_thumbnails->setCurrentIndex(m_thumbModel->index(page - 1));
    m_view->viewport()->update();
    setStatus(QStringLiteral("Página %1 de %2").arg(page).arg(count));
    if (page == m_page)
        return;
    // Stored before the signal, so its receivers already see the new page.
    m_page = page;
    Q_EMIT PageChange();
}

void TppViewer::FirstPage()
{
    setPage(1);
}

void TppViewer::PriorPage()
{
    setPage(m_page - 1);
}

void TppViewer::NextPage()
{
    setPage(m_page + 1);
}

void TppViewer::LastPage()
{
    setPage(PageCount());
}

void TppViewer::GotoPage(int page)
{
    setPage(page);
}

void TppViewer::onGenerationStarted()
{
    setStatus(QStringLiteral("Gerando página 1..."));
}

void TppViewer::onPageGenerated(int page)
{
    // Names the page that comes next: after page 3 it shows 4.
    setStatus(QStringLiteral("Gerando página %1...").arg(page + 1));
}

void TppViewer::onGenerationFinished(int count)
{
    // The model is reset first, because setPage below selects a row in it.
    m_thumbModel->setReport(m_report);
    m_view->updateScrollBars();
    // setPage does nothing without pages, so the empty report is handled here.
    if (count == 0) {
        m_page = 0;
        setStatus(QString());
        m_view->viewport()->update();
        return;
    }
    const int previous = m_page;
    m_page = 0; // the pages are new: announce the page even when its number stays
    // Returns to the page shown before, clamped to the new count: page 7 of a report that now has
    // 4 becomes 4.
    setPage(previous > 0 ? previous : 1);
}

double TppViewer::PixelsPerMicrometre() const
{
    const double dpi = logicalDpiX();
    // At 100 % and 96 dpi this is 96 / 25400, so a page 210000 micrometres wide takes 793 whole
    // pixels.
    if (!m_report || m_zoomSetting == ZoomSetting::Percentage)
        return m_zoomPercent / 100.0 * dpi / 25400.0;
    const QSize area = m_view->viewport()->size();
    // The dead space on both sides is taken off first, so the page and its margins fit without
    // scrolling sideways. The lower bounds of 1 keep the scale positive in a tiny view and avoid
    // dividing by zero.
    const double fitWidth =
        double(std::max(1, area.width() - 2 * DeadSpace)) / std::max(1, m_report->PageWidth());
    if (m_zoomSetting == ZoomSetting::PageWidth)
        return fitWidth;
    const double fitHeight =
        double(std::max(1, area.height() - 2 * DeadSpace)) / std::max(1, m_report->PageHeight());
    // The smaller scale lets the whole page fit both ways.
    return std::min(fitWidth, fitHeight);
}

void TppViewer::SetZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    m_view->updateScrollBars();
}

// Setting a percentage also leaves the fitting modes; values below 1 become 1.
void TppViewer::SetZoomPercentage(int percent)
{
    m_zoomPercent = std::max(1, percent);
    m_zoomSetting = ZoomSetting::Percentage;
    m_view->updateScrollBars();
}

void TppViewer::Print()
{
    if (!m_report)
        return;
    // A handler, when set, replaces the built-in dialog entirely.
    if (PrintHandler)
        PrintHandler(*m_report, this);
    else
        PrintWithDialog(*m_report, this);
}

} // namespace r10::reportkit
