/*
 * Lays out a report as pages of positioned drawing items. Generator::run walks the main pipeline
 * row by row. Each band is first rendered, which runs its events and measures its items in the
 * band's own coordinates, and then placed through a Flow, whose hooks start and end the pages.
 * Sub-reports are rendered whole before they are placed, so a placement can be tried on a dry run
 * without running events again. Rendering reads shared state such as m_area and m_readRecord,
 * which has to be set beforehand. Page-count texts are filled in after the last page.
 */
#include "reportkit/Generator.h"

#include "reportkit/DisplayFormat.h"
#include "reportkit/Paginate.h"
#include "reportkit/Report.h"
#include "reportkit/TextFit.h"
#include "reportkit/TextMeasure.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

namespace r10::reportkit {

QString pageNoText(int page, int count)
{
    return QStringLiteral("Página %1 de %2").arg(page).arg(count);
}

namespace {

// Declared ahead because the types nest in a circle: a band holds child reports, whose titles and
// summaries are bands again.
struct ChildContent;

struct NestedChild
{
    // Not owned; placing still needs the element's Left, Top, Height and ShiftRelativeTo.
    const TppSubReport *sub = nullptr;
    std::unique_ptr<ChildContent> content;
};

// A frame or rule that follows the height of the band holding it, keeping its designed
// distance to the band's bottom (negative: ends above it; positive: overlaps what follows).
struct Stretching
{
    // An index stays right while the vector of items grows; a pointer would not.
    size_t index = 0; // in the band's items
    Um below = 0;
};

// One printed instance of a band: its own items, measured, and the child reports it holds.
struct BandInstance
{
    Block block;
    std::vector<Stretching> stretching;
    std::vector<NestedChild> nested;
    // Where each element ended, for the elements placed below the ones that grew.
    std::vector<std::pair<const TppComponent *, Um>> bottoms;
};

// Gives the band's stretching frames their height; they keep their place in the drawing order,
// so a filled cell stays under its text.
void stretchFrames(std::vector<DisplayItem> &items, const std::vector<Stretching> &stretching, Um height)
{
    for (const Stretching &s : stretching) {
        DisplayItem &item = items[s.index];
        // In a band 9000 high, a frame at y = 1000 with below = -500 becomes 7500 high. A band
        // that ends above the frame's top gives 0, not a negative height.
        item.h = std::max(0, height + s.below - item.y);
    }
}

// A child report rendered but not yet placed. Rows and column bands are flattened to plain blocks
// for placeColumns; title and summary, none or one of each, stay band instances, so sub-reports
// inside them can still flow over pages.
struct ChildContent
{
    bool keepTogether = false;
    ColumnSpec columns;
    std::vector<BandInstance> title;
    std::optional<Block> columnHeader;
    std::optional<Block> columnFooter;
    std::vector<Block> rows;
    std::vector<BandInstance> summary;
};

DisplayItem rectItem(Um x, Um y, Um w, Um h, std::optional<QColor> pen, std::optional<QColor> brush,
                     Um penWidth)
{
    DisplayItem item;
    item.kind = ItemKind::Rect;
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    item.color = pen;
    item.fill = brush;
    item.penWidth = penWidth;
    return item;
}

// The hooks handed to m_flow capture this, so the object must stay where it was built;
// generateReport makes one for a single run.
class Generator
{
public:
    Generator(TppReport &report, Document &doc, const QDateTime &printTime,
              const std::function<void(int)> &pageDone)
        : m_report(report), m_doc(doc), m_printTime(printTime), m_pageDone(pageDone),
          m_flow(doc, Flow::Hooks{[this] { startPage(); }, [this] { endPage(); }, [this] { placed(); }})
    {
    }

    void run();

private:
    // Rendering: runs the events and measures.
    std::optional<BandInstance> renderBand(TppBand &band, const TppCustomReport &owner);
    void renderElement(TppComponent &element, const TppCustomReport &owner, BandInstance &out, Um &bottom);
    // One per element kind; those that return a height return the element's printed height.
    Um renderLabel(TppLabel &label, std::vector<DisplayItem> &items);
    Um renderDBText(TppDBText &text, const TppCustomReport &owner, std::vector<DisplayItem> &items);
    Um renderDBCalc(TppDBCalc &calc, std::vector<DisplayItem> &items);
    Um renderSystemVariable(TppSystemVariable &var, std::vector<DisplayItem> &items);
    void renderShape(TppShape &shape, BandInstance &out);
    void renderLine(TppLine &line, BandInstance &out);
    void renderImage(TppImage &image, std::vector<DisplayItem> &items);
    Um renderRegion(TppRegion &region, const TppCustomReport &owner, BandInstance &out);
    void renderSubReport(TppSubReport &sub, BandInstance &out);
    // A frame that stretches with its parent follows the band's (or region's) final height.
    void addItem(BandInstance &out, const TppComponent &element, DisplayItem item, bool stretchWithParent);
    Um renderText(TppText &element, const QString &text, std::vector<DisplayItem> &out);
    QVariant fieldValue(Pipeline *pipeline, const QString &field) const;
    std::unique_ptr<ChildContent> renderChild(TppSubReport &sub);
    std::vector<TppDBCalc *> calcsOf(TppCustomReport &report);
    void accumulate(const std::vector<TppDBCalc *> &calcs, const TppCustomReport &owner);
    Block flatten(BandInstance &band);

    // Placement.
    void placeBand(Flow &flow, BandInstance &band, Um x);
    void placeHeaders(std::vector<BandInstance> &headers, Um x);
    void placeWithHeaders(std::vector<BandInstance> &headers, BandInstance &detail, Um x);
    void placeBandFlowing(Flow &flow, BandInstance &band, Um x);
    void placeChild(Flow &flow, ChildContent &child, Um x);
    void placeChildFlowing(Flow &flow, ChildContent &child, Um x);
    bool fits(const Flow &flow, const std::function<void(Flow &)> &placement, bool freshPage) const;

    void startPage();
    void endPage();
    // Notes the row being placed as the last one printed, both on this page and in the report.
    // While m_placing is -1, as for title and summary, both records stay as they are.
    void placed()
    {
        if (m_placing >= 0)
            m_pageRecord = m_lastRecord = m_placing;
    }
    void resolvePageCount();
    QString visiblePart(const FontSpec &font, const QString &line, const LineFit &fit);
    QString cutList(const TppText &element, const QString &text, Um width);

    TppReport &m_report;
    Document &m_doc;
    QDateTime m_printTime;
    // A reference: the caller's function has to live as long as the generator.
    const std::function<void(int)> &m_pageDone;
    Flow m_flow;
    TextMeasure m_text;
    // Where the body of the newest page starts, below its header; fits uses it to try a placement
    // as if on a fresh page.
    Um m_freshTop = 0;
    int m_detailsOnPage = 0;
    size_t m_largestPage = 0; // items on the fullest page so far
    // The printable area across the band being rendered, in its own coordinates.
    Span m_area;
    // Designed bottom of the band or region whose elements are being rendered.
    Um m_parentBottom = 0;
    // The main pipeline's row whose bands are being placed, and the last one on this page.
    int m_placing = -1;
    int m_pageRecord = -1;
    int m_lastRecord = -1;
    // Set while the page footer renders: its data texts read this row of the main pipeline.
    int m_readRecord = -1;
};

void Generator::run()
{
    m_doc = Document{};
    m_doc.pageWidth = m_report.PageWidth();
    m_doc.pageHeight = m_report.PageHeight();
    m_doc.landscape = m_report.Landscape;

    // Runs before any band is looked up or rendered, so bands it hides or changes are already so
    // on the first page.
    if (m_report.BeforePrint)
        m_report.BeforePrint();

    // Comes before the first page starts: calcsOf also sets the totals to 0, and the page header
    // rendered by startPage may print one.
    const std::vector<TppDBCalc *> calcs = calcsOf(m_report);
    const Um x = m_report.MarginLeft;
    m_flow.startFirstPage();

    auto print = [&](TppBand *band) {
        if (!band)
            return;
        // Without the atTop test a title that asks for a new page would leave an empty page before
        // it.
        if (band->NewPage && !m_flow.atTop())
            m_flow.breakPage();
        if (auto instance = renderBand(*band, m_report))
            placeBand(m_flow, *instance, x);
    };

    print(m_report.FindBand(BandKind::Title));

    const auto &groups = m_report.Groups();
    Pipeline *pipeline = m_report.DataPipeline.get();
    // Without a pipeline the report is one row long: detail prints once, and each group opens and
    // closes once. With an empty pipeline no detail or group band prints, but title and summary
    // still do.
    const int rows = pipeline ? pipeline->RecordCount() : 1;
    // Index of the outermost group whose field differs between rows a and b, or groups.size() when
    // none does. With two groups, a change in the inner field alone gives 1; a change in the outer
    // gives 0, so the inner group starts anew even if its own value stayed the same.
    auto breakLevel = [&](int a, int b) {
        for (size_t g = 0; g < groups.size(); ++g) {
            if (pipeline->FieldValueAt(a, groups[g]->BreakName) !=
                pipeline->FieldValueAt(b, groups[g]->BreakName))
                return g;
        }
        return groups.size();
    };

    TppBand *detail = m_report.FindBand(BandKind::Detail);
    for (int r = 0; r < rows; ++r) {
        if (pipeline)
            pipeline->MoveTo(r);
        // Set before the row's bands are placed, so that the placed hook records this row.
        m_placing = pipeline ? r : -1;
        const size_t firstHeader = (r == 0 || !pipeline) ? 0 : breakLevel(r - 1, r);
        // Group headers wait for the row they head: a header is never left at the foot of a
        // page whose first row went on to the next.
        std::vector<BandInstance> headers;
        for (size_t g = firstHeader; g < groups.size(); ++g) {
            TppGroup &group = *groups[g];
            if (group.NewPage && !m_flow.atTop()) {
                placeHeaders(headers, x);
                m_flow.breakPage();
            }
            if (auto instance = renderBand(group.Header, m_report))
                headers.push_back(std::move(*instance));
        }
        if (detail) {
            if (detail->PrintCount > 0 && m_detailsOnPage >= detail->PrintCount)
                m_flow.breakPage();
            if (auto instance = renderBand(*detail, m_report)) {
                placeWithHeaders(headers, *instance, x);
                // Counted after placing: if that broke the page, startPage has set the count back
                // to 0 and this row is counted on the new page.
                ++m_detailsOnPage;
            } else {
                placeHeaders(headers, x);
            }
        } else {
            placeHeaders(headers, x);
        }
        if (detail) {
            // Totals count a row once it is on a page.
            accumulate(calcs, m_report);
        }
        // Compares with the next row before MoveTo goes there, so footers render for the group
        // that ends. They run from the innermost group outwards, and the last row closes them all.
        const size_t lastFooter = (r == rows - 1 || !pipeline) ? 0 : breakLevel(r, r + 1);
        for (size_t g = groups.size(); g-- > lastFooter;) {
            if (auto instance = renderBand(groups[g]->Footer, m_report))
                placeBand(m_flow, *instance, x);
        }
    }

    // The rows are done: the summary must not be recorded as a row of its page.
    m_placing = -1;
    print(m_report.FindBand(BandKind::Summary));
    // No page break follows the last page, so it is closed here; only after that is the page count
    // final.
    endPage();
    resolvePageCount();
}

void Generator::startPage()
{
    Page page;
    page.number = m_doc.pageCount() + 1;
    // A page holds at most about as many items as the fullest one so far: room for them up
    // front spares growing the page block by block, each growth moving every item again.
    page.items.reserve(m_largestPage);
    m_doc.pages.push_back(std::move(page));
    m_detailsOnPage = 0;

    Um top = m_report.MarginTop;
    const Um x = m_report.MarginLeft;
    // Band coordinates count from the left margin, so the printable area starts at 0 there.
    m_area = {0, m_report.PageWidth() - m_report.MarginLeft - m_report.MarginRight};
    TppBand *footer = m_report.FindBand(BandKind::Footer);
    // The footer's designed height is kept free even on a page where it turns out hidden, because
    // it is rendered only when the page ends. endPage puts it at this same height.
    const Um bottom = m_report.PageHeight() - m_report.MarginBottom - (footer ? footer->Height : 0);
    if (TppBand *header = m_report.FindBand(BandKind::Header)) {
        if (auto instance = renderBand(*header, m_report)) {
            // The header's rendered height, not its designed one, decides where the rows begin; a
            // hidden header takes no room.
            Block block = flatten(*instance);
            const Um height = block.height;
            m_flow.put(std::move(block), x, top);
            top += height;
        }
    }
    m_pageRecord = -1;
    m_freshTop = top;
    m_flow.setBody(top, bottom);
}

void Generator::endPage()
{
    if (TppBand *footer = m_report.FindBand(BandKind::Footer)) {
        // The footer speaks for the page: the row it printed last, not the one the cursor has
        // already moved on to.
        m_report.PageRecord = m_pageRecord;
        // A page without a row of its own, such as one holding only the summary, reads the last
        // row printed before it: startPage resets m_pageRecord but not m_lastRecord. The event
        // still sees PageRecord as -1 there.
        m_readRecord = m_pageRecord >= 0 ? m_pageRecord : m_lastRecord;
        m_area = {0, m_report.PageWidth() - m_report.MarginLeft - m_report.MarginRight};
        std::optional<BandInstance> instance = renderBand(*footer, m_report);
        // Back to -1, or the bands that follow would go on reading the footer's row instead of the
        // cursor's.
        m_readRecord = -1;
        m_report.PageRecord = -1;
        if (instance) {
            m_flow.put(flatten(*instance), m_report.MarginLeft,
                       m_report.PageHeight() - m_report.MarginBottom - footer->Height);
        }
    }
    // Every page of the report is held until it is painted: no slack left from growing it.
    std::vector<DisplayItem> &items = m_doc.pages.back().items;
    m_largestPage = std::max(m_largestPage, items.size());
    // Shrinking may move every item, so a small surplus is kept: 1600 items with room for 1700
    // stay as they are, with room for 1701 they are trimmed.
    if (items.capacity() > items.size() + items.size() / 16)
        items.shrink_to_fit();
    if (m_pageDone)
        m_pageDone(m_doc.pageCount());
}

void Generator::resolvePageCount()
{
    const int count = m_doc.pageCount();
    for (Page &page : m_doc.pages) {
        for (DisplayItem &item : page.items) {
            if (!item.deferredPageCount)
                continue;
            const QString text = pageNoText(page.number, count);
            const TextAlign align = item.align == 1   ? TextAlign::Center
                                    : item.align == 2 ? TextAlign::Right
                                                      : TextAlign::Left;
            // Until now x holds the left edge of the box that renderSystemVariable reserved, moved
            // along with its band. The fitted run gets an x of its own, so boxDx is worked out
            // anew to keep pointing at the box.
            const Span reserved{item.x + item.boxDx, item.boxW};
            const LineFit fit =
                fitLine(m_text.width(item.font, text), reserved, align, item.autoSize, item.font->size);
            item.text = visiblePart(item.font, text, fit);
            item.x = fit.run.left;
            item.w = fit.run.width;
            item.boxDx = fit.box.left - item.x;
            item.boxW = fit.box.width;
            item.scale = fit.scale;
            item.clipped = fit.clipped;
            item.deferredPageCount = false;
        }
    }
}

// A cut run keeps only the characters that show in its box: the text a PDF viewer finds or copies
// is the text on the page, not what lies hidden past the edge.
QString Generator::visiblePart(const FontSpec &font, const QString &line, const LineFit &fit)
{
    if (!fit.clipped)
        return line;
    // The box is measured as printed, the text before condensing: a box 10000 wide at scale 0.5
    // has room for 20000 of text. The lower limit on the scale avoids a division by zero.
    const Um room = static_cast<Um>(fit.box.width / std::max(fit.scale, 1e-6));
    return line.left(m_text.fittingLength(font, line, room));
}

// As many whole values as MaxLines lines hold together with the count of the rest: a list of
// thousands stays inside the page it heads.
QString Generator::cutList(const TppText &element, const QString &text, Um width)
{
    // Without a separator whole values cannot be told apart, so the text comes back uncut and
    // MaxLines has no effect.
    if (element.ListSeparator.isEmpty())
        return text;
    const QStringList values = text.split(element.ListSeparator);
    const qsizetype count = values.size();
    // The first k values followed by the caption for the rest: of five values, k = 2 shows two and
    // a caption for 3. With k = 0 the caption stands alone.
    auto shown = [&](qsizetype k) {
        QString cut = values.mid(0, k).join(element.ListSeparator);
        const QString more = element.MoreCaption ? element.MoreCaption(count - k) : QStringLiteral("…");
        return cut.isEmpty() ? more : cut + QLatin1Char(' ') + more;
    };
    auto fits = [&](qsizetype k) {
        return m_text.wrap(element.Font, shown(k), width).size() <= element.MaxLines;
    };
    // No line holds more values than separators side by side would fill.
    const Um separator = std::max<Um>(1, m_text.width(element.Font, element.ListSeparator));
    qsizetype low = 0;
    qsizetype high = std::min<qsizetype>(count - 1, qsizetype(element.MaxLines) * (width / separator + 1));
    while (low < high) {
        // Rounded up so that low = middle makes progress: between 4 and 5 it tries 5, where
        // rounding down would try 4 forever. The search counts on more values never taking fewer
        // lines.
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    // When not even one value fits, low is 0 and the caption alone is returned, untested against
    // MaxLines.
    return shown(low);
}

std::vector<TppDBCalc *> Generator::calcsOf(TppCustomReport &report)
{
    std::vector<TppDBCalc *> calcs;
    for (BandKind kind : {BandKind::Title, BandKind::Header, BandKind::ColumnHeader, BandKind::Detail,
                          BandKind::ColumnFooter, BandKind::Summary, BandKind::Footer}) {
        if (TppBand *band = report.FindBand(kind)) {
            for (auto &element : band->Elements) {
                if (element->Kind() == ElementKind::DBCalc)
                    calcs.push_back(static_cast<TppDBCalc *>(element.get()));
            }
        }
    }
    for (auto &group : report.Groups()) {
        for (TppBand *band : {&group->Header, &group->Footer}) {
            for (auto &element : band->Elements) {
                if (element->Kind() == ElementKind::DBCalc)
                    calcs.push_back(static_cast<TppDBCalc *>(element.get()));
            }
        }
    }
    // Starting from 0 on each call lets a report be generated again, and a sub-report be rendered
    // for each parent row, without carrying old sums over.
    for (TppDBCalc *calc : calcs)
        calc->Value = 0;
    return calcs;
}

void Generator::accumulate(const std::vector<TppDBCalc *> &calcs, const TppCustomReport &owner)
{
    for (TppDBCalc *calc : calcs) {
        Pipeline *pipeline = calc->DataPipeline ? calc->DataPipeline.get() : owner.DataPipeline.get();
        if (pipeline && !calc->DataField.isEmpty())
            calc->Value += pipeline->FieldValue(calc->DataField).toDouble();
    }
}

std::optional<BandInstance> Generator::renderBand(TppBand &band, const TppCustomReport &owner)
{
    // Runs before Visible is read, so the event can show or hide the band for this very row.
    if (band.BeforePrint)
        band.BeforePrint();
    if (!band.Visible)
        return std::nullopt;
    BandInstance out;
    // Starts at the designed height and is only raised, so a dynamic band can grow but not shrink;
    // a static one keeps its height whatever its elements need.
    Um bottom = band.Height;
    m_parentBottom = band.Height;
    for (auto &element : band.Elements)
        renderElement(*element, owner, out, bottom);
    out.block.height = band.HeightMode == PrintHeight::Dynamic ? bottom : band.Height;
    return out;
}

QVariant Generator::fieldValue(Pipeline *pipeline, const QString &field) const
{
    if (!pipeline || field.isEmpty())
        return {};
    // Only the main pipeline has a recorded row. A footer text with another pipeline is read at
    // that pipeline's own cursor.
    if (m_readRecord >= 0 && pipeline == m_report.DataPipeline.get())
        return pipeline->FieldValueAt(m_readRecord, field);
    return pipeline->FieldValue(field);
}

// A box of one line shows a line break of its value as a blank: the words stay apart.
QString singleLine(QString text)
{
    // The pair \r\n is tried first, so it becomes one blank and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    if (hasLineBreak(text))
        text.replace(lineBreak, QStringLiteral(" "));
    return text;
}

// Prints the text of labels, data texts, sums and dates: finds the box, splits the text into
// lines, fits each one and adds an item per line. The returned height is what renderElement uses
// to move the elements below and to grow the band.
Um Generator::renderText(TppText &element, const QString &text, std::vector<DisplayItem> &out)
{
    const FontMetrics fm = m_text.metrics(element.Font);
    const Span available =
        availableBox({element.Left, element.Width}, m_area, element.Alignment, element.AutoSize);
    // An auto-sized box takes its width from the text, so it has no edge to wrap at.
    const bool wrap = element.WordWrap && !element.AutoSize;
    QStringList lines{singleLine(text)};
    if (wrap) {
        Um wrapWidth = available.width;
        // Wraps at the width the line could have if condensed to the smallest size. Were that size
        // 5, a 10-point text in a box 20000 wide would break only past 40000; fitLine condenses
        // each line afterwards.
        if (element.CondenseBeforeWrap && element.Font.size > kMinPointSize)
            wrapWidth = static_cast<Um>(available.width * element.Font.size / kMinPointSize);
        lines = m_text.wrap(element.Font, text, wrapWidth);
        if (element.MaxLines > 0 && lines.size() > element.MaxLines)
            lines = m_text.wrap(element.Font, cutList(element, text, wrapWidth), wrapWidth);
    }
    // A grown box adds whole lines, so it keeps the room its one-line design leaves below the text.
    const Um extra = static_cast<Um>(lines.size() - 1) * fm.lineSpacing;
    // With a design height of 5000 and a line height and spacing of 4000, three lines give 5000 +
    // 8000 = 13000.
    const Um height = element.Stretch ? std::max(element.Height, fm.height) + extra : element.Height;
    // Goes in before the lines, so that the background lies under them.
    if (!element.Transparent)
        out.push_back(
            rectItem(available.left, element.Top, available.width, height, std::nullopt, element.Color, 0));
    Um y = element.Top;
    // The first line prints even when the box is lower than one line. An empty line makes no item
    // but still moves y down.
    for (qsizetype i = 0; i < lines.size(); ++i, y += fm.lineSpacing) {
        // A fixed box shows the lines it has room for.
        if (i > 0 && y + fm.height > element.Top + height)
            break;
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const LineFit fit = fitLine(m_text.width(element.Font, line), available, element.Alignment,
                                    element.AutoSize, element.Font.size);
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.text = visiblePart(element.Font, line, fit);
        item.font = element.Font;
        item.color = element.FontColor;
        item.ascent = fm.ascent;
        item.x = fit.run.left;
        item.w = fit.run.width;
        item.y = y;
        item.h = fm.height;
        // Offsets from the run's own corner stay right when placing moves x and y. From the second
        // line on boxDy is negative, as the box starts above the line.
        item.boxDx = fit.box.left - item.x;
        item.boxDy = element.Top - y;
        item.boxW = fit.box.width;
        item.boxH = height;
        item.scale = fit.scale;
        item.clipped = fit.clipped;
        out.push_back(std::move(item));
    }
    return height;
}

void Generator::renderElement(TppComponent &element, const TppCustomReport &owner, BandInstance &out,
                              Um &bottom)
{
    if (!element.Visible)
        return;
    if (element.OnPrint)
        element.OnPrint();
    // Tested again because OnPrint may have just hidden the element.
    if (!element.Visible)
        return;
    std::vector<DisplayItem> &items = out.block.items;
    Um dy = 0;
    // If the element above was designed to end at 5000 and ended at 9000, this one moves down
    // 4000. That element has to come earlier in the same container, since bottoms holds only what
    // is already rendered. Sub-reports are shifted later, by placeBandFlowing, once their ends are
    // known.
    if (element.ShiftRelativeTo && element.Kind() != ElementKind::SubReport) {
        const TppComponent *above = element.ShiftRelativeTo;
        for (const auto &[printed, end] : out.bottoms)
            if (printed == above)
                dy = std::max(0, end - (above->Top + above->Height));
    }
    // The shift is applied afterwards to whatever was added from here on, as a region adds several
    // items at once.
    const size_t firstItem = items.size();
    Um height = element.Height;
    switch (element.Kind()) {
    case ElementKind::Label:
        height = renderLabel(static_cast<TppLabel &>(element), items);
        break;
    case ElementKind::DBText:
        height = renderDBText(static_cast<TppDBText &>(element), owner, items);
        break;
    case ElementKind::DBCalc:
        height = renderDBCalc(static_cast<TppDBCalc &>(element), items);
        break;
    case ElementKind::SystemVariable:
        height = renderSystemVariable(static_cast<TppSystemVariable &>(element), items);
        break;
    case ElementKind::Shape:
        renderShape(static_cast<TppShape &>(element), out);
        break;
    case ElementKind::Line:
        renderLine(static_cast<TppLine &>(element), out);
        break;
    case ElementKind::Image:
        renderImage(static_cast<TppImage &>(element), items);
        break;
    case ElementKind::Region:
        height = renderRegion(static_cast<TppRegion &>(element), owner, out);
        break;
    case ElementKind::SubReport:
        renderSubReport(static_cast<TppSubReport &>(element), out);
        return; // its height is known only once placed
    }
    for (size_t i = firstItem; i < items.size(); ++i)
        items[i].y += dy;
    // In a band designed 6000 high, an element designed to end at 5000 keeps 1000 free below it;
    // if it ends at 9000, the band's bottom goes to 10000.
    const Um top = element.Top + dy;
    // Recorded with its own shift included, so shifts carry on from one element to the next.
    out.bottoms.emplace_back(&element, top + height);
    // A container that grows keeps the room its design leaves below the element. Frames follow
    // the band's height rather than set it; a region's content still does.
    if (!element.StretchWithParent || element.Kind() == ElementKind::Region)
        bottom =
            std::max(bottom, top + height + std::max(0, m_parentBottom - (element.Top + element.Height)));
}

void Generator::addItem(BandInstance &out, const TppComponent &element, DisplayItem item,
                        bool stretchWithParent)
{
    std::vector<DisplayItem> &items = out.block.items;
    // The index is taken before the push, so it is the new item's. An element designed to end at
    // 5500 in a band of 6000 gets below = -500.
    if (stretchWithParent)
        out.stretching.push_back({items.size(), element.Top + element.Height - m_parentBottom});
    items.push_back(std::move(item));
}

Um Generator::renderLabel(TppLabel &label, std::vector<DisplayItem> &items)
{
    return renderText(label, label.Caption, items);
}

Um Generator::renderDBText(TppDBText &text, const TppCustomReport &owner, std::vector<DisplayItem> &items)
{
    Pipeline *pipeline = text.DataPipeline ? text.DataPipeline.get() : owner.DataPipeline.get();
    const QVariant value = fieldValue(pipeline, text.DataField);
    return renderText(
        text, formatValue(value, text.DisplayFormat, text.BlankWhenZero, data::formatSettings()), items);
}

// Prints the sum as it stands now. Rows are added after their detail band is rendered, so a calc
// on the detail band does not yet count its own row, while group footers and the summary count
// every row before them.
Um Generator::renderDBCalc(TppDBCalc &calc, std::vector<DisplayItem> &items)
{
    return renderText(
        calc, formatValue(calc.Value, calc.DisplayFormat, calc.BlankWhenZero, data::formatSettings()), items);
}

Um Generator::renderSystemVariable(TppSystemVariable &var, std::vector<DisplayItem> &items)
{
    if (var.Type == TppSystemVariable::VarType::PrintDate)
        return renderText(var, formatDateTime(m_printTime, var.DisplayFormat, data::formatSettings()), items);
    // Reserve the widest box the text may take; it is fitted once the count is known.
    const FontMetrics fm = m_text.metrics(var.Font);
    const Span reserved = availableBox({var.Left, var.Width}, m_area, var.Alignment, var.AutoSize);
    // Holds the place of the page number: x is the box's left edge and the text stays empty.
    // Alignment and autoSize are stored in the item because resolvePageCount works from the items
    // alone.
    DisplayItem item;
    item.kind = ItemKind::Text;
    item.x = reserved.left;
    item.y = var.Top;
    item.w = 0;
    item.h = fm.height;
    item.boxW = reserved.width;
    item.boxH = var.Height;
    item.ascent = fm.ascent;
    item.font = var.Font;
    item.color = var.FontColor;
    item.deferredPageCount = true;
    item.autoSize = var.AutoSize;
    item.align = var.Alignment == TextAlign::Left ? 0 : var.Alignment == TextAlign::Center ? 1 : 2;
    items.push_back(std::move(item));
    return var.Height;
}

void Generator::renderShape(TppShape &shape, BandInstance &out)
{
    addItem(
        out, shape,
        rectItem(shape.Left, shape.Top, shape.Width, shape.Height, shape.Pen, shape.Brush, shape.PenWidth),
        shape.StretchWithParent);
}

void Generator::renderLine(TppLine &line, BandInstance &out)
{
    DisplayItem item;
    item.kind = ItemKind::Line;
    item.color = line.Color;
    item.penWidth = line.Weight;
    switch (line.LinePosition) {
    case TppLine::Position::Top:
    case TppLine::Position::Bottom:
        item.x = line.Left;
        item.y = line.LinePosition == TppLine::Position::Top ? line.Top : line.Top + line.Height;
        item.w = line.Width;
        item.h = 0;
        break;
    case TppLine::Position::Left:
    case TppLine::Position::Right:
        item.x = line.LinePosition == TppLine::Position::Left ? line.Left : line.Left + line.Width;
        item.y = line.Top;
        item.w = 0;
        item.h = line.Height;
        break;
    }
    // Stretching sets h, which has to stay 0 for a horizontal line, so only upright ones follow
    // the band. Read before the item is moved away.
    const bool vertical = item.w == 0;
    addItem(out, line, std::move(item), line.StretchWithParent && vertical);
}

void Generator::renderImage(TppImage &image, std::vector<DisplayItem> &items)
{
    if (image.Picture.isNull())
        return;
    Um w = image.Width;
    Um h = image.Height;
    if (image.MaintainAspectRatio && image.Stretch) {
        // A picture of 400 by 200 has ratio 2. In a box of 30000 by 30000 the width is kept and
        // the height becomes 15000; centring then starts it 7500 below the box's top.
        const double ratio = double(image.Picture.width()) / std::max(1, image.Picture.height());
        if (double(w) / std::max(1, h) > ratio)
            w = static_cast<Um>(h * ratio);
        else
            h = static_cast<Um>(w / ratio);
    }
    DisplayItem item;
    item.kind = ItemKind::Image;
    item.x = image.Left + (image.Center ? (image.Width - w) / 2 : 0);
    item.y = image.Top + (image.Center ? (image.Height - h) / 2 : 0);
    item.w = w;
    item.h = h;
    // Each printed instance adds an entry, but copies of a QImage share their pixels. The index
    // refers to the report's document, even for items that flatten lays out in a scratch one.
    m_doc.images.push_back(image.Picture);
    item.image = static_cast<int>(m_doc.images.size()) - 1;
    items.push_back(std::move(item));
}

Um Generator::renderRegion(TppRegion &region, const TppCustomReport &owner, BandInstance &out)
{
    std::vector<DisplayItem> &items = out.block.items;
    // The content is gathered apart because the region's box must go in before it, to lie under
    // it, yet gets its height from it.
    BandInstance inner;
    const Um regionBottom = region.Top + region.Height;
    const Um bandBottom = m_parentBottom;
    Um innerBottom = regionBottom;
    m_parentBottom = regionBottom;
    for (auto &child : region.Elements)
        renderElement(*child, owner, inner, innerBottom);
    // Elements inside measured their spare room against the region's bottom; those that follow in
    // the band need the band's again.
    m_parentBottom = bandBottom;
    const Um height = region.Stretch ? std::max(region.Height, innerBottom - region.Top) : region.Height;
    // With StretchWithParent the region's boxes follow the band (a taller neighbour makes the
    // row taller), else the region's own height.
    if (region.Pen || region.Brush)
        addItem(out, region,
                rectItem(region.Left, region.Top, region.Width, height, region.Pen, region.Brush, mm(0.2646)),
                region.StretchWithParent);
    // Frame indexes recorded inside the region count from this position once its items are in the
    // band's list.
    const size_t first = items.size();
    for (DisplayItem &item : inner.block.items)
        items.push_back(std::move(item));
    for (const Stretching &frame : inner.stretching) {
        if (region.StretchWithParent) {
            // Turns a distance from the region's bottom into one from the band's. With the region
            // ending at 5000 in a band of 6000, a frame ending 200 above the region's end gets
            // -200 + 5000 - 6000 = -1200.
            out.stretching.push_back({first + frame.index, frame.below + regionBottom - bandBottom});
        } else {
            // This region's height is final here, so its frames are set now and need no entry in
            // the band's list.
            DisplayItem &item = items[first + frame.index];
            item.h = std::max(0, region.Top + height + frame.below - item.y);
        }
    }
    // Child reports are placed with the band; their Top already counts from the band, so nothing
    // is added.
    for (NestedChild &nested : inner.nested)
        out.nested.push_back(std::move(nested));
    return height;
}

void Generator::renderSubReport(TppSubReport &sub, BandInstance &out)
{
    NestedChild nested;
    nested.sub = &sub;
    // Rendered now, while the parent's cursor is on the right row; the bands are placed only
    // later.
    nested.content = renderChild(sub);
    out.nested.push_back(std::move(nested));
}

std::unique_ptr<ChildContent> Generator::renderChild(TppSubReport &sub)
{
    TppChildReport &child = sub.Report();
    auto content = std::make_unique<ChildContent>();
    content->keepTogether = sub.KeepTogether;
    content->columns.count = std::max(1, child.Columns);
    content->columns.positions = child.ColumnPositions;
    // The search for the leftmost and rightmost position below needs at least one entry.
    if (content->columns.positions.empty())
        content->columns.positions.push_back(0);
    for (Um &position : content->columns.positions)
        position += child.LeftMargin;
    content->columns.acrossFirst = child.Traversal == ColumnTraversal::LeftToRight;

    // The child's bands print at every column position: what is printable in all of them.
    const Span parentArea = m_area;
    const Um parentBottom = m_parentBottom;
    const auto [leftmost, rightmost] =
        std::minmax_element(content->columns.positions.begin(), content->columns.positions.end());
    // The leftmost column limits the left side and the rightmost the right. With a parent area
    // from 0 to 190000, the sub-report at 10000 and columns at 0 and 90000, left is -10000 and
    // width is 190000 - 10000 - 90000 + 10000 = 100000.
    m_area.left = parentArea.left - sub.Left - *leftmost;
    m_area.width = std::max(0, parentArea.right() - sub.Left - *rightmost - m_area.left);
    // Gives the parent its area and bottom back on every way out, also when an event throws.
    struct Restore
    {
        Generator &g;
        Span area;
        Um bottom;
        ~Restore()
        {
            g.m_area = area;
            g.m_parentBottom = bottom;
        }
    } restore{*this, parentArea, parentBottom};

    if (child.BeforePrint)
        child.BeforePrint();
    const std::vector<TppDBCalc *> calcs = calcsOf(child);
    if (TppBand *title = child.FindBand(BandKind::Title)) {
        if (auto instance = renderBand(*title, child))
            content->title.push_back(std::move(*instance));
    }
    Pipeline *pipeline = child.DataPipeline.get();
    const int rows = pipeline ? pipeline->RecordCount() : 1;
    // A child without rows prints no column header or footer, but its title and summary still come
    // out.
    if (rows > 0) {
        if (TppBand *header = child.FindBand(BandKind::ColumnHeader)) {
            if (auto instance = renderBand(*header, child))
                content->columnHeader = flatten(*instance);
        }
    }
    if (TppBand *detail = child.FindBand(BandKind::Detail)) {
        content->rows.reserve(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            if (pipeline)
                pipeline->MoveTo(r);
            // placeColumns takes plain blocks, so a sub-report inside a row becomes part of that
            // row's block here.
            if (auto instance = renderBand(*detail, child))
                content->rows.push_back(flatten(*instance));
            accumulate(calcs, child);
        }
    }
    if (rows > 0) {
        if (TppBand *footer = child.FindBand(BandKind::ColumnFooter)) {
            if (auto instance = renderBand(*footer, child))
                content->columnFooter = flatten(*instance);
        }
    }
    if (TppBand *summary = child.FindBand(BandKind::Summary)) {
        if (auto instance = renderBand(*summary, child))
            content->summary.push_back(std::move(*instance));
    }
    return content;
}

Block Generator::flatten(BandInstance &band)
{
    if (band.nested.empty()) {
        // The height is final when no child follows, so the frames are set in place and the items
        // moved out: the band is used up.
        stretchFrames(band.block.items, band.stretching, band.block.height);
        band.stretching.clear();
        return std::move(band.block);
    }
    // Nested children are laid out on a scratch page without a lower edge, so everything is taken
    // from its first page and the y reached is the block's height.
    Document scratch;
    Flow flow = Flow::unbounded(scratch);
    placeBandFlowing(flow, band, 0);
    Block block;
    block.height = flow.y();
    block.items = std::move(scratch.pages.front().items);
    return block;
}

bool Generator::fits(const Flow &flow, const std::function<void(Flow &)> &placement, bool freshPage) const
{
    // The trial runs the same placing code as the real layout, on a flow that only measures, so
    // the two cannot disagree about what takes room. For a fresh page the body runs from below the
    // page header down to the same bottom.
    Flow dry = flow.dryRun();
    if (freshPage)
        dry.setBody(m_freshTop, flow.bottom());
    placement(dry);
    return !dry.overflowed();
}

void Generator::placeBand(Flow &flow, BandInstance &band, Um x)
{
    if (flow.overflowed())
        return;
    if (band.nested.empty()) {
        // A copy, since a band may go through here on a trial first and be placed for real
        // afterwards.
        Block block = band.block;
        stretchFrames(block.items, band.stretching, block.height);
        flow.place(std::move(block), x);
        return;
    }
    // A band whose child reports are all kept together moves whole to the next page when that
    // keeps it together; otherwise it starts here and its children continue over the pages.
    const bool kept = std::all_of(band.nested.begin(), band.nested.end(),
                                  [](const NestedChild &n) { return n.content->keepTogether; });
    auto whole = [&](Flow &f) { placeBandFlowing(f, band, x); };
    // Breaks only when that helps: a band too long even for a fresh page would just leave the rest
    // of this one empty. The isDry test keeps a trial from starting trials of its own.
    if (kept && !flow.isDry() && !flow.atTop() && !fits(flow, whole, false) && fits(flow, whole, true))
        flow.breakPage();
    placeBandFlowing(flow, band, x);
}

void Generator::placeHeaders(std::vector<BandInstance> &headers, Um x)
{
    for (BandInstance &header : headers)
        placeBand(m_flow, header, x);
    headers.clear();
}

// The headers go where the start of their row goes: together on this page when the row fits
// after them, else together on a fresh page; a row kept together that is longer than a page
// starts right below its headers there and continues over the pages.
void Generator::placeWithHeaders(std::vector<BandInstance> &headers, BandInstance &detail, Um x)
{
    if (headers.empty()) {
        placeBand(m_flow, detail, x);
        return;
    }
    auto together = [&](Flow &f) {
        for (BandInstance &header : headers)
            placeBandFlowing(f, header, x);
        placeBandFlowing(f, detail, x);
    };
    // all_of is true for an empty list, so without the first test a row with no sub-reports would
    // count as kept together.
    const bool kept =
        !detail.nested.empty() && std::all_of(detail.nested.begin(), detail.nested.end(),
                                              [](const NestedChild &n) { return n.content->keepTogether; });
    if (!m_flow.isDry() && !m_flow.atTop() && !fits(m_flow, together, false) &&
        (kept || fits(m_flow, together, true)))
        m_flow.breakPage();
    for (BandInstance &header : headers)
        placeBand(m_flow, header, x);
    headers.clear();
    // placeBand would test the fit again, now below the headers, and could move the row to another
    // page without them.
    if (kept)
        placeBandFlowing(m_flow, detail, x);
    else
        placeBand(m_flow, detail, x);
}

void Generator::placeBandFlowing(Flow &flow, BandInstance &band, Um x)
{
    // Looks at the band's own height alone; its children may still run on over the page. At the
    // top of a page a break would gain no room.
    if (band.block.height > flow.free() && !flow.atTop()) {
        flow.breakPage();
        if (flow.overflowed())
            return;
    }
    const Um top = flow.y();
    const int page = flow.pageIndex();
    // Frames reach the band's end, known only once its children are placed: they go on last.
    Block own;
    own.height = band.block.height;
    std::vector<std::pair<DisplayItem, Um>> frames;
    // A dry run only measures: the items would be dropped.
    if (!flow.isDry()) {
        std::vector<Um> below(band.block.items.size(), -1);
        std::vector<bool> isFrame(band.block.items.size(), false);
        for (const Stretching &s : band.stretching) {
            isFrame[s.index] = true;
            below[s.index] = s.below;
        }
        for (size_t i = 0; i < band.block.items.size(); ++i) {
            if (isFrame[i])
                frames.emplace_back(band.block.items[i], below[i]);
            else
                own.items.push_back(band.block.items[i]);
        }
    }
    flow.put(std::move(own), x, top);

    struct End
    {
        const TppComponent *element;
        int page;
        Um y;
    };
    std::vector<End> ends;
    Um lowest = top + band.block.height;
    int lastPage = page;
    for (NestedChild &nested : band.nested) {
        const TppSubReport &sub = *nested.sub;
        Um start = top + sub.Top;
        // Keeps the designed gap below the sub-report before it: one designed to end at 20000 that
        // ends at 35000 puts a Top of 22000 at 37000. If the flow has since gone to another page,
        // the start is the y reached there.
        if (sub.ShiftRelativeTo) {
            const auto it = std::find_if(ends.begin(), ends.end(),
                                         [&](const End &e) { return e.element == sub.ShiftRelativeTo; });
            if (it != ends.end()) {
                const Um gap =
                    std::max(0, sub.Top - (sub.ShiftRelativeTo->Top + sub.ShiftRelativeTo->Height));
                start = it->page == flow.pageIndex() ? it->y + gap : flow.y();
            }
        }
        // Top counts from where the band began, which means nothing on a later page: an unshifted
        // child goes on where the one before it ended, and none starts above the body.
        if (flow.pageIndex() != page)
            start = std::max(flow.top(), sub.ShiftRelativeTo ? start : flow.y());
        flow.setY(start);
        placeChild(flow, *nested.content, x + sub.Left);
        if (flow.overflowed())
            return;
        ends.push_back({&sub, flow.pageIndex(), flow.y()});
        // Ends from an earlier page no longer count, so lowest starts over on a new one; on the
        // same page the child reaching furthest down decides.
        if (flow.pageIndex() != lastPage) {
            lastPage = flow.pageIndex();
            lowest = flow.y();
        } else {
            lowest = std::max(lowest, flow.y());
        }
    }
    // The next band begins below the lowest child, which need not be the last one placed.
    flow.setY(lowest);

    // Frames of the band reach its end, or the page's end when the band went on.
    for (auto &[item, below] : frames) {
        item.x += x;
        item.y += top;
        // With the band's end at 80000, below = -500 and the item at 31000, the frame is 48500
        // high. It goes on the page where the band began, even if the flow has moved on.
        item.h = std::max(0, (lastPage == page ? lowest + below : flow.bottom()) - item.y);
        flow.putItem(page, std::move(item));
    }
}

void Generator::placeChild(Flow &flow, ChildContent &child, Um x)
{
    if (child.keepTogether && !flow.isDry()) {
        auto whole = [&](Flow &f) { placeChildFlowing(f, child, x); };
        // The rule of placeBand for a single child: it still helps when the band as a whole was
        // too long, or when its other children need not be kept together.
        if (!fits(flow, whole, false) && !flow.atTop() && fits(flow, whole, true))
            flow.breakPage();
    }
    placeChildFlowing(flow, child, x);
}

// May run many times as a trial but only once for real: the real run gives away child.rows, so
// each fits test has to come before it.
void Generator::placeChildFlowing(Flow &flow, ChildContent &child, Um x)
{
    for (BandInstance &title : child.title)
        placeBand(flow, title, x);
    // The summary's own lines (a sum) stay with the last row they close.
    const Um summaryTop = child.summary.empty() ? 0 : child.summary.front().block.height;
    const Block *header = child.columnHeader ? &*child.columnHeader : nullptr;
    const Block *footer = child.columnFooter ? &*child.columnFooter : nullptr;
    // A child is laid out for real once: its rows' items then move onto the pages.
    if (flow.isDry())
        placeColumns(flow, x, child.columns, header, footer, std::as_const(child.rows), summaryTop);
    else
        placeColumns(flow, x, child.columns, header, footer, std::move(child.rows), summaryTop);
    for (BandInstance &summary : child.summary)
        placeBand(flow, summary, x);
}

} // namespace

// Replaces whatever doc held. One printTime serves the whole run, so all pages show the same date.
// pageDone may be empty; otherwise it gets the number of pages so far each time one is finished.
void generateReport(TppReport &report, Document &doc, const QDateTime &printTime,
                    const std::function<void(int)> &pageDone)
{
    Generator(report, doc, printTime, pageDone).run();
}

} // namespace r10::reportkit
