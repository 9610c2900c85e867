#include "reports/R10LayoutParts.h"

namespace r10::reports::layout {

using namespace reportkit;

namespace {

constexpr double kDateLeft = 27.252;
constexpr const char *kDateTimeFormat = "dd/mm/yyyy hh:nn:ss";

void dateLine(Elements &e, const QString &labelName, const QString &caption, const QString &textName,
              const QString &field, double top)
{
    label(e, labelName, caption, {0.529, top, 26.194, 0}, {8, true, TextAlign::Right});
    dbText(e, textName, field, {kDateLeft, top, 40, 0}, {8}).DisplayFormat =
        QString::fromLatin1(kDateTimeFormat);
}

// The lots of the opening in a grid of seven, filled left to right.
void buildLotGrid(TppChildReport &child, const R10LayoutDataSets &dataSets)
{
    child.DataPipeline = pipelineOver(*dataSets.cds_lotes);
    constexpr double first = 3.81;
    constexpr double step = 5.588;
    child.Columns = 7;
    for (int c = 0; c < child.Columns; ++c)
        child.ColumnPositions.push_back(mm(first + c * step));
    child.ColumnWidth = mm(step);
    child.Traversal = ColumnTraversal::LeftToRight;

    TppBand &detail = child.DetailBand();
    detail.Height = mm(4.763);
    // Four-digit lots condense rather than run into the next: a blank's width stays between them.
    constexpr double blank = 0.7;
    dbText(detail.Elements, QStringLiteral("ppDBTextLote"), QStringLiteral("LOTE"),
           {blank, 0.794, step - blank, 0}, {7, false, TextAlign::Right})
        .BlankWhenZero = true;
}

struct ItemColumn
{
    Cell cell;
    const char *caption;
    const char *captionSecondLine; // a caption broken over two lines, in the regular weight
    const char *field;
    TextAlign align;
};

// Left to right; the boxes overlap by one rule so neighbouring cells share their border.
constexpr ItemColumn kItemColumns[] = {
    {{0, 6.879}, "Lote", nullptr, "LOTE", TextAlign::Right},
    {{6.615, 14.815}, "Seq.", nullptr, "SEQUENCIAL", TextAlign::Center},
    {{14.55, 23.28}, "Banda", nullptr, "BANDA", TextAlign::Center},
    {{23.016, 38.891}, "Habilitação", nullptr, "PROCEDENCIA", TextAlign::Center},
    {{38.626, 58.47}, "SISBOV", nullptr, "NUMERO_DIA", TextAlign::Center},
    {{58.206, 66.673}, "pH", nullptr, "VALOR_PH", TextAlign::Right},
    {{66.408, 122.242}, "Conforme Para", nullptr, "STATUS", TextAlign::Center},
    // Narrowed by the left margin so the second column ends at the printable width.
    {{121.973, 140.282}, "Motivo Descla-", "ssificação", "ANOMALIAS", TextAlign::Center},
};
constexpr double kItemHeaderHeight = 7.144;
constexpr double kItemRowHeight = 3.704;

void buildItemColumnHeader(TppBand &header)
{
    header.Height = mm(kItemHeaderHeight);
    int n = 0;
    for (const ItemColumn &column : kItemColumns) {
        const QString suffix = QString::number(++n);
        const Cell cell = column.cell;
        // One rule taller: its bottom border is the first row's top border.
        shape(header.Elements, QStringLiteral("ppShapeCabItem") + suffix,
              {cell.from, 0, cell.to - cell.from, kItemHeaderHeight + kRule});
        if (column.captionSecondLine) {
            label(header.Elements, QStringLiteral("ppLabelCabItem") + suffix,
                  QString::fromUtf8(column.caption), insetText(cell, 0.265, 7),
                  {7, false, TextAlign::Center});
            label(header.Elements, QStringLiteral("ppLabelCabItem") + suffix + QStringLiteral("b"),
                  QString::fromUtf8(column.captionSecondLine), insetText(cell, 3.44, 7),
                  {7, false, TextAlign::Center});
        } else {
            label(header.Elements, QStringLiteral("ppLabelCabItem") + suffix,
                  QString::fromUtf8(column.caption), insetText(cell, 1.852, 7), {7, true, TextAlign::Center});
        }
    }
}

void buildItemDetail(TppBand &detail)
{
    detail.Name = QStringLiteral("ppDetailBand5");
    detail.Height = mm(kItemRowHeight);
    detail.HeightMode = PrintHeight::Dynamic;
    int n = 0;
    for (const ItemColumn &column : kItemColumns) {
        const QString suffix = QString::number(++n);
        const Cell cell = column.cell;
        const QString field = QString::fromLatin1(column.field);
        if (field == QLatin1String("STATUS")) {
            // The destinations wrap over as many lines as they need; the row grows with them and
            // the handler colours the cell per row.
            auto &region = detail.Add<TppRegion>();
            region.Name = QStringLiteral("ppRegionConformePara");
            region.Left = mm(cell.from);
            region.Top = 0;
            region.Width = mm(cell.to - cell.from);
            region.Height = mm(kItemRowHeight);
            region.Stretch = true;
            region.KeepTogether = true;
            // The coloured cell fills the row even when a neighbour makes the row taller.
            region.StretchWithParent = true;
            TppShape &box = rowFrame(region.Elements, QStringLiteral("ppShape18"),
                                     {cell.from, 0, cell.to - cell.from, kItemRowHeight});
            box.Brush = kWhite;
            wrapping(dbText(region.Elements, QStringLiteral("ppDBText24"), field, insetText(cell, 0.529, 6),
                            {6, false, column.align}));
            continue;
        }
        rowFrame(detail.Elements, QStringLiteral("ppShapeItem") + suffix,
                 {cell.from, 0, cell.to - cell.from, kItemRowHeight});
        const double size = field == QLatin1String("ANOMALIAS") ? 6 : 7;
        TppDBText &text =
            dbText(detail.Elements, QStringLiteral("ppDBTextItem") + suffix, field,
                   insetText(cell, size == 6 ? 0.529 : 0.265, size), {size, false, column.align});
        if (field == QLatin1String("VALOR_PH"))
            text.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
        // Forty characters of anomaly codes need more than the cell's one line at the smallest size;
        // any other value is condensed first and wraps only what the smallest size cannot hold, so
        // an ear tag prints whole.
        wrapping(text);
        if (field != QLatin1String("ANOMALIAS"))
            text.CondenseBeforeWrap = true;
    }
}

// Right-aligned numbers keep from the right border the inset "Status" keeps from the left one.
constexpr double kTotalsRight = 63.236 - 1.852;

// Title and column captions of a totals table ("Status" / "Quantidade"), shared with the summary page.
void totalsCaptions(Elements &e, const QString &prefix, double boxTop, double captionsTop,
                    double captionsHeight)
{
    // The title box and the captions below it share a border: it reaches one rule into them.
    shape(e, prefix + QStringLiteral("Caixa"), {0, boxTop, 63.236, 6.35 + kRule}, kSilver);
    label(e, prefix + QStringLiteral("Titulo"), QStringLiteral("Total de Meias Carcaças"),
          {1.058, boxTop + 1.323, 60, 0}, {9, true});
    shape(e, prefix + QStringLiteral("CaixaStatus"), {0, captionsTop, 41.804, captionsHeight});
    label(e, prefix + QStringLiteral("Status"), QStringLiteral("Status"), {1.852, captionsTop + 0.794, 38, 0},
          {8});
    shape(e, prefix + QStringLiteral("CaixaQuantidade"),
          {41.54, captionsTop, 63.236 - 41.54, captionsHeight});
    label(e, prefix + QStringLiteral("Quantidade"), QStringLiteral("Quantidade"),
          {42.069, captionsTop + 0.794, kTotalsRight - 42.069, 0}, {7, false, TextAlign::Right});
}

void totalsRow(TppBand &detail, const QString &prefix, double height)
{
    detail.Height = mm(height);
    detail.HeightMode = PrintHeight::Dynamic;
    Elements &e = detail.Elements;
    verticalRule(e, prefix + QStringLiteral("Regua1"), 0, 0, height);
    verticalRule(e, prefix + QStringLiteral("Regua2"), 41.54, 0, height);
    verticalRule(e, prefix + QStringLiteral("Regua3"), 62.971, 0, height);
    // A destination list or a rendering reason of up to 100 characters wraps; the row grows.
    wrapping(dbText(e, prefix + QStringLiteral("DBStatus"), QStringLiteral("STATUS"),
                    {1.852, 0.265, 39.158, 0}, {7}));
    dbText(e, prefix + QStringLiteral("DBQuantidade"), QStringLiteral("QUANTIDADE"),
           {46.302, 0.265, kTotalsRight - 46.302, 0}, {7, false, TextAlign::Right});
}

// The enablements of the opening with their accepted pH; each description feeds the report-wide legend.
void buildOpeningLegend(TppChildReport &child, const R10LayoutDataSets &dataSets)
{
    child.DataPipeline = pipelineOver(*dataSets.CDS_Legenda);
    TppBand &title = child.TitleBand();
    title.Height = mm(13.229);
    Elements &t = title.Elements;
    shape(t, QStringLiteral("ppShapeLegendaBarra"), {0, 3.44, 103.981, 5.027 + kRule}, kSilver);
    label(t, QStringLiteral("ppLabelLegenda"), QStringLiteral("Legenda"), {1.058, 3.969, 60, 0}, {9, true});
    shape(t, QStringLiteral("ppShapeLegendaDescricao"), {0, 8.467, 72.496, 4.762 + kRule});
    label(t, QStringLiteral("ppLabelLegendaDescricao"), QStringLiteral("Descrição"), {1.323, 9.26, 60, 0},
          {8});
    shape(t, QStringLiteral("ppShapeLegendaPH"), {72.231, 8.467, 103.981 - 72.231, 4.762 + kRule});
    // Right-aligned texts keep from the right border the inset the descriptions keep from the left.
    constexpr double right = 103.981 - 1.323;
    dbText(t, QStringLiteral("ppDBTextDescricaoPH"), QStringLiteral("DESCRICAO_PH"),
           {72.76, 9.26, right - 72.76, 0}, {8, false, TextAlign::Right});

    TppBand &detail = child.DetailBand();
    detail.Height = mm(3.704);
    detail.HeightMode = PrintHeight::Dynamic;
    Elements &d = detail.Elements;
    rowFrame(d, QStringLiteral("ppShapeLegendaLinha"), {0, 0, 103.981, 3.704});
    wrapping(
        dbText(d, QStringLiteral("ppDBText13"), QStringLiteral("DESCRICAO"), {1.323, 0.265, 70.379, 0}, {7}));
    verticalRule(d, QStringLiteral("ppLineLegenda"), 72.231, 0, 3.704);
    wrapping(dbText(d, QStringLiteral("ppDBTextLegendaPH"), QStringLiteral("PH"),
                    {74.613, 0.265, right - 74.613, 0}, {7, false, TextAlign::Right}));
}

} // namespace

void buildChamberHeader(TppBand &band, const R10LayoutDataSets &dataSets)
{
    band.Name = QStringLiteral("ppGroupHeaderBand1");
    band.Height = mm(21.696);
    band.HeightMode = PrintHeight::Dynamic;
    Elements &e = band.Elements;

    // One rule taller: its bottom border is the top border of the item list's captions.
    frame(e, QStringLiteral("ppShape5"), {0, 0, kPrintableWidth, 21.696 + kRule});
    shape(e, QStringLiteral("ppShape9"), {0.265, 0.265, 244.475, 4.763}, kSilver, kSilver);
    label(e, QStringLiteral("ppLabel3"), QStringLiteral("Câmara:"), {1.058, 0.794, 15.875, 0}, {9, true});
    dbText(e, QStringLiteral("ppDBText8"), QStringLiteral("DESCRICAO_CAMARA"), {17.463, 0.794, 224, 0},
           {9, true});
    shape(e, QStringLiteral("ppShape23"), {243.682, 0, 40.481, 5.027}, kBlack, kBlack);
    dbText(e, QStringLiteral("ppDBText5"), QStringLiteral("DESC_MATURACA"), {243.682, 0.529, 40.481, 0},
           {9, true, TextAlign::Center})
        .FontColor = kWhite;

    dateLine(e, QStringLiteral("ppLabel5"), QStringLiteral("Fechamento:"), QStringLiteral("ppDBText2"),
             QStringLiteral("DATA_FECHAMENTO_CAMARA"), 5.821);
    dateLine(e, QStringLiteral("ppLabel6"), QStringLiteral("Abertura:"), QStringLiteral("ppDBText3"),
             QStringLiteral("DATA_ABERTURA_CAMARA"), 9.79);
    dateLine(e, QStringLiteral("ppLabel23"), QStringLiteral("Data Início Coleta:"),
             QStringLiteral("ppDBText19"), QStringLiteral("DATA_INICIO_COLETA"), 13.494);
    dateLine(e, QStringLiteral("ppLabel24"), QStringLiteral("Data Final Coleta:"),
             QStringLiteral("ppDBText20"), QStringLiteral("DATA_FIM_COLETA"), 17.198);

    label(e, QStringLiteral("ppLabel11"), QStringLiteral("Total Horas:"), {69.586, 16.933, 17.198, 0},
          {8, true});
    dbText(e, QStringLiteral("ppDBText33"), QStringLiteral("TOTAL_HORAS"), {87.178, 17.265, 25, 0}, {8});

    label(e, QStringLiteral("ppLabel18"), QStringLiteral("Número de Carcaças na Câmara:"),
          {196.321, 12.965, 48.948, 0}, {8, true});
    dbText(e, QStringLiteral("ppDBText17"), QStringLiteral("TOTAL_CABECAS_CAMARA"),
           {245.798, 12.965, 15.875, 0}, {8, false, TextAlign::Right})
        .BlankWhenZero = true;
    label(e, QStringLiteral("ppLabel19"), QStringLiteral("Identificação dos Lotes:"),
          {196.321, 16.933, 34.925, 0}, {8, true});
    TppSubReport &lots = subReport(e, QStringLiteral("ppSubReport2"), {231.511, 16.404, 47.89, 4.763}, false);
    buildLotGrid(lots.Report(), dataSets);
}

void buildItemList(TppBand &band, const R10LayoutDataSets &dataSets)
{
    band.Name = QStringLiteral("ppDetailBand1");
    band.Height = mm(3.704);
    band.HeightMode = PrintHeight::Dynamic;
    band.PrintCount = 30;
    TppSubReport &items =
        subReport(band.Elements, QStringLiteral("ppSubReport3"), {0, 0, 197.38, 3.704}, true);
    TppChildReport &child = items.Report();
    child.DataPipeline = pipelineOver(*dataSets.cds_RelatorioItem);
    child.Columns = 2;
    child.ColumnPositions = {0, mm(142.748)};
    child.ColumnWidth = mm(144.69);
    child.LeftMargin = mm(1.27);
    child.Traversal = ColumnTraversal::TopToBottom;
    buildItemColumnHeader(child.ColumnHeaderBand());
    buildItemDetail(child.DetailBand());
    // Prints nothing: its event loads the totals the group footer prints next.
    TppBand &summary = child.SummaryBand();
    summary.Name = QStringLiteral("ppSummaryBand5");
    summary.Height = 0;
}

void buildOpeningTotals(TppBand &band, const R10LayoutDataSets &dataSets)
{
    band.Name = QStringLiteral("ppGroupFooterBand1");
    band.Height = mm(3.969);
    band.HeightMode = PrintHeight::Dynamic;
    TppSubReport &totals =
        subReport(band.Elements, QStringLiteral("ppSubReport1"), {0, 0, 188.119, 3.969}, true);
    TppChildReport &child = totals.Report();
    child.DataPipeline = pipelineOver(*dataSets.CDS_Total);

    TppBand &title = child.TitleBand();
    title.Height = mm(17.992);
    totalsCaptions(title.Elements, QStringLiteral("ppTotal"), 6.879, 13.229, 17.992 - 13.229);

    totalsRow(child.DetailBand(), QStringLiteral("ppTotal"), 3.44);

    TppBand &summary = child.SummaryBand();
    summary.Name = QStringLiteral("ppSummaryBand2");
    summary.Height = mm(17.992);
    summary.HeightMode = PrintHeight::Dynamic;
    Elements &s = summary.Elements;
    shape(s, QStringLiteral("ppShapeTotalSoma"), {0, 0, 63.236, 4.498});
    verticalRule(s, QStringLiteral("ppLineTotalSoma"), 41.54, 0, 4.498).StretchWithParent = false;
    dbCalcSum(s, QStringLiteral("ppDBCalcTotal"), QStringLiteral("QUANTIDADE"),
              {46.302, 0.529, kTotalsRight - 46.302, 0}, {7, false, TextAlign::Right});
    TppSubReport &legend = subReport(s, QStringLiteral("ppSubReport4"), {0, 9.26, 103.981, 4.233}, true);
    buildOpeningLegend(legend.Report(), dataSets);
}

} // namespace r10::reports::layout
