#pragma once

#include "reportkit/Report.h"
#include "reports/R10Layout.h"

#include <QColor>
#include <QString>

// Pieces the layout is assembled from. Measures are millimetres as the designer stores them;
// the helpers convert to the kit's micrometres.
namespace r10::reports::layout {

using reportkit::TextAlign;

inline const QColor kSilver{0xC0, 0xC0, 0xC0};
inline const QColor kLightGrey{0xEE, 0xEE, 0xEE};
inline const QColor kBlack{0x00, 0x00, 0x00};
inline const QColor kWhite{0xFF, 0xFF, 0xFF};
inline const QColor kRed{0xFF, 0x00, 0x00};
// The page's printable width (A4 landscape less both margins).
inline constexpr double kPrintableWidth = 284.3;

struct Box
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct Font
{
    double size = 8;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    bool italic = false;
};

// Height of one line of text of that size, as the designer sizes text elements.
double lineHeight(double size);

// Elements, added to a band or a region (both own a list of elements).
using Elements = std::vector<std::unique_ptr<reportkit::TppComponent>>;

reportkit::TppLabel &label(Elements &to, const QString &name, const QString &caption, Box box, Font font);
reportkit::TppDBText &dbText(Elements &to, const QString &name, const QString &field, Box box, Font font,
                             reportkit::PipelinePtr pipeline = {});
reportkit::TppDBCalc &dbCalcSum(Elements &to, const QString &name, const QString &field, Box box, Font font);
// A rectangle: outline black unless given, fill none unless given.
reportkit::TppShape &shape(Elements &to, const QString &name, Box box, std::optional<QColor> brush = {},
                           std::optional<QColor> pen = kBlack);
// A frame that grows with the band (or region) that holds it.
reportkit::TppShape &frame(Elements &to, const QString &name, Box box);
// One rule's width: boxes that share a border overlap by it, so the border prints once.
inline constexpr double kRule = 0.265;
// The box of one row of a table: a frame that reaches one rule into the row below, whose top
// border it becomes.
reportkit::TppShape &rowFrame(Elements &to, const QString &name, Box box);
// A data text that wraps inside its box and grows its row to hold every line.
reportkit::TppDBText &wrapping(reportkit::TppDBText &text);
// A vertical rule from top to the bottom of its band, growing with it.
reportkit::TppLine &verticalRule(Elements &to, const QString &name, double left, double top, double height);
reportkit::TppLine &horizontalRule(Elements &to, const QString &name, double left, double top, double width);
reportkit::TppSubReport &subReport(Elements &to, const QString &name, Box box, bool keepTogether);

// A text cell of a boxed row: a frame over [from, to] that grows with the row, and the text
// inset from both borders.
struct Cell
{
    double from;
    double to;
};
Box insetText(Cell cell, double top, double size);

// The parts of the report, each filling the band it is given.
void buildPageHeader(reportkit::TppBand &band);
void buildPageFooter(reportkit::TppBand &band, const QString &supplierCaption);
void buildChamberHeader(reportkit::TppBand &band, const R10LayoutDataSets &dataSets);
void buildItemList(reportkit::TppBand &band, const R10LayoutDataSets &dataSets);
void buildOpeningTotals(reportkit::TppBand &band, const R10LayoutDataSets &dataSets);
void buildSummary(reportkit::TppBand &band, const R10LayoutDataSets &dataSets);

} // namespace r10::reports::layout
