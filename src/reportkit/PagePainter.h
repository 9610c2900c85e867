#pragma once

#include "reportkit/DisplayList.h"

class QPainter;

namespace r10::reportkit {

// Draws one page with the painter's coordinates in micrometres. Pens never get thinner than one
// device pixel, so hairlines survive small zooms on screen.
void paintDisplayPage(const Document &doc, const Page &page, QPainter &painter);

// Maps micrometres onto a device of the given resolution (dots per inch), times zoom.
void scaleToDevice(QPainter &painter, double dpiX, double dpiY, double zoom = 1.0);

} // namespace r10::reportkit
