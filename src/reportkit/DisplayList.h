#pragma once

#include "reportkit/Units.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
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
        // Fonts are copies of a few designed ones, so equal families mostly share their characters.
        return size == o.size && bold == o.bold && italic == o.italic &&
               (family.constData() == o.family.constData() || family == o.family);
    }
};

// An item's font, held as a pointer to the one copy of each distinct font that items were made
// with: a report has hundreds of thousands of items and a handful of fonts. The copies live as
// long as the program, so an item never outlives its font.
class ItemFont
{
public:
    ItemFont();
    ItemFont(const FontSpec &font);

    const FontSpec &operator*() const { return *m_font; }
    const FontSpec *operator->() const { return m_font; }
    operator const FontSpec &() const { return *m_font; }

private:
    const FontSpec *m_font;
};

enum class ItemKind : std::uint8_t
{
    Text,
    Rect,
    Line,
    Image
};

// A colour an item may lack, held as 8-bit ARGB: a report holds hundreds of thousands of items
// and each carries two, and every colour the kit draws with is made of 8-bit channels.
class ItemColor
{
public:
    ItemColor() = default;
    ItemColor(std::nullopt_t) {}
    ItemColor(const QColor &c) : m_argb(c.rgba()), m_set(true) {}
    ItemColor(Qt::GlobalColor c) : ItemColor(QColor(c)) {}
    ItemColor(const std::optional<QColor> &c) : m_argb(c ? c->rgba() : 0), m_set(c.has_value()) {}

    bool has_value() const { return m_set; }
    explicit operator bool() const { return m_set; }
    QColor operator*() const { return QColor::fromRgba(m_argb); }
    QColor value_or(const QColor &other) const { return m_set ? QColor::fromRgba(m_argb) : other; }
    operator std::optional<QColor>() const
    {
        return m_set ? std::optional<QColor>(QColor::fromRgba(m_argb)) : std::nullopt;
    }

private:
    QRgb m_argb = 0;
    bool m_set = false;
};

// One drawing operation of a page, already measured and line-broken. Text items are single
// lines: x/y/w/h is the line's box, the baseline sits at y + ascent. Fields are ordered so the
// item packs without holes: every page of a report is held until it is painted.
struct DisplayItem
{
    Um x = 0;
    Um y = 0;
    Um w = 0;
    Um h = 0;
    QString text;
    ItemFont font;
    double scale = 1.0; // text: horizontal condensing of the run
    Um ascent = 0;
    Um penWidth = 0;
    int image = -1; // index into Document::images

    // Text: the box the line belongs to, as offsets from x/y (the drawn run never leaves it).
    Um boxDx = 0;
    Um boxDy = 0;
    Um boxW = 0;
    Um boxH = 0;

    ItemColor color; // text colour, or outline of rects and lines; none = no outline
    ItemColor fill;
    ItemKind kind = ItemKind::Text;
    std::uint8_t align = 0;   // alignment of deferred text inside its reserved box: 0 left, 1 centre, 2 right
    bool clipped : 1 = false; // text cut at its box's edges

    // "Página N de M" is only known after the last page: the text is filled in once generation
    // ends and fitted into the box reserved when the page was laid out.
    bool deferredPageCount : 1 = false;
    bool autoSize : 1 = false; // deferred text sized to itself inside the reserved box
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
