#pragma once

#include "reportkit/Report.h"
#include "reports/R10Layout.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace r10::data {
class ClientDataSet;
class Connection;
class Query;
} // namespace r10::data

namespace r10::reports {

struct FiltrosExecucao;

// What a user asks of one run, as the filter window's controls hold it.
struct FiltrosRelatorio
{
    double idLinhaProducao = 0; // the line's key; 0 when no line is chosen
    QDate dataAbate;
    int situacao = 2;   // 0 Conforme, 1 Não Conforme, 2 Todas; -1 none chosen
    int assinatura = 0; // 0 Supervisor de Qualidade, 1 Responsável do Setor
    // The memos' texts: one value per line, untrimmed, as a memo returns them.
    QString habilitacoes;
    QString lotes;
    QString camaras;
};

// The signature captions, in the order of the window's signature group.
QStringList CaptionsAssinatura();

// A memo's text for these values, one per line, with the line breaks and blanks a memo gives
// back (CR LF, CR and the Unicode separators become LF, a no-break space a space).
QString TextoDeMemo(const QStringList &valores);

// One run of the pH record: the filters as plain values, the dataset chains and their
// statements, the preparation that fetches the openings and their half carcasses, and the data
// side of every report event. No widget: a file export runs on it alone, and the report window
// hands it the values of its controls.
class R10Execucao : public QObject, public R10ReportEvents
{
    Q_OBJECT
public:
    // Statements run on the given connection; by default the session's main connection. The
    // report's events go to eventos when given (the window, which hands over its controls'
    // values first), else to the run.
    explicit R10Execucao(data::Connection *connection = nullptr, QObject *parent = nullptr,
                         R10ReportEvents *eventos = nullptr);
    ~R10Execucao() override;

    // The filters the next preparation and the report's events read.
    FiltrosRelatorio Filtros;

    // Reopens the production lines, with the cursor and Filtros.idLinhaProducao on the first
    // one (0 when there is none), and reads whether the print date shows.
    void AbreLinhas();
    // Puts the lines' cursor and Filtros.idLinhaProducao on the line; false when it is not listed.
    bool SelecionaLinha(double idLinhaProducao);
    // Whether the company of the line under the cursor prints the date of issue.
    void LeDataEmissao();

    // Steps 1 to 6 of the run, without output: keys and filters, master, items. False when the
    // date has no opening (the caller says so).
    bool PreparaRelatorio();

    // Every half carcass the report prints, opening by opening: the callback sees cds_Relatorio
    // on the opening and cds_RelatorioItem on the half carcass. The master's cursor ends on the
    // first opening, as a generation expects it.
    void PercorreMeiasCarcacas(const std::function<void(const data::ClientDataSet &abertura,
                                                        const data::ClientDataSet &item)> &linha) const;
    // The signature caption the footer prints; empty when none is chosen.
    QString TextoAssinatura() const;

    reportkit::TppReport *ppRelatorio() const;
    R10Layout &Layout() const { return *m_layout; }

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

    // The connection the run was made on; the session may free it first (LibExit before the
    // host's unload), so every use goes through this, which then fails with a message.
    data::Connection &conexao() const;

    // Dataset chains (the query is the provider's; the client dataset holds the rows).
    data::Query *Q_LinhaProducao;
    data::ClientDataSet *cds_LinhaProducao;
    data::Query *Q_Relatorio;
    data::ClientDataSet *cds_Relatorio; // one row per opening
    data::Query *Q_RelatorioItem;
    data::ClientDataSet *cds_RelatorioItem; // the half carcasses of the opening under the cursor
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

    // Filter state of the last preparation.
    bool ImprimiDataEmissao = false;
    qint16 filtrarCamara = 0;
    qint16 filtrarLote = 0;
    qint16 filtrarProcedencia = 0;
    QString listaCamaraFiltro;
    QString listaLoteFiltro;
    QString listaProcedenciaFiltro;

private:
    void buildChains();
    void MontaFiltroCamara();
    void MontaFiltroLote();
    void MontaFiltroProcedencia();
    void AbreRelatorioItem();
    void CarregaAnomalias();
    FiltrosExecucao filtrosExecucao() const;
    // The master row's opening and chamber, as the per-opening statements take them.
    void bindAbertura(data::Query &query) const;
    void bindFiltros(data::Query &query) const;
    void RegistraAberturaImpressa();

    QPointer<data::Connection> m_conexao;
    std::unique_ptr<R10Layout> m_layout; // its report is a child of the run
    // Keys 5 and 6 hold the same rows for every opening of one generation: filled once.
    bool m_anomaliasCarregadas = false;
    // Openings recorded under key 8 in this generation.
    QSet<qint64> m_aberturasImpressas;
};

// The message of a run that found no chamber opening.
inline const QString kNenhumMapeamento = QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ");

} // namespace r10::reports
