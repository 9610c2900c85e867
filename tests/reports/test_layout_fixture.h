#pragma once

#include "data/ClientDataSet.h"
#include "reports/R10Layout.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

// In-memory datasets shaped like the report's, an event handler that does on the element side
// what the window does, and a reader of the JSON page dump.
namespace r10::reports::testing {

struct Item
{
    int lote;
    int sequencial;
    QString banda;
    QString procedencia;
    QString sisbov;
    double ph;
    QString status;
    QString anomalias;
};

struct Total
{
    QString status;
    int quantidade;
};

struct LegendRow
{
    QString descricao;
    QString ph;
    QString descricaoPh; // "pH Aceito" or "pH Aceito Maturacao"
};

struct Opening
{
    int id;
    int camara;
    QString descricaoCamara;
    bool maturacao = false;
    std::vector<int> lots;
    std::vector<Item> items;
    std::vector<Total> totals;
    std::vector<LegendRow> legend;
};

struct Reason
{
    QString codigo;
    QString descricao;
    int qtde;
};

struct Scenario
{
    std::vector<Opening> openings;
    std::vector<Total> grandTotals;
    std::vector<Reason> reasons;
    bool emissao = true;
    QString assinatura = QStringLiteral("Supervisor de Qualidade");
    QString listaCamara = QStringLiteral("<Todas>");
    QString listaLote = QStringLiteral("<Todas>");
    QString listaProcedencia = QStringLiteral("<Todas>");
};

// An opening of n items, sequence 1..n, band A, no anomalies.
Opening openingWithItems(int id, int camara, const QString &descricao, int n);

// The window's datasets, as the run leaves them: master and items open, items linked to the master.
class LayoutDataSets
{
public:
    explicit LayoutDataSets(const Scenario &scenario);

    R10LayoutDataSets pointers();

    data::ClientDataSet cds_Relatorio;
    data::ClientDataSet cds_RelatorioItem;
    data::ClientDataSet cds_lotes;
    data::ClientDataSet CDS_Total;
    data::ClientDataSet CDS_Legenda;
    data::ClientDataSet CDS_TotalGeral;
    data::ClientDataSet cdsLegendaAnomalias;
    data::ClientDataSet CDS_LegendaGeral;
};

// Does what the window's handlers do, with the scenario standing in for the database, and
// records every call in order.
class RecordingEvents : public R10ReportEvents
{
public:
    RecordingEvents(const Scenario &scenario, LayoutDataSets &data) : m_scenario(scenario), m_data(data) {}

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

    R10Layout *layout = nullptr;
    std::vector<QString> calls;
    std::vector<QObject *> senders;
    std::vector<int> printedOpenings; // what the group header would record under key 8

private:
    void record(const char *name, QObject *sender);
    const Opening &currentOpening() const;

    const Scenario &m_scenario;
    LayoutDataSets &m_data;
};

// One text, rectangle, line or image of the page dump.
struct DumpItem
{
    int page = 0;
    QString kind;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    QString text;
    double size = 0;
    bool bold = false;
    bool italic = false;
    QString color; // "#rrggbb", empty for none
    QString fill;
};

struct PageDump
{
    int pageCount = 0;
    std::vector<DumpItem> items;

    std::vector<DumpItem> texts(const QString &text) const;
    // The one text of that content; fails the test when there is not exactly one.
    DumpItem only(const QString &text) const;
    std::vector<int> pagesOf(const QString &text) const;
    std::vector<DumpItem> onPage(int page) const;
};

PageDump parseDump(const QByteArray &json);

// Scenario, datasets, handlers and layout together; the clock is pinned.
struct LayoutRun
{
    explicit LayoutRun(Scenario s);

    PageDump generate();

    Scenario scenario;
    LayoutDataSets data;
    RecordingEvents events;
    R10Layout layout;
};

inline const QDateTime kPrintTime{QDate(2024, 3, 7), QTime(14, 30)};

// Micrometres of a millimetre measure on the page: margin plus band offset plus element offset.
int um(double millimetres);

} // namespace r10::reports::testing
