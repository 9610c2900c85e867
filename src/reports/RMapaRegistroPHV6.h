#pragma once

#include "framework/PrintForm7.h"
#include "reportkit/Report.h"
#include "reports/R10Estatisticas.h"
#include "reports/R10Layout.h"
#include "reports/R10Pickers.h"

#include <QPointer>
#include <QSet>
#include <memory>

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

// The pH record report window: the filters, the run that fetches the chamber openings and
// their half carcasses, and the data side of every report event.
class TF_RMapaRegistroPHV6 : public framework::TCF_Print_Form7, public R10ReportEvents
{
    Q_OBJECT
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

    // Dataset chains (the query is the provider's; the client dataset holds the rows).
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

    // Filter state of the last run.
    bool ImprimiDataEmissao = false;
    qint16 filtrarCamara = 0;
    qint16 filtrarLote = 0;
    qint16 filtrarProcedencia = 0;
    QString listaCamaraFiltro;
    QString listaLoteFiltro;
    QString listaProcedenciaFiltro;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    SeletorMemo seletor(QPlainTextEdit *memo, void (TF_RMapaRegistroPHV6::*saida)(QObject *));
    qint64 empresaDaLinha() const;
    void buildChains();
    void bindEvents();
    void MontaFiltroCamara();
    void MontaFiltroLote();
    void MontaFiltroProcedencia();
    void AbreRelatorioItem();
    void CarregaAnomalias();
    void LeDataEmissao();
    FiltrosExecucao filtrosExecucao() const;
    // The master row's opening and chamber, as the per-opening statements take them.
    void bindAbertura(data::Query &query) const;
    void bindFiltros(data::Query &query) const;
    void RegistraAberturaImpressa();
    void Visualiza();
    void Imprime();

    // The connection the window was created on; the session may free it first (LibExit before
    // the host's unload), so every use goes through conexao().
    data::Connection &conexao() const;
    QPointer<data::Connection> m_conexao;
    std::unique_ptr<R10Layout> m_layout; // its report is a child of the window
    // Keys 5 and 6 hold the same rows for every opening of one generation: filled once.
    bool m_anomaliasCarregadas = false;
    // Openings recorded under key 8 in this generation.
    QSet<qint64> m_aberturasImpressas;
};

// The message of a run that found no chamber opening.
inline const QString kNenhumMapeamento = QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ");

// The window the last report request created; nothing else reads it.
extern TF_RMapaRegistroPHV6 *F_RMapaRegistroPHV6;

} // namespace r10::reports
