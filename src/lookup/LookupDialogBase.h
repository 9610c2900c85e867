#pragma once

#include "lookup/SearchStatement.h"

#include <QDialog>

class QAbstractScrollArea;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace r10::data {
class ClientDataSet;
class Connection;
class Query;
} // namespace r10::data

namespace r10::lookup {

// What both lookup dialogs share: the tool strip, the search row, the two context menus
// with their keys, the row source and the rules a search follows. Each dialog lays the
// search row out its own way and supplies its own search.
class LookupDialogBase : public QDialog
{
    Q_OBJECT
public:
    explicit LookupDialogBase(r10::data::Connection *connection, QWidget *parent = nullptr);
    ~LookupDialogBase() override;

    void SetConnection(r10::data::Connection *connection);
    r10::data::Connection *GetConnection() const;

    QString Predicado(const QString &operador, const QString &valor) const
    {
        return predicado(operador, valor);
    }

    // Declared for callers; the dialogs neither read nor write them.
    bool WordSearch = false;
    QWidget *TableForm = nullptr;
    // The style of the current call: 1 for word search; FormShow reads it.
    int Tag = 0;

    // Row source: the statement as lines, and every row it returns in memory.
    r10::data::Query *query;
    r10::data::ClientDataSet *cdsMain;

    // Tool strip.
    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QToolBar *ToolBar2;
    QFrame *Bevel_Panel;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QAction *ToolButton2;
    QFrame *Panel2;
    QToolButton *B_Localiza;
    QToolButton *B_Tabela;

    // Search row.
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;

    // Context menus.
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *N1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    virtual void B_LocalizaClick(QObject *Sender) = 0;
    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void OK1Click(QObject *Sender);
    virtual void Cancela1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchChange(QObject *Sender);
    virtual void Word_SearchKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    // Not wired to any control; kept for callers that close the dialog from code.
    virtual void B_SairClick(QObject *Sender);
    virtual void B_SairClick2(QObject *Sender);

protected:
    // The grid that Localizar moves the focus to.
    virtual QAbstractScrollArea *Grid() const = 0;
    // A double click anywhere in the grid's cells area; WatchGridDoubleClicks turns it on.
    virtual void GridDblClick() = 0;
    void WatchGridDoubleClicks();

    CaseOption SelectedCase() const;
    // The WHERE line for the search row as it stands.
    QString SearchWhereLine() const;
    // Closes and reopens the rows with the hourglass up; the pointer comes back also on failure.
    void ReopenRows();
    // After a search: one row accepts the dialog; two or more make the first current and end
    // the user action silently; none does nothing.
    void ApplyRowCountRule();

    void ShowInformation(const QString &text);

    // A tool bar's button shows and hides through its action.
    void SetLocalizaVisible(bool visible);

    // Builds the white tool strip both dialogs carry at the top.
    QFrame *BuildToolStrip();
    void SetClientSize(int width, int height);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *m_localizaAction = nullptr;
    QWidget *m_gridViewport = nullptr;

    void BuildSearchRow();
    void BuildMenus();
};

} // namespace r10::lookup
