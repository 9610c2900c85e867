#pragma once

#include "reportkit/Units.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace r10::reportkit {

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double size = 8.0; // points
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec &o) const
    {
        // Items copy their element's font, so equal families mostly share their characters.
        return size == o.size && bold == o.bold && italic == o.italic &&
               (family.constData() == o.family.constData() || family == o.family);
    }
};

enum class ItemKind
{
    Text,
    Rect,
    Line,
    Image
};

// One drawing operation of a page, already measured and line-broken. Text items are single
// lines: x/y/w/h is the line's box, the baseline sits at y + ascent.
struct DisplayItem
{
    ItemKind kind = ItemKind::Text;
    Um x = 0;
    Um y = 0;
    Um w = 0;
    Um h = 0;
    QString text;
    FontSpec font;
    Um ascent = 0;
    std::optional<QColor> color; // text colour, or outline of rects and lines; none = no outline
    std::optional<QColor> fill;
    Um penWidth = 0;
    int image = -1; // index into Document::images

    // Text: the box the line belongs to, as offsets from x/y (the drawn run never leaves it),
    // the horizontal condensing of the run and whether it was cut at the box's edges.
    Um boxDx = 0;
    Um boxDy = 0;
    Um boxW = 0;
    Um boxH = 0;
    double scale = 1.0;
    bool clipped = false;

    // "Página N de M" is only known after the last page: the text is filled in once generation
    // ends and fitted into the box reserved when the page was laid out.
    bool deferredPageCount = false;
    bool autoSize = false; // deferred text sized to itself inside the reserved box
    int align = 0;         // alignment of deferred text inside its reserved box: 0 left, 1 centre, 2 right
};

struct Page
{
    int number = 0;
    std::vector<DisplayItem> items;
};

// Every page of one generation, with the paper they were laid out for.
struct Document
{
    Um pageWidth = 0;
    Um pageHeight = 0;
    bool landscape = true;
    std::vector<Page> pages;
    std::vector<QImage> images;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

} // namespace r10::reportkit
