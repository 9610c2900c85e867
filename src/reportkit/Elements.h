#pragma once

#include "reportkit/DisplayList.h"
#include "reportkit/Pipeline.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace r10::reportkit {

class TppChildReport;

enum class ElementKind
{
    Label,
    DBText,
    DBCalc,
    SystemVariable,
    Shape,
    Line,
    Image,
    Region,
    SubReport
};
enum class TextAlign
{
    Left,
    Center,
    Right
};

// Anything placed on a band. Left/Top are relative to the band (also inside a region, as the
// original designer stores them).
class TppComponent
{
public:
    explicit TppComponent(ElementKind kind) : m_kind(kind) {}
    virtual ~TppComponent() = default;
    TppComponent(const TppComponent &) = delete;
    TppComponent &operator=(const TppComponent &) = delete;

    ElementKind Kind() const { return m_kind; }

    QString Name;
    Um Left = 0;
    Um Top = 0;
    Um Width = 0;
    Um Height = 0;
    bool Visible = true;
    int Tag = 0;
    // Grows to the height of the band or region that holds it (frames, cell boxes, rules).
    bool StretchWithParent = false;
    // Moves down by as much as that element, printed before it in the same band, grew; a
    // sub-report shifting after another sub-report starts below that one's grown end.
    TppComponent *ShiftRelativeTo = nullptr;
    // Runs as the element prints, once per printed instance.
    std::function<void()> OnPrint;

private:
    ElementKind m_kind;
};

class TppText : public TppComponent
{
public:
    using TppComponent::TppComponent;

    FontSpec Font;
    QColor FontColor = Qt::black;
    TextAlign Alignment = TextAlign::Left;
    bool WordWrap = false;
    bool Stretch = false;  // the element grows to hold every wrapped line
    // With WordWrap: a line is first condensed (down to the smallest size) and only what still
    // does not fit goes on to the next line, so a code prints whole on one line when it can.
    bool CondenseBeforeWrap = false;
    // With WordWrap, a list of values: at most this many lines (0: no limit), cut after a whole
    // value (values end at ListSeparator); the last line ends with MoreCaption(values left out).
    int MaxLines = 0;
    QString ListSeparator;
    std::function<QString(qsizetype)> MoreCaption;
    bool AutoSize = false; // the box is as wide as the text, growing away from its alignment edge
    bool Transparent = true;
    QColor Color = Qt::white; // background when not transparent
};

class TppLabel : public TppText
{
public:
    TppLabel() : TppText(ElementKind::Label) {}
    QString Caption;
};

class TppDBText : public TppText
{
public:
    TppDBText() : TppText(ElementKind::DBText) {}
    PipelinePtr DataPipeline; // the report's own pipeline when empty
    QString DataField;
    QString DisplayFormat;
    bool BlankWhenZero = false;
};

// Sum of a field over the rows its report has placed so far.
class TppDBCalc : public TppText
{
public:
    TppDBCalc() : TppText(ElementKind::DBCalc) {}
    PipelinePtr DataPipeline;
    QString DataField;
    QString DisplayFormat;
    bool BlankWhenZero = false;
    double Value = 0;
};

class TppSystemVariable : public TppText
{
public:
    enum class VarType
    {
        PrintDate,
        PageNoDesc
    };
    TppSystemVariable() : TppText(ElementKind::SystemVariable) {}
    VarType Type = VarType::PrintDate;
    QString DisplayFormat = QStringLiteral("dd/mm/yyyy");
};

class TppShape : public TppComponent
{
public:
    TppShape() : TppComponent(ElementKind::Shape) {}
    std::optional<QColor> Brush;                   // none: not filled
    std::optional<QColor> Pen = QColor(Qt::black); // none: no outline
    Um PenWidth = mm(0.2646);                      // one screen pixel of the original designer
};

class TppLine : public TppComponent
{
public:
    enum class Position
    {
        Top,
        Bottom,
        Left,
        Right
    };
    TppLine() : TppComponent(ElementKind::Line) {}
    Position LinePosition = Position::Top; // which edge of its box the line runs along
    QColor Color = Qt::black;
    Um Weight = points(0.75);
};

class TppImage : public TppComponent
{
public:
    TppImage() : TppComponent(ElementKind::Image) {}
    QImage Picture;
    bool Center = true;
    bool MaintainAspectRatio = true;
    bool Stretch = true;
};

// Holds other elements; grows with them and keeps them on one page.
class TppRegion : public TppComponent
{
public:
    TppRegion() : TppComponent(ElementKind::Region) {}

    template <class T> T &Add()
    {
        auto element = std::make_unique<T>();
        T &ref = *element;
        Elements.push_back(std::move(element));
        return ref;
    }

    std::vector<std::unique_ptr<TppComponent>> Elements;
    bool Stretch = true;
    bool KeepTogether = true;
    std::optional<QColor> Brush;
    std::optional<QColor> Pen;
};

class TppSubReport : public TppComponent
{
public:
    TppSubReport();
    ~TppSubReport() override;

    TppChildReport &Report() { return *m_report; }
    const TppChildReport &Report() const { return *m_report; }

    bool KeepTogether = false;

private:
    std::unique_ptr<TppChildReport> m_report;
};

} // namespace r10::reportkit
