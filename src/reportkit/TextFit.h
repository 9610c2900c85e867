#pragma once

#include "reportkit/Units.h"

namespace r10::reportkit {

enum class TextAlign;

// Condensed text stays at least as wide as this size would print it.
inline constexpr double kMinPointSize = 6.0;

// A horizontal stretch of a line: [left, left + width).
struct Span
{
    Um left = 0;
    Um width = 0;
    Um right() const { return left + width; }
};

// Where one line of text goes: the box it owns and the run drawn inside it.
struct LineFit
{
    Span box;             // after auto-sizing and the printable area
    Span run;             // what is drawn, always inside box
    double scale = 1.0;   // horizontal condensing of the run
    bool clipped = false; // even condensed it did not fit: the run is cut at the box's edges
};

// The widest box a text may take: its own box cut to the area; an auto-sized text reaches from
// its anchor (left edge, right edge or centre, by alignment) as far as the area allows.
Span availableBox(Span designed, Span area, TextAlign align, bool autoSize);

// The one fitting rule of every text: a line that fits is aligned in its box; a wider one is
// condensed, never below kMinPointSize, and what still does not fit is clipped to the box. An
// auto-sized box shrinks to the run it holds.
LineFit fitLine(Um textWidth, Span available, TextAlign align, bool autoSize, double pointSize);

} // namespace r10::reportkit
