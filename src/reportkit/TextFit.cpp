/*
 * Places a single line of text horizontally, in micrometres. availableBox works out how far a text
 * may reach, and fitLine takes such a box with the measured width to align, condense or clip the
 * line. Neither keeps state, so results depend on the arguments alone.
 */
#include "reportkit/TextFit.h"

#include "reportkit/Elements.h"

#include <algorithm>

namespace r10::reportkit {

Span availableBox(Span designed, Span area, TextAlign align, bool autoSize)
{
    Um left = designed.left;
    Um right = designed.right();
    if (autoSize) {
        switch (align) {
        case TextAlign::Left:
            right = area.right();
            break;
        case TextAlign::Right:
            left = area.left;
            break;
        case TextAlign::Center: {
            const Um centre = designed.left + designed.width / 2;
            // The shorter side sets both halves: a centre at 50 in an area 0 to 70 gives 20, so 30
            // to 70.
            const Um half = std::max(0, std::min(centre - area.left, area.right() - centre));
            left = centre - half;
            right = centre + half;
            break;
        }
        }
    }
    left = std::max(left, area.left);
    right = std::min(right, area.right());
    return {left, std::max(0, right - left)};
}

LineFit fitLine(Um textWidth, Span available, TextAlign align, bool autoSize, double pointSize)
{
    LineFit fit;
    fit.box = available;
    Um width = textWidth;
    if (width > available.width) {
        // At 12 pt the limit is 0.5: a ratio of 0.67 condenses, 0.4 clips at 0.5. Text of 6 pt or
        // less is not condensed.
        const double least = pointSize > kMinPointSize ? kMinPointSize / pointSize : 1.0;
        const double ratio = double(available.width) / std::max(1, textWidth);
        fit.scale = std::max(least, ratio);
        if (ratio < least) {
            // Keep the beginning: a cut text is read from its first character.
            fit.clipped = true;
            fit.run = available;
            return fit;
        }
        width = available.width;
    }
    switch (align) {
    case TextAlign::Left:
        fit.run = {available.left, width};
        break;
    case TextAlign::Center:
        fit.run = {available.left + (available.width - width) / 2, width};
        break;
    case TextAlign::Right:
        fit.run = {available.right() - width, width};
        break;
    }
    if (autoSize)
        fit.box = fit.run;
    return fit;
}

} // namespace r10::reportkit
