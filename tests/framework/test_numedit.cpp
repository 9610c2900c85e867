/*
 * Drives a number box by keys, clipboard, input-method text, mouse and focus changes, and checks
 * its text, value, signals, beeps and painted pixels. Tests that need focus share a fixture with
 * the box above a plain line edit; parsing, rounding and decimals are tested without a window.
 * Entering the box rewrites its text, so tests that type into a given text set the focus first and
 * the text after. Refused characters show up as beeps counted by the recording message service.
 * The expected texts need a comma as decimal separator and a point for thousands.
 */
#include "QtPrinters.h"
#include "framework/KeyboardRules.h"
#include "framework/NumEdit.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using r10::framework::TNumEdit;
using r10::framework::testing::RecordingMessageService;

namespace {

// A window with the box and a plain field after it, shown and active, so that focus
// changes and key clicks behave as for a user.
class NumEditTest : public ::testing::Test
{
protected:
    // Builds a new window for each test. Activation is waited for because focus changes do not
    // take effect properly in an inactive window.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        box = new TNumEdit(window.get());
        box->setObjectName(QStringLiteral("NumEdit1"));
        // Wide enough for the texts of the key tables; the box refuses digits that no longer fit,
        // which would otherwise disturb those cases.
        box->setFixedWidth(160);
        other = new QLineEdit(window.get());
        layout->addWidget(box);
        layout->addWidget(other);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focusOther(); // the window gave the box the focus on activation
    }

    // Does nothing if the box already has the focus, so a test that wants a fresh entry has to go
    // through focusOther first.
    void focusBox() { box->setFocus(Qt::TabFocusReason); }
    void focusOther() { other->setFocus(Qt::TabFocusReason); }

    RecordingMessageService messages;
    // Owns the box and the line edit as its children; the raw pointers below must not be deleted.
    // Being declared after the message service, it is destroyed before it.
    std::unique_ptr<QWidget> window;
    TNumEdit *box = nullptr;
    QLineEdit *other = nullptr;
};

// --- typing -----------------------------------------------------------------------------

struct KeyCase
{
    const char *name;
    int decimals;
    QString text;
    int caret;    // -1: the whole text selected
    QString keys; // typed one by one; \b Backspace, \r Enter, \x1b Escape
    QString expected;
    int expectedCaret; // -1: not checked
    // One for each character refused; a key that is accepted but changes nothing counts as none.
    int beeps;
};

class NumEditKeys : public NumEditTest, public ::testing::WithParamInterface<KeyCase>
{
};

// The steps are in a fixed order. Entering fills the text up to the set decimals, so "12" would
// become "12,00" if it were put in before the focus.
TEST_P(NumEditKeys, TypingFollowsTheKeySteps)
{
    const KeyCase &c = GetParam();
    box->SetDecimals(c.decimals);
    focusBox();
    box->setText(c.text);
    if (c.caret < 0)
        box->selectAll();
    else
        box->setCursorPosition(c.caret);
    // Each character becomes its own key click, so a row such as ",2345" checks the state after
    // every key and not a single insertion.
    QTest::keyClicks(box, c.keys);
    EXPECT_EQ(box->text(), c.expected);
    if (c.expectedCaret >= 0) {
        EXPECT_EQ(box->cursorPosition(), c.expectedCaret);
    }
    EXPECT_EQ(messages.beeps(), c.beeps);
}

// In "12,34" with the caret at 3, a 9 goes in before the 3 and the last digit drops off, giving
// "12,93". A comma at 2 in "12345" leaves "345" behind it, which is cut to two digits. With three
// decimals, ",2345" after "1" fills up at "1,234" and the 5 beeps. A sign added or removed shifts
// the caret by one, so it stays beside the same digit.
INSTANTIATE_TEST_SUITE_P(
    BrazilianSettings, NumEditKeys,
    ::testing::Values(KeyCase{"DigitGoesInAtTheCaret", 2, "12", 1, "3", "132", 2, 0},
                      KeyCase{"DotBecomesTheLocaleSeparator", 2, "12", 2, ".", "12,", 3, 0},
                      // An existing separator is not doubled: the caret jumps behind it.
                      KeyCase{"SeparatorJumpsBehindTheExistingOne", 2, "12,34", 1, ",", "12,34", 3, 0},
                      // 2 + 2 decimals is not less than the length 4: nothing is cut.
                      KeyCase{"SeparatorKeepsDigitsThatFit", 2, "1234", 2, ",", "12,34", 3, 0},
                      KeyCase{"SeparatorCutsDigitsBeyondDecimals", 2, "12345", 2, ",", "12,34", 3, 0},
                      KeyCase{"SeparatorReplacesAWholeSelection", 2, "12,34", -1, ",", ",", 1, 0},
                      KeyCase{"FullDecimalPartIsOverwritten", 2, "12,34", 3, "9", "12,93", 4, 0},
                      KeyCase{"FullDecimalPartRefusesAtTheEnd", 2, "12,34", 5, "5", "12,34", 5, 1},
                      KeyCase{"BackspaceAtTheEndDeletesNormally", 2, "12,34", 5, "\b", "12,3", 4, 0},
                      KeyCase{"BackspaceInTheDecimalsDeletesOneDigit", 2, "12,34", 4, "\b", "12,4", 3, 0},
                      KeyCase{"MinusPutsTheSignInFront", 2, "12,50", 2, "-", "-12,50", 3, 0},
                      KeyCase{"MinusTwiceTakesItAway", 2, "12,50", 2, "--", "12,50", 2, 0},
                      KeyCase{"MinusInFrontOfTheSignRemovesIt", 2, "-12,50", 0, "-", "12,50", 0, 0},
                      KeyCase{"MinusOnZeroDoesNothing", 2, "0,00", 1, "-", "0,00", 1, 0},
                      KeyCase{"MinusReplacesAWholeSelection", 2, "0,00", -1, "-5", "-5", 2, 0},
                      KeyCase{"NothingInFrontOfTheMinusSign", 2, "-12,50", 0, "7", "-12,50", 0, 1},
                      KeyCase{"LettersBlanksEnterEscapeAreRefused", 2, "12", 2, "a ;\r\x1b", "12", 2, 5},
                      KeyCase{"NoSeparatorWithoutDecimals", 0, "12", 2, ",.", "12", 2, 2},
                      KeyCase{"ThreeDecimalsFillUp", 3, "1", 1, ",2345", "1,234", 5, 1}),
    [](const auto &param) { return std::string(param.param.name); });

// Select-all by keyboard counts as a refused character here: it beeps and leaves the text as it
// was.
TEST_F(NumEditTest, ControlKeysOtherThanClipboardOnesAreRefused)
{
    focusBox();
    box->setText(QStringLiteral("12,50"));
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // code 1: not one of copy, paste, cut
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(box->text(), QStringLiteral("12,50"));
}

// Pasted text goes in as it is, thousands point included. It is put in order only on the next
// entry, which is why the test leaves the box and comes back.
TEST_F(NumEditTest, ClipboardKeysPassUnfiltered)
{
    focusBox();
    QGuiApplication::clipboard()->setText(QStringLiteral("1.234,50"));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(box->Value(), 1234.5); // the "." is skipped
    focusOther();
    focusBox();
    // The entry rewrote the text from its value: the point is gone, the two decimals stay, and
    // everything is selected.
    EXPECT_EQ(box->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(messages.beeps(), 0);
}

// Removes the character behind the caret without any number rules, so "12,34" from the front
// becomes "2,34".
TEST_F(NumEditTest, DeleteKeyIsLeftToTheBox)
{
    focusBox();
    box->setText(QStringLiteral("12,34"));
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("2,34"));
}

TEST_F(NumEditTest, KeyDownHandlerSeesKeysFirstAndMaySwallowThem)
{
    int seen = 0;
    // The key comes by reference, so a handler can change it. Setting it to 0 makes the box drop
    // the key before its own filter sees it.
    QObject::connect(box, &TNumEdit::OnKeyDown, box, [&](int &key, Qt::KeyboardModifiers) {
        ++seen;
        if (key == Qt::Key_Return)
            key = 0;
    });
    focusBox();
    box->setText(QStringLiteral("1"));
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_2);
    // Both keys are counted, the swallowed Enter too, since the handler runs before anything is
    // decided.
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(messages.beeps(), 0); // the swallowed Enter never reached the filter
    EXPECT_EQ(box->text(), QStringLiteral("12"));
}

TEST_F(NumEditTest, TypingStopsAtTheVisibleWidth)
{
    box->setFixedWidth(50);
    // Without decimals the text is digits only, so the width is the one thing that can stop the
    // typing.
    box->SetDecimals(0);
    focusBox();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12345678901234567890"));
    const QString typed = box->text();
    // How many digits fit depends on the font, so the test asks only for fewer than 20 and for the
    // typed text to be an unbroken start of the sequence.
    EXPECT_LT(typed.size(), 20);
    EXPECT_TRUE(QStringLiteral("12345678901234567890").startsWith(typed));
    // Every digit that did not fit beeps once: if 6 stay, 14 beeps are expected.
    EXPECT_EQ(messages.beeps(), 20 - typed.size());
}

// --- text to number and number to text ---------------------------------------------------

struct ParseCase
{
    QString text;
    double value;
};

class NumEditParse : public ::testing::TestWithParam<ParseCase>
{
};

// The parser is a static function, so these rows need neither a box nor a window.
TEST_P(NumEditParse, ReadsDigitsAndTheFirstSeparator)
{
    EXPECT_DOUBLE_EQ(TNumEdit::ParseValueText(GetParam().text), GetParam().value);
}

// Only the first comma separates, so "1,2,3" reads as 1.23. In "--5" the first minus is the sign
// and the second is skipped. Letters, blanks and points are passed over, and a text without digits
// gives 0.
INSTANTIATE_TEST_SUITE_P(BrazilianSettings, NumEditParse,
                         ::testing::Values(ParseCase{"1234,57", 1234.57}, ParseCase{"1.234,50", 1234.5},
                                           ParseCase{"12-3", 123}, // a minus not in first place is ignored
                                           ParseCase{"-", 0}, ParseCase{"", 0}, ParseCase{"0,", 0},
                                           ParseCase{"-12,5", -12.5}, ParseCase{"--5", -5},
                                           ParseCase{"1,2,3", 1.23}, ParseCase{"R$ 7,5 kg", 7.5},
                                           ParseCase{"0123", 123}, ParseCase{"-0,00", 0}));

// A box whose text equals its object name counts as holding no number. With the name "7" the text
// "7" reads as 0, while "8" reads as 8.
TEST(NumEditNameText, TextEqualToTheNameReadsAsZero)
{
    RecordingMessageService messages;
    TNumEdit box;
    box.setObjectName(QStringLiteral("7"));
    box.setText(QStringLiteral("7"));
    EXPECT_EQ(box.Value(), 0);
    box.setText(QStringLiteral("8"));
    EXPECT_EQ(box.Value(), 8);
}

// One assigned number with the three texts it leads to and the value read back afterwards.
struct FormatCase
{
    double value;
    int decimals;
    QString text;    // what the box holds
    QString display; // unfocused, with separators
    QString plain;   // unfocused, ShowSeparator off
    // Not always the assigned value: rounding changes what the box holds, so 1234.567 reads back
    // as 1234.57.
    double readBack;
};

class NumEditFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(NumEditFormat, AssignedValueIsRoundedAndShown)
{
    const FormatCase &c = GetParam();
    TNumEdit box;
    // Set before the value, because assigning rounds to the decimals in force at that moment.
    box.SetDecimals(c.decimals);
    box.SetValue(c.value);
    EXPECT_EQ(box.text(), c.text);
    EXPECT_DOUBLE_EQ(box.Value(), c.readBack);
    EXPECT_EQ(box.DisplayText(), c.display);
    // Changes only what is painted without focus; text and value have no thousands separators in
    // either setting.
    box.SetShowSeparator(false);
    EXPECT_EQ(box.DisplayText(), c.plain);
}

// The double nearest to 1.005 is slightly below it, so rounding the binary value would give 1,00;
// 1,01 shows that the decimal digits are rounded. 999.999 carries over into a fourth digit and so
// gains a separator when displayed. -0.001 rounds to zero and loses its sign.
INSTANTIATE_TEST_SUITE_P(BrazilianSettings, NumEditFormat,
                         ::testing::Values(FormatCase{1234.567, 2, "1234,57", "1.234,57", "1234,57", 1234.57},
                                           FormatCase{2.7, 0, "3", "3", "3", 3},
                                           // Half away from zero, on the decimal digits.
                                           FormatCase{2.5, 0, "3", "3", "3", 3},
                                           FormatCase{0.125, 2, "0,13", "0,13", "0,13", 0.13},
                                           FormatCase{1.005, 2, "1,01", "1,01", "1,01", 1.01},
                                           FormatCase{-1234567.891, 2, "-1234567,89", "-1.234.567,89",
                                                      "-1234567,89", -1234567.89},
                                           FormatCase{-0.001, 2, "0,00", "0,00", "0,00", 0},
                                           FormatCase{999.999, 2, "1000,00", "1.000,00", "1000,00", 1000},
                                           FormatCase{0, 3, "0,000", "0,000", "0,000", 0}));

// Each change works on the text already rounded: 1234,57 becomes 1234,6 and then 1234,600, so
// raising the decimals does not bring lost digits back.
TEST(NumEditDecimals, ChangingDecimalsRewritesAndRoundsTheText)
{
    TNumEdit box;
    box.SetValue(1234.567);
    box.SetDecimals(1);
    EXPECT_EQ(box.text(), QStringLiteral("1234,6"));
    box.SetDecimals(3);
    EXPECT_EQ(box.text(), QStringLiteral("1234,600")); // the rounding stays
    // Values above 255 are held at 255.
    box.SetDecimals(300);
    EXPECT_EQ(box.Decimals(), 255);
}

// --- focus ----------------------------------------------------------------------------------

TEST_F(NumEditTest, EnteringNormalisesTheTextAndSelectsAll)
{
    QSignalSpy entered(box, &TNumEdit::OnEnter);
    // Put in without focus and left as it is; the entry then drops the point and fills up to two
    // decimals.
    box->setText(QStringLiteral("1.234,5"));
    box->setAutoFillBackground(false);
    focusBox();
    EXPECT_EQ(box->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("1234,50"));
    EXPECT_EQ(entered.count(), 1);
}

// A click that brings the focus must not undo the selection made on entry; a click in a box that
// already has it places the caret as usual.
TEST_F(NumEditTest, FirstClickSelectsAllAndSecondPlacesTheCaret)
{
    box->SetValue(1234.5);
    focusOther();
    // Near the right edge, where the right-aligned number stands.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 10, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), QStringLiteral("1234,50"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 10, box->height() / 2));
    EXPECT_FALSE(box->hasSelectedText());
}

// One pair of bounds with a value to leave the box with, and whether leaving is allowed.
struct RangeCase
{
    const char *name;
    double min, max, value;
    bool passes;
};

class NumEditRange : public NumEditTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(NumEditRange, LeavingChecksTheRange)
{
    const RangeCase &c = GetParam();
    // All three spies below are connected before the entry, so the single OnEnter of focusBox is
    // counted.
    box->SetMinValue(c.min);
    box->SetMaxValue(c.max);
    QSignalSpy exited(box, &TNumEdit::OnExit);
    QSignalSpy entered(box, &TNumEdit::OnEnter);
    QSignalSpy outOfRange(box, &TNumEdit::OnOutOfRange);
    focusBox();
    // The rows use whole numbers because QString::number writes a point for fractions, and the box
    // skips points when reading: 1.5 would be read as 15.
    box->setText(QString::number(c.value));
    // Clears the selection made on entry, so a full selection at the end can only come from the
    // refused leave.
    box->setCursorPosition(0);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    if (c.passes) {
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(exited.count(), 1);
        EXPECT_EQ(outOfRange.count(), 0);
    } else {
        // A value out of range brings the focus back and selects the text for retyping. OnExit is
        // not sent, because the box was never really left.
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(exited.count(), 0);
        EXPECT_EQ(outOfRange.count(), 1);
        EXPECT_EQ(box->selectedText(), box->text());
    }
    EXPECT_EQ(entered.count(), 1);  // taking the focus back is no new entry
    EXPECT_EQ(messages.beeps(), 0); // a connected handler replaces the beep
}

// Both bounds are inclusive, and two bounds of 0 mean no check, so -999 passes. With 5 and 0 no
// number can satisfy both, so even 5 is refused. A lone minimum of 1 leaves the maximum at 0 and
// has the same effect.
INSTANTIATE_TEST_SUITE_P(Bounds, NumEditRange,
                         ::testing::Values(RangeCase{"AboveMax", 1, 10, 11, false},
                                           RangeCase{"AtMax", 1, 10, 10, true},
                                           RangeCase{"BelowMin", 1, 10, 0, false},
                                           RangeCase{"NoRangeSet", 0, 0, -999, true},
                                           RangeCase{"MinAboveMaxRefusesAll", 5, 0, 5, false},
                                           // The unset bound of 0 still applies.
                                           RangeCase{"OnlyMinSet", 1, 0, 1, false}),
                         [](const auto &param) { return std::string(param.param.name); });

// With nothing connected to OnOutOfRange the refusal is heard as a beep. The focus is already back
// when focusOther returns.
TEST_F(NumEditTest, OutOfRangeWithoutHandlerBeeps)
{
    box->SetMinValue(1);
    box->SetMaxValue(10);
    focusBox();
    box->setText(QStringLiteral("11"));
    focusOther();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(messages.beeps(), 1);
    // The upper bound itself is allowed, so this leave succeeds and adds no beep.
    box->setText(QStringLiteral("10"));
    focusOther();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(messages.beeps(), 1);
}

// Keys that carry a character without being plain typing, and text an input method commits:
// neither may slip a character past the key steps.
struct ForeignKeyCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text; // what the keyboard layout makes of the key
    QString expected;
    int beeps;
};

// GoogleTest finds this by the type's namespace and prints the row's name in its output; otherwise
// it would dump the raw bytes of the struct.
void PrintTo(const ForeignKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumEditForeignKeys : public NumEditTest, public ::testing::WithParamInterface<ForeignKeyCase>
{
};

TEST_P(NumEditForeignKeys, OnlyANumberCanBeTyped)
{
    const ForeignKeyCase &c = GetParam();
    // Called again for each row, and still a refused key is expected to beep exactly once.
    r10::framework::installKeyboardRules(); // as every window the box lives in does
    focusBox();
    box->setText(QStringLiteral("12"));
    box->setCursorPosition(2);
    // The text is passed apart from the key code, as a keyboard layout would deliver it, so the
    // two can disagree.
    QTest::sendKeyEvent(QTest::Click, box, c.key, c.text, c.modifiers);
    EXPECT_EQ(box->text(), c.expected);
    EXPECT_EQ(messages.beeps(), c.beeps);
}

// Windows reports AltGr as Control and Alt held together, so it has to be told apart from a real
// Control or Alt combination.
const Qt::KeyboardModifiers kAltGr = Qt::ControlModifier | Qt::AltModifier;

// The character decides, not the key: the comma key carrying "." still gives the separator, and
// AltGr with "5" types a digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumEditForeignKeys,
    ::testing::Values(ForeignKeyCase{"AltGrEuroIsRefused", Qt::Key_E, kAltGr, "€", "12", 1},
                      ForeignKeyCase{"AltGrAtSignIsRefused", Qt::Key_2, kAltGr, "@", "12", 1},
                      // a layout whose third level is a digit types it through the steps
                      ForeignKeyCase{"AltGrDigitIsTyped", Qt::Key_5, kAltGr, "5", "125", 0},
                      ForeignKeyCase{"AltGrCommaIsTheSeparator", Qt::Key_Comma, kAltGr, ".", "12,", 0},
                      ForeignKeyCase{"ThirdLevelShiftEuroIsRefused", Qt::Key_E, Qt::GroupSwitchModifier, "€",
                                     "12", 1},
                      // Alt alone is a menu key: no character, no beep
                      // An Alt key no accelerator takes beeps, as it does in every control.
                      ForeignKeyCase{"AltLetterTypesNothing", Qt::Key_E, Qt::AltModifier, "e", "12", 1},
                      ForeignKeyCase{"AltDigitTypesNothing", Qt::Key_3, Qt::AltModifier, "3", "12", 1}),
    [](const auto &param) { return std::string(param.param.name); });

// One piece of text committed by an input method into a box holding "12".
struct CommitCase
{
    const char *name;
    QString commit;
    QString expected;
    int beeps;
};

void PrintTo(const CommitCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumEditInputMethod : public NumEditTest, public ::testing::WithParamInterface<CommitCase>
{
};

// First sends a composition without a commit, which must leave the text alone, and then the commit
// itself, which is taken one character at a time.
TEST_P(NumEditInputMethod, CommittedTextPassesTheKeySteps)
{
    const CommitCase &c = GetParam();
    focusBox();
    box->setText(QStringLiteral("12"));
    box->setCursorPosition(2);
    QInputMethodEvent composing(QStringLiteral("a"), {});
    QApplication::sendEvent(box, &composing);
    EXPECT_EQ(box->text(), QStringLiteral("12")) << "a composition is not text yet";
    QInputMethodEvent commit;
    commit.setCommitString(c.commit);
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->text(), c.expected);
    EXPECT_EQ(messages.beeps(), c.beeps);
}

// In "3a4" the digits go in and the letter beeps once. ".567" gives the separator, 5 and 6, and
// the 7 is refused because two decimals are already there. The full-width five is a digit to
// Unicode, but only plain 0 to 9 are accepted.
INSTANTIATE_TEST_SUITE_P(Commits, NumEditInputMethod,
                         ::testing::Values(CommitCase{"AccentedLetterIsRefused", "ã", "12", 1},
                                           CommitCase{"DigitsAreTyped", "34", "1234", 0},
                                           CommitCase{"OnlyTheDigitsOfAMixedText", "3a4", "1234", 1},
                                           CommitCase{"PointBecomesTheSeparatorAndDecimalsStayTwo", ".567",
                                                      "12,56", 1},
                                           CommitCase{"FullWidthDigitIsNoDigit", "５", "12", 1}),
                         [](const auto &param) { return std::string(param.param.name); });

// --- display --------------------------------------------------------------------------------

// Dark text columns of the box's inner area.
std::pair<int, int> inkColumns(QWidget *w)
{
    // Draws the widget into an image, so the test measures what is really painted and not what the
    // text property says.
    const QImage image = w->grab().toImage();
    int first = -1, last = -1;
    // The 4 pixels left out on each side keep the frame from being taken for text.
    for (int x = 4; x < image.width() - 4; ++x)
        for (int y = 4; y < image.height() - 4; ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0)
                    first = x;
                // Moves on with each dark column, so it ends on the rightmost one. A single dark
                // pixel settles a column, and both results stay -1 if there is none.
                last = x;
                break;
            }
    return {first, last};
}

// The first dark row of the box's inner area.
int firstInkRow(QWidget *w)
{
    const QImage image = w->grab().toImage();
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 4; x < image.width() - 4; ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return y;
    // No dark pixel at all; callers have to rule this out before comparing rows.
    return -1;
}

TEST_F(NumEditTest, TheNumberSitsAtTheTopMarginFocusedAndUnfocused)
{
    box->SetValue(7);
    box->setFixedHeight(22);
    QApplication::processEvents();
    const int top = firstInkRow(box);
    // Also catches the -1 of an empty picture, which would make the later comparison pass without
    // any text.
    ASSERT_GT(top, 0);
    box->setFixedHeight(48); // a taller box does not move the text down to its middle
    QApplication::processEvents();
    EXPECT_EQ(firstInkRow(box), top);
    // In a box 48 high the number has to start above row 16, well clear of a centred line.
    EXPECT_LT(top, box->height() / 3);
    r10::framework::testing::saveReviewPicture(box, QStringLiteral("numedit-top-unfocused"));
    focusBox();
    // Entering selected the whole text, and the selection's background could be taken for ink.
    box->deselect();
    EXPECT_LE(std::abs(firstInkRow(box) - top), 1) << "the focused box writes where the unfocused one paints";
}

TEST_F(NumEditTest, UnfocusedBoxPaintsTheNumberWithSeparators)
{
    box->SetValue(1234.567);
    focusOther();
    // A plain edit showing the formatted text is the reference: the same ink, about the same place.
    QLineEdit reference(window.get());
    // The same size as the box and 60 pixels further down, so the columns of both pictures can be
    // compared directly.
    reference.setGeometry(box->geometry().translated(0, 60));
    reference.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    reference.setText(QStringLiteral("1.234,57"));
    reference.show();
    r10::framework::testing::saveReviewPicture(box, QStringLiteral("numedit-unfocused"));
    const auto [first, last] = inkColumns(box);
    const auto [refFirst, refLast] = inkColumns(&reference);
    // Compares the widths of the two texts first and their right ends after, so a missing
    // separator and a shifted text fail separately.
    EXPECT_LE(std::abs((last - first) - (refLast - refFirst)), 1); // sub-pixel placement
    EXPECT_LE(std::abs(last - refLast), 3);
    focusBox(); // focused, the raw text shows
    EXPECT_EQ(box->text(), QStringLiteral("1234,57"));
    const auto [rawFirst, rawLast] = inkColumns(box);
    // "1234,57" lacks the point of "1.234,57", so its ink must be narrower in the same font.
    EXPECT_LT(rawLast - rawFirst, last - first) << "no thousands separator while focused";
}

TEST_F(NumEditTest, AlignmentPlacesTheTextFocusedAndUnfocused)
{
    box->SetValue(5);
    const int width = box->width();
    focusOther();
    // The pair is reused through std::tie for the pictures taken after each change of alignment.
    auto [first, last] = inkColumns(box);
    EXPECT_GT(first, width / 2) << "right aligned by default";
    box->SetAlignment(Qt::AlignHCenter);
    std::tie(first, last) = inkColumns(box);
    // The middle of the ink may be up to 3 pixels off the middle of the box, and up to 4 when the
    // box has the focus.
    EXPECT_LE(std::abs((first + last) / 2 - width / 2), 3);
    focusBox();
    box->deselect();
    std::tie(first, last) = inkColumns(box);
    EXPECT_LE(std::abs((first + last) / 2 - width / 2), 4);
    EXPECT_EQ(box->text(), QStringLiteral("5,00"));
    box->SetAlignment(Qt::AlignLeft);
    EXPECT_EQ(box->text(), QStringLiteral("5,00"));
    // The selection was cleared above, so this shows that changing the alignment of a focused box
    // selects its text again while leaving the text itself alone.
    EXPECT_EQ(box->selectedText(), QStringLiteral("5,00"));
}

} // namespace
