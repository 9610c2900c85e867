#pragma once

#include "data/Field.h"

#include <QDialog>
#include <QStringList>

class QHBoxLayout;

namespace r10::data {
class DataSet;
}

namespace r10::framework {

class Panel;
class BottomLineBevel;
class ToolBarSeparator;

// The house frame every report window inherits: a white tool strip on top, a fixed-size
// window centred on the screen, the house font, and the Enter rule (Enter moves to the next
// field like Tab, except in a data grid, where it moves the selected column).
class TCF_Global_Form7 : public QDialog
{
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);

    // Provider flags of the named fields become exactly Flags and they stop being required.
    // An unknown name fails with the dataset's "Field '%s' not found"; the fields named
    // before it keep their new settings.
    static void SetFlagField(data::DataSet &DataSet, const QStringList &Field, data::ProviderFlags Flags);
    // The fields named in Keys (case-sensitive) become the row key; every other field stops
    // taking part in the row-locating condition. An empty list changes nothing.
    static void SetFlagKey(data::DataSet &DataSet, const QStringList &Keys);

    // The design size of the client area; the user cannot resize the window.
    void setClientSize(int width, int height);
    // Appends a control to ToolBar1, after the items already there.
    void addToToolBar(QWidget *widget);

protected:
    // Runs for every character typed anywhere in the window before the focused control sees
    // it; setting Key to null keeps it from the control.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab, Shift+Tab and the Enter rule walk the tab order the designed platform's way.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    Panel *Panel_ToolBar;
    Panel *Panel_TopToolBar;
    Panel *ToolBar1;
    ToolBarSeparator *Template_Separator1;
    Panel *Panel_Separator_1;
    BottomLineBevel *Bevel_Panel;

private:
    void layOutToolStrip();

    QHBoxLayout *m_toolBarLayout;
    bool m_centred = false;
};

} // namespace r10::framework
