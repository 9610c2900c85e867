#pragma once

#include "framework/PrintForm7.h"
#include "reportkit/Report.h"
#include "reports/R10Estatisticas.h"
#include "reports/R10Execucao.h"
#include "reports/R10Layout.h"
#include "reports/R10Pickers.h"

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace r10::data {
class ClientDataSet;
class Connection;
class Query;
} // namespace r10::data

namespace r10::lookup {
class TF_PesquisaGlobal7Report;
}

namespace r10::reports {

class TLookupCombo;
class TRadioGroup;

// The pH record report window: the filters and the pickers. Its run (R10Execucao) fetches the
// chamber openings and their half carcasses and does the data side of every report event; the
// window's handlers hand it the controls' values.
class TF_RMapaRegistroPHV6 : public framework::TCF_Print_Form7, public R10ReportEvents
{
    Q_OBJECT
    // A child of the window, and made first: the members below name its datasets and state.
    R10Execucao *m_execucao;

public:
    // Statements run on the given connection; by default the session's main connection.
    explicit TF_RMapaRegistroPHV6(QWidget *parent = nullptr, data::Connection *connection = nullptr);
    ~TF_RMapaRegistroPHV6() override;

    // Handlers, bound to their controls by the constructor.
    virtual void FormShow(QObject *Sender);
    virtual void DBLookupComboBoxLinhaCloseUp(QObject *Sender);
    virtual void edtDestinosExit(QObject *Sender);
    virtual void edtLoteExit(QObject *Sender);
    virtual void edtCamaraExit(QObject *Sender);
    // Value pickers; F3 in the enablement and lot memos opens theirs.
    virtual void b_pesquisaDestinoClick(QObject *Sender);
    virtual void btnLoteClick(QObject *Sender);
    virtual void btnCamaraClick(QObject *Sender);
    virtual void edtDestinosKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void edtLoteKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    // The run; the sender (B_Visualiza or B_Imprime) decides between preview and printer.
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;

    // Report events.
    void ppRelatorioBeforePrint(QObject *Sender) override;
    void ppHeaderBand1BeforePrint(QObject *Sender) override;
    void ppGroupHeaderBand1BeforePrint(QObject *Sender) override;
    void ppDetailBand5BeforePrint(QObject *Sender) override;
    void ppSummaryBand5BeforePrint(QObject *Sender) override;
    void ppSummaryBand2BeforePrint(QObject *Sender) override;
    void ppDBText13Print(QObject *Sender) override;
    void ppTitleBand5BeforePrint(QObject *Sender) override;
    void ppSummaryBand1BeforePrint(QObject *Sender) override;
    void ppFooterBand1BeforePrint(QObject *Sender) override;

    // Steps 1 to 6 of the run, without output: keys and filters, master, items. False, after
    // the no-data message, when the date has no opening. Headless runs start here.
    bool PreparaRelatorio();

    reportkit::TppReport *ppRelatorio() const;

    // The library's multi-choice dialog, which the pickers reuse; when nobody set it, the
    // window makes one of its own on first use.
    lookup::TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report = nullptr;

    // Where "&Imprime" prints; the default printer unless set.
    reportkit::PrintOptions OpcoesImpressao;

    // Controls.
    QLabel *Label1;
    TLookupCombo *DBLookupComboBoxLinha;
    QLabel *Label2;
    QDateEdit *cxDateEditDataAbate;
    QLabel *lblDestino;
    QPlainTextEdit *edtDestinos;
    QToolButton *b_pesquisaDestino;
    QLabel *lblDestinos;
    QLabel *lblLote;
    QPlainTextEdit *edtLote;
    QToolButton *btnLote;
    QLabel *txtLote;
    QLabel *lblCamara;
    QPlainTextEdit *edtCamara;
    QToolButton *btnCamara;
    QLabel *txtCamara;
    TRadioGroup *rgSituacao;
    QLabel *lblAssinatura;
    TRadioGroup *rgAssinatura;

    // The run the window drives: the controls' values go to it when a handler needs them.
    R10Execucao &Execucao() const { return *m_execucao; }

    // The run's dataset chains (the query is the provider's; the client dataset holds the rows).
    data::Query *Q_LinhaProducao;
    data::ClientDataSet *cds_LinhaProducao;
    data::Query *Q_Relatorio;
    data::ClientDataSet *cds_Relatorio;
    data::Query *Q_RelatorioItem;
    data::ClientDataSet *cds_RelatorioItem;
    data::Query *Q_Lotes;
    data::ClientDataSet *cds_lotes;
    data::Query *Q_Total;
    data::ClientDataSet *CDS_Total;
    data::Query *Q_Legenda;
    data::ClientDataSet *CDS_Legenda;
    data::Query *Q_TotalGeral;
    data::ClientDataSet *CDS_TotalGeral;
    data::Query *qLegendaAnomalias;
    data::ClientDataSet *cdsLegendaAnomalias;
    data::ClientDataSet *CDS_LegendaGeral;

    // Filter state of the last run (the run's).
    bool &ImprimiDataEmissao;
    qint16 &filtrarCamara;
    qint16 &filtrarLote;
    qint16 &filtrarProcedencia;
    QString &listaCamaraFiltro;
    QString &listaLoteFiltro;
    QString &listaProcedenciaFiltro;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    SeletorMemo seletor(QPlainTextEdit *memo, void (TF_RMapaRegistroPHV6::*saida)(QObject *));
    qint64 empresaDaLinha() const;
    void bindEvents();
    void LeDataEmissao();
    // The controls' values as the run's filters.
    void EntregaFiltros() const;
    void Visualiza();
    void Imprime();
    // The preview's "Salvar planilha...": the run's rows as a workbook, in a file the user picks.
    void SalvaPlanilha(QWidget *dialogo);

    // The connection the window was created on; the session may free it first (LibExit before
    // the host's unload), so every use goes through conexao().
    data::Connection &conexao() const;
};

// The window the last report request created; nothing else reads it.
extern TF_RMapaRegistroPHV6 *F_RMapaRegistroPHV6;

} // namespace r10::reports
