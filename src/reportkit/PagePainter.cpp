#include "reportkit/PagePainter.h"

#include "reportkit/GlyphTable.h"
#include "reportkit/TextMeasure.h"

#include <QPainter>
#include <cmath>

namespace r10::reportkit {

namespace {

QPen penFor(const QColor &color, Um width, double deviceScale)
{
    QPen pen(color);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    if (width * deviceScale < 1.0) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    } else {
        pen.setWidthF(width);
    }
    return pen;
}

} // namespace

void scaleToDevice(QPainter &painter, double dpiX, double dpiY, double zoom)
{
    painter.scale(dpiX / 25400.0 * zoom, dpiY / 25400.0 * zoom);
}

void paintDisplayPage(const Document &doc, const Page &page, QPainter &painter, GlyphTables *tables)
{
    GlyphTables pageTables;
    GlyphTables &glyphs = tables ? *tables : pageTables;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double deviceScale = std::abs(painter.worldTransform().m11());
    const FontSpec *current = nullptr; // equal fonts are one copy: the address tells a change
    for (const DisplayItem &item : page.items) {
        switch (item.kind) {
        case ItemKind::Text: {
            if (&*item.font != current) {
                current = &*item.font;
                painter.setFont(glyphs.layoutFontOf(*current));
            }
            // Text takes only its colour from the pen: a frame's pen of that colour serves as
            // well, which spares every device (a PDF most) a change of state per text.
            const QColor color = item.color.value_or(QColor(Qt::black));
            if (painter.pen().style() == Qt::NoPen || painter.pen().color() != color)
                painter.setPen(color);
            if (item.scale == 1.0 && !item.clipped) {
                const QPointF origin(item.x, item.y + item.ascent);
                if (!glyphs.draw(painter, *current, origin, item.text))
                    painter.drawText(origin, item.text);
                break;
            }
            // A condensed text only needs its transform put back; a clipped one its clip too.
            const QTransform before = painter.worldTransform();
            if (item.clipped) {
                painter.save();
                painter.setClipRect(QRectF(item.x + item.boxDx, item.y + item.boxDy, item.boxW, item.boxH),
                                    Qt::IntersectClip);
            }
            painter.translate(item.x, item.y + item.ascent);
            painter.scale(item.scale, 1.0);
            if (!glyphs.draw(painter, *current, QPointF(0, 0), item.text))
                painter.drawText(QPointF(0, 0), item.text);
            if (item.clipped)
                painter.restore();
            else
                painter.setWorldTransform(before);
            break;
        }
        case ItemKind::Rect: {
            if (item.color)
                painter.setPen(penFor(*item.color, item.penWidth, deviceScale));
            else
                painter.setPen(Qt::NoPen);
            // A brush made again is a new brush to the painter, even of the same colour.
            const QBrush brush = item.fill ? QBrush(*item.fill) : QBrush(Qt::NoBrush);
            if (!(painter.brush() == brush))
                painter.setBrush(brush);
            if (item.color) {
                // The pen lies inside the box, as designed; a hairline runs where the pen's middle
                // would, so boxes that overlap by one pen share one line at every zoom.
                const double inset = item.penWidth / 2.0;
                painter.drawRect(QRectF(item.x + inset, item.y + inset, std::max(0.0, item.w - 2 * inset),
                                        std::max(0.0, item.h - 2 * inset)));
            } else {
                painter.drawRect(QRectF(item.x, item.y, item.w, item.h));
            }
            break;
        }
        case ItemKind::Line:
            painter.setPen(penFor(item.color.value_or(QColor(Qt::black)), item.penWidth, deviceScale));
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
            break;
        case ItemKind::Image:
            if (item.image >= 0 && item.image < static_cast<int>(doc.images.size()))
                painter.drawImage(QRectF(item.x, item.y, item.w, item.h),
                                  doc.images[static_cast<size_t>(item.image)]);
            break;
        }
    }
    painter.restore();
}

} // namespace r10::reportkit
