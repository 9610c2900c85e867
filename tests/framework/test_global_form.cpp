/*
 * Tests the house window in two parts. The first sends key presses to a descendant with a few
 * fields and checks where the focus goes: Enter acts like Tab, except in a grid, where it moves to
 * the next column, while other keys reach the control. A recording message service counts the
 * beeps, which shows whether a numeric box got a key it refuses. The second part needs no window:
 * it calls the static SetFlagKey and SetFlagField on a small in-memory dataset and compares the
 * provider flags and the required marks of its three fields.
 */
#include "QtPrinters.h"
#include "data/ClientDataSet.h"
#include "errors/Errors.h"
#include "framework/GlobalForm7.h"
#include "framework/NumEdit.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace r10;
using namespace r10::data;
using r10::framework::TCF_Global_Form7;
using r10::framework::TNumEdit;
using r10::framework::testing::RecordingMessageService;
using r10::framework::testing::saveReviewPicture;

namespace {

// Counts the Enter keys that reach it.
class EnterCountingGrid : public QTableView
{
public:
    using QTableView::QTableView;
    int enters = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Counted before the base class acts, so the count shows that the key arrived, whatever
        // the grid then does with it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            ++enters;
        QTableView::keyPressEvent(event);
    }
};

// A descendant as a report window builds one: its own fields below the tool strip, in tab order.
class FieldsForm : public TCF_Global_Form7
{
public:
    // Qt takes the tab order from the order in which the children are created, so these lines also
    // decide where Enter goes next. Moving one of them changes the expected results of the Enter
    // tests.
    FieldsForm()
    {
        setWindowTitle(QStringLiteral("Campos"));
        edit1 = place(new QLineEdit(this), "Edit1", 50);
        numEdit1 = place(new TNumEdit(this), "NumEdit1", 80);
        grid = place(new EnterCountingGrid(this), "DBGrid1", 110);
        // Three rows leave a middle row whose neighbours would show an unwanted move up or down,
        // and five columns make 4 the last index.
        model.setRowCount(3);
        model.setColumnCount(5);
        grid->setModel(&model);
        list = place(new QListView(this), "List1", 200);
        list->setModel(&listModel);
        listModel.setStringList({QStringLiteral("a"), QStringLiteral("b")});
        edit2 = place(new QLineEdit(this), "Edit2", 260);
    }

    template <typename W> W *place(W *w, const char *name, int top)
    {
        // The tests look controls up by this name and report the focus with it.
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(10, top, 300, w == static_cast<QWidget *>(grid) ? 80 : 24);
        return w;
    }

    QLineEdit *edit1 = nullptr;
    TNumEdit *numEdit1 = nullptr;
    EnterCountingGrid *grid = nullptr;
    QListView *list = nullptr;
    QLineEdit *edit2 = nullptr;
    QStandardItemModel model;
    QStringListModel listModel;
};

class GlobalFormTest : public ::testing::Test
{
protected:
    // The application has a focus widget only while one of its windows is active, so no test may
    // start before the activation has gone through.
    void SetUp() override
    {
        form = std::make_unique<FieldsForm>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWidget *focused() const { return QApplication::focusWidget(); }
    // Gives a readable text when nothing has the focus, so that a failed comparison can still be
    // printed.
    QString focusedName() const { return focused() ? focused()->objectName() : QStringLiteral("<none>"); }

    // Declared before the form, so it is in place when the form is built and outlives it; beeps
    // from the form's controls land here.
    RecordingMessageService messages;
    std::unique_ptr<FieldsForm> form;
};

TEST_F(GlobalFormTest, HouseFrame)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Campos"));
    // The base window itself, without a descendant's title or fields, to see its defaults.
    TCF_Global_Form7 plain;
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(plain.size(), QSize(615, 335));
    EXPECT_EQ(plain.minimumSize(), plain.maximumSize()) << "fixed size";
    EXPECT_EQ(plain.font().pointSize(), 8);
    EXPECT_EQ(QFontInfo(plain.font()).family(), QStringLiteral("FreeSans")) << "the house font is installed";
    struct Part
    {
        const char *name;
        QRect geometry; // in the window's coordinates
    };
    // The strip is 37 high. ToolBar1 covers rows 5 to 34 and Bevel_Panel rows 34 to 36, so the two
    // share row 34.
    const Part parts[] = {{"Panel_ToolBar", {0, 0, 615, 37}},
                          {"Panel_TopToolBar", {0, 0, 615, 5}},
                          {"ToolBar1", {0, 5, 615, 30}},
                          {"Bevel_Panel", {0, 34, 615, 3}}};
    plain.show();
    for (const Part &part : parts) {
        auto *w = plain.findChild<QWidget *>(QString::fromLatin1(part.name));
        ASSERT_NE(w, nullptr) << part.name;
        // The parts may be nested, and geometry() counts from the parent, so the position is first
        // mapped to the window.
        EXPECT_EQ(QRect(w->mapTo(&plain, QPoint(0, 0)), w->size()), part.geometry) << part.name;
    }
    auto *toolBar = plain.findChild<QWidget *>(QStringLiteral("ToolBar1"));
    EXPECT_EQ(toolBar->palette().color(QPalette::Window), QColor(Qt::white));
    // These two are measured from their own parent: the first covers x 0 to 3 and the second
    // starts right after it at 4.
    EXPECT_EQ(plain.findChild<QWidget *>(QStringLiteral("Template_Separator1"))->geometry(),
              QRect(0, 2, 4, 26));
    EXPECT_EQ(plain.findChild<QWidget *>(QStringLiteral("Panel_Separator_1"))->geometry(),
              QRect(4, 2, 1, 26));
    EXPECT_FALSE(saveReviewPicture(&plain, QStringLiteral("global-form")).isEmpty());
}

TEST_F(GlobalFormTest, OpensCentredOnTheScreen)
{
    const QRect screen = form->screen()->availableGeometry();
    // The horizontal and vertical distances together may be 2 pixels, which leaves room for
    // rounding when odd sizes are halved. The frame is measured, title bar included.
    EXPECT_LE((form->frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

struct EnterCase
{
    // The name becomes the suffix of the test; start and expected are object names given in
    // FieldsForm.
    const char *name;
    const char *start;
    const char *expected;
};

class EnterRule : public GlobalFormTest, public ::testing::WithParamInterface<EnterCase>
{
};

TEST_P(EnterRule, EnterMovesToTheNextTabStop)
{
    auto *start = form->findChild<QWidget *>(QString::fromLatin1(GetParam().start));
    start->setFocus(Qt::TabFocusReason);
    // Without this, a control that refused the focus would make the key press below prove nothing.
    ASSERT_EQ(focused(), start);
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(focusedName(), QString::fromLatin1(GetParam().expected));
    // A numeric box beeps at a character it refuses, so silence means the window took the key
    // first.
    EXPECT_EQ(messages.beeps(), 0) << "the control never saw the Enter";
    EXPECT_TRUE(form->isVisible());
}

// The list shows that the column rule is for table grids only: from List1 the focus moves on, as
// from a text box. Edit2 is the last stop and leads back to Edit1.
INSTANTIATE_TEST_SUITE_P(Fields, EnterRule,
                         ::testing::Values(EnterCase{"TextBox", "Edit1", "NumEdit1"},
                                           EnterCase{"NumericBoxDoesNotBeep", "NumEdit1", "DBGrid1"},
                                           EnterCase{"OtherItemViewsAreNoGrid", "List1", "Edit2"},
                                           EnterCase{"LastWrapsToFirst", "Edit2", "Edit1"}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(GlobalFormTest, EnterNeverReachesATextBox)
{
    // A line edit emits returnPressed when it handles Enter itself, so a count of 0 means the key
    // was taken before it got there. This also covers the Enter key of the number pad.
    QSignalSpy returnPressed(form->edit1, &QLineEdit::returnPressed);
    form->edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->edit1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(returnPressed.count(), 0);
    EXPECT_EQ(focused(), form->numEdit1);
}

struct GridCase
{
    int column;
    int expected;
};

class EnterInGrid : public GlobalFormTest, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(EnterInGrid, MovesTheSelectedColumnAndStillReachesTheGrid)
{
    form->grid->setFocus(Qt::TabFocusReason);
    // Starts in the middle row, so that a step to another row would show.
    form->grid->setCurrentIndex(form->model.index(1, GetParam().column));
    QTest::keyClick(form->grid, Qt::Key_Return);
    EXPECT_EQ(focused(), form->grid);
    EXPECT_EQ(form->grid->currentIndex().column(), GetParam().expected);
    EXPECT_EQ(form->grid->currentIndex().row(), 1);
    // Exactly one: the window moves the column and also passes the key on, but does not send it
    // twice.
    EXPECT_EQ(form->grid->enters, 1);
}

// One Enter is one step to the right, 1 to 2 or 3 to 4. After column 4 comes column 0 of the same
// row, not of the next.
INSTANTIATE_TEST_SUITE_P(FiveColumns, EnterInGrid,
                         ::testing::Values(GridCase{1, 2}, GridCase{0, 1}, GridCase{3, 4},
                                           GridCase{4, 0})); // from the last column back to the first

TEST_F(GlobalFormTest, EnterInAnEmptyGridKeepsTheFocusThere)
{
    // Without rows there is no current cell to move from, yet the columns are still there. The key
    // must not fall back to the rule for other controls and leave the grid.
    form->model.setRowCount(0);
    form->grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->grid, Qt::Key_Return);
    EXPECT_EQ(focused(), form->grid);
    EXPECT_EQ(form->grid->enters, 1);
}

// The view and print buttons take the focus away from the field being edited; the next Enter
// must still move on, as Tab does from a window without a focused control.
TEST_F(GlobalFormTest, EnterWithNoFocusedControlMovesLikeTab)
{
    // Tab comes first as the measure for the two Enter keys. Edit2 gets the focus again in each
    // round, so that the three keys start from the same state.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}) {
        form->edit2->setFocus(Qt::TabFocusReason);
        form->edit2->clearFocus();
        ASSERT_EQ(focused(), nullptr);
        // With no control focused, the key goes to the window itself.
        QTest::keyClick(form.get(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(focusedName(), QStringLiteral("Edit1")) << key;
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(GlobalFormTest, ShiftEnterFollowsTheEnterRuleAndCtrlEnterIsAnotherCharacter)
{
    form->edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->edit1, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(focused(), form->numEdit1);
    // Ctrl+Enter types character 10, which the rule leaves to the control: the box refuses it.
    QTest::keyClick(form->numEdit1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(focused(), form->numEdit1);
    // One beep for the whole test, so the Shift+Enter before it made none.
    EXPECT_EQ(messages.beeps(), 1);
}

TEST_F(GlobalFormTest, OtherKeysPassUnchanged)
{
    form->edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->edit1, QStringLiteral("a1"));
    QTest::keyClick(form->edit1, Qt::Key_Escape);
    EXPECT_EQ(form->edit1->text(), QStringLiteral("a1"));
    EXPECT_EQ(focused(), form->edit1);
    EXPECT_TRUE(form->isVisible()) << "Escape does not close a house window";
    form->numEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->numEdit1, Qt::Key_Escape);
    // The count runs from the start of the test, so the Escape in Edit1 made no beep either.
    EXPECT_EQ(messages.beeps(), 1) << "the numeric box got the Escape and refused it";
}

TEST_F(GlobalFormTest, KeysOfAnotherWindowAreNotTouched)
{
    // The form of the fixture stays open behind this window. A key rule applied to the whole
    // application would move the focus from edit to next.
    QWidget other;
    auto *edit = new QLineEdit(&other);
    auto *next = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_NE(QApplication::focusWidget(), next);
}

// --- provider flags ----------------------------------------------------------------------

constexpr ProviderFlags U = pfInUpdate, W = pfInWhere, K = pfInKey, H = pfHidden;

class FlagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The definitions must be there before CreateDataSet, and the fields can be looked up by
        // name only after it.
        ds.FieldDefs() = {{QStringLiteral("ID"), FieldType::Int32},
                          {QStringLiteral("SEQ"), FieldType::Int16},
                          {QStringLiteral("NAME"), FieldType::String, 40}};
        ds.CreateDataSet();
        // The fields start with different sets so that a change shows. SEQ has only W, and so ends
        // at 0 when that is taken away.
        ds.FieldByName(QStringLiteral("ID")).SetProviderFlags(U | W | H);
        ds.FieldByName(QStringLiteral("SEQ")).SetProviderFlags(W);
        ds.FieldByName(QStringLiteral("NAME")).SetProviderFlags(U | W | H);
        // All start as required, so that a call which clears the mark can be told from one that
        // leaves it alone.
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).SetRequired(true);
    }
    std::vector<ProviderFlags> flags() const
    {
        return {ds.Fields(0).GetProviderFlags(), ds.Fields(1).GetProviderFlags(),
                ds.Fields(2).GetProviderFlags()};
    }
    std::vector<bool> required() const
    {
        return {ds.Fields(0).Required(), ds.Fields(1).Required(), ds.Fields(2).Required()};
    }
    ClientDataSet ds;
};

struct KeyFlagsCase
{
    const char *name;
    QStringList keys;
    std::vector<ProviderFlags> expected; // ID, SEQ, NAME
};

class SetFlagKeyTest : public FlagsTest, public ::testing::WithParamInterface<KeyFlagsCase>
{
};

TEST_P(SetFlagKeyTest, KeysBecomeTheRowKeyAndTheRestLeaveTheWhere)
{
    // A named field gets U | W | K in place of what it had, so ID also loses H. A field not named
    // loses only W. The required marks stay as they are.
    TCF_Global_Form7::SetFlagKey(ds, GetParam().keys);
    EXPECT_EQ(flags(), GetParam().expected);
    EXPECT_EQ(required(), (std::vector<bool>{true, true, true}));
}

// With ID and SEQ as keys, NAME goes from U | W | H to U | H. A list that matches nothing still
// takes W from the three fields, whereas an empty list leaves them untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetFlagKeyTest,
    ::testing::Values(KeyFlagsCase{"IdAndSeq", {"ID", "SEQ"}, {U | W | K, U | W | K, U | H}},
                      // The comparison is case-sensitive.
                      KeyFlagsCase{"LowerCaseMatchesNothing", {"id"}, {U | H, 0, U | H}},
                      KeyFlagsCase{"EmptyListChangesNothing", {}, {U | W | H, W, U | W | H}},
                      KeyFlagsCase{"UnknownNameOnlyRemovesWhere", {"CODIGO"}, {U | H, 0, U | H}}),
    [](const auto &param) { return std::string(param.param.name); });

struct FieldFlagsCase
{
    const char *name;
    QStringList fields;
    ProviderFlags flags;
    std::vector<ProviderFlags> expected;
    std::vector<bool> required;
};

class SetFlagFieldTest : public FlagsTest, public ::testing::WithParamInterface<FieldFlagsCase>
{
};

TEST_P(SetFlagFieldTest, NamedFieldsGetExactlyTheFlags)
{
    // The given flags replace the old ones, and a named field also stops being required; the
    // others keep both.
    TCF_Global_Form7::SetFlagField(ds, GetParam().fields, GetParam().flags);
    EXPECT_EQ(flags(), GetParam().expected);
    EXPECT_EQ(required(), GetParam().required);
}

// In TwoFields, ID and NAME end with K alone and are no longer required, while SEQ keeps W and its
// mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetFlagFieldTest,
    ::testing::Values(FieldFlagsCase{"EmptyFlags", {"NAME"}, 0, {U | W | H, W, 0}, {true, true, false}},
                      FieldFlagsCase{"TwoFields", {"ID", "NAME"}, K, {K, W, K}, {false, true, false}},
                      // The dataset's by-name lookup ignores case.
                      FieldFlagsCase{
                          "LookupIgnoresCase", {"seq"}, U, {U | W | H, U, U | W | H}, {true, false, true}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(FlagsTest, UnknownFieldStopsSetFlagFieldAfterTheNamesBeforeIt)
{
    try {
        TCF_Global_Form7::SetFlagField(ds, {"SEQ", "CODIGO", "NAME"}, K);
        FAIL() << "no error for an unknown field";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'CODIGO' not found"));
    }
    // The names are handled in order and nothing is rolled back: SEQ was already changed when
    // CODIGO failed, and NAME was never reached.
    EXPECT_EQ(flags(), (std::vector<ProviderFlags>{U | W | H, K, U | W | H}));
    EXPECT_EQ(required(), (std::vector<bool>{true, false, true}));
}

} // namespace
