// The report window as a user sees and drives it: every designed control where the design puts
// it with its caption whole, and the keys of the filter memos.

#include "ReportWindowFixture.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"
#include "reports/R10Controls.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolButton>
#include <ostream>

using namespace reportwin;
using r10::framework::testing::RecordingMessageService;
using r10::framework::testing::saveReviewPicture;

namespace {

// Where the filter captions end: 4 pixels before the controls they name.
constexpr int kCaptionsEnd = 129;
// The left edge shared by the combo, the date, the memos and the radio groups in kDesign. A
// left-aligned caption may grow up to here before it runs under its control.
constexpr int kControlsLeft = 133;

// Chooses which checks a row of kDesign gets: a Control is compared as a whole rectangle, a label
// by its top, its text and the horizontal rule of its kind.
enum class Kind
{
    Label,      // sized to its text; the design gives left and top
    RightLabel, // right-aligned: keeps the right edge the designed text gave it
    AllLabel,   // navy bold "<Todas>"
    Control,    // left, top, width × height as designed
};

// One designed widget, looked up by object name. Labels carry zero width and height because their
// real size follows the font; controls without a title have a null caption.
struct Designed
{
    const char *name;
    Kind kind;
    QRect rect; // labels: left and top only
    const char *caption;
};

// Positions are relative to the window. The caption of rgSituacao is not compared through this
// table, since controls leave the loop before the text check; the test reads its title separately
// further down.
const Designed kDesign[] = {
    {"Label1", Kind::RightLabel, {54, 87, 0, 0}, "Linha Produção"},
    {"DBLookupComboBoxLinha", Kind::Control, {133, 84, 353, 21}, nullptr},
    {"Label2", Kind::RightLabel, {60, 114, 0, 0}, "Data do Abate"},
    {"cxDateEditDataAbate", Kind::Control, {133, 110, 140, 21}, nullptr},
    {"lblDestino", Kind::Label, {76, 137, 0, 0}, "Habilitação"},
    {"edtDestinos", Kind::Control, {133, 136, 81, 72}, nullptr},
    {"b_pesquisaDestino", Kind::Control, {216, 136, 23, 22}, nullptr},
    {"lblDestinos", Kind::AllLabel, {241, 139, 0, 0}, "<Todas>"},
    {"lblLote", Kind::RightLabel, {108, 215, 0, 0}, "Lote"},
    {"edtLote", Kind::Control, {133, 214, 81, 72}, nullptr},
    {"btnLote", Kind::Control, {216, 214, 23, 23}, nullptr},
    {"txtLote", Kind::AllLabel, {241, 217, 0, 0}, "<Todas>"},
    {"lblCamara", Kind::RightLabel, {93, 292, 0, 0}, "Câmara"},
    {"edtCamara", Kind::Control, {133, 292, 81, 72}, nullptr},
    {"btnCamara", Kind::Control, {216, 291, 23, 23}, nullptr},
    {"txtCamara", Kind::AllLabel, {241, 294, 0, 0}, "<Todas>"},
    {"rgSituacao", Kind::Control, {133, 370, 204, 81}, "Situação"},
    {"lblAssinatura", Kind::RightLabel, {80, 462, 0, 0}, "Assinatura"},
    {"rgAssinatura", Kind::Control, {133, 457, 351, 24}, nullptr},
};

// The report window shown and active, as the user has it.
class ReportWindowForm : public ReportWindowTest
{
protected:
    // The base set-up comes first because the lines after it already use janela. Without an active
    // window Qt reports no focus widget, and the focus checks would fail for a reason unrelated to
    // the form.
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    QWidget *focused() const { return QApplication::focusWidget(); }
    // For failure messages: gives a printable name even when nothing has the focus.
    QString focusedName() const { return focused() ? focused()->objectName() : QStringLiteral("<none>"); }

    // The ASSERT returns from this helper only. The calling test records the failure but goes on
    // with its next line.
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), w);
    }

    // A member of the fixture, so each test has its own recorder. Tests read from it the beeps of
    // refused keys and the warnings that were raised.
    RecordingMessageService messages;
};

// Every item of a radio group shows its caption whole inside the group.
void expectItemsWhole(const r10::reports::TRadioGroup *group)
{
    const QString name = group->objectName();
    for (int i = 0; i < group->ItemCount(); ++i) {
        const QRadioButton *item = group->Button(i);
        // The size hint is the room the button wants for its indicator and text together, so a
        // narrower button would cut the caption.
        EXPECT_LE(item->sizeHint().width(), item->width()) << name.toStdString() << " item " << i;
        // An item's geometry is in the group's coordinates, hence the comparison with rect() and
        // not with the group's geometry().
        EXPECT_TRUE(group->rect().contains(item->geometry())) << name.toStdString() << " item " << i;
        if (i > 0) {
            // Compares neighbours only, in item order.
            EXPECT_FALSE(item->geometry().intersects(group->Button(i - 1)->geometry()));
        }
    }
}

TEST_F(ReportWindowForm, EveryControlWhereDesignedWithItsCaptionWhole)
{
    EXPECT_EQ(janela->size(), QSize(560, 530));
    EXPECT_EQ(janela->font().pointSize(), 8);
    for (const Designed &d : kDesign) {
        SCOPED_TRACE(d.name);
        auto *w = janela->findChild<QWidget *>(QString::fromLatin1(d.name));
        ASSERT_NE(w, nullptr);
        // Geometry is relative to the parent, so the designed numbers can be compared only if the
        // widget sits directly on the window.
        ASSERT_EQ(w->parentWidget(), janela.get());
        const QRect g = w->geometry();
        if (d.kind == Kind::Control) {
            EXPECT_EQ(g, d.rect);
            continue;
        }
        auto *label = qobject_cast<QLabel *>(w);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(d.caption));
        EXPECT_EQ(g.top(), d.rect.top());
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width()) << "caption cut";
        EXPECT_LE(metrics.height(), label->contentsRect().height());
        switch (d.kind) {
        case Kind::RightLabel:
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
            // Uses x plus width because QRect::right() is one pixel less. "Lote" is designed at
            // 108, so its text has 21 pixels up to 129; a wider font has to push the left edge out
            // instead.
            EXPECT_EQ(g.x() + g.width(), kCaptionsEnd) << "the right edge stays";
            EXPECT_LE(g.x(), d.rect.x());
            break;
        case Kind::Label:
            EXPECT_EQ(g.x(), d.rect.x());
            // "Habilitação" starts at 76, which leaves it 57 pixels before the memo at 133.
            EXPECT_LE(g.x() + g.width(), kControlsLeft) << "under its memo";
            break;
        case Kind::AllLabel:
            EXPECT_EQ(g.x(), d.rect.x());
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->font().pointSize(), 8);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
            // These labels have no designed control starting to their right, so the window's edge
            // is their limit.
            EXPECT_LE(g.x() + g.width(), janela->width());
            break;
        case Kind::Control:
            break;
        }
        // Only captions keep clear of the controls: nothing designed to the right is overlapped.
        for (const Designed &other : kDesign)
            if (other.kind == Kind::Control && other.rect.x() > d.rect.x()) {
                // Only controls starting right of the label's designed left count. For "Lote" at
                // 108 that includes the memo at 133 and the button at 216.
                EXPECT_FALSE(g.intersects(other.rect)) << "under " << other.name;
            }
    }

    // Texts inside the controls, measured in their own fonts.
    QComboBox *linha = janela->DBLookupComboBoxLinha;
    // With an empty list the width loop below would pass without measuring anything.
    ASSERT_GT(linha->count(), 0);
    QStyleOptionComboBox comboOption;
    comboOption.initFrom(linha);
    // initFrom copies only what widgets have in common, such as rectangle, state and font metrics.
    // The editable flag is specific to combo boxes and has to be set by hand, since a style may
    // lay out the text field differently for it.
    comboOption.editable = linha->isEditable();
    const QRect comboText = linha->style()->subControlRect(QStyle::CC_ComboBox, &comboOption,
                                                           QStyle::SC_ComboBoxEditField, linha);
    for (int i = 0; i < linha->count(); ++i)
        EXPECT_LE(linha->fontMetrics().horizontalAdvance(linha->itemText(i)), comboText.width())
            << linha->itemText(i).toStdString();

    // The date box draws its text in an inner line edit, so the room for the text is measured
    // there.
    auto *dateText = janela->cxDateEditDataAbate->findChild<QLineEdit *>();
    ASSERT_NE(dateText, nullptr);
    EXPECT_EQ(dateText->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Measures a fixed ten-character pattern, not today's text, so the result does not change with
    // the date. The 4 pixels are spare room beyond the bare text.
    EXPECT_LE(dateText->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 4, dateText->width());

    EXPECT_EQ(janela->rgSituacao->title(), QStringLiteral("Situação"));
    QStyleOptionGroupBox groupOption;
    groupOption.initFrom(janela->rgSituacao);
    groupOption.text = janela->rgSituacao->title();
    // The style works out the title rectangle from the text and sub-controls in this option, so
    // both must be filled in before the call.
    groupOption.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = janela->rgSituacao->style()->subControlRect(
        QStyle::CC_GroupBox, &groupOption, QStyle::SC_GroupBoxLabel, janela->rgSituacao);
    EXPECT_LE(janela->rgSituacao->fontMetrics().horizontalAdvance(janela->rgSituacao->title()),
              title.width());
    expectItemsWhole(janela->rgSituacao);
    expectItemsWhole(janela->rgAssinatura);

    // Comes last, so an ASSERT that fails above also means no picture.
    EXPECT_FALSE(saveReviewPicture(janela.get(), QStringLiteral("report-window")).isEmpty());
}

// --- the memos' keys ------------------------------------------------------------------------

TEST_F(ReportWindowForm, CtrlEnterStartsALineInEveryMemo)
{
    // The main Enter and the keypad Enter arrive as different keys, Key_Return and Key_Enter with
    // the keypad modifier. Each makes one of the two line breaks in "12\n15\nUE".
    for (QPlainTextEdit *memo : {janela->edtDestinos, janela->edtLote, janela->edtCamara}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        focus(memo);
        QTest::keyClicks(memo, QStringLiteral("12"));
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("15"));
        QTest::keyClick(memo, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClicks(memo, QStringLiteral("UE"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("12\n15\nUE"));
        EXPECT_EQ(focused(), memo);
    }
    EXPECT_EQ(messages.beeps(), 0);
}

struct MoveCase
{
    const char *name;
    const char *from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *to; // a control, or the group whose item takes the focus
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of MoveCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

// ReportWindowForm is a plain fixture, so the parameter support is mixed in through
// WithParamInterface.
class MemoMoves : public ReportWindowForm, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(MemoMoves, TheKeyMovesOnWithoutTypingIntoTheMemo)
{
    const MoveCase &c = GetParam();
    auto *memo = janela->findChild<QPlainTextEdit *>(QString::fromLatin1(c.from));
    ASSERT_NE(memo, nullptr);
    focus(memo);
    QTest::keyClicks(memo, QStringLiteral("12"));
    QTest::keyClick(memo, c.key, c.modifiers);
    // A memo left to itself would take Tab as a character and Enter as a new line; either would
    // show up here after the "12".
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("12")) << "nothing typed by the key";
    ASSERT_NE(focused(), nullptr);
    const QString to = QString::fromLatin1(c.to);
    // In a radio group the item has the focus and the group is its parent, so "rgSituacao" matches
    // through the parent's name.
    EXPECT_TRUE(focused()->objectName() == to || focused()->parentWidget()->objectName() == to)
        << focusedName().toStdString();
}

// Qt delivers Shift+Tab as Key_Backtab, so that case uses this key together with the Shift
// modifier. The case names become part of the test names and must stay unique, with letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Keys, MemoMoves,
    ::testing::Values(
        MoveCase{"TabToTheLotMemo", "edtDestinos", Qt::Key_Tab, Qt::NoModifier, "edtLote"},
        MoveCase{"TabToTheChamberMemo", "edtLote", Qt::Key_Tab, Qt::NoModifier, "edtCamara"},
        MoveCase{"TabToTheSituation", "edtCamara", Qt::Key_Tab, Qt::NoModifier, "rgSituacao"},
        MoveCase{"ShiftTabBack", "edtLote", Qt::Key_Backtab, Qt::ShiftModifier, "edtDestinos"},
        MoveCase{"EnterMovesOn", "edtDestinos", Qt::Key_Return, Qt::NoModifier, "edtLote"},
        MoveCase{"KeypadEnterMovesOn", "edtLote", Qt::Key_Enter, Qt::KeypadModifier, "edtCamara"},
        MoveCase{"ShiftEnterMovesOn", "edtLote", Qt::Key_Return, Qt::ShiftModifier, "edtCamara"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ReportWindowForm, ALotTypedAndTabbedFiltersAsItReads)
{
    focus(janela->edtLote);
    QTest::keyClicks(janela->edtLote, QStringLiteral("12"));
    QTest::keyClick(janela->edtLote, Qt::Key_Tab);
    // The label is designed with "<Todas>"; once a lot is typed, the exit handler clears it. The
    // text therefore changes only when the focus really leaves the memo.
    EXPECT_EQ(janela->txtLote->text(), QString()) << "leaving the memo ran its exit handler";
    janela->cxDateEditDataAbate->setDate(corpus::kDia);
    EXPECT_NO_THROW(janela->PreparaRelatorio()); // a "12\t" line would not be an integer
    EXPECT_EQ(janela->listaLoteFiltro, QStringLiteral("12"));
    EXPECT_EQ(chave(4), QStringList{QStringLiteral("12|<null>")});
}

// The view and print buttons take the focus from the field being edited; Enter then moves on
// from the window as Tab would, to the first control in tab order.
TEST_F(ReportWindowForm, EnterWithNoFocusedControlGoesToTheFirstControl)
{
    focus(janela->edtCamara);
    janela->edtCamara->clearFocus();
    ASSERT_EQ(focused(), nullptr);
    // Sent to the window itself, because there is no focused widget to receive it.
    QTest::keyClick(janela.get(), Qt::Key_Return);
    EXPECT_EQ(focused(), janela->DBLookupComboBoxLinha);
    // The second Enter starts from a focused control again and takes the ordinary step, from the
    // line to the date.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), janela->cxDateEditDataAbate);
    EXPECT_EQ(messages.beeps(), 0);
}

// --- keyboard as the window system delivers it --------------------------------------------

// Tab from the line through every group in the designed order: line, date, the three memos, the
// ticked situation, the ticked signature, and round again; Shift+Tab walks it back.
TEST_F(ReportWindowForm, TabWalksEveryGroupInTheDesignedOrder)
{
    // Starts with the date because the walk begins on the line combo, which closes the round as
    // the seventh stop. Radio items are listed by caption, the other stops by object name.
    const QStringList designed{QStringLiteral("cxDateEditDataAbate"), QStringLiteral("edtDestinos"),
                               QStringLiteral("edtLote"),             QStringLiteral("edtCamara"),
                               QStringLiteral("Todas"),               QStringLiteral("Supervisor de Qualidade"),
                               QStringLiteral("DBLookupComboBoxLinha")};
    auto stop = [&] {
        QWidget *w = focused();
        if (!w)
            return QStringLiteral("<none>");
        if (auto *radio = qobject_cast<QRadioButton *>(w))
            return radio->text();
        // The focus may sit on an inner part of a composite control; the parent's name then stands
        // for the control.
        return w->parentWidget() == janela.get() ? w->objectName() : w->parentWidget()->objectName();
    };
    focus(janela->DBLookupComboBoxLinha);
    QStringList walked;
    for (qsizetype i = 0; i < designed.size(); ++i) {
        // Sending keys to the window handle lets Qt route them through shortcuts, popups and the
        // focus widget as for real input. Sending to a widget would skip that choice.
        QTest::keyClick(janela->windowHandle(), Qt::Key_Tab);
        walked << stop();
    }
    EXPECT_EQ(walked, designed);
    QStringList back;
    for (qsizetype i = 0; i < designed.size(); ++i) {
        QTest::keyClick(janela->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << stop();
    }
    // The forward walk ended on the combo, so going back starts with the stop before it, the
    // signature, and reaches the combo last. Hence the first reversed entry is skipped and the
    // combo is appended.
    QStringList reversed{designed.rbegin() + 1, designed.rend()};
    reversed << designed.last();
    EXPECT_EQ(back, reversed);

    // Arrows move inside a group and choose; Tab leaves the group from the item chosen.
    focus(janela->rgSituacao->Button(2));
    QTest::keyClick(janela->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(janela->rgSituacao->ItemIndex(), 1);
    EXPECT_EQ(focused(), janela->rgSituacao->Button(1));
    // Item 1 is now the chosen one. Tab must go to the next group and not to item 2 of the same
    // group.
    QTest::keyClick(janela->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(focused(), janela->rgAssinatura->Button(0));
    QTest::keyClick(janela->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(janela->rgAssinatura->ItemIndex(), 1);
    QTest::keyClick(janela->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), janela->rgSituacao->Button(1)) << "Shift+Tab lands on the ticked item";
    EXPECT_EQ(messages.beeps(), 0);
}

// Enter, Escape and the arrows in the open line list or calendar belong to them: the window's
// Enter rule and its menu keys wait until the list is closed.
TEST_F(ReportWindowForm, KeysOfAnOpenListGoToTheListAlone)
{
    QComboBox *linha = janela->DBLookupComboBoxLinha;
    // The Down key below needs a second row to move to.
    ASSERT_GE(linha->count(), 2);
    QAbstractItemView *lista = linha->view();
    // What each key does to an open list: whether it closes it, and whether the highlighted row
    // becomes the current one.
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool closes;
        bool chooses;
    } keys[] = {{Qt::Key_Escape, Qt::NoModifier, true, false},
                {Qt::Key_Down, Qt::NoModifier, false, false},
                {Qt::Key_Up, Qt::AltModifier, true, false},
                {Qt::Key_Return, Qt::NoModifier, true, true}};
    for (const Key &k : keys) {
        SCOPED_TRACE(int(k.key));
        // Every round starts from row 0, so a choice made by an earlier key cannot pass for the
        // result of this one.
        linha->setCurrentIndex(0);
        focus(linha);
        QTest::keyClick(janela->windowHandle(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lista->isVisible(); }, 2000));
        // Moves the highlight to row 1 without choosing it. Return must then give index 1, while
        // Escape and Alt+Up must leave index 0.
        QTest::keyClick(janela->windowHandle(), Qt::Key_Down);
        QTest::keyClick(janela->windowHandle(), k.key, k.mods);
        EXPECT_EQ(!lista->isVisible(), k.closes);
        // Plain Down leaves the list open, so it is closed here before the next round opens it
        // again.
        if (lista->isVisible())
            QTest::keyClick(janela->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(lista->isVisible());
        // Escape must be used up by the list; had it reached the window as well, the window could
        // have closed.
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(focused(), linha) << "the Enter rule did not move on";
        EXPECT_EQ(linha->currentIndex(), k.chooses ? 1 : 0);
    }

    QCalendarWidget *calendario = janela->cxDateEditDataAbate->calendarWidget();
    focus(janela->cxDateEditDataAbate);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        const QDate antes = janela->cxDateEditDataAbate->date();
        QTest::keyClick(janela->windowHandle(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calendario->isVisible(); }, 2000));
        QTest::keyClick(janela->windowHandle(), Qt::Key_Left);
        QTest::keyClick(janela->windowHandle(), key);
        EXPECT_FALSE(calendario->isVisible());
        EXPECT_TRUE(janela->isVisible());
        // The focus may be on the date box or on its inner line edit; both count as having stayed.
        EXPECT_TRUE(janela->cxDateEditDataAbate->isAncestorOf(focused()) || focused() == janela->cxDateEditDataAbate);
        if (key == Qt::Key_Return) {
            // Left moved the selection one day back and Return takes that day, measured from the
            // date at the start of this round.
            EXPECT_EQ(janela->cxDateEditDataAbate->date(), antes.addDays(-1));
        }
    }
    EXPECT_EQ(messages.beeps(), 0);
}

TEST_F(ReportWindowForm, AltLetterWithoutAcceleratorTypesNothingInAMemo)
{
    focus(janela->edtLote);
    QTest::keyClicks(janela->edtLote, QStringLiteral("12"));
    // The character is passed along explicitly, so the memo has a text it could insert if the key
    // reached it as ordinary typing.
    QTest::sendKeyEvent(QTest::Click, janela->windowHandle(), Qt::Key_X, 'x', Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, janela->windowHandle(), Qt::Key_Q, 'q', Qt::AltModifier);
    EXPECT_EQ(janela->edtLote->toPlainText(), QStringLiteral("12"));
    // One beep for each of the two letters.
    EXPECT_EQ(messages.beeps(), 2);
}

// A slaughter date typed with a year outside the range is refused where it is typed, with the
// range in the message; the box keeps the date it had.
TEST_F(ReportWindowForm, ADateOutsideTheRangeIsRefusedWithTheRangeNamed)
{
    janela->cxDateEditDataAbate->setDate(QDate(2026, 12, 14));
    auto *texto = janela->cxDateEditDataAbate->findChild<QLineEdit *>();
    // Puts the focus elsewhere first, so that the click is what brings the user into the date
    // text.
    focus(janela->edtDestinos);
    // Over the year's third digit, found where the box places the caret.
    QPoint ano(0, texto->height() / 2);
    // In dd/MM/yyyy the year takes positions 6 to 9, so caret position 8 stands before its third
    // digit. Asking the line edit for it pixel by pixel keeps the test independent of font and
    // margins.
    while (ano.x() < texto->width() && texto->cursorPositionAt(ano) < 8)
        ano.rx() += 1;
    QTest::mouseClick(texto, Qt::LeftButton, Qt::NoModifier, ano);
    QTest::keyClicks(texto, QStringLiteral("2150"));
    // The wait allows for a warning that arrives only after the keys have been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.warnings().isEmpty(); }, 1000));
    // The message shows "14/12/21", not 2150: the refusal comes after the second digit, since no
    // year from 1900 to 2099 begins with 21.
    EXPECT_EQ(messages.warnings(),
              QStringList{QStringLiteral("Data do Abate 14/12/21 fora do intervalo aceito: 01/01/1900 a 31/12/2099.")});
    EXPECT_EQ(janela->cxDateEditDataAbate->date(), QDate(2026, 12, 14));
    // The same click is repeated to show that the box still accepts typing after a refusal.
    QTest::mouseClick(texto, Qt::LeftButton, Qt::NoModifier, ano);
    QTest::keyClicks(texto, QStringLiteral("2027"));
    EXPECT_EQ(janela->cxDateEditDataAbate->date(), QDate(2027, 12, 14)) << "a year in the range is taken";
    // Still the first warning only, so the partial years on the way to 2027 raised none.
    EXPECT_EQ(messages.warnings().size(), 1);
}

} // namespace
