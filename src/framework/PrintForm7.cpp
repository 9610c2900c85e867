/*
 * Builds the toolbar and popup menu of a report window and funnels its view and print clicks
 * through one runner. A menu item clicks its button, the button's handler calls runAction, and
 * that reaches the virtual click method, so a descendant's override is what runs. Both actions
 * share BotaoClicado, so a running view also refuses a print, and the reverse. Exit goes straight
 * to its handler, outside that flag. Preview shows a report in a separate window that it creates
 * and releases itself.
 */
#include "framework/PrintForm7.h"

#include "errors/Errors.h"
#include "framework/HandlerGuard.h"
#include "framework/HouseFont.h"
#include "framework/HouseWidgets.h"
#include "framework/Preview7.h"

#include <QAction>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

namespace r10::framework {

namespace {

QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFixedSize(65, 26);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus from the field
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFont(houseFont(8, true));
    // Navy while usable; a disabled button keeps the style's greyed text.
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget *parent) : TCF_Global_Form7(parent)
{
    setWindowTitle(QStringLiteral("Relatorio"));
    // CustomizeWindowHint switches off the default frame hints, so only the title, system menu and
    // close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(481, 199);

    B_Visualiza = speedButton(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                              QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = speedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprimir o relatório"));
    Template_Separator2 = new ToolBarSeparator(QStringLiteral("Template_Separator2"),
                                               ToolBarSeparator::Style::Divider, 8, ToolBar1);
    Template_Separator2->setFixedHeight(26);
    B_Sair = speedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                         QStringLiteral("Fechar a janela"));
    addToToolBar(B_Visualiza);
    addToToolBar(B_Imprime);
    addToToolBar(Template_Separator2);
    addToToolBar(B_Sair);

    Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    Visualiza1 = menuItem(Print_PopupMenu, QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                          QKeySequence(Qt::CTRL | Qt::Key_I));
    Imprime1 = menuItem(Print_PopupMenu, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    N2 = Print_PopupMenu->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Sair1 = menuItem(Print_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                     QKeySequence(Qt::CTRL | Qt::Key_F4));

    // The lambda calls the virtual method at click time, so a descendant's override of B_SairClick
    // is reached although the connection is made in the base constructor.
    connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    connectGuarded(Visualiza1, &QAction::triggered, this, [this] { Visualiza1Click(Visualiza1); });
    connectGuarded(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    // Must come after the buttons are created, because it connects their signals.
    FormCreate(this);
}

// Installs the guard: the buttons run the actions only through ExecutaVisualiza/ExecutaImprime.
void TCF_Print_Form7::FormCreate(QObject *)
{
    connectGuarded(B_Visualiza, &QToolButton::clicked, this, [this] { ExecutaVisualiza(B_Visualiza); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { ExecutaImprime(B_Imprime); });
    BotaoClicado = false;
}

void TCF_Print_Form7::ExecutaVisualiza(QObject *Sender)
{
    runAction(Sender, &TCF_Print_Form7::B_VisualizaClick);
}

void TCF_Print_Form7::ExecutaImprime(QObject *Sender)
{
    runAction(Sender, &TCF_Print_Form7::B_ImprimeClick);
}

// The speed buttons take no focus, so a click alone would leave the edited field focused; hence
// the explicit clearFocus. The member pointer names a virtual method, so the call dispatches to
// the descendant's override.
void TCF_Print_Form7::runAction(QObject *Sender, void (TCF_Print_Form7::*action)(QObject *))
{
    // The field being edited is left first, so its exit handling (a range check, a look-up)
    // has run before the action reads it; also when the click is then refused.
    if (QWidget *active = focusWidget())
        active->clearFocus();
    // Thrown before ClearFlag exists, so a refused click leaves the flag set for the action that
    // is still running.
    if (BotaoClicado)
        throw AbortError();
    BotaoClicado = true;
    // Resets the flag on a normal return and on an exception alike; otherwise one failed action
    // would make every later view or print click be refused.
    struct ClearFlag
    {
        bool &flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{BotaoClicado};
    (this->*action)(Sender);
}

void TCF_Print_Form7::B_VisualizaClick(QObject *) {}

void TCF_Print_Form7::B_ImprimeClick(QObject *) {}

void TCF_Print_Form7::B_SairClick(QObject *)
{
    close();
}

void TCF_Print_Form7::Visualiza1Click(QObject *)
{
    // click() emits the button's clicked signal, so the menu item passes through the same guard,
    // and it does nothing while the button is disabled.
    B_Visualiza->click();
}

void TCF_Print_Form7::Imprime1Click(QObject *)
{
    B_Imprime->click();
}

void TCF_Print_Form7::Sair1Click(QObject *)
{
    B_Sair->click();
}

void TCF_Print_Form7::B_ConfiguraClick(QObject *)
{
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    QPrinter printer;
    QPrintDialog PrintDialog1(&printer, this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange, true);
    PrintDialog1.exec();
}

void TCF_Print_Form7::ToolButton6Click(QObject *)
{
    close();
}

void TCF_Print_Form7::Preview(QObject *, reportkit::TppReport *Report)
{
    // Owned by nobody but this call; released once the user has closed it, also when the
    // preview failed.
    auto *preview = new TCF_Preview7(nullptr);
    // deleteLater queues the deletion for the event loop instead of destroying the window on the
    // spot. Only the window is released; Report is merely passed on.
    struct Release
    {
        TCF_Preview7 *window;
        ~Release() { window->deleteLater(); }
    } release{preview};
    preview->Execute(Report);
}

} // namespace r10::framework
