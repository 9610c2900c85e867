#pragma once

#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/LookupGridModel.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class QCheckBox;
class QTableView;

namespace r10::lookup {

// Call parameters of the multi-choice dialog; the dialog resets them when created and at
// the end of every call, so a caller sets Sql and the mode anew each time.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;     // carried for callers; the dialog does not read it
    QVariant DefaultField = 2;    // 1-based, in the search-column list as finally shown
    QVariant DefaultOperator = 3; // 1-based match kind; 3 is "Contendo"
    QString nomeCampoAtivo;       // active-flag column, upper case; empty: detect ATIVO
    pgStyle Style = pgWordSearch; // carried for callers; the dialog does not read it
    bool utilizaMultiplasSelecao = false;
};

// The multi-choice lookup dialog: lists a caller's SELECT with a tick column, a search row
// and, when the rows carry an active flag, a status filter; answers the ticked rows' values.
class TF_PesquisaGlobal7Report : public LookupDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(r10::data::Connection *connection = nullptr, QWidget *parent = nullptr);

    // Shows the dialog modally. nullptr after Cancel, Esc, closing the window or any error
    // while preparing or collecting (no message). Otherwise a list the caller owns: in
    // multi-choice mode the one row's value when the list holds one row, else the ticked
    // rows' values in row order (possibly none); in single-choice mode the current row's.
    std::unique_ptr<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;
    // Chooses the result column: field ResultField + 1 in multi-choice mode (right after
    // SEL), field ResultField in single-choice mode.
    int ResultField = 0;

    // Grid columns by position: the tick box, nine data columns, the hidden active flag.
    enum GridColumn
    {
        grdColunSelecionado = 0,
        cxGrid1DBTableView1Column2 = 1,
        grdAtivo = 10,
        GridColumnCount = 11
    };

    QFrame *Panel1;
    QFrame *Panel3;
    QFrame *Panel4;
    QFrame *Panel5;
    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QTableView *cxGrid1;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;

    void B_LocalizaClick(QObject *Sender) override;
    void B_OKClick(QObject *Sender) override;
    virtual void chkAtivosClick(QObject *Sender);
    virtual void chkInativosClick(QObject *Sender);
    virtual void cxGrid1DBTableView1DblClick(QObject *Sender);
    virtual void cxGrid1DBTableView1CustomDrawCell(int row, bool selected, QColor &text, QColor &background);
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormCloseQuery(QObject *Sender, bool &CanClose);
    virtual void DBGrid3D1DblClick(QObject *Sender);
    virtual void DBGrid1DblClick(QObject *Sender);

    LookupGridModel *GridModel() const { return m_model; }

protected:
    QAbstractScrollArea *Grid() const override;
    void GridDblClick() override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void MontaSqlBase();
    void LimpaParametros();
    void StatusSearch();
    void SetTicks(int (*tick)(int current));
    void CollectResult(QStringList &values);
    void BindColumn(int column, const QString &fieldName);

    LookupGridModel *m_model;
    bool vAtualizandoCheck = false;
    // While the show handler runs there is no modal wait to end: an OK asked for then is dropped.
    bool m_showing = false;
};

} // namespace r10::lookup
