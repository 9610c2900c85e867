#pragma once

#include "reportkit/DisplayList.h"

class QPainter;

namespace r10::reportkit {

class GlyphTables;

// Draws one page with the painter's coordinates in micrometres. Pens never get thinner than one
// device pixel, so hairlines survive small zooms on screen. Texts come from the fonts' glyph
// tables where they can; tables kept across pages (of one thread) spare rebuilding them.
void paintDisplayPage(const Document &doc, const Page &page, QPainter &painter,
                      GlyphTables *tables = nullptr);

// Maps micrometres onto a device of the given resolution (dots per inch), times zoom.
void scaleToDevice(QPainter &painter, double dpiX, double dpiY, double zoom = 1.0);

} // namespace r10::reportkit
