/*
 * Fills the closing band of the report with two stacked child reports: the grand totals, whose own
 * summary nests the general legend, and the table of disqualification reasons. Each child reads
 * its own data set through a pipeline, so those data set pointers must be set before the layout is
 * built. Totals come first because the reasons are positioned relative to them. Within the tables,
 * header boxes, row frames and rules share fixed horizontal positions, so moving a column means
 * changing its title, detail and, where present, summary together.
 */
#include "reports/R10LayoutParts.h"

namespace r10::reports::layout {

using namespace reportkit;

namespace {

// Every enablement once per maturation state, over the in-memory legend.
void buildGeneralLegend(TppChildReport &child, const R10LayoutDataSets &dataSets)
{
    child.DataPipeline = pipelineOver(*dataSets.CDS_LegendaGeral);
    TppBand &title = child.TitleBand();
    title.Name = QStringLiteral("ppTitleBand5");
    title.Height = mm(9.26);
    Elements &t = title.Elements;
    shape(t, QStringLiteral("ppShapeLegendaGeralBarra"), {0.18, 0, 110.243, 4.41}, kSilver);
    label(t, QStringLiteral("ppLabelLegendaGeral"), QStringLiteral("Legenda"), {1.323, 0.265, 60, 0},
          {9, true});
    label(t, QStringLiteral("ppLabelLegendaGeralDescricao"), QStringLiteral("Descrição ph Aceito"),
          {1.323, 5.027, 60, 0}, {8});
    // Right-aligned texts keep from the right rule the inset the descriptions keep from the left.
    constexpr double right = 110.16 - 1.323;
    // Starts at 100.542 and is 8.295 wide, so it ends at 108.837, the same right edge as the
    // values in the rows below.
    label(t, QStringLiteral("ppLabelLegendaGeralPH"), QStringLiteral("PH"),
          {100.542, 5.027, right - 100.542, 0}, {8, false, TextAlign::Right});
    // The three rules start where the grey bar ends, at 4.41, and run 4.85 down to the title's
    // height of 9.26, where the first row's frame takes over.
    verticalRule(t, QStringLiteral("ppLineLegendaGeral1"), 0, 4.41, 9.26 - 4.41);
    verticalRule(t, QStringLiteral("ppLineLegendaGeral2"), 72.141, 4.41, 9.26 - 4.41);
    verticalRule(t, QStringLiteral("ppLineLegendaGeral3"), 110.161, 4.41, 9.26 - 4.41);

    TppBand &detail = child.DetailBand();
    detail.Height = mm(4.233);
    detail.HeightMode = PrintHeight::Dynamic;
    Elements &d = detail.Elements;
    // The frame draws the outer border of the row, 4.498 tall with its overlap; the rules added
    // below divide it into columns.
    rowFrame(d, QStringLiteral("ppShapeLegendaGeralLinha"), {0, 0, 110.42, 4.233});
    // Ends at 71.702, just short of the column rule at 72.231. This text and the value both wrap,
    // so the longer one sets the row's height and the frame and rules stretch with it.
    wrapping(dbText(d, QStringLiteral("ppDBTextLegendaGeralDescricao"), QStringLiteral("descricao"),
                    {1.323, 0.529, 70.379, 0}, {7}));
    verticalRule(d, QStringLiteral("ppLineLegendaGeral4"), 72.231, 0, 4.233);
    verticalRule(d, QStringLiteral("ppLineLegendaGeral5"), 110.16, 0, 4.233);
    wrapping(dbText(d, QStringLiteral("ppDBTextLegendaGeralPH"), QStringLiteral("ph"),
                    {74.613, 0.529, right - 74.613, 0}, {7, false, TextAlign::Right}));
}

// Prints the report-wide counterpart of the opening's totals table, on the same column positions:
// captions in the title, one detail row per status, then the sum and the legend in the summary.
void buildGrandTotals(TppChildReport &child, const R10LayoutDataSets &dataSets)
{
    child.DataPipeline = pipelineOver(*dataSets.CDS_TotalGeral);
    TppBand &title = child.TitleBand();
    title.Height = mm(19.315);
    Elements &t = title.Elements;
    shape(t, QStringLiteral("ppShapeTotalGeralBarra"), {0.265, 0.265, 283.987, 4.763}, kSilver, kSilver);
    label(t, QStringLiteral("ppLabelTotalGeral"), QStringLiteral("Total Geral"), {109.802, 0.794, 64.696, 0},
          {9, true, TextAlign::Center});
    // Ends at 14.551, about one rule past the top of the caption boxes at 14.288, so the two share
    // a border. Those boxes end at 19.315, the title's full height, which leaves no gap before the
    // first row.
    shape(t, QStringLiteral("ppShapeTotalGeralCaixa"), {0, 7.936, 63.236, 6.35 + kRule}, kSilver);
    label(t, QStringLiteral("ppLabelTotalGeralTitulo"), QStringLiteral("Total de Meias Carcaças"),
          {1.058, 9.26, 60, 0}, {9, true});
    shape(t, QStringLiteral("ppShapeTotalGeralStatus"), {0, 14.288, 41.804, 5.027});
    label(t, QStringLiteral("ppLabelTotalGeralStatus"), QStringLiteral("Status"), {1.852, 15.081, 38, 0},
          {8});
    shape(t, QStringLiteral("ppShapeTotalGeralQuantidade"), {41.54, 14.288, 63.236 - 41.54, 5.027});
    // Right-aligned numbers keep from the right border the inset "Status" keeps from the left one.
    constexpr double right = 63.236 - 1.852;
    label(t, QStringLiteral("ppLabelTotalGeralQuantidade"), QStringLiteral("Quantidade"),
          {42.069, 15.081, right - 42.069, 0}, {7, false, TextAlign::Right});

    TppBand &detail = child.DetailBand();
    detail.Height = mm(3.969);
    detail.HeightMode = PrintHeight::Dynamic;
    Elements &d = detail.Elements;
    // Rows have vertical rules and no frame, so no line separates one status from the next. The
    // last rule starts at 62.971, one rule's width inside the boxes' right edge of 63.236.
    verticalRule(d, QStringLiteral("ppLineTotalGeral1"), 0, 0, 3.969);
    verticalRule(d, QStringLiteral("ppLineTotalGeral2"), 41.54, 0, 3.969);
    verticalRule(d, QStringLiteral("ppLineTotalGeral3"), 62.971, 0, 3.969);
    // A long status makes the row taller; the three rules stretch with it, while the quantity
    // stays on the first line.
    wrapping(dbText(d, QStringLiteral("ppDBTextTotalGeralStatus"), QStringLiteral("STATUS"),
                    {1.852, 0.265, 39.158, 0}, {7}));
    dbText(d, QStringLiteral("ppDBTextTotalGeralQuantidade"), QStringLiteral("QUANTIDADE"),
           {46.302, 0.265, right - 46.302, 0}, {7, false, TextAlign::Right});

    TppBand &summary = child.SummaryBand();
    summary.Name = QStringLiteral("ppSummaryBand4");
    summary.Height = mm(12.171);
    summary.HeightMode = PrintHeight::Dynamic;
    Elements &s = summary.Elements;
    shape(s, QStringLiteral("ppShapeTotalGeralSoma"), {0, 0, 63.236, 4.498});
    // The legend below makes this band grow, and a stretching rule would run down through it.
    // Fixed at 4.498, the rule stays inside the sum box.
    verticalRule(s, QStringLiteral("ppLineTotalGeralSoma"), 41.54, 0, 4.498).StretchWithParent = false;
    // The total is read from a field of the data set, unlike the opening's totals, which add up
    // the printed rows with dbCalcSum.
    dbText(s, QStringLiteral("ppDBTextQtdeTotal"), QStringLiteral("QTDE_TOTAL"),
           {46.171, 0.529, right - 46.171, 0}, {7, false, TextAlign::Right});
    // Leaves 2.646 clear below the sum box, which ends at 4.498.
    TppSubReport &legend = subReport(s, QStringLiteral("ppSubReport7"), {0, 7.144, 110.42, 4.233}, false);
    buildGeneralLegend(legend.Report(), dataSets);
}

// One column of the reasons table. The same entry positions the caption in the title and the value
// in the detail, so the two stay aligned when a column is changed.
struct ReasonColumn
{
    Cell cell; // the box
    Cell text; // where its caption and value print, clear of the shared borders
    const char *caption;
    const char *field;
    // Also decides wrapping: buildReasons lets left-aligned values wrap and keeps the others on
    // one line.
    TextAlign align;
};

// Neighbouring cells overlap by one rule so their shared border prints once.
constexpr ReasonColumn kReasonColumns[] = {
    {{0.265, 14.288 + kRule}, {1.323, 13.494}, "Código", "CODIGO", TextAlign::Right},
    {{14.288, 148.697}, {16.669, 147.109}, "Descrição", "DESCRICAO", TextAlign::Left},
    {{148.432, 166.424}, {150.019, 165.1}, "Quantidade", "QTDE", TextAlign::Right},
};

// Prints the reasons with their quantities and a closing sum. The title and detail bands are
// filled in one pass over kReasonColumns, while the header box and its rules are placed by hand
// and must follow changes to that table.
void buildReasons(TppChildReport &child, const R10LayoutDataSets &dataSets)
{
    child.DataPipeline = pipelineOver(*dataSets.cdsLegendaAnomalias);
    TppBand &title = child.TitleBand();
    title.Height = mm(14.552);
    Elements &t = title.Elements;
    label(t, QStringLiteral("ppLabelMotivos"), QStringLiteral("Motivo Desclassificações"),
          {0.529, 1.852, 80, 0}, {9, true});
    // One box spans all three columns and ends one rule below the title's 14.552, on the first
    // row's top border. The two rules that divide it stand at the left edges of the second and
    // third cells.
    shape(t, QStringLiteral("ppShapeMotivosCabecalho"), {0.265, 7.144, 166.159, 7.408 + kRule}, kLightGrey);
    verticalRule(t, QStringLiteral("ppLineMotivos1"), 14.288, 7.144, 7.408);
    verticalRule(t, QStringLiteral("ppLineMotivos2"), 148.432, 7.144, 7.408);

    TppBand &detail = child.DetailBand();
    detail.Height = mm(4.763);
    detail.HeightMode = PrintHeight::Dynamic;
    int n = 0;
    for (const ReasonColumn &column : kReasonColumns) {
        const QString suffix = QString::number(++n);
        // Height 0 lets the text helpers use one line of size 8, which is 3.44. The first column
        // gives left 1.323 and width 12.171.
        const Box text{column.text.from, 0, column.text.to - column.text.from, 0};
        label(t, QStringLiteral("ppLabelMotivosCab") + suffix, QString::fromUtf8(column.caption),
              {text.left, 9.128, text.width, 0}, {8, false, column.align});
        // The first frame runs from 0.265 to 14.553 and the second starts at 14.288, so the border
        // between them prints once.
        rowFrame(detail.Elements, QStringLiteral("ppShapeMotivo") + suffix,
                 {column.cell.from, 0, column.cell.to - column.cell.from, 4.763});
        TppDBText &value = dbText(detail.Elements, QStringLiteral("ppDBTextMotivo") + suffix,
                                  QString::fromLatin1(column.field), {text.left, 0.661, text.width, 0},
                                  {8, false, column.align});
        // Of the three columns only the description is left-aligned. When it wraps, the frames of
        // the whole row grow with it.
        if (column.align == TextAlign::Left)
            wrapping(value);
    }

    TppBand &summary = child.SummaryBand();
    summary.Height = mm(10.583);
    summary.HeightMode = PrintHeight::Dynamic;
    Elements &s = summary.Elements;
    // Ends at 166.424, flush with the last column's right edge.
    shape(s, QStringLiteral("ppShapeMotivosTotal"), {0.265, 0, 166.159, 4.763});
    label(s, QStringLiteral("ppLabelMotivosTotal"), QStringLiteral("Total"), {5.821, 0.661, 20, 0},
          {8, true});
    dbCalcSum(s, QStringLiteral("ppDBCalcMotivos"), QStringLiteral("QTDE"), {145.786, 0.661, 19.05, 0},
              {8, false, TextAlign::Right});
}

} // namespace

// Adds the totals before the reasons, since the second subreport needs a reference to the first.
void buildSummary(TppBand &band, const R10LayoutDataSets &dataSets)
{
    band.Name = QStringLiteral("ppSummaryBand1");
    band.Height = mm(11.906);
    band.HeightMode = PrintHeight::Dynamic;
    band.NewPage = true;
    TppSubReport &totals =
        subReport(band.Elements, QStringLiteral("ppSubReport6"), {0, 0, kPrintableWidth, 5.027}, false);
    buildGrandTotals(totals.Report(), dataSets);
    // Below the grand totals however far they grow; hidden by the summary's event when empty.
    TppSubReport &reasons =
        subReport(band.Elements, QStringLiteral("ppSubReport5"), {0, 6.085, 166.424, 4.763}, true);
    // The link holds the address of the totals element, so that element must stay in this band's
    // list for as long as the layout is used. As designed, the reasons start 1.058 below the
    // totals' initial height of 5.027.
    reasons.ShiftRelativeTo = &totals;
    buildReasons(reasons.Report(), dataSets);
}

} // namespace r10::reports::layout
