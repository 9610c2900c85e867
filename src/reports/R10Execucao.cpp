/*
 * Takes a run from its filters to the printed bands. AbreLinhas or SelecionaLinha settles the
 * line; PreparaRelatorio then turns the filter texts into flags and lists, opens the chamber
 * openings as master and links the half carcasses to them. During generation the band events
 * reopen the smaller datasets for the opening under the master's cursor. What a generation gathers
 * (openings printed, the general legend, the anomaly flag) is reset in ppRelatorioBeforePrint,
 * while key 8, which records the printed openings in the database, is emptied in PreparaRelatorio.
 */
#include "reports/R10Execucao.h"

#include "data/ClientDataSet.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "reports/R10DocumentoPdf.h"
#include "reports/R10Estatisticas.h"
#include "reports/R10Filtros.h"
#include "reports/R10Statements.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

namespace r10::reports {

namespace {

// Serves a constructor called without a connection; it raises when there is no session module to
// take one from.
data::Connection *mainConnection()
{
    if (!session::Global_Library)
        throw Error(QStringLiteral("O módulo de sessão não existe."));
    return session::Global_Library->DBXConnection;
}

void reabre(data::ClientDataSet &cds)
{
    // Closing first makes Open fetch the rows again.
    cds.Close();
    cds.Open();
}

} // namespace

QStringList CaptionsAssinatura()
{
    // The order counts: Filtros.assinatura is an index into this list.
    return {QStringLiteral("Supervisor de Qualidade"), QStringLiteral("Responsável do Setor")};
}

QString TextoDeMemo(const QStringList &valores)
{
    QString texto = valores.join(QLatin1Char('\n'));
    // Pairs go first; otherwise the loop below would turn the carriage return into a line break of
    // its own, and "a\r\nb" would become "a\n\nb".
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : texto) {
        switch (c.unicode()) {
        case u'\r':
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // a text document's frame marks
        case 0xfdd1:
            c = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return texto;
}

R10Execucao::R10Execucao(data::Connection *connection, QObject *parent, R10ReportEvents *eventos)
    : QObject(parent), m_conexao(connection ? connection : mainConnection())
{
    setObjectName(QStringLiteral("ExecucaoRelatorio"));
    // The datasets must exist before the layout, which is handed their pointers. On the way out
    // the order is reversed: m_layout is a member, so it is gone before QObject deletes the
    // datasets as children.
    buildChains();
    m_layout = std::make_unique<R10Layout>(R10LayoutDataSets{cds_Relatorio, cds_RelatorioItem, CDS_Total,
                                                             CDS_Legenda, cds_lotes, cdsLegendaAnomalias,
                                                             CDS_TotalGeral, CDS_LegendaGeral},
                                           eventos ? *eventos : *this, this);
    // Evaluated when the report asks, not now, so it tests whether the connection still exists;
    // without one, or without an embedded database file, the list is empty.
    ppRelatorio()->InputFiles = [this] {
        const QString banco = m_conexao ? data::embeddedDatabaseFile(m_conexao->Params()) : QString();
        return banco.isEmpty() ? QStringList() : QStringList{banco};
    };
}

R10Execucao::~R10Execucao()
{
    // The openings go first (children go in the order they were made): the half carcasses,
    // closed, have nothing to sort again when their master goes.
    if (cds_RelatorioItem)
        cds_RelatorioItem->Close();
}

data::Connection &R10Execucao::conexao() const
{
    // The connection belongs to someone else and may go first, so its end is turned into an error
    // here instead of a null dereference in the callers.
    if (!m_conexao)
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados foi encerrada."));
    return *m_conexao;
}

void R10Execucao::buildChains()
{
    auto chain = [this](const char *queryName, const char *cdsName, const QStringList &statement,
                        data::Query *&query, data::ClientDataSet *&cds) {
        // Both objects are children of this one, which deletes them. A null connection raises
        // here, before any dataset is made.
        query = new data::Query(&conexao(), this);
        query->setObjectName(QString::fromLatin1(queryName));
        query->SetSQL(statement);
        cds = new data::ClientDataSet(this);
        cds->setObjectName(QString::fromLatin1(cdsName));
        cds->SetProviderQuery(query);
    };
    chain("Q_LinhaProducao", "cds_LinhaProducao", sql::Q_LinhaProducao(), Q_LinhaProducao, cds_LinhaProducao);
    chain("Q_Relatorio", "cds_Relatorio", sql::Q_Relatorio(), Q_Relatorio, cds_Relatorio);
    chain("Q_RelatorioItem", "cds_RelatorioItem", sql::Q_RelatorioItem(), Q_RelatorioItem, cds_RelatorioItem);
    chain("Q_Lotes", "cds_lotes", sql::Q_Lotes(), Q_Lotes, cds_lotes);
    chain("Q_Total", "CDS_Total", sql::Q_Total(), Q_Total, CDS_Total);
    chain("Q_Legenda", "CDS_Legenda", sql::Q_Legenda(), Q_Legenda, CDS_Legenda);
    chain("Q_TotalGeral", "CDS_TotalGeral", sql::Q_TotalGeral(), Q_TotalGeral, CDS_TotalGeral);
    chain("qLegendaAnomalias", "cdsLegendaAnomalias", sql::qLegendaAnomalias(), qLegendaAnomalias,
          cdsLegendaAnomalias);
    // Has no query behind it: RecriaLegendaGeral creates its fields and AcumulaLegendaGeral its
    // rows.
    CDS_LegendaGeral = new data::ClientDataSet(this);
    CDS_LegendaGeral->setObjectName(QStringLiteral("CDS_LegendaGeral"));
}

reportkit::TppReport *R10Execucao::ppRelatorio() const
{
    return &m_layout->ppRelatorio();
}

// ---------------------------------------------------------------------------------------------
// Lines

void R10Execucao::AbreLinhas()
{
    reabre(*cds_LinhaProducao);
    cds_LinhaProducao->First();
    // The first line becomes the default, or 0 when there are none.
    Filtros.idLinhaProducao =
        cds_LinhaProducao->IsEmpty()
            ? 0.0
            : cds_LinhaProducao->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat();
    // Comes last because it takes the company from the line the cursor is on.
    LeDataEmissao();
}

// Looks for the line among the rows already open. When it is not there, or the dataset is closed,
// the cursor and the filter keep their previous values and the result is false.
bool R10Execucao::SelecionaLinha(double idLinhaProducao)
{
    if (!cds_LinhaProducao->Active())
        return false;
    const int chave = cds_LinhaProducao->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).Index();
    for (int row = 0; row < cds_LinhaProducao->RecordCount(); ++row) {
        if (cds_LinhaProducao->ValueAt(row, chave).toDouble() == idLinhaProducao) {
            // Rows count from 0 here but record numbers from 1, so row 0 is record 1.
            cds_LinhaProducao->SetRecNo(row + 1);
            Filtros.idLinhaProducao = idLinhaProducao;
            return true;
        }
    }
    return false;
}

void R10Execucao::LeDataEmissao()
{
    data::Query query(&conexao());
    query.SetSQL(sql::DataEmissaoRelatorio());
    const data::Field *empresa = cds_LinhaProducao->Active()
                                     ? cds_LinhaProducao->FindField(QStringLiteral("CODIGO_EMPRESA"))
                                     : nullptr;
    // With no line dataset open the company is sent as 0.
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(empresa ? empresa->AsFloat() : 0.0);
    query.Open();
    // Just the value 1 turns the issue date on; no row, a null or another number leaves it off.
    ImprimiDataEmissao = !query.IsEmpty() &&
                         !query.FieldByName(QStringLiteral("DATA_EMISSAO_RELATORIO")).IsNull() &&
                         query.FieldByName(QStringLiteral("DATA_EMISSAO_RELATORIO")).AsFloat() == 1.0;
}

// ---------------------------------------------------------------------------------------------
// Filters

void R10Execucao::MontaFiltroCamara()
{
    // Flag and list are cleared before the call, so if MontaFiltro raises, the previous run's
    // chamber filter does not linger.
    filtrarCamara = 0;
    listaCamaraFiltro.clear();
    const FiltroMemo f = MontaFiltro(conexao(), 2, Filtros.camaras, TipoFiltro::Inteiro);
    filtrarCamara = f.filtrar;
    listaCamaraFiltro = f.lista;
}

void R10Execucao::MontaFiltroLote()
{
    filtrarLote = 0;
    listaLoteFiltro.clear();
    const FiltroMemo f = MontaFiltro(conexao(), 4, Filtros.lotes, TipoFiltro::Inteiro);
    filtrarLote = f.filtrar;
    listaLoteFiltro = f.lista;
}

void R10Execucao::MontaFiltroProcedencia()
{
    filtrarProcedencia = 0;
    listaProcedenciaFiltro.clear();
    // Enablement codes are read as text, unlike the chambers and lots, which are read as integers.
    // They go under key 3, chambers under 2 and lots under 4.
    const FiltroMemo f = MontaFiltro(conexao(), 3, Filtros.habilitacoes, TipoFiltro::Texto);
    filtrarProcedencia = f.filtrar;
    listaProcedenciaFiltro = f.lista;
}

FiltrosExecucao R10Execucao::filtrosExecucao() const
{
    // Copies the flags as the three MontaFiltro methods last left them, so those must have run for
    // the current filters.
    FiltrosExecucao f;
    f.idLinhaProducao = Filtros.idLinhaProducao;
    f.dataAbate = Filtros.dataAbate;
    f.situacao = Filtros.situacao;
    f.filtrarCamara = filtrarCamara;
    f.filtrarLote = filtrarLote;
    f.filtrarProcedencia = filtrarProcedencia;
    return f;
}

void R10Execucao::bindFiltros(data::Query &query) const
{
    // Binds the three parameters shared by the statements that call this; a statement that also
    // filters by chamber gets FILTRARCAMARA from its caller.
    query.ParamByName(QStringLiteral("SITUACAO")).SetAsInteger(Filtros.situacao);
    query.ParamByName(QStringLiteral("FILTRARPROCEDENCIA")).SetAsInteger(filtrarProcedencia);
    query.ParamByName(QStringLiteral("FILTRARLOTE")).SetAsInteger(filtrarLote);
}

void R10Execucao::bindAbertura(data::Query &query) const
{
    // Both values come from the master's current row, so cds_Relatorio must be open and standing
    // on the opening being printed.
    query.ParamByName(QStringLiteral("Id_Historico_Abertura_Camara"))
        .SetAsFloat(cds_Relatorio->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).AsFloat());
    query.ParamByName(QStringLiteral("id_camara"))
        .SetAsFloat(cds_Relatorio->FieldByName(QStringLiteral("ID_CAMARA")).AsFloat());
}

// ---------------------------------------------------------------------------------------------
// The run

bool R10Execucao::PreparaRelatorio()
{
    // Key 8 starts empty here and receives the openings as they print.
    session::DeleteClausulaIn(conexao(), 8);
    MontaFiltroCamara();
    MontaFiltroLote();
    MontaFiltroProcedencia();

    // The filter methods above have set the flags bound below, so they must come before this
    // point.
    cds_Relatorio->Close();
    Q_Relatorio->ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(Filtros.idLinhaProducao);
    Q_Relatorio->ParamByName(QStringLiteral("DATA_ABATE")).SetAsDate(Filtros.dataAbate);
    Q_Relatorio->ParamByName(QStringLiteral("FILTRARCAMARA")).SetAsInteger(filtrarCamara);
    bindFiltros(*Q_Relatorio);
    cds_Relatorio->Open();
    // Without openings there is nothing to link half carcasses to, so the detail step is skipped
    // and the caller learns that there is nothing to print.
    if (cds_Relatorio->IsEmpty())
        return false;
    AbreRelatorioItem();
    return true;
}

void R10Execucao::AbreRelatorioItem()
{
    // Parallel lists: the same position in both belongs to the same master row. Opening 10 in
    // chamber 1 and opening 11 in chamber 2 give 10, 11 and 1, 2.
    QList<qint64> aberturas, camaras;
    const data::Field &abertura = cds_Relatorio->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
    const data::Field &camara = cds_Relatorio->FieldByName(QStringLiteral("ID_CAMARA"));
    for (cds_Relatorio->First(); !cds_Relatorio->Eof(); cds_Relatorio->Next()) {
        camaras << camara.AsLargeInt();
        aberturas << abertura.AsLargeInt();
    }
    // The loop leaves the cursor at the end; the link and the report need it back on the first
    // opening.
    cds_Relatorio->First();

    cds_RelatorioItem->Close();
    cds_RelatorioItem->SetMasterSource(cds_Relatorio);
    // The index begins with the two link fields, in the order SetMasterFields names them;
    // SEQUENCIAL and BANDA then sort the half carcasses within an opening.
    cds_RelatorioItem->SetIndexFieldNames(
        QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA;SEQUENCIAL;BANDA"));
    cds_RelatorioItem->SetMasterFields(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA"));
    // Built from the designed text every time, so no run inherits another run's lists.
    Q_RelatorioItem->SetSQL(sql::Q_RelatorioItemComListas(aberturas, camaras));
    // The filters are bound after the text is set, on the statement that will run.
    bindFiltros(*Q_RelatorioItem);
    cds_RelatorioItem->Open();
}

// Calls linha once per half carcass, grouped by opening. Though const, it moves both cursors, and
// the callback reads its values from the rows they stand on; afterwards the openings are back on
// the first. Both datasets must be open.
void R10Execucao::PercorreMeiasCarcacas(
    const std::function<void(const data::ClientDataSet &, const data::ClientDataSet &)> &linha) const
{
    data::ClientDataSet &aberturas = *cds_Relatorio;
    data::ClientDataSet &itens = *cds_RelatorioItem; // follows the opening through its link
    for (aberturas.First(); !aberturas.Eof(); aberturas.Next())
        for (itens.First(); !itens.Eof(); itens.Next())
            linha(aberturas, itens);
    aberturas.First();
}

QString R10Execucao::TextoAssinatura() const
{
    // An index outside the list gives an empty text.
    return CaptionsAssinatura().value(Filtros.assinatura);
}

// ---------------------------------------------------------------------------------------------
// Report events

void R10Execucao::ppRelatorioBeforePrint(QObject *)
{
    reportkit::TppImage &logo = m_layout->Element<reportkit::TppImage>(QStringLiteral("ppImage1"));
    if (logo.Visible && logo.Tag == 0) {
        // Tag marks that the logo has been asked for. It is set before the answer is known, so a
        // missing logo is not looked up again on later generations.
        logo.Tag = 1;
        if (const std::optional<QImage> imagem = session::GetLogotipo(m_conexao.data()))
            logo.Picture = *imagem;
    }
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppLblCamara")).Caption = listaCamaraFiltro;
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppLblLote")).Caption = listaLoteFiltro;
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppLblProcedencia")).Caption =
        listaProcedenciaFiltro;
    RecriaLegendaGeral(*CDS_LegendaGeral);
    // Needs the filter lists and the master's values, which PreparaRelatorio has left ready.
    ppRelatorio()->PdfInfo = DocumentoPdf(*this);
    m_anomaliasCarregadas = false;
    m_aberturasImpressas.clear();
}

void R10Execucao::ppHeaderBand1BeforePrint(QObject *)
{
    m_layout->Element<reportkit::TppComponent>(QStringLiteral("ppSystemVariable1")).Visible =
        ImprimiDataEmissao;
    m_layout->Element<reportkit::TppComponent>(QStringLiteral("ppLabel7")).Visible = ImprimiDataEmissao;
}

void R10Execucao::ppGroupHeaderBand1BeforePrint(QObject *)
{
    cds_lotes->Close();
    bindAbertura(*Q_Lotes);
    bindFiltros(*Q_Lotes);
    cds_lotes->Open();
    // Registers the opening for the grand totals; the summary band does the same, and the second
    // call for one opening finds it already there.
    RegistraAberturaImpressa();
}

void R10Execucao::RegistraAberturaImpressa()
{
    const double abertura =
        cds_Relatorio->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).AsFloat();
    // One key-8 row per opening, so none is counted twice in the grand totals.
    if (m_aberturasImpressas.contains(static_cast<qint64>(abertura)))
        return;
    session::InsertClausulaIn(conexao(), 8, abertura);
    // Remembered after the insert, so an opening whose insert raised is not taken as recorded.
    m_aberturasImpressas.insert(static_cast<qint64>(abertura));
}

void R10Execucao::ppDetailBand5BeforePrint(QObject *)
{
    // Blank text counts as no anomaly.
    const bool comAnomalia =
        !cds_RelatorioItem->FieldByName(QStringLiteral("ANOMALIAS")).AsString().trimmed().isEmpty();
    // Both colours are set in either case because the same elements serve one row after another;
    // otherwise the red of one half carcass would carry over to the next.
    m_layout->Element<reportkit::TppShape>(QStringLiteral("ppShape18")).Brush =
        comAnomalia ? QColor(Qt::red) : QColor(Qt::white);
    m_layout->Element<reportkit::TppText>(QStringLiteral("ppDBText24")).FontColor =
        comAnomalia ? QColor(Qt::white) : QColor(Qt::black);
}

void R10Execucao::ppSummaryBand5BeforePrint(QObject *)
{
    // A chamber opened twice on one date prints its group header once; the second opening's
    // items print all the same and must count in the grand totals.
    RegistraAberturaImpressa();
    CDS_Total->Close();
    bindAbertura(*Q_Total);
    bindFiltros(*Q_Total);
    CDS_Total->Open();
}

void R10Execucao::CarregaAnomalias()
{
    // The qualifier reaches the free function; inside the class the bare name means this method,
    // which takes no arguments.
    reports::CarregaAnomalias(conexao(), filtrosExecucao());
}

void R10Execucao::ppSummaryBand2BeforePrint(QObject *)
{
    // The statement covers the whole line and date, so every opening would write the same
    // rows again: once per generation is the same content at a fraction of the cost.
    if (!m_anomaliasCarregadas) {
        CarregaAnomalias();
        // Set after the load, so a load that raised is tried again at the next opening.
        m_anomaliasCarregadas = true;
    }
    CDS_Legenda->Close();
    bindAbertura(*Q_Legenda);
    CDS_Legenda->Open();
}

void R10Execucao::ppDBText13Print(QObject *)
{
    // Runs as a legend row prints, reading the row under the cursor. A text repeated by a later
    // opening adds nothing, and the pH range first seen remains.
    AcumulaLegendaGeral(*CDS_LegendaGeral, CDS_Legenda->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                        CDS_Legenda->FieldByName(QStringLiteral("DESCRICAO_PH")).AsString(),
                        CDS_Legenda->FieldByName(QStringLiteral("PH")).AsString());
}

void R10Execucao::ppTitleBand5BeforePrint(QObject *)
{
    // Sorted once the openings have added their texts; RecriaLegendaGeral removes the sort for the
    // next generation. Appending left the cursor on the newest row, hence the move to the first.
    CDS_LegendaGeral->SetIndexFieldNames(QStringLiteral("descricao"));
    CDS_LegendaGeral->First();
}

void R10Execucao::ppSummaryBand1BeforePrint(QObject *)
{
    CDS_TotalGeral->Close();
    // No opening is bound here: the grand totals span the openings registered under key 8.
    bindFiltros(*Q_TotalGeral);
    CDS_TotalGeral->Open();
    reabre(*cdsLegendaAnomalias);
    // Decided after the reopening, so the subreport shows just when this run has anomalies to
    // explain.
    m_layout->Element<reportkit::TppComponent>(QStringLiteral("ppSubReport5")).Visible =
        !cdsLegendaAnomalias->IsEmpty();
}

void R10Execucao::ppFooterBand1BeforePrint(QObject *)
{
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppTxtAssinatura")).Caption = TextoAssinatura();
}

} // namespace r10::reports
