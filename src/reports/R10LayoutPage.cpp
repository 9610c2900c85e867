#include "data/FormatSettings.h"
#include "reportkit/DisplayFormat.h"
#include "reports/R10LayoutParts.h"

namespace r10::reports::layout {

using namespace reportkit;

namespace {

// Caption and value lines of the page header: captions end short of the values' column.
constexpr double kCaptionLeft = 0.794;
constexpr double kCaptionWidth = 26.194;
constexpr double kValueLeft = 28.046;
// Values reach the frame's right border, less the captions' inset.
constexpr double kValueWidth = kPrintableWidth - kCaptionLeft - kValueLeft;

TppLabel &headerLine(Elements &to, const QString &labelName, const QString &caption, double top)
{
    return label(to, labelName, caption, {kCaptionLeft, top, kCaptionWidth, 0}, {8, true, TextAlign::Right});
}

// A filter list may name dozens of values: it wraps inside the frame, and the lines below move
// down with it.
// At most three lines each: the values that do not fit are counted, so the header never
// pushes the page's rows off the page.
TppLabel &filterList(Elements &to, const QString &name, double top)
{
    TppLabel &list = label(to, name, QString(), {kValueLeft, top, kValueWidth, 0}, {8});
    list.WordWrap = true;
    list.Stretch = true;
    list.MaxLines = 3;
    list.ListSeparator = QStringLiteral(", ");
    list.MoreCaption = [](qsizetype rest) {
        const QString count = formatValue(QVariant(static_cast<qlonglong>(rest)), QStringLiteral("#,0"),
                                          false, data::formatSettings());
        return QStringLiteral("… e mais %1").arg(count);
    };
    return list;
}

} // namespace

void buildPageHeader(TppBand &band)
{
    band.Name = QStringLiteral("ppHeaderBand1");
    band.Height = mm(47.625);
    band.HeightMode = PrintHeight::Dynamic;
    Elements &e = band.Elements;

    auto &logo = band.Add<TppImage>();
    logo.Name = QStringLiteral("ppImage1");
    logo.Left = 0;
    logo.Top = mm(1.058);
    logo.Width = mm(44.979);
    logo.Height = mm(16.404);
    logo.Center = true;
    logo.Stretch = true;
    logo.MaintainAspectRatio = true;

    label(e, QStringLiteral("ppLabel12"), QStringLiteral("Registro de pH em Meias Carcaças"),
          {186.267, 11.113, 97.367, 0}, {14, true, TextAlign::Right});
    // One rule taller: its bottom border is the top border of what follows on the page.
    frame(e, QStringLiteral("ppShape30"), {0, 17.727, kPrintableWidth, 29.898 + kRule});

    headerLine(e, QStringLiteral("ppLabel13"), QStringLiteral("Linha Produção:"), 18.785);
    dbText(e, QStringLiteral("ppDBText6"), QStringLiteral("DESCRICAO_LINHA"),
           {kValueLeft, 18.785, kValueWidth, 0}, {8});
    headerLine(e, QStringLiteral("ppLabel14"), QStringLiteral("Data do Abate:"), 22.754);
    dbText(e, QStringLiteral("ppDBText10"), QStringLiteral("DATA_ABATE"),
           {kValueLeft, 22.754, kValueWidth, 0}, {8})
        .DisplayFormat = QStringLiteral("dd/mm/yyyy");
    // The three filter lists are set by the report's start event.
    headerLine(e, QStringLiteral("ppLabel25"), QStringLiteral("Habilitação:"), 26.723);
    TppLabel &procedencia = filterList(e, QStringLiteral("ppLblProcedencia"), 26.723);
    headerLine(e, QStringLiteral("ppLabel26"), QStringLiteral("Lote:"), 30.692).ShiftRelativeTo =
        &procedencia;
    TppLabel &lote = filterList(e, QStringLiteral("ppLblLote"), 30.692);
    lote.ShiftRelativeTo = &procedencia;
    headerLine(e, QStringLiteral("ppLabel27"), QStringLiteral("Câmara:"), 34.396).ShiftRelativeTo = &lote;
    TppLabel &camara = filterList(e, QStringLiteral("ppLblCamara"), 34.396);
    camara.ShiftRelativeTo = &lote;
    headerLine(e, QStringLiteral("ppLabel16"), QStringLiteral("Situação:"), 38.1).ShiftRelativeTo = &camara;
    TppDBText &situacao = dbText(e, QStringLiteral("ppDBText15"), QStringLiteral("SITUACAO_FILTRO"),
                                 {kValueLeft, 38.1, kValueWidth, 0}, {8});
    situacao.ShiftRelativeTo = &camara;

    // Sized to its text, its right edge fixed.
    constexpr double sifRight = 271.463;
    constexpr double sifWidth = 60.0;
    TppDBText &sif = dbText(e, QStringLiteral("ppDBText21"), QStringLiteral("SIF"),
                            {sifRight - sifWidth, 42.333, sifWidth, 0}, {8, false, TextAlign::Right, true});
    sif.AutoSize = true;
    sif.ShiftRelativeTo = &situacao;

    shape(e, QStringLiteral("ppShape31"), {273.58, 41.01, 10.583, 6.35}, kLightGrey, std::nullopt)
        .ShiftRelativeTo = &situacao;
    label(e, QStringLiteral("ppLabel29"), QStringLiteral("R10"), {273.58, 41.804, 10.054, 0},
          {11, true, TextAlign::Right})
        .ShiftRelativeTo = &situacao;
}

void buildPageFooter(TppBand &band, const QString &supplierCaption)
{
    band.Name = QStringLiteral("ppFooterBand1");
    band.Height = mm(22.49);
    Elements &e = band.Elements;

    constexpr double signatureTop = 12.965;
    constexpr double signatureLength = 58.738;
    horizontalRule(e, QStringLiteral("ppLine4"), 3.44, signatureTop, signatureLength);
    horizontalRule(e, QStringLiteral("ppLine8"), 112.713, signatureTop, signatureLength);
    horizontalRule(e, QStringLiteral("ppLine9"), 224.632, signatureTop, signatureLength);
    constexpr double captionTop = 13.494;
    const Font signature{8, true, TextAlign::Center};
    label(e, QStringLiteral("ppLabel20"), QStringLiteral("Inspetor de Qualidade"),
          {13.494, captionTop, 38.629, 0}, signature);
    // Replaced on every page by the signature chosen in the window.
    label(e, QStringLiteral("ppTxtAssinatura"), QStringLiteral("Supervisor de Qualidade"),
          {112.957, captionTop, 58.616, 0}, signature);
    label(e, QStringLiteral("ppLabel22"), QStringLiteral("Garantia de Qualidade"),
          {234.686, captionTop, 38.629, 0}, signature);

    // Clear above the rule below it, beside the first signature's caption.
    dbText(e, QStringLiteral("ppDBText7"), QStringLiteral("TOTAL_HORAS"), {0, 15.75, 13.494, 0}, {8})
        .BlankWhenZero = true;
    horizontalRule(e, QStringLiteral("ppLine6"), 0, 19.05, kPrintableWidth);

    // The last line ends at the bottom margin: its boxes are as tall as the room left.
    constexpr double lineTop = 19.315;
    constexpr double lineRoom = 22.49 - lineTop;
    label(e, QStringLiteral("ppLabel17"), supplierCaption, {0.794, lineTop, 100, lineRoom}, {8});
    label(e, QStringLiteral("ppNomeUsuario"), QStringLiteral("Usuario:"),
          {104.511, lineTop, 11.906, lineRoom}, {8});
    dbText(e, QStringLiteral("ppDBText12"), QStringLiteral("USUARIO"), {116.681, lineTop, 100, lineRoom},
           {8});
    // Shown or hidden on every page by the header's event.
    label(e, QStringLiteral("ppLabel7"), QStringLiteral("Emissão:"), {221.986, lineTop, 12.171, lineRoom},
          {8});
    auto &printDate = band.Add<TppSystemVariable>();
    printDate.Name = QStringLiteral("ppSystemVariable1");
    printDate.Type = TppSystemVariable::VarType::PrintDate;
    printDate.DisplayFormat = QStringLiteral("dd/mm/yyyy");
    printDate.Left = mm(234.421);
    printDate.Top = mm(lineTop);
    printDate.Width = mm(20);
    printDate.Height = mm(lineRoom);
    printDate.Font.size = 8;
    printDate.FontColor = kBlack;

    // Ends at the printable width however many digits the pages take.
    auto &pageNo = band.Add<TppSystemVariable>();
    pageNo.Name = QStringLiteral("ppSystemVariable2");
    pageNo.Type = TppSystemVariable::VarType::PageNoDesc;
    pageNo.Left = mm(268.553);
    pageNo.Top = mm(lineTop);
    pageNo.Width = mm(kPrintableWidth - 268.553);
    pageNo.Height = mm(lineRoom);
    pageNo.Font.size = 8;
    pageNo.FontColor = kBlack;
    pageNo.Alignment = TextAlign::Right;
    pageNo.AutoSize = true;
}

} // namespace r10::reports::layout
