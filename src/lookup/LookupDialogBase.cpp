/*
 * Builds the common frame of a search dialog and turns its buttons, keys and mouse clicks into a
 * few virtual handlers. The constructor makes the row source, the search row and the menus;
 * BuildToolStrip and WatchGridDoubleClicks are left to the derived dialog, which must call them
 * before using what they set up. Button, menu item and key end in the same B_LocalizaClick,
 * B_OKClick or B_CancelaClick, so overriding one of these covers its other ways in. For a search,
 * SearchWhereLine turns the search row into SQL, ReopenRows refills cdsMain through query, and
 * ApplyRowCountRule decides whether the dialog closes.
 */
#include "lookup/LookupDialogBase.h"

#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "framework/HandlerGuard.h"
#include "framework/HouseFont.h"
#include "framework/KeyboardRules.h"
#include "framework/Messages.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace r10::lookup {

using r10::framework::connectGuarded;
using r10::framework::guarded;

namespace {

// These texts are both what the user sees and what predicado receives. It compares the first three
// by their exact spelling and writes the others into the SQL as operators, so rewording an entry
// changes the statement. "Iniciado" comes first and is therefore the initial choice.
const QStringList kMatchKinds{
    QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
    QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
    QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};

// The hourglass for the length of a statement; gone again on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack. A copy would pop it a second time and could take away
    // a cursor set by someone else.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QToolButton *speedButton(const QString &caption, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFixedSize(65, 26);
    b->setFont(r10::framework::houseFont(8, true));
    // Navy while usable; a disabled button keeps the style's greyed text.
    QPalette p = b->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(p);
    return b;
}

} // namespace

LookupDialogBase::LookupDialogBase(r10::data::Connection *connection, QWidget *parent)
    : QDialog(parent), query(new r10::data::Query(connection, this)),
      cdsMain(new r10::data::ClientDataSet(this))
{
    query->setObjectName(QStringLiteral("query"));
    cdsMain->setObjectName(QStringLiteral("cdsMain"));
    cdsMain->SetProviderQuery(query);

    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(r10::framework::houseFont(8));
    // The search row has to come before the menus, because PopupMenu2 is made a child of
    // Word_Search and hooks into its context menu.
    BuildSearchRow();
    BuildMenus();
    r10::framework::installKeyboardRules();
}

LookupDialogBase::~LookupDialogBase() = default;

void LookupDialogBase::SetConnection(r10::data::Connection *connection)
{
    query->SetConnection(connection);
}

r10::data::Connection *LookupDialogBase::GetConnection() const
{
    return query->GetConnection();
}

void LookupDialogBase::SetClientSize(int width, int height)
{
    // This also moves the window: each call puts it back at 209, 128, wherever the user had
    // dragged it. The size is that of the client area, without the window frame.
    setGeometry(209, 128, width, height);
}

void LookupDialogBase::SetLocalizaVisible(bool visible)
{
    // The action is null until BuildToolStrip has run, so the strip must be built before this is
    // called.
    m_localizaAction->setVisible(visible);
}

// Fills the tool strip members and returns the frame for the derived dialog to place in its own
// layout. Until it has run, the tool strip pointers, B_Localiza among them, hold nothing usable.
QFrame *LookupDialogBase::BuildToolStrip()
{
    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    Panel_ToolBar->setPalette(white);

    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);

    ToolBar2 = new QToolBar(Panel_ToolBar);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setFixedHeight(26);
    ToolBar2->setMovable(false);
    ToolBar2->setStyleSheet(QStringLiteral("QToolBar { background: white; border: 0px; spacing: 0px; }"));

    B_OK = speedButton(QStringLiteral("&OK"), ToolBar2);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela = speedButton(QStringLiteral("&Cancela"), ToolBar2);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    B_Localiza = speedButton(QStringLiteral("&Localizar"), ToolBar2);
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // Starts disabled because the search box starts empty; Word_SearchChange switches it from then
    // on.
    B_Localiza->setEnabled(false);
    B_Tabela = speedButton(QStringLiteral("&Tabela"), ToolBar2);
    B_Tabela->setObjectName(QStringLiteral("B_Tabela"));
    Panel2 = new QFrame(ToolBar2);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(1);

    ToolBar2->addWidget(B_OK);
    ToolBar2->addWidget(B_Cancela);
    ToolButton2 = ToolBar2->addSeparator();
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolBar2->addWidget(Panel2);
    // The action returned by addWidget is kept because SetLocalizaVisible needs it later.
    m_localizaAction = ToolBar2->addWidget(B_Localiza);
    // B_Tabela is designed hidden; a widget action must be hidden through its action.
    ToolBar2->addWidget(B_Tabela)->setVisible(false);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(Panel_ToolBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_TopToolBar);
    layout->addWidget(ToolBar2);
    // The strip is 37 high and the top band and the buttons take 5 + 26 = 31; the stretch absorbs
    // what is left and pushes the bevel line to the bottom edge.
    layout->addStretch(1);
    layout->addWidget(Bevel_Panel);

    // The lambdas call virtual methods, so an override in the derived dialog is what runs.
    // Handlers may leave by exception, as ApplyRowCountRule does, and Qt does not support
    // exceptions passing through its event loop, hence connectGuarded.
    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    return Panel_ToolBar;
}

void LookupDialogBase::BuildSearchRow()
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedWidth(145);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setFixedWidth(81);
    ComboBox2->addItems(kMatchKinds);
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(196);
    Word_Search->installEventFilter(this);

    // Designed as bold "Tahoma" 9 pixels high; the house family stands in for it.
    QFont radioFont = r10::framework::houseFont(8, true);
    // A pixel size replaces the size houseFont was asked for, so only the family and the bold
    // weight carry over.
    radioFont.setPixelSize(9);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), this);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), this);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), this);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (auto *radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        radio->setFont(radioFont);
    // Radio buttons exclude one another only among siblings. All three have the dialog as parent;
    // moving one into another container would let two be checked at once, and SelectedCase would
    // then take the first it tests.
    RadioMaiuscula->setChecked(true);

    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, RadioMinuscula);
    setTabOrder(RadioMinuscula, RadioIdentico);

    // textChanged also fires when code sets the text, so a word filled in by the program enables
    // the button just as typing does.
    connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
}

void LookupDialogBase::BuildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    // The menu shows the first key: "Enter", as the platform names the key.
    OK1->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(Qt::Key_Escape);
    // The form's menu answers its keys anywhere inside the form.
    for (QAction *a : {Pesquisar1, OK1, Cancela1}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut with widget context answers through the widgets its action was added to.
        // Being listed in PopupMenu1 is not enough for the keys to work while that menu is closed.
        addAction(a);
    }

    // Enter in the search box belongs to this menu; the box takes the key before the form's
    // menu sees it (see eventFilter), so the action is listed here for its caption only.
    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(Qt::Key_Enter);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
    // The custom policy also replaces the line edit's built-in menu with its cut, copy and paste
    // entries.
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });

    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { OK1Click(OK1); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(Cancela1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
}

// Call this after the derived dialog has created its grid, since it asks Grid() for the viewport.
// The filter goes on the viewport because a scroll area receives its mouse events there, not on
// the outer widget.
void LookupDialogBase::WatchGridDoubleClicks()
{
    m_gridViewport = Grid()->viewport();
    m_gridViewport->installEventFilter(this);
}

bool LookupDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    // Any double click in the grid answers, also on the empty space below the last row,
    // where the view itself reports nothing.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_gridViewport &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        guarded([this] { GridDblClick(); });
        // The event is consumed, so the view does not handle the same double click again.
        return true;
    }
    if (watched == Word_Search &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The menu's key is a plain Enter (the keypad's counts too); Shift+Enter and the other
        // combinations are keys of the box, which its key handler sees.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim Enter so the form's OK does not take it while the search box has the focus.
            if (enter) {
                // Qt offers a key as ShortcutOverride before it tries shortcuts. Accepting it
                // makes Enter arrive as an ordinary KeyPress, which the branch below turns into a
                // search; otherwise OK1's shortcut would close the dialog while the user is still
                // typing a word.
                event->accept();
                return true;
            }
            return false;
        }
        if (enter) {
            // Going through the action gives the Enter key the same path as the menu item:
            // Localizar1Click searches and then moves the focus to the grid.
            Localizar1->trigger();
            return true;
        }
        // There is no return here, so the key goes on to the line edit afterwards and normal
        // typing still works.
        guarded([this, key] { Word_SearchKeyDown(Word_Search, key->key(), key->modifiers()); });
    }
    return QDialog::eventFilter(watched, event);
}

// The OK button, OK1 with its keys and a search that finds a single row all arrive here. A dialog
// that must collect its result before closing can do so in one override.
void LookupDialogBase::B_OKClick(QObject *)
{
    accept();
}

void LookupDialogBase::B_CancelaClick(QObject *)
{
    reject();
}

void LookupDialogBase::Pesquisar1Click(QObject *)
{
    // The handler is called directly and not through the button, so the disabled state of
    // B_Localiza does not hold back F3. B_LocalizaClick can therefore run with an empty word.
    B_LocalizaClick(B_Localiza);
}

void LookupDialogBase::OK1Click(QObject *)
{
    B_OKClick(B_OK);
}

void LookupDialogBase::Cancela1Click(QObject *)
{
    B_CancelaClick(B_Cancela);
}

void LookupDialogBase::Localizar1Click(QObject *)
{
    B_LocalizaClick(B_Localiza);
    // Reached only when B_LocalizaClick returns normally; an exception leaves the focus where it
    // was. With the focus out of the search box, the next Enter belongs to OK1 and accepts the
    // dialog.
    Grid()->setFocus(Qt::OtherFocusReason);
}

void LookupDialogBase::Word_SearchChange(QObject *)
{
    // Needs the tool strip to exist, so text may be put into Word_Search only after
    // BuildToolStrip.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// Plain Enter is taken by eventFilter and does not get here. Shift+Enter does, and it searches
// without moving the focus to the grid.
void LookupDialogBase::Word_SearchKeyDown(QObject *, int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        B_LocalizaClick(B_Localiza);
}

void LookupDialogBase::B_SairClick(QObject *)
{
    // Closing a visible QDialog ends in reject(), so the caller sees the same result as for
    // Cancela.
    close();
}

void LookupDialogBase::B_SairClick2(QObject *)
{
    close();
}

CaseOption LookupDialogBase::SelectedCase() const
{
    if (RadioMaiuscula->isChecked())
        return CaseOption::Maiusculas;
    if (RadioMinuscula->isChecked())
        return CaseOption::Minusculas;
    return CaseOption::Identico;
}

QString LookupDialogBase::SearchWhereLine() const
{
    // The text shown in ComboBox1 becomes the quoted column name, so its items must be the column
    // names of the inner statement and not free captions.
    return whereLine(ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(), SelectedCase());
}

void LookupDialogBase::ReopenRows()
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of this line,
    // and the hourglass would be gone before the rows are read.
    WaitCursor wait;
    // The rows in memory belong to the previous statement, so they are dropped before Open asks
    // for those of the current one.
    cdsMain->Close();
    cdsMain->Open();
}

void LookupDialogBase::ApplyRowCountRule()
{
    // Without this test a search with no rows would fall through to B_OKClick and accept the
    // dialog with nothing chosen.
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    if (cdsMain->RecordCount() >= 2) {
        cdsMain->First();
        // Throwing also skips whatever the caller has after this call. With 5 rows the dialog
        // stays open on the first; with 1 row this branch is passed over and B_OKClick runs.
        throw r10::AbortError();
    }
    B_OKClick(B_OK);
}

void LookupDialogBase::ShowInformation(const QString &text)
{
    r10::framework::messages().information(text);
}

} // namespace r10::lookup
