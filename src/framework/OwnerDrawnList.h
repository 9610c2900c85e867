#pragma once

#include <QComboBox>

namespace r10::framework {

// A fixed-height drop-down list that draws its item itself, as the designed owner-drawn list
// does: the text starts a few pixels in and may use the whole width up to the arrow button,
// so a designed 124-pixel list shows "Largura da Página" whole.
class OwnerDrawnList : public QComboBox
{
    Q_OBJECT
public:
    explicit OwnerDrawnList(QWidget *parent = nullptr);

    // Where the current item's text is drawn.
    QRect TextRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace r10::framework
