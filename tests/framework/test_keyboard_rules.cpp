// Keys as the window system delivers them: a key meant for an open pop-up goes to the pop-up
// alone, an Alt+letter that no accelerator takes types nothing, Tab walks radio groups as one
// stop, and the date box takes typing after a click and whole dates.

#include "framework/DateEdit.h"
#include "framework/GlobalForm7.h"
#include "framework/KeyboardRules.h"
#include "framework/TabStops.h"
#include "framework/testing/RecordingMessageService.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using r10::framework::nextTabStop;
using r10::framework::TCF_Global_Form7;
using r10::framework::TDateEdit;
using r10::framework::testing::RecordingMessageService;
using r10::framework::wholeDate;

namespace {

// A house window with a drop-down list, a memo, a date box, two radio groups and a shortcut on
// Enter and on Escape, as the lookup dialogs have them.
class KeysForm : public TCF_Global_Form7
{
public:
    // The controls are children of the form, so Qt deletes them with it, and the raw pointers
    // below stay good as long as the form does.
    KeysForm()
    {
        combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("combo"));
        combo->addItems({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo")});
        combo->setGeometry(10, 50, 120, 22);
        memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("memo"));
        memo->setGeometry(10, 80, 120, 60);
        // Without this a plain text edit would insert a tab character, and the Tab walk that
        // starts from the memo would never leave it.
        memo->setTabChangesFocus(true);
        date = new TDateEdit(this);
        date->setObjectName(QStringLiteral("date"));
        date->setCalendarPopup(true);
        // The year tests lean on these bounds: "21" cannot grow into a year up to 2099, and 1850
        // lies below 1900.
        date->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
        date->setDate(QDate(2026, 12, 15));
        date->setGeometry(10, 150, 140, 21);
        for (int g = 0; g < 2; ++g) {
            // All six buttons have the same parent, which Qt would treat as one exclusive set. The
            // two button groups keep the choices apart, so a tick in one leaves the other alone.
            auto *group = new QButtonGroup(this);
            for (int i = 0; i < 3; ++i) {
                auto *radio = new QRadioButton(QStringLiteral("R%1%2").arg(g).arg(i), this);
                // The name is group then item, so R02 is the third button of group 0. The Tab walk
                // compares these names.
                radio->setObjectName(radio->text());
                radio->setGeometry(200 + 100 * g, 50 + 25 * i, 90, 20);
                group->addButton(radio, i);
                radios[g][i] = radio;
            }
        }
        // Group 1 is left without a tick on purpose, so the walk meets both a group with a chosen
        // item and one without.
        radios[0][2]->setChecked(true);
        QList<QWidget *> order{combo, memo, date};
        for (auto &group : radios)
            for (QRadioButton *r : group)
                order << r;
        // Links neighbours pairwise into one chain: combo, memo, date, R00 to R02, R10 to R12. The
        // expected walks follow this order and wrap from the last group to the combo.
        for (qsizetype i = 1; i < order.size(); ++i)
            setTabOrder(order[i - 1], order[i]);
        ok = new QAction(this);
        // Qt has separate codes for the main Enter key and the keypad one, so both must be listed
        // for either to trigger the action.
        ok->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
        // This action answers while the focus is on the form or on a control inside it; the Escape
        // action below answers for the whole active window.
        ok->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(ok);
        cancel = new QAction(this);
        cancel->setShortcut(Qt::Key_Escape);
        cancel->setShortcutContext(Qt::WindowShortcut);
        addAction(cancel);
        // Tests read these counters to tell whether a key reached the window's shortcut or was
        // used up elsewhere.
        connect(ok, &QAction::triggered, this, [this] { ++oks; });
        connect(cancel, &QAction::triggered, this, [this] { ++cancels; });
        // Leaves room for the button that a later test adds at 400,200 with a size of 80 by 24.
        setClientSize(520, 260);
    }

    QComboBox *combo;
    QPlainTextEdit *memo;
    TDateEdit *date;
    // Indexed as group, then item.
    QRadioButton *radios[2][3];
    QAction *ok;
    QAction *cancel;
    int oks = 0;
    int cancels = 0;
};

class KeyboardRules : public ::testing::Test
{
protected:
    // Focus and shortcuts work only in an active window. If activation times out, the fatal
    // assertion keeps the test body from running.
    void SetUp() override
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // A test that stops at a failed assertion can leave its list or calendar open, and an open
    // pop-up would take the keys of whatever runs next.
    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // A key through the window system: shortcuts first, then the focused control (or the pop-up).
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The window handle exists only once the form has been shown, which SetUp sees to. Sending
        // to it rather than to a control is what lets shortcuts and pop-ups have their say.
        QTest::keyClick(form.windowHandle(), key, mods);
    }

    // Declared before the form so that it is there while the form is built and is destroyed after
    // it.
    RecordingMessageService messages;
    KeysForm form;
};

// One row per key pressed while the drop-down list is open, with what the list and the combo
// should look like afterwards.
struct ListKey
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool closes; // the list closes on it
    int chosen;  // the item shown afterwards: Enter takes the one moved to, the others keep item 1
};

class OpenListKeys : public KeyboardRules, public ::testing::WithParamInterface<ListKey>
{
};

// The combo starts on item 1 and Down moves the list to item 2, so the final index tells taking
// from leaving: Enter gives 2, Escape gives 1.
TEST_P(OpenListKeys, GoToTheListAloneAndNeverToTheWindow)
{
    const ListKey &c = GetParam();
    form.combo->setCurrentIndex(1);
    form.combo->setFocus(Qt::MouseFocusReason);
    form.combo->showPopup();
    QAbstractItemView *list = form.combo->view();
    // The list may appear only after some events have run, and keys sent before that would go to
    // the combo instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    press(Qt::Key_Down); // the list's own move: item 2 is current in the list
    press(c.key, c.mods);
    EXPECT_EQ(!list->isVisible(), c.closes);
    EXPECT_EQ(form.oks, 0) << "the window's Enter shortcut ran";
    EXPECT_EQ(form.cancels, 0) << "the window's Escape shortcut ran";
    EXPECT_TRUE(form.isVisible());
    // Up and Down leave the list open. Escape closes it here without choosing, so the combo still
    // has item 1 even though the list had moved.
    if (list->isVisible())
        press(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form.combo->currentIndex(), c.chosen);
    // Checked again because the closing Escape above must not have reached the window either.
    EXPECT_EQ(form.cancels, 0);
    EXPECT_EQ(QApplication::focusWidget(), form.combo) << "the Enter rule left the list alone";
    // With the list closed the window's keys are the window's again.
    press(Qt::Key_Escape);
    // Exactly one: this Escape is the first in the test to find no list open.
    EXPECT_EQ(form.cancels, 1);
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, OpenListKeys,
    ::testing::Values(ListKey{"Enter", Qt::Key_Return, Qt::NoModifier, true, 2},
                      ListKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true, 2},
                      ListKey{"Escape", Qt::Key_Escape, Qt::NoModifier, true, 1},
                      ListKey{"Up", Qt::Key_Up, Qt::NoModifier, false, 1},
                      ListKey{"Down", Qt::Key_Down, Qt::NoModifier, false, 1},
                      ListKey{"AltUp", Qt::Key_Up, Qt::AltModifier, true, 1},
                      ListKey{"AltDown", Qt::Key_Down, Qt::AltModifier, true, 1}),
    [](const auto &param) { return std::string(param.param.name); });

// Runs the calendar twice, first left with Escape and then with Enter, so both the discarding and
// the taking way out are covered.
TEST_F(KeyboardRules, TheCalendarPopupKeepsEnterAndEscape)
{
    form.date->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget *calendar = form.date->calendarWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000));
    // The month and day names should follow the application's default locale.
    EXPECT_EQ(calendar->locale().language(), QLocale().language());
    press(Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(form.cancels, 0);
    // Escape must leave the date that was there before the calendar opened.
    EXPECT_EQ(form.date->date(), QDate(2026, 12, 15));
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000));
    // Right moves one day on, from the 15th to the 16th, and Return takes it. The window's Enter
    // count has to stay at 0.
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(form.oks, 0);
    EXPECT_EQ(form.date->date(), QDate(2026, 12, 16));
}

TEST_F(KeyboardRules, AltLetterWithoutAcceleratorTypesNothingAndBeeps)
{
    // The ampersand makes Alt+V this button's accelerator; X and Q belong to nothing on the form.
    auto *button = new QPushButton(QStringLiteral("&Visualiza"), &form);
    button->setGeometry(400, 200, 80, 24);
    // A child added to a window that is already visible stays hidden until it is shown, and a
    // hidden button takes no accelerator.
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    form.memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.memo, QStringLiteral("12"));
    // As the window system sends them: the key's letter comes as its text.
    QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_X, 'x', Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_Q, 'q', Qt::AltModifier);
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("12"));
    // One beep for X and one for Q, while the memo keeps just the "12" typed before.
    EXPECT_EQ(messages.beeps(), 2);
    QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_V, 'v', Qt::AltModifier);
    // A button pressed by its accelerator is released, and so clicked, a moment later; hence the
    // wait instead of a direct check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 1000)) << "an accelerator still works";
    EXPECT_EQ(messages.beeps(), 2);
}

// --- Tab order -------------------------------------------------------------------------------

TEST_F(KeyboardRules, TabEntersEachRadioGroupOnItsTickedItemAndLeavesItWhole)
{
    auto name = [](QWidget *w) { return w ? w->objectName() : QStringLiteral("<none>"); };
    // Feeds each stop back in as the next starting point. The start itself is not listed, so six
    // steps from the combo begin with the memo.
    auto walk = [&](QWidget *from, bool forward, int steps) {
        QStringList seen;
        QWidget *at = from;
        for (int i = 0; i < steps; ++i) {
            at = nextTabStop(&form, at, forward);
            // A control that passes its focus on (the date box to its text) is named by itself.
            seen << name(at && at->parentWidget() != &form ? at->parentWidget() : at);
        }
        return seen;
    };
    // Group 0 has R02 ticked, group 1 nothing: the first item met stands for it.
    EXPECT_EQ(walk(form.combo, true, 6), QStringList({"memo", "date", "R02", "R10", "combo", "memo"}));
    // Backwards, group 1 is met from its far end, so R12 stands for it where R10 did going
    // forward. Group 0 gives R02 both ways because that one is ticked.
    EXPECT_EQ(walk(form.combo, false, 5), QStringList({"R12", "R02", "date", "memo", "combo"}));
    // Once an item is ticked it stands for the group: from R02 the next stop is R11, not R10, and
    // then the walk wraps to the combo.
    form.radios[1][1]->setChecked(true);
    EXPECT_EQ(walk(form.radios[0][2], true, 2), QStringList({"R11", "combo"}));

    // The real keys: Tab from the memo reaches the date box, then the ticked item.
    form.memo->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    // The focus may sit on the date box itself or on the line edit inside it, so either counts as
    // having arrived.
    EXPECT_TRUE(form.date->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == form.date);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.radios[0][2]) << "Tab leaves the date box whole";
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.radios[1][1]);
    // Qt delivers Shift+Tab as its own key, Backtab, with Shift still held.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.radios[0][2]);
    // Arrows move inside the group and choose.
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form.radios[0][1]);
    EXPECT_TRUE(form.radios[0][1]->isChecked());
}

// --- the date box ----------------------------------------------------------------------------

struct WholeDateCase
{
    const char *text;
    QDate date; // null: not a whole date
};

// Asks whether some four-digit year starting with the typed digits lies in the range. "20" can
// become 2000 to 2099, but "21" gives at best 2100 and "18" at most 1899. With four digits it is a
// plain range check.
TEST(WholeDate, AYearPrefixReachesTheRangeOrNot)
{
    EXPECT_TRUE(r10::framework::yearCanReach(QStringLiteral("2"), 1900, 2099));
    EXPECT_TRUE(r10::framework::yearCanReach(QStringLiteral("20"), 1900, 2099));
    EXPECT_FALSE(r10::framework::yearCanReach(QStringLiteral("21"), 1900, 2099));
    EXPECT_FALSE(r10::framework::yearCanReach(QStringLiteral("18"), 1900, 2099));
    EXPECT_FALSE(r10::framework::yearCanReach(QStringLiteral("3"), 1900, 2099));
    EXPECT_TRUE(r10::framework::yearCanReach(QStringLiteral("1900"), 1900, 2099));
    EXPECT_FALSE(r10::framework::yearCanReach(QStringLiteral("2100"), 1900, 2099));
}

// The result has two levels: no value means the text is not a whole date, and a value may still be
// an invalid date.
TEST(WholeDate, ReadsTheWaysADateIsTypedOrPasted)
{
    // Without separators exactly eight digits are needed, so seven and nine are turned down. With
    // them, day and month may have one digit but the year needs four, and blanks around the text
    // are ignored.
    const WholeDateCase cases[] = {
        {"14/12/2026", QDate(2026, 12, 14)}, {"14122026", QDate(2026, 12, 14)},
        {" 1/2/2026 ", QDate(2026, 2, 1)},   {"14-12-2026", QDate(2026, 12, 14)},
        {"14.12.2026", QDate(2026, 12, 14)}, {"14 12 2026", QDate(2026, 12, 14)},
        {"14/12/26", QDate()},               {"1412202", QDate()},
        {"141220261", QDate()},              {"14/12/2026x", QDate()},
        {"", QDate()},                       {"aa/bb/cccc", QDate()},
    };
    for (const WholeDateCase &c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = wholeDate(QString::fromUtf8(c.text));
        EXPECT_EQ(read.has_value(), c.date.isValid());
        if (read) {
            EXPECT_EQ(*read, c.date);
        }
    }
    // The 31st of February has the full form but is no calendar day, so callers have to test
    // isValid as well as has_value.
    ASSERT_TRUE(wholeDate(QStringLiteral("31/02/2026")).has_value());
    EXPECT_FALSE(wholeDate(QStringLiteral("31/02/2026"))->isValid());
}

// A point over the middle of that character of the line edit's text.
QPoint overCharacter(QLineEdit *edit, int character)
{
    const int y = edit->height() / 2;
    int from = -1;
    int to = -1;
    // Walks the box pixel by pixel and notes the first x that maps to this caret position and the
    // first that maps to the next one.
    for (int x = 0; x < edit->width(); ++x) {
        const int at = edit->cursorPositionAt(QPoint(x, y));
        if (at == character && from < 0)
            from = x;
        if (at == character + 1 && to < 0)
            to = x;
    }
    // Takes one pixel past halfway between the two: 20 and 27 give 24. If the next position is
    // never met it goes 3 pixels past the first, and if the character is not found it uses x 0.
    return QPoint(from < 0 ? 0 : (to < 0 ? from + 3 : (from + to) / 2 + 1), y);
}

class DateBox : public KeyboardRules
{
protected:
    // The date box keeps its text in a child line edit, and mouse clicks have to land on that
    // child.
    QLineEdit *text() const { return form.date->findChild<QLineEdit *>(); }
    // A click into the box's text over that character of "dd/MM/yyyy", from another control.
    void clickAt(int character)
    {
        // Moving the focus away first makes each click a fresh entry into the box, also when a
        // loop clicks several times.
        form.memo->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(text(), Qt::LeftButton, Qt::NoModifier, overCharacter(text(), character));
    }
};

TEST_F(DateBox, AClickPutsTheCaretInThePartAndTypingReplacesIt)
{
    struct Case
    {
        // Characters 0, 4 and 8 fall in the day, the month and the year.
        int character; // clicked over this character of "15/12/2026"
        const char *typed;
        QDate date;
    } cases[] = {
        {0, "03", QDate(2026, 12, 3)},
        {0, "14", QDate(2026, 12, 14)}, // "1/12/2026" alone is a whole date: the day stays the part typed
        {4, "06", QDate(2026, 6, 15)},
        {8, "2027", QDate(2027, 12, 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Every row starts from the same date, so what one row typed cannot help the next.
        form.date->setDate(QDate(2026, 12, 15));
        clickAt(c.character);
        ASSERT_TRUE(form.date->hasFocus() || form.date->isAncestorOf(QApplication::focusWidget()));
        // Nothing is selected by hand here. Typing "06" over the month must turn 15/12/2026 into
        // 15/06/2026 just because the click chose that part.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        EXPECT_EQ(form.date->date(), c.date) << form.date->text().toStdString();
    }
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(DateBox, AWholeDateTypedOrPastedIsTaken)
{
    for (const char *whole : {"14/12/2026", "14122026"}) {
        SCOPED_TRACE(whole);
        form.date->setDate(QDate(2026, 1, 1));
        clickAt(0);
        QWidget *text = QApplication::focusWidget();
        // With everything selected, the typing stands for the whole date and not for one part.
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(text, QString::fromLatin1(whole));
        EXPECT_EQ(form.date->date(), QDate(2026, 12, 14)) << form.date->text().toStdString();

        // Goes back to another date, so the paste has to produce the result by itself.
        form.date->setDate(QDate(2026, 1, 1));
        QApplication::clipboard()->setText(QString::fromLatin1(whole));
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(form.date->date(), QDate(2026, 12, 14)) << "pasted: " << form.date->text().toStdString();
    }
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(DateBox, AYearOutsideTheRangeIsRefusedAndReported)
{
    // Connected before any typing, so no report can be missed.
    QSignalSpy refused(form.date, &TDateEdit::DateRefused);
    form.date->setDate(QDate(2026, 12, 15));
    clickAt(8);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2150"));
    // The wait returns true only for a report that comes during it. One sent while the keys were
    // typed is caught by the count instead.
    ASSERT_TRUE(refused.wait(1000) || refused.count() > 0);
    // The 5 and 0 typed after the refusal must not bring a second report.
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("15/12/21")) << "refused at the digit that leaves 1900-2099";
    EXPECT_EQ(form.date->date(), QDate(2026, 12, 15)) << "never moved into the range";

    // Eight digits meaning 1 January 1850, which lies before the range. The report carries them as
    // pasted, without separators.
    QApplication::clipboard()->setText(QStringLiteral("01011850"));
    QWidget *text = QApplication::focusWidget();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    // Runs the event loop briefly, so that a report left for later has arrived before the count is
    // read.
    QTest::qWait(10);
    EXPECT_EQ(refused.count(), 2);
    EXPECT_EQ(refused.at(1).at(0).toString(), QStringLiteral("01011850"));
    EXPECT_EQ(form.date->date(), QDate(2026, 12, 15));

    // Typed whole over the selection: refused once complete.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    // Unlike the year typed into its part, which is refused at its second digit, this gives one
    // report holding the complete text.
    QTest::keyClicks(text, QStringLiteral("31/12/2100"));
    QTest::qWait(10);
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(refused.at(2).at(0).toString(), QStringLiteral("31/12/2100"));
    EXPECT_EQ(form.date->date(), QDate(2026, 12, 15));
    // The refused text does not stay in the box: it shows the kept date again.
    EXPECT_EQ(form.date->text(), QStringLiteral("15/12/2026"));
}

} // namespace
