/*
 * Builds the modal window in which a report is shown, and turns its buttons, menu items and keys
 * into calls on the viewer. The constructor creates the tool bar, the viewer, the status line and
 * the menu before it binds handlers, because the handlers and the find row use those widgets. Page
 * moves run both ways: the buttons and the page box move the viewer, and the viewer's PageChange
 * writes the page number back into the box. Generation hangs on the page box's first focus;
 * Execute, bindHandlers and startModalLoop share m_loopRunning and m_entryPending to hold it back
 * until the modal loop runs. Menu items that have a button click that button, so both take one
 * path.
 */
#include "framework/Preview7.h"

#include "data/Formatting.h"
#include "errors/Errors.h"
#include "framework/HandlerGuard.h"
#include "framework/HouseFont.h"
#include "framework/KeyboardRules.h"
#include "framework/NumEdit.h"
#include "framework/OwnerDrawnList.h"
#include "framework/PreviewFindRow.h"
#include "reportkit/Report.h"
#include "reportkit/viewer/Viewer.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace r10::framework {

namespace {

using reportkit::TppViewer;

// The order is part of the logic: AdrockComboBox1Change finds the chosen text here and uses its
// index to pick from percents, and FormShow selects item 0. An item added or moved here needs the
// same change there.
const QStringList kZoomItems = {QStringLiteral("Largura da Página"),
                                QStringLiteral("Página Inteira"),
                                QStringLiteral("Tamanho Normal"),
                                QStringLiteral("10%"),
                                QStringLiteral("25%"),
                                QStringLiteral("50%"),
                                QStringLiteral("75%"),
                                QStringLiteral("100%"),
                                QStringLiteral("150%")};

// Places a button at a fixed rectangle, since the panels have no layout. A caption switches it to
// the large style with the text under a 24-pixel icon; without one it stays a plain icon button.
QToolButton *speedButton(QWidget *parent, const QString &name, const QRect &geometry, const QString &hint,
                         const QIcon &icon, const QString &caption = QString())
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click must not take the focus from the page box: losing it would run the box's exit, and
    // the scrolling keys handled in NumEdit1KeyDown work only while the box has the focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(icon);
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    }
    return button;
}

QWidget *loweredPanel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

QLabel *navyLabel(QWidget *parent, const QString &name, const QString &caption, QPoint at)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(at);
    // No layout sizes this label, so it has to take the size of its caption itself.
    label->adjustSize();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    return label;
}

// The page box's number as the platform writes it, then read back as a whole number.
int pageNumberOf(double value)
{
    // Going through text makes the conversion follow the platform's rules for reading a whole
    // number instead of a cast that would silently cut off a fraction.
    const QString text = data::floatToStr(value);
    const qint64 page = data::strToInt(text);
    // strToInt yields 64 bits, so a number such as 3000000000 gets this far although int ends at
    // 2147483647. It is refused with the same kind of error as text that is no integer, before the
    // cast could change it.
    if (page < std::numeric_limits<int>::min() || page > std::numeric_limits<int>::max())
        throw ConversionError::notAnInteger(text);
    return static_cast<int>(page);
}

} // namespace

TCF_Preview7::TCF_Preview7(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(houseFont(8));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(941, 658);

    // Comes first because buildMenu, setTabOrder and bindHandlers all use NumEdit1 and
    // AdrockComboBox1, which are created in here.
    buildToolBar();

    ppViewer1 = new TppViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->DeadSpace = 30;
    // Matches item 0 of the zoom list, the one FormShow selects without calling the change
    // handler.
    ppViewer1->SetZoomSetting(TppViewer::ZoomSetting::PageWidth);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->move(11, 2);
    L_Status->setFont(houseFont(8, true));
    // The label is placed by hand and starts out as "...", so without a minimum width the longer
    // status texts set later would be cut off.
    L_Status->setMinimumWidth(600);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(line);
    // The stretch of 1 gives the viewer the spare height; the tool bar and the status panel have
    // fixed heights.
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    buildMenu();
    setTabOrder(NumEdit1, AdrockComboBox1);
    bindHandlers();
    installKeyboardRules();

    // Created last, because its constructor reads ppViewer1 and hooks the menu's actions. The
    // layout then takes it in at the index of Panel1, which puts it between the viewer and the
    // status line.
    FindRow = new TPreviewFindRow(*this);
    layout->insertWidget(layout->indexOf(Panel1), FindRow);
}

// Creates the bar with fixed coordinates, each relative to its direct parent: Panel2 and Panel3
// sit in Panel4, which sits in ToolBar1. Moving a panel therefore moves its contents with it.
void TCF_Preview7::buildToolBar()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    B_Sair = speedButton(ToolBar1, QStringLiteral("B_Sair"), QRect(0, 2, 65, 50),
                         QStringLiteral("Fechar a janela"),
                         style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Sair"));
    B_Imprime = speedButton(ToolBar1, QStringLiteral("B_Imprime"), QRect(65, 2, 65, 50),
                            QStringLiteral("Imprimir o relatório"),
                            QIcon::fromTheme(QStringLiteral("document-print"),
                                             style()->standardIcon(QStyle::SP_FileDialogDetailedView)),
                            QStringLiteral("&Imprime"));
    auto *divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton7"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(130, 2, 8, 50);

    Panel4 = new QWidget(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(138, 2, 543, 50);

    Panel2 = loweredPanel(Panel4, QStringLiteral("Panel2"), QRect(0, 0, 155, 49));
    Label2 = navyLabel(Panel2, QStringLiteral("Label2"), QStringLiteral("Paginação"), QPoint(53, 2));
    SpeedButton3 =
        speedButton(Panel2, QStringLiteral("SpeedButton3"), QRect(7, 20, 25, 25),
                    QStringLiteral("Primeira página"), style()->standardIcon(QStyle::SP_MediaSkipBackward));
    SpeedButton4 =
        speedButton(Panel2, QStringLiteral("SpeedButton4"), QRect(34, 20, 25, 25),
                    QStringLiteral("Página anterior"), style()->standardIcon(QStyle::SP_MediaSeekBackward));
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    // Set before the value, so that the 1 is written without decimals; the box starts out with
    // two.
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    NumEdit1->setFont(houseFont(10, true)); // height -13: 10 point
    SpeedButton5 =
        speedButton(Panel2, QStringLiteral("SpeedButton5"), QRect(98, 20, 25, 25),
                    QStringLiteral("Próxima página"), style()->standardIcon(QStyle::SP_MediaSeekForward));
    SpeedButton6 =
        speedButton(Panel2, QStringLiteral("SpeedButton6"), QRect(125, 20, 25, 25),
                    QStringLiteral("Última página"), style()->standardIcon(QStyle::SP_MediaSkipForward));

    Panel3 = loweredPanel(Panel4, QStringLiteral("Panel3"), QRect(158, 0, 138, 49));
    Label3 = navyLabel(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"), QPoint(51, 3));
    AdrockComboBox1 = new OwnerDrawnList(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setGeometry(7, 21, 124, 22);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems(kZoomItems);
}

// Creates the context menu and gives the window its shortcuts. It needs the tool bar's page box
// and zoom list, on which it installs the event filter, and it creates the four actions which that
// filter compares keys with.
void TCF_Preview7::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const QString &name, const QString &caption, const QKeySequence &shortcut) {
        QAction *action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // the window owns the shortcut, wherever the focus is
        return action;
    };
    Imprime1 =
        item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
    // A drop-down list has no menu of its own: a right click there opens the window's.
    AdrockComboBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AdrockComboBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(AdrockComboBox1->mapToGlobal(at)); });
    // The page box would keep Ctrl+Z (undo) and Escape for itself; the menu's shortcuts win.
    NumEdit1->installEventFilter(this);
    AdrockComboBox1->installEventFilter(this);
}

// Inserts before the separator N3, so items added one after another appear in the order of the
// calls, below "Zoom". Unlike the items made in buildMenu, such an action is not added to the
// window itself and gets no shortcut here.
QAction *TCF_Preview7::AddMenuItem(const QString &name, const QString &caption, std::function<void()> handler)
{
    QAction *before = findChild<QAction *>(QStringLiteral("N3"));
    QAction *action = new QAction(caption, PopupMenu1);
    action->setObjectName(name);
    PopupMenu1->insertAction(before, action);
    connectGuarded(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

// Qt sends ShortcutOverride to the focused widget before it looks for a shortcut, and a widget
// that accepts it gets the key as ordinary input. Ignoring the event and returning true keeps it
// from the widget, so the matching menu action fires. Other keys take the normal route.
bool TCF_Preview7::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *action : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
            if (action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each connection calls a virtual handler through a lambda, so a derived window that overrides a
// handler has its own version run without connecting anything again.
void TCF_Preview7::bindHandlers()
{
    connectGuarded(NumEdit1, &TNumEdit::OnEnter, this, [this] {
        // The first entry comes while the window is being shown, before its modal loop runs;
        // a generation there could close the window where nothing ends the loop yet.
        if (!m_loopRunning) {
            // Remembers the entry for startModalLoop, which makes it up once the loop is running.
            m_entryPending = true;
            return;
        }
        NumEdit1Enter(NumEdit1);
    });
    connectGuarded(NumEdit1, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(NumEdit1); });
    // Connected directly, with guarded placed inside, so that Key reaches the handler as a
    // reference and a change made there gets back to the box that emitted the signal.
    connect(NumEdit1, &TNumEdit::OnKeyDown, this, [this](int &Key, Qt::KeyboardModifiers Shift) {
        guarded([&] { NumEdit1KeyDown(NumEdit1, Key, Shift); });
    });
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(SpeedButton5); });
    connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(SpeedButton6); });
    // A choice by the user, also of the item already shown; setting the item from code is silent.
    connectGuarded(AdrockComboBox1, &QComboBox::activated, this,
                   [this] { AdrockComboBox1Change(AdrockComboBox1); });
    connectGuarded(ppViewer1, &TppViewer::PageChange, this, [this] { ppViewer1PageChange(ppViewer1); });
    connectGuarded(ppViewer1, &TppViewer::StatusChange, this, [this] { ppViewer1StatusChange(ppViewer1); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    connectGuarded(Irparapgina1, &QAction::triggered, this, [this] { Irparapgina1Click(Irparapgina1); });
    connectGuarded(Zoom1, &QAction::triggered, this, [this] { Zoom1Click(Zoom1); });
}

// Control passes from show() through showEvent and FormShow to the page box's first entry, which
// is only noted. The queued startModalLoop then carries it out inside exec(), and that is when the
// report is generated.
void TCF_Preview7::Execute(reportkit::TppReport *Report)
{
    ppViewer1->SetReport(Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowModality(Qt::ApplicationModal);
    // Both flags are reset before show(), because showing the window already gives the page box
    // the focus and may set m_entryPending. They also clear what an earlier Execute left behind.
    m_loopRunning = false;
    m_entryPending = false;
    // Shown first, so a window closed while it is being shown (by its show handler) returns
    // at once instead of waiting in a loop that nothing would end.
    show();
    if (!isVisible())
        return;
    // Runs as the modal loop's first event: from then on closing the window ends the loop.
    QMetaObject::invokeMethod(this, &TCF_Preview7::startModalLoop, Qt::QueuedConnection);
    // The window may be deleted while its loop runs. The pointer then turns null, and the write to
    // m_loopRunning after exec() is skipped instead of touching freed memory.
    const QPointer<TCF_Preview7> alive(this);
    exec();
    if (alive)
        m_loopRunning = false;
}

void TCF_Preview7::startModalLoop()
{
    // Closed before this ran (Escape as the very first event): that loop has already ended.
    if (!isVisible())
        return;
    m_loopRunning = true;
    // Reads and clears the flag in one step, so the postponed entry is made up once. From here on
    // an entry calls NumEdit1Enter directly.
    if (std::exchange(m_entryPending, false))
        guarded([this] { NumEdit1Enter(NumEdit1); });
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. It must not reset Executed, or the next entry into the page box would generate the
    // report again.
    if (!event->spontaneous()) {
        guarded([this] { FormShow(this); });
        // Follows FormShow, because this focus change can trigger the entry that tests Executed.
        NumEdit1->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TCF_Preview7::FormShow(QObject *)
{
    Executed = false;
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

// Generates the report once for each showing. Without a report it returns with Executed still
// false.
void TCF_Preview7::NumEdit1Enter(QObject *)
{
    if (Executed || !ppViewer1->Report())
        return;
    ppViewer1->Report()->PrintToDevices();
    // Set after the generation: if PrintToDevices throws, the flag stays false and the next entry
    // into the box tries again.
    Executed = true;
}

// Runs when the box is left and also for Enter, called from NumEdit1KeyDown, so the user can go to
// a page without moving the focus.
void TCF_Preview7::NumEdit1Exit(QObject *)
{
    ppViewer1->GotoPage(pageNumberOf(NumEdit1->Value()));
}

// Lets the page box scroll and page the viewer while it keeps the focus. Key is not set to 0 in
// any case, so the box still handles the same key afterwards. The lowest position is Range() minus
// the visible height: with a range of 1000 and 600 visible, it is 400.
void TCF_Preview7::NumEdit1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    reportkit::ViewerScrollBox &box = ppViewer1->ScrollBox();
    reportkit::ViewerScrollBar &V = box.VertScrollBar();
    reportkit::ViewerScrollBar &H = box.HorzScrollBar();
    const int visible = box.ClientHeight();
    // The keypad flag is masked out so that Ctrl+Home and Ctrl+End on the numeric keypad count
    // too. With Shift added the test fails, and the key scrolls within the page instead.
    const bool exactlyCtrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_PageUp:
        // At the top of a page the key turns back one page and shows its foot, so reading upwards
        // continues without a gap. Range() is asked after PriorPage, not before. Elsewhere it
        // moves up by ten increments.
        if (V.Position() == 0) {
            ppViewer1->PriorPage();
            V.SetPosition(V.Range() - visible);
        } else {
            V.SetPosition(V.Position() - 10 * V.Increment());
        }
        break;
    case Qt::Key_PageDown:
        // The mirror of PageUp: at the foot, position 400 in a range of 1000 with 600 visible, it
        // opens the next page at its top.
        if (V.Position() == V.Range() - visible) {
            ppViewer1->NextPage();
            V.SetPosition(0);
        } else {
            V.SetPosition(V.Position() + 10 * V.Increment());
        }
        break;
    case Qt::Key_End:
        if (exactlyCtrl)
            ppViewer1->LastPage();
        else
            V.SetPosition(V.Range() - visible);
        break;
    case Qt::Key_Home:
        if (exactlyCtrl)
            ppViewer1->FirstPage();
        else
            V.SetPosition(0);
        break;
    case Qt::Key_Left:
        H.SetPosition(H.Position() - H.Increment());
        break;
    case Qt::Key_Up:
        V.SetPosition(V.Position() - V.Increment());
        break;
    case Qt::Key_Right:
        H.SetPosition(H.Position() + H.Increment());
        break;
    case Qt::Key_Down:
        V.SetPosition(V.Position() + V.Increment());
        break;
    default:
        break;
    }
}

void TCF_Preview7::SpeedButton3Click(QObject *)
{
    ppViewer1->FirstPage();
}

void TCF_Preview7::SpeedButton4Click(QObject *)
{
    ppViewer1->PriorPage();
}

void TCF_Preview7::SpeedButton5Click(QObject *)
{
    ppViewer1->NextPage();
}

void TCF_Preview7::SpeedButton6Click(QObject *)
{
    ppViewer1->LastPage();
}

// Maps the chosen text to a zoom. The first two items are fitting modes, which is why their
// entries in percents are unused zeros; "75%" is item 6, and percents[6] is 75. A text not in the
// list gives -1 and changes nothing.
void TCF_Preview7::AdrockComboBox1Change(QObject *)
{
    const QString text = AdrockComboBox1->currentText();
    static const int percents[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    const auto index = kZoomItems.indexOf(text);
    if (index == 0)
        ppViewer1->SetZoomSetting(TppViewer::ZoomSetting::PageWidth);
    else if (index == 1)
        ppViewer1->SetZoomSetting(TppViewer::ZoomSetting::WholePage);
    else if (index > 1)
        ppViewer1->SetZoomPercentage(percents[index]);
    // Hands the focus back to the page box, where the arrow and page keys move the report instead
    // of changing the zoom item.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Replaces whatever was typed with the page the viewer reports, whichever way the page was
// changed: button, key, find row or the box itself.
void TCF_Preview7::ppViewer1PageChange(QObject *)
{
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TCF_Preview7::ppViewer1StatusChange(QObject *)
{
    L_Status->setText(ppViewer1->Status());
}

void TCF_Preview7::B_ImprimeClick(QObject *)
{
    ppViewer1->Print();
}

void TCF_Preview7::B_SairClick(QObject *)
{
    close();
}

// Clicking the button instead of printing here keeps the two in step: click() does nothing on a
// disabled button, so disabling B_Imprime also stops the menu item and Ctrl+P.
void TCF_Preview7::Imprime1Click(QObject *)
{
    B_Imprime->click();
}

// Goes through the button, as Imprime1Click does. The find row filters this action's shortcut, so
// Escape gets here only when the row is not open.
void TCF_Preview7::Sair1Click(QObject *)
{
    B_Sair->click();
}

// Moving the focus is all that is needed: the number typed next takes effect on Enter or on
// leaving the box.
void TCF_Preview7::Irparapgina1Click(QObject *)
{
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Zoom1Click(QObject *)
{
    AdrockComboBox1->setFocus(Qt::ShortcutFocusReason);
}

} // namespace r10::framework
