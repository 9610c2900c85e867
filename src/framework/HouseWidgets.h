#pragma once

#include <QWidget>

namespace r10::framework {

// A flat panel in one colour (the white tool strip and its spacers).
class Panel : public QWidget
{
    Q_OBJECT
public:
    Panel(const QString &name, const QColor &color, QWidget *parent);
};

// The bottom-line bevel: a lowered line (shadow over highlight) along the bottom edge.
class BottomLineBevel : public QWidget
{
    Q_OBJECT
public:
    BottomLineBevel(const QString &name, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A tool-bar gap: blank (separator style) or with an etched vertical line (divider style).
class ToolBarSeparator : public QWidget
{
    Q_OBJECT
public:
    enum class Style
    {
        Separator,
        Divider
    };
    ToolBarSeparator(const QString &name, Style style, int width, QWidget *parent);
    Style separatorStyle() const { return m_style; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};

// A flat button whose click opened a modal dialog never saw the mouse leave: once the dialog
// is gone it drops the hover frame unless the mouse is really over it.
void forgetStaleHover(QWidget *button);

} // namespace r10::framework
