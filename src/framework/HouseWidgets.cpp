/*
 * Small painted parts for the tool strip, plus a helper that resets a button's hover state. The
 * widgets take their colours from the palette and draw relative to their current size, so they
 * hold no geometry of their own.
 */
#include "framework/HouseWidgets.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPalette>

namespace r10::framework {

Panel::Panel(const QString &name, const QColor &color, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // A plain child widget does not fill its background by itself; without this the colour set
    // above would not show.
    setAutoFillBackground(true);
}

BottomLineBevel::BottomLineBevel(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
}

void BottomLineBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int bottom = height() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    // At a height of 3 the dark line falls on row 1 and the light one on row 2, leaving row 0
    // unpainted.
    painter.drawLine(0, bottom - 1, width() - 1, bottom - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, bottom, width() - 1, bottom);
}

ToolBarSeparator::ToolBarSeparator(const QString &name, Style style, int width, QWidget *parent)
    : QWidget(parent), m_style(style)
{
    setObjectName(name);
    setFixedWidth(width);
}

void ToolBarSeparator::paintEvent(QPaintEvent *)
{
    if (m_style != Style::Divider)
        return;
    QPainter painter(this);
    // The two lines straddle the middle: a width of 4 puts the dark one at x = 1 and the light one
    // at x = 2.
    const int x = width() / 2 - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(x, 0, x, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(x + 1, 0, x + 1, height() - 1);
}

void forgetStaleHover(QWidget *button)
{
    if (!button || button->rect().contains(button->mapFromGlobal(QCursor::pos())))
        return;
    // The attribute is cleared before the event goes out, so a handler that checks underMouse()
    // already gets false.
    button->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    button->update();
}

} // namespace r10::framework
