#pragma once

#include "framework/GlobalForm7.h"

class QAction;
class QMenu;
class QToolButton;

namespace r10::reportkit {
class TppReport;
}

namespace r10::framework {

// The base of every report window: view, print and exit buttons on the house tool strip. The
// view and print actions are the descendant's overrides of B_VisualizaClick / B_ImprimeClick;
// the base runs them through a guard that first takes the focus away from the field being
// edited (so its exit handling runs) and refuses, silently, a second start while an action
// is still running, e.g. while report generation pumps events.
class TCF_Print_Form7 : public TCF_Global_Form7
{
    Q_OBJECT
public:
    explicit TCF_Print_Form7(QWidget *parent = nullptr);

    // The actions; the base's view and print do nothing. Sender is the button clicked
    // (B_Visualiza or B_Imprime), also when the click came through the popup menu.
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    // Closes the window; what closing means is up to whoever showed it.
    virtual void B_SairClick(QObject *Sender);
    void Visualiza1Click(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    // Printer set-up with the page-range choice; its result is not used. Nothing is bound to it.
    virtual void B_ConfiguraClick(QObject *Sender);
    // Closes the window. Nothing is bound to it.
    virtual void ToolButton6Click(QObject *Sender);

    // Shows a prepared report (data open, device "Screen") in a preview window and returns
    // once the user has closed it. Errors of the preview leave to the caller.
    void Preview(QObject *Sender, reportkit::TppReport *Report);

    QToolButton *B_Visualiza;
    QToolButton *B_Imprime;
    ToolBarSeparator *Template_Separator2;
    QToolButton *B_Sair;
    // Built like the buttons but attached to nothing, so neither it nor its shortcuts
    // (Ctrl+I, Ctrl+P, Ctrl+F4) are reachable until a descendant attaches it.
    QMenu *Print_PopupMenu;
    QAction *Visualiza1;
    QAction *Imprime1;
    QAction *N2;
    QAction *Sair1;

private:
    void FormCreate(QObject *Sender);
    void ExecutaVisualiza(QObject *Sender);
    void ExecutaImprime(QObject *Sender);
    void runAction(QObject *Sender, void (TCF_Print_Form7::*action)(QObject *));

    bool BotaoClicado = false;
};

} // namespace r10::framework
