/*
 * Creates the report elements the band builders place. A creating helper allocates a component,
 * appends it to the caller's list, converts its box from millimetres and returns a reference, so
 * callers chain further properties onto it. The list owns the element; the reference is for
 * configuration and for linking elements to each other. Text helpers go through textElement, which
 * fills in a missing height, while frames and rules set the stretching that lets a row's borders
 * follow wrapped text.
 */
#include "reports/R10LayoutParts.h"

namespace r10::reports::layout {

using namespace reportkit;

namespace {

template <class T> T &add(Elements &to)
{
    // The reference is taken before the pointer moves into the list. It stays valid when the
    // vector reallocates, because only the pointers move and not the components, so a caller may
    // keep it while adding more elements.
    auto element = std::make_unique<T>();
    T &ref = *element;
    to.push_back(std::move(element));
    return ref;
}

void place(TppComponent &c, const QString &name, Box box)
{
    c.Name = name;
    c.Left = mm(box.left);
    c.Top = mm(box.top);
    c.Width = mm(box.width);
    c.Height = mm(box.height);
}

void style(TppText &text, Font font)
{
    text.Font.family = QStringLiteral("Arial");
    text.Font.size = font.size;
    text.Font.bold = font.bold;
    text.Font.italic = font.italic;
    text.Alignment = font.align;
    text.FontColor = kBlack;
}

} // namespace

double lineHeight(double size)
{
    // The designer's text boxes: one line of Arial with its leading, rounded to its grid.
    if (size <= 6)
        return 2.646;
    if (size <= 7)
        return 3.175;
    if (size <= 8)
        return 3.44;
    if (size <= 9)
        return 3.969;
    if (size <= 11)
        return 4.763;
    // Larger sizes share this height, such as the size 14 title of the page header.
    return 5.821;
}

namespace {

// A text element of one line by default, placed and styled.
template <typename T> T &textElement(Elements &to, const QString &name, Box box, const Font &font)
{
    auto &t = add<T>(to);
    // Height 0 asks for one line of the font: size 8 becomes 3.44. A caller with less room passes
    // its own height, which is kept.
    if (box.height == 0)
        box.height = lineHeight(font.size);
    place(t, name, box);
    style(t, font);
    return t;
}

} // namespace

TppLabel &label(Elements &to, const QString &name, const QString &caption, Box box, Font font)
{
    auto &l = textElement<TppLabel>(to, name, box, font);
    l.Caption = caption;
    return l;
}

TppDBText &dbText(Elements &to, const QString &name, const QString &field, Box box, Font font,
                  PipelinePtr pipeline)
{
    auto &t = textElement<TppDBText>(to, name, box, font);
    t.DataField = field;
    t.DataPipeline = std::move(pipeline);
    return t;
}

TppDBCalc &dbCalcSum(Elements &to, const QString &name, const QString &field, Box box, Font font)
{
    auto &c = textElement<TppDBCalc>(to, name, box, font);
    c.DataField = field;
    return c;
}

TppShape &shape(Elements &to, const QString &name, Box box, std::optional<QColor> brush,
                std::optional<QColor> pen)
{
    auto &s = add<TppShape>(to);
    place(s, name, box);
    s.Brush = brush;
    s.Pen = pen;
    return s;
}

TppShape &frame(Elements &to, const QString &name, Box box)
{
    TppShape &s = shape(to, name, box);
    s.StretchWithParent = true;
    return s;
}

TppShape &rowFrame(Elements &to, const QString &name, Box box)
{
    // The box is a copy, so the caller's row height is unchanged: a row of 3.704 gets a frame of
    // 3.969.
    box.height += kRule;
    return frame(to, name, box);
}

TppDBText &wrapping(TppDBText &text)
{
    text.WordWrap = true;
    text.Stretch = true;
    return text;
}

TppLine &verticalRule(Elements &to, const QString &name, double left, double top, double height)
{
    auto &l = add<TppLine>(to);
    place(l, name, {left, top, 0.265, height});
    l.LinePosition = TppLine::Position::Left;
    l.Weight = points(0.75);
    // Callers whose rule must keep its height, such as one inside a sum box, switch this off on
    // the returned line.
    l.StretchWithParent = true;
    return l;
}

TppLine &horizontalRule(Elements &to, const QString &name, double left, double top, double width)
{
    auto &l = add<TppLine>(to);
    place(l, name, {left, top, width, 0.265});
    l.LinePosition = TppLine::Position::Top;
    l.Weight = points(0.75);
    return l;
}

TppSubReport &subReport(Elements &to, const QString &name, Box box, bool keepTogether)
{
    auto &s = add<TppSubReport>(to);
    place(s, name, box);
    s.KeepTogether = keepTogether;
    return s;
}

Box insetText(Cell cell, double top, double size)
{
    // Neighbouring boxes overlap by one rule: keep the text clear of both borders.
    constexpr double inset = 0.794;
    // Cell {6.615, 14.815} at size 7 gives left 7.409, width 8.2 - 1.588 = 6.612 and height 3.175.
    return {cell.from + inset, top, cell.to - cell.from - 2 * inset, lineHeight(size)};
}

} // namespace r10::reports::layout
