/*
 * Builds the report in one pass: it checks the datasets, sets the paper, has the layout parts fill
 * the bands, indexes everything built by name, then binds the events through that index. The index
 * is three maps of raw pointers into the report, one each for bands, elements and child reports.
 * Lookups and setters read only these maps, so they find what existed when the index was filled.
 * An element added later stays unknown to them.
 */
#include "reports/R10Layout.h"

#include "reports/R10LayoutParts.h"
#include "session/Settings.h"

#include <QSettings>

namespace r10::reports {

using namespace reportkit;

namespace {

// Runs before the report is created, so a missing dataset ends construction with nothing to undo.
// The error names the first null entry in table order.
void requireDataSets(const R10LayoutDataSets &d)
{
    const std::pair<const data::DataSet *, const char *> all[] = {
        {d.cds_Relatorio, "cds_Relatorio"},   {d.cds_RelatorioItem, "cds_RelatorioItem"},
        {d.CDS_Total, "CDS_Total"},           {d.CDS_Legenda, "CDS_Legenda"},
        {d.cds_lotes, "cds_lotes"},           {d.cdsLegendaAnomalias, "cdsLegendaAnomalias"},
        {d.CDS_TotalGeral, "CDS_TotalGeral"}, {d.CDS_LegendaGeral, "CDS_LegendaGeral"},
    };
    // A pipeline without a dataset would print one blank row instead of none.
    for (const auto &[dataSet, name] : all)
        if (!dataSet)
            throw Error(
                QStringLiteral("O relatório precisa do conjunto de dados '%1'.").arg(QLatin1String(name)));
}

} // namespace

// Fills the name index while walking everything the layout built.
class R10LayoutBuilder
{
public:
    explicit R10LayoutBuilder(R10Layout &layout) : m_layout(layout) {}

    // Recurses through sub-reports into the same maps, so a name must be unique over the whole
    // report tree, not just within one report. Band kinds a report lacks are skipped.
    void index(TppCustomReport &report)
    {
        for (BandKind kind : {BandKind::Title, BandKind::Header, BandKind::ColumnHeader, BandKind::Detail,
                              BandKind::ColumnFooter, BandKind::Summary, BandKind::Footer})
            if (TppBand *band = report.FindBand(kind))
                indexBand(*band);
        for (const auto &group : report.Groups()) {
            indexBand(group->Header);
            indexBand(group->Footer);
        }
    }

private:
    template <class Map, class T> void add(Map &map, const QString &name, T *value)
    {
        // Unnamed elements may be many without clashing, but no lookup can reach them. Each map
        // checks its own names, so a band and an element could share one.
        if (name.isEmpty())
            return;
        if (!map.emplace(name, value).second)
            throw Error(QStringLiteral("O relatório tem dois elementos '%1'.").arg(name));
    }

    void indexBand(TppBand &band)
    {
        add(m_layout.m_bands, band.Name, &band);
        indexElements(band.Elements);
    }

    void indexElements(std::vector<std::unique_ptr<TppComponent>> &elements)
    {
        // An element is indexed before its contents. Regions and sub-reports are the two kinds
        // descended into.
        for (auto &element : elements) {
            add(m_layout.m_components, element->Name, element.get());
            if (auto *region = dynamic_cast<TppRegion *>(element.get())) {
                indexElements(region->Elements);
            } else if (auto *sub = dynamic_cast<TppSubReport *>(element.get())) {
                // A child report is listed under a name derived from its sub-report: ppSubReport5
                // gives ppChildReport5. A name without that text is kept as it is.
                QString childName = sub->Name;
                childName.replace(QLatin1String("ppSubReport"), QLatin1String("ppChildReport"));
                add(m_layout.m_children, childName, &sub->Report());
                index(sub->Report());
            }
        }
    }

    R10Layout &m_layout;
};

R10Layout::R10Layout(const R10LayoutDataSets &dataSets, R10ReportEvents &events, QObject *parent)
{
    requireDataSets(dataSets);
    auto report = std::make_unique<TppReport>(parent);
    report->setObjectName(QStringLiteral("ppRelatorio"));
    m_ownsReport = parent == nullptr;
    TppReport &r = *report;

    // A4 landscape with 6.35 mm all round: 284.3 mm of printable width.
    r.PaperWidth = mm(210);
    r.PaperHeight = mm(297);
    // The size above is given upright. Turned, the width comes from the 297 mm side: 297 - 2 ×
    // 6.35 = 284.3.
    r.Landscape = true;
    r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = mm(6.35);
    r.DeviceType = QStringLiteral("Screen");
    r.CachePages = true;
    r.AllowPrintToFile = true;
    r.DefaultFileName = QStringLiteral("Report.pdf");
    r.ThumbnailsEnabled = true;
    r.ThumbnailsVisible = true;
    r.DataPipeline = pipelineOver(*dataSets.cds_Relatorio);

    layout::buildPageHeader(r.HeaderBand());
    // A group per chamber opening: the header prints that opening's moments, lots and totals and
    // records it for the grand totals, so two openings of one chamber each get their own page.
    TppGroup &group = r.AddGroup(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
    group.NewPage = true;
    layout::buildChamberHeader(group.Header, dataSets);
    layout::buildItemList(r.DetailBand(), dataSets);
    layout::buildOpeningTotals(group.Footer, dataSets);
    layout::buildSummary(r.SummaryBand(), dataSets);
    layout::buildPageFooter(r.FooterBand(), SupplierCaption());

    // Must follow the build calls and precede the event binding, which looks bands and elements up
    // in the maps. Until the release below, a throw such as a duplicate name still deletes the
    // report.
    R10LayoutBuilder(*this).index(r);
    m_report = report.release();

    // The handlers capture the events object and the report, not the layout, so a report held by a
    // parent can outlive the layout. The events object must live as long as the report prints.
    R10ReportEvents *e = &events;
    QObject *sender = &r;
    r.BeforePrint = [e, sender] { e->ppRelatorioBeforePrint(sender); };
    using Handler = void (R10ReportEvents::*)(QObject *);
    const std::pair<const char *, Handler> bandEvents[] = {
        {"ppHeaderBand1", &R10ReportEvents::ppHeaderBand1BeforePrint},
        {"ppGroupHeaderBand1", &R10ReportEvents::ppGroupHeaderBand1BeforePrint},
        {"ppDetailBand5", &R10ReportEvents::ppDetailBand5BeforePrint},
        {"ppSummaryBand5", &R10ReportEvents::ppSummaryBand5BeforePrint},
        {"ppSummaryBand2", &R10ReportEvents::ppSummaryBand2BeforePrint},
        {"ppTitleBand5", &R10ReportEvents::ppTitleBand5BeforePrint},
        {"ppSummaryBand1", &R10ReportEvents::ppSummaryBand1BeforePrint},
        {"ppFooterBand1", &R10ReportEvents::ppFooterBand1BeforePrint},
    };
    // Each name in the table must be an indexed band, since FindBand gives null for an unknown
    // one. The handler is copied into the lambda because the table is local to the constructor.
    for (const auto &[bandName, handler] : bandEvents)
        FindBand(QString::fromLatin1(bandName))->BeforePrint = [e, sender, h = handler] { (e->*h)(sender); };
    // The footer's hours belong to the opening the page printed; the summary pages print every
    // opening's totals, so no one opening's hours stand there.
    TppComponent *hours = &Element<TppDBText>(QStringLiteral("ppDBText7"));
    TppReport *printing = &r;
    // Replaces the handler the loop bound to this band, so it must stay after the loop and forward
    // the event itself. Visibility is set first, letting the event handler override it.
    FindBand(QStringLiteral("ppFooterBand1"))->BeforePrint = [e, sender, hours, printing] {
        hours->Visible = printing->PageRecord >= 0;
        e->ppFooterBand1BeforePrint(sender);
    };
    Element<TppDBText>(QStringLiteral("ppDBText13")).OnPrint = [e, sender] { e->ppDBText13Print(sender); };
}

R10Layout::~R10Layout()
{
    // A parent that still holds the report deletes it; one the layout owns goes with it.
    if (m_ownsReport)
        delete m_report.data();
}

TppComponent *R10Layout::FindComponent(const QString &name) const
{
    const auto it = m_components.find(name);
    return it == m_components.end() ? nullptr : it->second;
}

TppBand *R10Layout::FindBand(const QString &name) const
{
    const auto it = m_bands.find(name);
    return it == m_bands.end() ? nullptr : it->second;
}

TppChildReport *R10Layout::FindChildReport(const QString &name) const
{
    const auto it = m_children.find(name);
    return it == m_children.end() ? nullptr : it->second;
}

void R10Layout::SetCaption(const QString &labelName, const QString &caption) const
{
    Element<TppLabel>(labelName).Caption = caption;
}

void R10Layout::SetVisible(const QString &elementName, bool visible) const
{
    // Takes an element of any kind, but not a band, because bands sit in their own map.
    Element<TppComponent>(elementName).Visible = visible;
}

void R10Layout::SetFillColor(const QString &shapeName, const QColor &color) const
{
    Element<TppShape>(shapeName).Brush = color;
}

void R10Layout::SetFontColor(const QString &textName, const QColor &color) const
{
    Element<TppText>(textName).FontColor = color;
}

// Read once, while the constructor builds the footer, so a changed setting shows only in a new
// layout. A variable set to an empty text counts as unset and falls through to the file.
QString R10Layout::SupplierCaption()
{
    const QString fromEnvironment = qEnvironmentVariable("R10_SUPPLIER_CAPTION");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QSettings file(session::SettingsFilePath(), QSettings::IniFormat);
    return file.value(QStringLiteral("Report/SupplierCaption")).toString();
}

} // namespace r10::reports
