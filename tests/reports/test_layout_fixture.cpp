/*
 * Turns a Scenario into filled in-memory datasets, runs the report layout over them and reads the
 * resulting JSON dump back into items that tests can search. LayoutRun ties the parts together:
 * LayoutDataSets holds the rows, RecordingEvents answers the layout's callbacks, and generate()
 * returns a PageDump. Opening and item rows are loaded up front, while lots, totals and legends
 * are filled by the callbacks as printing reaches them. Those callbacks share the cursor of
 * cds_Relatorio, which decides the opening they work on, and each one logs its name and sender.
 */
#include "test_layout_fixture.h"

#include "data/Field.h"
#include "reportkit/JsonDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace r10::reports::testing {

using data::ClientDataSet;
using data::FieldType;

namespace {

// Closes first because the field list is being replaced, and leaves the dataset created with no
// rows. The order of the fields matters, since append() fills them by position.
void define(ClientDataSet &ds, std::vector<data::FieldDef> fields)
{
    ds.Close();
    ds.FieldDefs() = std::move(fields);
    ds.CreateDataSet();
}

// Values go in by index, not by name, so each list must follow the field order given to define()
// and must not be longer than it.
void append(ClientDataSet &ds, const QVariantList &values)
{
    ds.Append();
    for (int i = 0; i < values.size(); ++i)
        ds.Fields(i).SetValue(values.at(i));
    ds.Post();
}

// Empties a per-opening dataset and fills it again: what close, set parameters, open does.
template <class Rows, class ToValues> void reload(ClientDataSet &ds, const Rows &rows, ToValues toValues)
{
    ds.EmptyDataSet();
    for (const auto &row : rows)
        append(ds, toValues(row));
    // Appending moves the cursor along with the new rows, so it is put back for a reader that
    // starts from the current row.
    ds.First();
}

// Month and year are fixed, so intervals depend on the arguments alone: at(6, 18) to at(7, 20, 30)
// is 26 hours 30 minutes.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

} // namespace

// Gives n predictable items, all in lot 10 and side "A". Item 7 gets the number 076000000000007
// and pH 5.57; the pH cycles with the last digit, so item 10 is back at 5.50. The padding keeps
// numbers equally long up to 999 items. With n of zero the opening has no items.
Opening openingWithItems(int id, int camara, const QString &descricao, int n)
{
    Opening o{id, camara, descricao, false, {}, {}, {}, {}};
    for (int i = 1; i <= n; ++i)
        o.items.push_back({10, i, QStringLiteral("A"), QStringLiteral("UE"),
                           QStringLiteral("076000000000%1").arg(i, 3, 10, QLatin1Char('0')),
                           5.5 + (i % 10) / 100.0, QStringLiteral("UE"), QString()});
    return o;
}

// Fills only the opening and item datasets. The others get their fields here but stay empty until
// the matching RecordingEvents handler loads them.
LayoutDataSets::LayoutDataSets(const Scenario &scenario)
{
    define(cds_Relatorio, {{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), FieldType::Double},
                           {QStringLiteral("ID_CAMARA"), FieldType::Double},
                           {QStringLiteral("DATA_ABATE"), FieldType::DateTime},
                           {QStringLiteral("DATA_FECHAMENTO_CAMARA"), FieldType::DateTime},
                           {QStringLiteral("DATA_ABERTURA_CAMARA"), FieldType::DateTime},
                           {QStringLiteral("DATA_INICIO_COLETA"), FieldType::DateTime},
                           {QStringLiteral("DATA_FIM_COLETA"), FieldType::DateTime},
                           {QStringLiteral("DESCRICAO_LINHA"), FieldType::String, 60},
                           {QStringLiteral("DESCRICAO_CAMARA"), FieldType::String, 90},
                           {QStringLiteral("DESC_MATURACA"), FieldType::String, 13},
                           {QStringLiteral("SITUACAO_FILTRO"), FieldType::String, 12},
                           {QStringLiteral("SIF"), FieldType::String, 200},
                           {QStringLiteral("USUARIO"), FieldType::String, 30},
                           {QStringLiteral("TOTAL_HORAS"), FieldType::String, 12},
                           {QStringLiteral("TOTAL_CABECAS_CAMARA"), FieldType::Double}});
    // The fixed "26:30" agrees with the closing and opening times in the same row, so changing one
    // means changing the other. The head count is half the number of items, computed as a double:
    // 5 items give 2.5.
    for (const Opening &o : scenario.openings)
        append(cds_Relatorio,
               {double(o.id), double(o.camara), at(6, 0), at(6, 18), at(7, 20, 30), at(7, 21), at(7, 21, 45),
                QStringLiteral("Linha Bovinos"), o.descricaoCamara,
                o.maturacao ? QStringLiteral("MATURAÇÃO") : QStringLiteral("SEM MATURAÇÃO"),
                QStringLiteral("Todas"),
                QStringLiteral("Serviço de Inspeção Federal - 1234 - Campo Verde-MT"),
                QStringLiteral("OPERADOR"), QStringLiteral("26:30"), double(o.items.size()) / 2});
    cds_Relatorio.First();

    define(cds_RelatorioItem, {{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), FieldType::Double},
                               {QStringLiteral("ID_CAMARA"), FieldType::Double},
                               {QStringLiteral("LOTE"), FieldType::Int32},
                               {QStringLiteral("SEQUENCIAL"), FieldType::Int32},
                               {QStringLiteral("BANDA"), FieldType::String, 1},
                               {QStringLiteral("PROCEDENCIA"), FieldType::String, 10},
                               {QStringLiteral("NUMERO_DIA"), FieldType::String, 20},
                               {QStringLiteral("VALOR_PH"), FieldType::Double},
                               {QStringLiteral("STATUS"), FieldType::String, 100},
                               {QStringLiteral("ANOMALIAS"), FieldType::String, 40}});
    // Items of every opening share one dataset and carry the opening's two key fields. An empty
    // anomaly text is stored as a null value, not as an empty string.
    for (const Opening &o : scenario.openings)
        for (const Item &i : o.items)
            append(cds_RelatorioItem,
                   {double(o.id), double(o.camara), i.lote, i.sequencial, i.banda, i.procedencia, i.sisbov,
                    i.ph, i.status, i.anomalias.isEmpty() ? QVariant() : i.anomalias});
    // The index starts with the same two fields as the master link below, then orders the items of
    // one opening by sequence and side.
    cds_RelatorioItem.SetIndexFieldNames(
        QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA;SEQUENCIAL;BANDA"));
    cds_RelatorioItem.SetMasterFields(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA"));
    // Linked after all items are loaded, so that filling is not tied to whichever opening is
    // current. From here on the items follow the cursor of cds_Relatorio.
    cds_RelatorioItem.SetMasterSource(&cds_Relatorio);

    define(cds_lotes, {{QStringLiteral("LOTE"), FieldType::Int32}});
    // One definition serves both totals datasets because their handlers build rows of the same
    // four values.
    const std::vector<data::FieldDef> totals = {{QStringLiteral("STATUS"), FieldType::String, 100},
                                                {QStringLiteral("SITUACAO"), FieldType::String, 40},
                                                {QStringLiteral("QUANTIDADE"), FieldType::Int32},
                                                {QStringLiteral("QTDE_TOTAL"), FieldType::Int32}};
    define(CDS_Total, totals);
    define(CDS_TotalGeral, totals);
    define(CDS_Legenda, {{QStringLiteral("DESCRICAO"), FieldType::String, 88},
                         {QStringLiteral("PH"), FieldType::String, 39},
                         {QStringLiteral("DESCRICAO_PH"), FieldType::String, 20}});
    define(cdsLegendaAnomalias, {{QStringLiteral("CODIGO"), FieldType::String, 10},
                                 {QStringLiteral("DESCRICAO"), FieldType::String, 60},
                                 {QStringLiteral("QTDE"), FieldType::Double}});
    // Built by the report's start event.
    CDS_LegendaGeral.Close();
}

// The pointers refer to members of this object, so it must outlive the layout and stay where it
// is. They are matched by position, so their order has to follow R10LayoutDataSets.
R10LayoutDataSets LayoutDataSets::pointers()
{
    return {&cds_Relatorio, &cds_RelatorioItem,   &CDS_Total,      &CDS_Legenda,
            &cds_lotes,     &cdsLegendaAnomalias, &CDS_TotalGeral, &CDS_LegendaGeral};
}

// Both lists grow together, so the entry at an index in senders belongs to the call at the same
// index in calls.
void RecordingEvents::record(const char *name, QObject *sender)
{
    calls.push_back(QString::fromLatin1(name));
    senders.push_back(sender);
}

// Looks up the scenario entry by the id in the current cds_Relatorio row, so its result changes as
// the report moves that cursor. If ids repeat, the first opening wins; an id with no match throws.
// The reference points into the scenario.
const Opening &RecordingEvents::currentOpening() const
{
    const int id =
        m_data.cds_Relatorio.FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).Value().toInt();
    for (const Opening &o : m_scenario.openings)
        if (o.id == id)
            return o;
    throw Error(QStringLiteral("no opening %1 in the scenario").arg(id));
}

void RecordingEvents::ppRelatorioBeforePrint(QObject *Sender)
{
    record("ppRelatorioBeforePrint", Sender);
    layout->SetCaption(QStringLiteral("ppLblCamara"), m_scenario.listaCamara);
    layout->SetCaption(QStringLiteral("ppLblLote"), m_scenario.listaLote);
    layout->SetCaption(QStringLiteral("ppLblProcedencia"), m_scenario.listaProcedencia);
    ClientDataSet &geral = m_data.CDS_LegendaGeral;
    // Recreating the dataset drops entries collected by an earlier run, which ppDBText13Print
    // would otherwise take for duplicates. The list of printed openings is reset for the same
    // reason, but the recorded calls and senders are kept.
    geral.Close();
    geral.FieldDefs() = {{QStringLiteral("descricao"), FieldType::String, 88},
                         {QStringLiteral("ph"), FieldType::String, 39}};
    geral.CreateDataSet();
    printedOpenings.clear();
}

void RecordingEvents::ppHeaderBand1BeforePrint(QObject *Sender)
{
    record("ppHeaderBand1BeforePrint", Sender);
    layout->SetVisible(QStringLiteral("ppSystemVariable1"), m_scenario.emissao);
    layout->SetVisible(QStringLiteral("ppLabel7"), m_scenario.emissao);
}

// Loads the lots of the opening being printed. The id is added on every call, so an opening whose
// header prints twice appears twice in printedOpenings.
void RecordingEvents::ppGroupHeaderBand1BeforePrint(QObject *Sender)
{
    record("ppGroupHeaderBand1BeforePrint", Sender);
    const Opening &o = currentOpening();
    reload(m_data.cds_lotes, o.lots, [](int lot) { return QVariantList{lot}; });
    printedOpenings.push_back(o.id);
}

void RecordingEvents::ppDetailBand5BeforePrint(QObject *Sender)
{
    record("ppDetailBand5BeforePrint", Sender);
    // A null or blank text counts as no anomaly.
    const bool anomalous =
        !m_data.cds_RelatorioItem.FieldByName(QStringLiteral("ANOMALIAS")).AsString().trimmed().isEmpty();
    // Both colours are set in either case because the same controls serve every row; otherwise the
    // red of one row would carry over to the next.
    layout->SetFillColor(QStringLiteral("ppShape18"), anomalous ? QColor(Qt::red) : QColor(Qt::white));
    layout->SetFontColor(QStringLiteral("ppDBText24"), anomalous ? QColor(Qt::white) : QColor(Qt::black));
}

void RecordingEvents::ppSummaryBand5BeforePrint(QObject *Sender)
{
    record("ppSummaryBand5BeforePrint", Sender);
    const Opening &o = currentOpening();
    // The sum is needed before loading, as each row repeats it beside its own quantity: quantities
    // 3 and 2 give two rows that both carry 5.
    int total = 0;
    for (const Total &t : o.totals)
        total += t.quantidade;
    reload(m_data.CDS_Total, o.totals, [total](const Total &t) {
        return QVariantList{t.status, QStringLiteral("Número de Carcaças Aprovadas:"), t.quantidade, total};
    });
}

// Must run before ppDBText13Print, which reads the current row of the legend loaded here.
void RecordingEvents::ppSummaryBand2BeforePrint(QObject *Sender)
{
    record("ppSummaryBand2BeforePrint", Sender);
    reload(m_data.CDS_Legenda, currentOpening().legend, [](const LegendRow &r) {
        return QVariantList{r.descricao, r.ph, r.descricaoPh};
    });
}

// Collects the legends of all openings into one list without repeats. The suffix depends on an
// exact match of DESCRICAO_PH, so the same description can appear once with each suffix.
void RecordingEvents::ppDBText13Print(QObject *Sender)
{
    record("ppDBText13Print", Sender);
    ClientDataSet &legenda = m_data.CDS_Legenda;
    ClientDataSet &geral = m_data.CDS_LegendaGeral;
    const bool matured = legenda.FieldByName(QStringLiteral("DESCRICAO_PH")).AsString() ==
                         QLatin1String("pH Aceito Maturacao");
    const QString text = legenda.FieldByName(QStringLiteral("DESCRICAO")).AsString() +
                         (matured ? QStringLiteral(" com Maturação") : QStringLiteral(" sem Maturação"));
    // A text already collected is skipped, so the pH text of its first occurrence is the one kept.
    if (geral.Locate(QStringLiteral("descricao"), {text}))
        return;
    append(geral, {text, legenda.FieldByName(QStringLiteral("PH")).AsString()});
}

void RecordingEvents::ppTitleBand5BeforePrint(QObject *Sender)
{
    record("ppTitleBand5BeforePrint", Sender);
    // The dataset is recreated at the start of each run, so the sort order is set here, once the
    // entries are to be printed.
    m_data.CDS_LegendaGeral.SetIndexFieldNames(QStringLiteral("descricao"));
    m_data.CDS_LegendaGeral.First();
}

// Grand totals come from the scenario's own list and are not added up from the openings, so a test
// that needs them to agree must supply matching numbers.
void RecordingEvents::ppSummaryBand1BeforePrint(QObject *Sender)
{
    record("ppSummaryBand1BeforePrint", Sender);
    int total = 0;
    for (const Total &t : m_scenario.grandTotals)
        total += t.quantidade;
    reload(m_data.CDS_TotalGeral, m_scenario.grandTotals, [total](const Total &t) {
        return QVariantList{t.status, QStringLiteral("Número de Carcaças Aprovadas:"), t.quantidade, total};
    });
    reload(m_data.cdsLegendaAnomalias, m_scenario.reasons, [](const Reason &r) {
        return QVariantList{r.codigo, r.descricao, double(r.qtde)};
    });
    // Has to follow the reload above, because visibility depends on whether any reason was loaded.
    layout->SetVisible(QStringLiteral("ppSubReport5"), !m_data.cdsLegendaAnomalias.IsEmpty());
}

void RecordingEvents::ppFooterBand1BeforePrint(QObject *Sender)
{
    record("ppFooterBand1BeforePrint", Sender);
    layout->SetCaption(QStringLiteral("ppTxtAssinatura"), m_scenario.assinatura);
}

// Matches the whole text, case included, and ignores items of other kinds. Results are copies in
// dump order.
std::vector<DumpItem> PageDump::texts(const QString &text) const
{
    std::vector<DumpItem> found;
    for (const DumpItem &item : items)
        if (item.kind == QLatin1String("text") && item.text == text)
            found.push_back(item);
    return found;
}

// A count other than one marks the test as failed but does not stop it, so the caller still gets
// an item: the first match, or a default one if there is none.
DumpItem PageDump::only(const QString &text) const
{
    const std::vector<DumpItem> found = texts(text);
    EXPECT_EQ(found.size(), 1u) << "text \"" << text.toStdString() << "\"";
    return found.empty() ? DumpItem{} : found.front();
}

// Gives one entry per match, so a page holding the text twice is listed twice.
std::vector<int> PageDump::pagesOf(const QString &text) const
{
    std::vector<int> pages;
    for (const DumpItem &item : texts(text))
        pages.push_back(item.page);
    return pages;
}

// Compares with the page number written in the dump, not with a position in its page array.
std::vector<DumpItem> PageDump::onPage(int page) const
{
    std::vector<DumpItem> found;
    for (const DumpItem &item : items)
        if (item.page == page)
            found.push_back(item);
    return found;
}

// Input that does not parse gives zero pages and no items instead of an error. Missing keys
// likewise become zero, false or empty text.
PageDump parseDump(const QByteArray &json)
{
    PageDump dump;
    const QJsonArray pages = QJsonDocument::fromJson(json).object().value(QStringLiteral("pages")).toArray();
    dump.pageCount = int(pages.size());
    for (const QJsonValue &pageValue : pages) {
        const QJsonObject page = pageValue.toObject();
        const int number = page.value(QStringLiteral("number")).toInt();
        for (const QJsonValue &itemValue : page.value(QStringLiteral("items")).toArray()) {
            const QJsonObject o = itemValue.toObject();
            DumpItem item;
            item.page = number;
            item.kind = o.value(QStringLiteral("kind")).toString();
            item.x = o.value(QStringLiteral("x")).toInt();
            item.y = o.value(QStringLiteral("y")).toInt();
            item.w = o.value(QStringLiteral("w")).toInt();
            item.h = o.value(QStringLiteral("h")).toInt();
            item.text = o.value(QStringLiteral("text")).toString();
            item.color = o.value(QStringLiteral("color")).toString();
            item.fill = o.value(QStringLiteral("fill")).toString();
            // An item without a font object ends up with size 0 and neither bold nor italic.
            const QJsonObject font = o.value(QStringLiteral("font")).toObject();
            item.size = font.value(QStringLiteral("size")).toDouble();
            item.bold = font.value(QStringLiteral("bold")).toBool();
            item.italic = font.value(QStringLiteral("italic")).toBool();
            dump.items.push_back(item);
        }
    }
    return dump;
}

// The later members are built from the stored scenario, not from the parameter, which has been
// moved from by then. Members initialise in declaration order, so scenario must stay declared
// first and layout last.
LayoutRun::LayoutRun(Scenario s)
    : scenario(std::move(s)), data(scenario), events(scenario, data), layout(data.pointers(), events)
{
    // Set here because events is built before layout. The handlers use this pointer, so it must be
    // in place before generate(), and it ties the object to its address.
    events.layout = &layout;
    // A fixed clock keeps the printed time the same from run to run.
    layout.ppRelatorio().Clock = [] { return kPrintTime; };
}

// Each call produces the report again, and its callbacks are added to those already recorded.
PageDump LayoutRun::generate()
{
    return parseDump(reportkit::dumpJson(layout.ppRelatorio().Generate()));
}

// Rounds to the nearest whole number, so a product that lands just under it is not cut down by
// one: 12.7 becomes 12700.
int um(double millimetres)
{
    return static_cast<int>(std::lround(millimetres * 1000.0));
}

} // namespace r10::reports::testing
