#include "framework/OwnerDrawnList.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace r10::framework {

namespace {
constexpr int kTextIndent = 3;
} // namespace

OwnerDrawnList::OwnerDrawnList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
}

QRect OwnerDrawnList::TextRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    QRect text = rect().adjusted(kTextIndent, 0, 0, 0);
    text.setRight(arrow.left() - 1);
    return text;
}

void OwnerDrawnList::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the box and its arrow; the item is ours, with the style's own margins
    // left out (they cost the designed width a whole word's end).
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}

} // namespace r10::framework
