/*
 * Gives windows a hand-placed tool strip, a fixed size and a form-wide key preview. The
 * constructor builds the panels before setClientSize places them, and resizeEvent places them
 * again. A key press reaches the application-wide eventFilter, is turned into a character and goes
 * to the virtual FormKeyPress; Enter there ends in moveGridColumn or, through focusNextChild, in
 * focusNextPrevChild. The two static functions stand apart and only set flags on a dataset's
 * fields.
 */
#include "framework/GlobalForm7.h"

#include "data/DataSet.h"
#include "framework/HouseFont.h"
#include "framework/HouseWidgets.h"
#include "framework/KeyboardRules.h"
#include "framework/TabStops.h"
#include "framework/TypedCharacter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>

namespace r10::framework {

namespace {

constexpr int kToolStripHeight = 37;
constexpr int kTopSpacerHeight = 5;
constexpr int kToolBarHeight = 30;
constexpr int kBevelHeight = 3;
constexpr int kToolButtonHeight = 26;
constexpr QChar kEnter = QChar(13);

// A data grid gets its selected column moved instead of losing the focus.
void moveGridColumn(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    const QModelIndex root = grid->rootIndex();
    const int columns = model->columnCount(root);
    const int rows = model->rowCount(root);
    if (columns == 0 || rows == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    // With no current cell the move starts from row 0, column 0, so the first Enter in a grid of
    // several columns selects column 1.
    const int column = current.isValid() ? current.column() : 0;
    const int row = current.isValid() ? current.row() : 0;
    // The last column wraps to the first and the row stays the same: with three columns the
    // selection runs 0, 1, 2, 0.
    const int next = column < columns - 1 ? column + 1 : 0;
    grid->setCurrentIndex(model->index(row, next, root));
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(houseFont());
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);

    Panel_ToolBar = new Panel(QStringLiteral("Panel_ToolBar"), Qt::white, this);
    Panel_TopToolBar = new Panel(QStringLiteral("Panel_TopToolBar"), Qt::white, Panel_ToolBar);
    ToolBar1 = new Panel(QStringLiteral("ToolBar1"), Qt::white, Panel_ToolBar);
    Bevel_Panel = new BottomLineBevel(QStringLiteral("Bevel_Panel"), Panel_ToolBar);

    m_toolBarLayout = new QHBoxLayout(ToolBar1);
    // The bottom margin is what the button height leaves over: 30 - 2 - 26 = 2, so a 26-pixel
    // button sits centred in the 30-pixel bar.
    m_toolBarLayout->setContentsMargins(0, 2, 0, kToolBarHeight - 2 - kToolButtonHeight);
    m_toolBarLayout->setSpacing(0);
    Template_Separator1 = new ToolBarSeparator(QStringLiteral("Template_Separator1"),
                                               ToolBarSeparator::Style::Separator, 4, ToolBar1);
    Template_Separator1->setFixedHeight(kToolButtonHeight);
    Panel_Separator_1 = new Panel(QStringLiteral("Panel_Separator_1"), Qt::white, ToolBar1);
    Panel_Separator_1->setFixedSize(1, kToolButtonHeight);
    m_toolBarLayout->addWidget(Template_Separator1);
    m_toolBarLayout->addWidget(Panel_Separator_1, 0, Qt::AlignBottom);
    m_toolBarLayout->addStretch(1);

    // Must follow the creation of the panels, because it lays out the strip through their
    // pointers.
    setClientSize(615, 335);
    // Key preview: the window sees every key before the focused control does.
    qApp->installEventFilter(this);
    installKeyboardRules();
}

void TCF_Global_Form7::setClientSize(int width, int height)
{
    setFixedSize(width, height);
    // Qt holds back the resize event of a hidden window, so the strip is placed here as well as in
    // resizeEvent.
    layOutToolStrip();
}

void TCF_Global_Form7::addToToolBar(QWidget *widget)
{
    // The last layout item is the stretch from the constructor. Inserting just before it keeps the
    // controls packed to the left: the first one goes in at index 2, after the separator and the
    // spacer panel.
    m_toolBarLayout->insertWidget(m_toolBarLayout->count() - 1, widget, 0, Qt::AlignTop);
}

void TCF_Global_Form7::layOutToolStrip()
{
    const int w = width();
    Panel_ToolBar->setGeometry(0, 0, w, kToolStripHeight);
    Panel_TopToolBar->setGeometry(0, 0, w, kTopSpacerHeight);
    ToolBar1->setGeometry(0, kTopSpacerHeight, w, kToolBarHeight);
    // The bevel covers rows 34 to 36 and so overlaps the last row of ToolBar1, which ends at row
    // 34. It paints only its lower two rows and, as the later sibling, lies on top.
    Bevel_Panel->setGeometry(0, kToolStripHeight - kBevelHeight, w, kBevelHeight);
}

void TCF_Global_Form7::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOutToolStrip();
}

void TCF_Global_Form7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show centres the window; hiding and showing it again leaves it where the user
    // moved it.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *s = screen()) {
        // The frame includes the title bar, and availableGeometry leaves out areas such as the
        // task bar, so the whole window is centred in the usable space.
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // A dialog would close on Escape and press its default button on Enter; the house
    // windows do neither.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TCF_Global_Form7::focusNextPrevChild(bool next)
{
    QWidget *to = nextTabStop(this, focusWidget(), next);
    // Without a stop from nextTabStop, Qt's own tab order decides.
    if (!to)
        return QDialog::focusNextPrevChild(next);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TCF_Global_Form7::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // Only the first delivery: to the focused control of this window, or to the window itself
    // when no control has the focus. A key that travels up to the parents is not seen twice,
    // and popups are windows of their own.
    const QWidget *focused = QApplication::focusWidget();
    if (!target || target->window() != this || (focused ? target != focused : target != this))
        return false;
    QChar Key = typedCharacter(static_cast<QKeyEvent *>(event));
    if (Key.isNull())
        return false;
    FormKeyPress(this, Key);
    // Only a null Key stops the event. If FormKeyPress puts another character in Key, the control
    // still receives the original key press.
    return Key.isNull();
}

void TCF_Global_Form7::FormKeyPress(QObject *, QChar &Key)
{
    if (Key != kEnter)
        return;
    if (auto *grid = qobject_cast<QTableView *>(focusWidget())) {
        moveGridColumn(grid);
        return; // the grid still receives the Enter
    }
    // Clearing Key makes eventFilter consume the Enter, so the control being left does not act on
    // it too.
    Key = QChar();
    focusNextChild();
}

void TCF_Global_Form7::SetFlagField(data::DataSet &DataSet, const QStringList &Field,
                                    data::ProviderFlags Flags)
{
    for (const QString &name : Field) {
        data::Field &field = DataSet.FieldByName(name);
        field.SetProviderFlags(Flags);
        field.SetRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(data::DataSet &DataSet, const QStringList &Keys)
{
    // Without this return, the loop would find no key field and take pfInWhere from every field.
    if (Keys.isEmpty())
        return;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        data::Field &field = DataSet.Fields(i);
        // A key field has its flags replaced outright, while the others lose just one: a field
        // with pfInUpdate and pfInWhere keeps pfInUpdate.
        if (Keys.contains(field.FieldName(), Qt::CaseSensitive))
            field.SetProviderFlags(data::pfInUpdate | data::pfInWhere | data::pfInKey);
        else
            field.SetProviderFlags(field.GetProviderFlags() & ~data::ProviderFlags(data::pfInWhere));
    }
}

} // namespace r10::framework
