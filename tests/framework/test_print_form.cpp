/*
 * Drives print windows derived from TCF_Print_Form7 with simulated clicks, keys and menu triggers,
 * and checks what the base window does around the action a derived class supplies. Most tests
 * share a fixture that shows a ViewOnlyForm and waits for it to become active; a click that gets
 * through records its sender and then runs the action the test installed. Errors and warnings are
 * read back from a RecordingMessageService. Tests that open a modal dialog set up a
 * ModalDialogAnswerer beforehand, because the opening call returns only after the dialog is
 * closed. The last test uses a second form with real fields to follow focus, range check and guard
 * through one long sequence.
 */
#include "QtPrinters.h"
#include "errors/Errors.h"
#include "framework/HandlerGuard.h"
#include "framework/HouseWidgets.h"
#include "framework/Messages.h"
#include "framework/NumEdit.h"
#include "framework/Preview7.h"
#include "framework/PrintForm7.h"
#include "framework/testing/ModalDialogAnswerer.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"
#include "reportkit/MemoryPipeline.h"
#include "reportkit/Report.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace r10;
using namespace r10::framework;
using r10::framework::testing::ModalDialogAnswerer;
using r10::framework::testing::RecordingMessageService;

namespace {

// A report window in miniature: its view action is whatever the test sets; print is the base's.
class ViewOnlyForm : public TCF_Print_Form7
{
public:
    ViewOnlyForm()
    {
        setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
        // The form is the Qt parent and deletes the field; the raw pointer is only for access.
        Edit1 = new QLineEdit(this);
        Edit1->setObjectName(QStringLiteral("Edit1"));
        Edit1->setGeometry(10, 50, 120, 21);
    }

    // The sender is recorded before the action runs, so a click whose action throws still counts,
    // and the action can tell from senders.size() which call it is in. With no action set, the
    // click is only recorded.
    void B_VisualizaClick(QObject *Sender) override
    {
        senders.push_back(Sender);
        if (action)
            action();
    }

    QLineEdit *Edit1;
    std::function<void()> action;
    std::vector<QObject *> senders;
};

// Calls back whenever the watched field loses the focus: its exit handling.
class FocusOutSpy : public QObject
{
public:
    FocusOutSpy(QWidget *field, std::function<void()> onExit) : m_onExit(std::move(onExit))
    {
        field->installEventFilter(this);
    }

protected:
    // Returning false lets the event go on to the field, so watching it does not change how focus
    // moves.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_onExit();
        return false;
    }

private:
    std::function<void()> m_onExit;
};

// Lets queued events (a click posted while an action runs) arrive, as report generation does.
void pumpEvents()
{
    QEventLoop loop;
    // A zero timer started by the caller beforehand gets its turn before this one ends the loop.
    // The tests rely on that to land a click in the middle of an action.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

class PrintFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<ViewOnlyForm>();
        form->show();
        QApplication::setActiveWindow(form.get());
        // Focus and shortcut checks need an active window. A failed ASSERT here keeps the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Declared before the form, so it is destroyed after it and is still there while the form is
    // torn down.
    RecordingMessageService messages;
    std::unique_ptr<ViewOnlyForm> form;
};

TEST_F(PrintFormTest, ButtonsOfTheToolStrip)
{
    struct Button
    {
        const char *name;
        const char *caption;
        const char *hint;
        int left;
    };
    // The positions follow from the widths: 5 + 65 = 70 for the second button, 70 + 65 = 135 for
    // the separator, and 135 + 8 = 143 for the third button.
    const Button buttons[] = {{"B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", 5},
                              {"B_Imprime", "&Imprime", "Imprimir o relatório", 70},
                              {"B_Sair", "&Sair", "Fechar a janela", 143}};
    for (const Button &b : buttons) {
        // The lookup goes by object name, so renaming a button's object fails here even if the
        // member keeps its name.
        auto *button = form->findChild<QToolButton *>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(button->geometry(), QRect(b.left, 2, 65, 26)) << b.name;
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pointSize(), 8);
        // The caption, without its accelerator mark, fits the button with its margins.
        const QString shown = button->text().remove(QLatin1Char('&'));
        EXPECT_LE(button->fontMetrics().horizontalAdvance(shown) + 6, button->width()) << b.name;
        EXPECT_LE(button->fontMetrics().height() + 4, button->height()) << b.name;
        EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 128));
        // A disabled button must not look usable.
        EXPECT_NE(button->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0, 0, 128));
        // Without a focus policy a click does not move the focus by itself, so the form has to
        // make the edited field lose it. FieldIsLeftBeforeTheActionEvenWhenTheClickIsRefused
        // checks that part.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->autoRaise());
    }
    EXPECT_EQ(form->Template_Separator2->geometry(), QRect(135, 2, 8, 26));
    // A bare base form shows the default title and size, which ViewOnlyForm's own title would
    // hide.
    TCF_Print_Form7 plain;
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_EQ(plain.size(), QSize(481, 199));
    EXPECT_FALSE(plain.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(
        r10::framework::testing::saveReviewPicture(form.get(), QStringLiteral("print-form")).isEmpty());
}

TEST_F(PrintFormTest, ActionsReceiveTheClickedButtonAsSender)
{
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    form->Visualiza1->trigger(); // the menu item clicks the button
    ASSERT_EQ(form->senders.size(), 2u);
    EXPECT_EQ(form->senders[0], form->B_Visualiza);
    // The sender is the button and not the menu item, which shows that the item goes through the
    // button's click instead of calling the handler directly.
    EXPECT_EQ(form->senders[1], form->B_Visualiza);
}

TEST_F(PrintFormTest, SecondClickWhileTheActionRunsIsRefusedSilently)
{
    int clicksDuringAction = 0;
    form->action = [&] {
        // Ends the later call at once. Without it the last click of the test would queue another
        // round of clicks, and a nested click that got past the guard would recurse.
        if (form->senders.size() > 1)
            return;
        // Clicks that arrive while generation pumps events.
        QTimer::singleShot(0, form.get(), [&] {
            ++clicksDuringAction;
            QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
            form->Imprime1->trigger();
        });
        // Pumping inside the action makes the queued clicks arrive while the guard is still held.
        pumpEvents();
    };
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    // Proves that the click was really attempted; otherwise the single sender below would prove
    // nothing.
    EXPECT_EQ(clicksDuringAction, 1);
    EXPECT_EQ(form->senders.size(), 1u);
    EXPECT_TRUE(messages.all().empty()) << "a refused click shows nothing";
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form->senders.size(), 2u) << "the guard is free again";
}

TEST_F(PrintFormTest, FailedActionIsShownAndTheNextClickRuns)
{
    // The exception must not escape from mouseClick: it ends at the form's click handling, which
    // passes its text to the message service.
    form->action = [] { throw DatabaseError(QStringLiteral("ORA-01403: no data found"), 1403); };
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("ORA-01403: no data found")});
    // An empty function makes the next click record its sender and do nothing else, so any further
    // error would have to come from the guard.
    form->action = nullptr;
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form->senders.size(), 2u);
    EXPECT_EQ(messages.errors().size(), 1);
}

TEST_F(PrintFormTest, AbortInsideTheActionIsSilentAndFreesTheGuard)
{
    // Unlike DatabaseError above, this exception ends the action without a message, yet the guard
    // must be released just the same.
    form->action = [] { throw AbortError(); };
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    form->action = nullptr;
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form->senders.size(), 2u);
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(PrintFormTest, FieldIsLeftBeforeTheActionEvenWhenTheClickIsRefused)
{
    std::vector<QString> order;
    FocusOutSpy spy(form->Edit1, [&] { order.push_back("exit"); });
    form->action = [&] {
        order.push_back("view");
        // The first click has already taken the focus from the field, so the action puts it back
        // to give the refused click something to leave.
        form->Edit1->setFocus();
        QTimer::singleShot(0, form.get(), [&] { QTest::mouseClick(form->B_Visualiza, Qt::LeftButton); });
        pumpEvents();
        EXPECT_FALSE(form->Edit1->hasFocus()) << "the refused click still took the focus away";
    };
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, QStringLiteral("42"));
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    // The first "exit" and "view" come from the accepted click, in that order. The second "exit"
    // comes from the refused one, which adds no second "view".
    EXPECT_EQ(order, (std::vector<QString>{"exit", "view", "exit"}));
}

TEST_F(PrintFormTest, AltKeysClickTheButtons)
{
    form->Edit1->setFocus();
    QTest::keyClick(form.get(), Qt::Key_V, Qt::AltModifier);
    // Polls for up to two seconds, since a click set off by a shortcut may land after keyClick
    // returns. The view click has to be seen before Alt+S closes the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->senders.size() == 1; }, 2000));
    QTest::keyClick(form.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 2000));
}

TEST_F(PrintFormTest, UnattachedPopupShortcutsDoNothing)
{
    form->Edit1->setFocus();
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_I, Qt::CTRL | Qt::Key_P, Qt::CTRL | Qt::Key_F4})
        QTest::keyClick(form->Edit1, key.key(), key.keyboardModifiers());
    // Gives a delayed reaction the chance to arrive before the test concludes that nothing
    // happened.
    pumpEvents();
    EXPECT_TRUE(form->senders.empty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Print_PopupMenu->actions().size(), 4);
    // The item still carries its shortcut although pressing the key did not close the window.
    EXPECT_EQ(form->Sair1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
}

TEST_F(PrintFormTest, PrintWithoutAnOverrideDoesNothing)
{
    // ViewOnlyForm overrides only the view handler, so both the button and the menu item reach the
    // base's print handler.
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    form->Imprime1->trigger();
    EXPECT_TRUE(form->senders.empty()) << "print is not the view action";
    EXPECT_TRUE(messages.all().empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PrintFormTest, ExitButtonAndMenuItemCloseTheWindow)
{
    QTest::mouseClick(form->B_Sair, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // Closing only hides this form, so the same object can be shown again for the menu item.
    form->show();
    form->Sair1->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PrintFormTest, PrinterSetUpOffersThePageRange)
{
    bool pageRange = false;
    // Runs while B_ConfiguraClick is blocked in the dialog, so the option is copied to a local for
    // checking afterwards. Rejecting the dialog lets the call return.
    ModalDialogAnswerer answer([&](QWidget *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->objectName(), QStringLiteral("PrintDialog1"));
        pageRange = print->testOption(QAbstractPrintDialog::PrintPageRange);
        print->reject();
    });
    form->B_ConfiguraClick(form.get());
    EXPECT_TRUE(answer.answered());
    EXPECT_TRUE(pageRange);
}

TEST_F(PrintFormTest, PreviewShowsTheReportModallyAndReleasesTheWindow)
{
    using namespace r10::reportkit;
    TppReport report;
    auto rows = std::make_shared<MemoryPipeline>(QStringList{QStringLiteral("N")});
    rows->AddRow(QVariantList{QStringLiteral("Meia carcaça 1")});
    report.DataPipeline = rows;
    int generations = 0;
    report.BeforePrint = [&] { ++generations; };
    report.DetailBand().Height = mm(6);

    // A QPointer turns null when its widget is destroyed, which lets the test tell a closed
    // preview from a deleted one.
    QPointer<QWidget> shown;
    ModalDialogAnswerer answer([&](QWidget *dialog) {
        shown = qobject_cast<TCF_Preview7 *>(dialog);
        ASSERT_FALSE(shown.isNull()) << "not the preview window";
        // Waits for the first generation before closing; the check after Preview returns then
        // confirms that closing did not start a second one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return generations == 1; }, 5000));
        dialog->close();
    });
    form->Preview(form->B_Visualiza, &report);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(generations, 1);
    ASSERT_FALSE(shown.isNull()) << "released only once pending events are handled";
    // Deferred deletes are not run by simply returning to the test, so they are delivered
    // explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

// --- a descendant with its fields: the Enter rule, the numeric box and the guard together ----

class PhFilterForm : public TCF_Print_Form7
{
public:
    PhFilterForm()
    {
        setWindowTitle(QStringLiteral("Filtro"));
        // Taller than the base's 199, because the grid ends at 110 + 100 = 210.
        setClientSize(481, 260);
        E_Lote = new QLineEdit(this);
        E_Lote->setObjectName(QStringLiteral("E_Lote"));
        E_Lote->setGeometry(10, 50, 120, 21);
        NE_Linha = new TNumEdit(this);
        NE_Linha->setObjectName(QStringLiteral("NE_Linha"));
        NE_Linha->setGeometry(10, 80, 80, 21);
        // Whole numbers from 1 to 10 are accepted: 7 and 3 pass in the test below, 11 and 12 raise
        // OnOutOfRange.
        NE_Linha->SetDecimals(0);
        NE_Linha->SetMinValue(1);
        NE_Linha->SetMaxValue(10);
        connectGuarded(NE_Linha, &TNumEdit::OnOutOfRange, this,
                       [] { messages().warning(QStringLiteral("Linha fora da faixa")); });
        DBGrid1 = new QTableView(this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setGeometry(10, 110, 300, 100);
        model.setRowCount(2);
        model.setColumnCount(3);
        // The view does not take ownership of the model, which is a member of the form.
        DBGrid1->setModel(&model);
    }

    void B_VisualizaClick(QObject *) override
    {
        // Recorded before the throw, so the failing value 7 also shows up in linesViewed. Any
        // other value goes on to queue a second click and pump events.
        linesViewed.push_back(NE_Linha->Value());
        if (NE_Linha->Value() == 7)
            throw DatabaseError(QStringLiteral("ORA-00942: table or view does not exist"), 942);
        // Generation pumps events; an impatient second click arrives meanwhile.
        QTimer::singleShot(0, this, [this] { QTest::mouseClick(B_Visualiza, Qt::LeftButton); });
        pumpEvents();
    }

    QLineEdit *E_Lote;
    TNumEdit *NE_Linha;
    QTableView *DBGrid1;
    QStandardItemModel model;
    std::vector<double> linesViewed;
};

TEST(DescendantFormTest, EnterRuleNumericBoxAndGuardTogether)
{
    RecordingMessageService messages;
    PhFilterForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.E_Lote->setFocus(Qt::TabFocusReason);

    QTest::keyClicks(form.E_Lote, QStringLiteral("123"));
    QTest::keyClick(form.E_Lote, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form.NE_Linha);
    // The box starts at 0 with its text selected on entry, so the typed digits replace it.
    EXPECT_EQ(form.NE_Linha->selectedText(), QStringLiteral("0"));

    // Out of range: Enter cannot leave the box, and neither can the view button.
    QTest::keyClicks(form.NE_Linha, QStringLiteral("11"));
    QTest::keyClick(form.NE_Linha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.NE_Linha);
    EXPECT_EQ(messages.warnings(), QStringList{QStringLiteral("Linha fora da faixa")});
    EXPECT_EQ(messages.beeps(), 0) << "the box never saw the Enter";

    // The digit has to replace the refused 11, not extend it to 117; the action later reads
    // exactly 7.
    QTest::keyClicks(form.NE_Linha, QStringLiteral("7"));
    QTest::keyClick(form.NE_Linha, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form.DBGrid1);
    // Starts in the last of the three columns, so Enter has to go back to column 0 while the focus
    // stays in the grid.
    form.DBGrid1->setCurrentIndex(form.model.index(0, 2));
    QTest::keyClick(form.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form.DBGrid1->currentIndex().column(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form.DBGrid1);

    // The failing action is shown and frees the guard.
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("ORA-00942: table or view does not exist")});

    // Back in the box, the value is edited and the view button leaves it: the range check runs
    // first, the action reads the new value, and the click during the action is refused.
    form.NE_Linha->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.NE_Linha, QStringLiteral("3"));
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), form.NE_Linha);
    EXPECT_EQ(form.linesViewed, (std::vector<double>{7, 3}));
    // Still the one error from value 7; the refused click added none.
    EXPECT_EQ(messages.errors().size(), 1);
    // Still the one warning from 11, since 3 lies within the range.
    EXPECT_EQ(messages.warnings().size(), 1);

    // With a bad value the check keeps the focus, but the action still starts: only the field
    // refuses to be left. The refused second click tries to take the focus too and is
    // answered by the check again.
    form.NE_Linha->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.NE_Linha, QStringLiteral("12"));
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.NE_Linha);
    EXPECT_EQ(form.linesViewed, (std::vector<double>{7, 3, 12}));
    // One warning from 11 earlier, one from the accepted click with 12 and one from the refused
    // click. That last click adds no second 12 to linesViewed.
    EXPECT_EQ(messages.warnings().size(), 3);
    r10::framework::testing::saveReviewPicture(&form, QStringLiteral("descendant-form"));
}

} // namespace
