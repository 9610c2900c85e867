#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QMenu;
class QAction;
class QToolButton;

namespace r10::reportkit {
class TppReport;
class TppViewer;
} // namespace r10::reportkit

namespace r10::framework {

class OwnerDrawnList;
class TNumEdit;
class TPreviewFindRow;

// The window a report is previewed in: exit and print, page navigation with a page box, zoom,
// a status line and a context menu whose shortcuts work anywhere in the window. The report
// is generated when the page box first gets the focus, once the window's modal loop runs.
class TCF_Preview7 : public QDialog
{
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget *parent = nullptr);

    // Attaches the report to the viewer and shows the window modally; returns once it closes.
    void Execute(reportkit::TppReport *Report);

    // Handlers, bound to their components by the constructor.
    virtual void FormShow(QObject *Sender);
    virtual void NumEdit1Enter(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    virtual void NumEdit1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);
    virtual void SpeedButton5Click(QObject *Sender);
    virtual void SpeedButton6Click(QObject *Sender);
    virtual void AdrockComboBox1Change(QObject *Sender);
    virtual void ppViewer1PageChange(QObject *Sender);
    virtual void ppViewer1StatusChange(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    virtual void Imprime1Click(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);
    virtual void Irparapgina1Click(QObject *Sender);
    virtual void Zoom1Click(QObject *Sender);

    bool IsExecuted() const { return Executed; }

    // A report's own item in the window's menu, above "Sair"; the handler runs guarded.
    QAction *AddMenuItem(const QString &name, const QString &caption, std::function<void()> handler);

    QWidget *ToolBar1;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QWidget *Panel4;
    QWidget *Panel2;
    QLabel *Label2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    TNumEdit *NumEdit1;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    QWidget *Panel3;
    QLabel *Label3;
    OwnerDrawnList *AdrockComboBox1;
    reportkit::TppViewer *ppViewer1;
    QWidget *Panel1;
    QLabel *L_Status;
    QMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *Sair1;
    // Find in the report's texts (Ctrl+F), hidden until asked for.
    TPreviewFindRow *FindRow;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildMenu();
    void bindHandlers();
    void startModalLoop();

    bool Executed = false;
    // The page box's first entry waits for the modal loop (see bindHandlers).
    bool m_loopRunning = false;
    bool m_entryPending = false;
};

} // namespace r10::framework
