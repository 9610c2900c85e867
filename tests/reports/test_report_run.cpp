// The report window end to end on the hand-made plant: defaults, filters, the run, the report
// events' data and the pages they print.

#include "ReportWindowFixture.h"
#include "data/ClientDataSet.h"
#include "errors/Errors.h"
#include "framework/testing/RecordingMessageService.h"
#include "reports/R10Controls.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace reportwin;
using r10::framework::testing::RecordingMessageService;

namespace {

// Checks the state the fixture's window opens in, before any test has set a filter. Later tests
// call filtra() to leave these defaults.
TEST_F(ReportWindowTest, OpensOnTodayWithTheCurrentCompanysFirstLineAndEveryFilterOpen)
{
    EXPECT_EQ(janela->cxDateEditDataAbate->date(), QDate::currentDate());
    EXPECT_EQ(janela->DBLookupComboBoxLinha->currentText(), QStringLiteral("Linha Abate"));
    EXPECT_EQ(janela->DBLookupComboBoxLinha->KeyValue().toDouble(), 10.0);
    EXPECT_EQ(janela->rgSituacao->ItemCaption(janela->rgSituacao->ItemIndex()), QStringLiteral("Todas"));
    EXPECT_EQ(janela->rgAssinatura->ItemCaption(janela->rgAssinatura->ItemIndex()),
              QStringLiteral("Supervisor de Qualidade"));
    for (const QLabel *todos : {janela->lblDestinos, janela->txtLote, janela->txtCamara})
        EXPECT_EQ(todos->text(), QStringLiteral("<Todas>")) << todos->objectName().toStdString();
    // Company 1 asks for the emission date.
    EXPECT_TRUE(janela->ImprimiDataEmissao);
}

// The emission date setting belongs to the line's company and is read when the list closes. A
// company without a parameters row counts as not asking for the date.
TEST_F(ReportWindowTest, ClosingTheLineListReadsTheChosenLinesCompanySetting)
{
    janela->DBLookupComboBoxLinha->SetKeyValue(20.0); // company 2 has no parameters row
    EXPECT_TRUE(janela->ImprimiDataEmissao) << "changing the line alone does not re-read it";
    janela->DBLookupComboBoxLinhaCloseUp(janela->DBLookupComboBoxLinha);
    EXPECT_FALSE(janela->ImprimiDataEmissao);
    janela->DBLookupComboBoxLinha->SetKeyValue(11.0);
    janela->DBLookupComboBoxLinhaCloseUp(janela->DBLookupComboBoxLinha);
    EXPECT_TRUE(janela->ImprimiDataEmissao);
}

struct RotuloCase
{
    // An empty esperado means that the label is cleared because the memo holds a value.
    const char *memo;
    QString texto;
    QString esperado;
};

TEST_F(ReportWindowTest, LeavingAMemoShowsOrClearsItsAllLabel)
{
    const std::vector<RotuloCase> casos = {
        {"edtLote", QString(), QStringLiteral("<Todos>")},
        {"edtLote", QStringLiteral("  \n \n"), QStringLiteral("<Todos>")},
        {"edtLote", QStringLiteral("3"), QString()},
        {"edtCamara", QString(), QStringLiteral("<Todas>")},
        {"edtCamara", QStringLiteral("1"), QString()},
        {"edtDestinos", QStringLiteral("\nUE"), QString()},
        {"edtDestinos", QString(), QStringLiteral("<Todas>")},
    };
    for (const RotuloCase &c : casos) {
        const std::string memo = c.memo;
        if (memo == "edtLote") {
            janela->edtLote->setPlainText(c.texto);
            // The exit handler is called directly, so the test depends on neither focus nor a
            // visible window.
            janela->edtLoteExit(janela->edtLote);
            EXPECT_EQ(janela->txtLote->text(), c.esperado) << memo << " " << c.texto.toStdString();
        } else if (memo == "edtCamara") {
            janela->edtCamara->setPlainText(c.texto);
            janela->edtCamaraExit(janela->edtCamara);
            EXPECT_EQ(janela->txtCamara->text(), c.esperado) << memo;
        } else {
            janela->edtDestinos->setPlainText(c.texto);
            janela->edtDestinosExit(janela->edtDestinos);
            EXPECT_EQ(janela->lblDestinos->text(), c.esperado) << memo;
        }
    }
}

struct MestreCase
{
    // The entries of itens and aberturas belong together by position, so both lists must have the
    // same length.
    const char *porque;
    int situacao;
    QString camaras, lotes, destinos;
    QList<qint64> aberturas;
    // Items per opening, in the printed order.
    std::vector<QStringList> itens;
};

// For each set of filters, checks first which openings the master returns and then, opening by
// opening, which half carcasses the items show.
TEST_F(ReportWindowTest, MasterAndItemsFollowEveryFilter)
{
    // Each text is a record and its band: "2-B" is band B of record 2. These eight are everything
    // in opening 2001.
    const QStringList todos2001 = {"1-A", "1-B", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B"};
    // Opening 2001 shows the rules best. Records 1 and 2 are conforming, 3 is not, and 4 appears
    // only under situacao 2. UE gives 1-A, 1-B and 2-A and CHN the other five, so record 2 is
    // split between them. An opening with nothing left, such as 2002 under situacao 1, is not
    // returned at all.
    const std::vector<MestreCase> casos = {
        {"all: two openings of chamber 1 ordered by chamber, inactive chamber left out",
         2,
         {},
         {},
         {},
         {2001, 2002, 2003},
         {todos2001, {"5-A", "5-B"}, {"6-A", "6-B", "7-A", "7-B"}}},
        {"conforming only: the rendered and the unclassified records go",
         0,
         {},
         {},
         {},
         {2001, 2002, 2003},
         {{"1-A", "1-B", "2-A", "2-B"}, {"5-A", "5-B"}, {"6-A", "6-B", "7-A", "7-B"}}},
        {"not conforming: a null classification passes only under Todas",
         1,
         {},
         {},
         {},
         {2001},
         {{"3-A", "3-B"}}},
        {"chamber code 2", 2, QStringLiteral("2"), {}, {}, {2003}, {{"6-A", "6-B", "7-A", "7-B"}}},
        {"blank lines between codes are skipped",
         2,
         QStringLiteral("\n2\n \n"),
         {},
         {},
         {2003},
         {{"6-A", "6-B", "7-A", "7-B"}}},
        {"lot 2",
         2,
         {},
         QStringLiteral("2"),
         {},
         {2001, 2003},
         {{"3-A", "3-B", "4-A", "4-B"}, {"6-A", "6-B"}}},
        {"enablement UE: band B of record 2 goes to China",
         2,
         {},
         {},
         QStringLiteral("UE"),
         {2001},
         {{"1-A", "1-B", "2-A"}}},
        {"enablement CHN: band B of record 2 is shown, the master reads band A",
         2,
         {},
         {},
         QStringLiteral("CHN"),
         {2001},
         {{"2-B", "3-A", "3-B", "4-A", "4-B"}}},
    };
    for (const MestreCase &c : casos) {
        SCOPED_TRACE(c.porque);
        filtra(c.situacao, c.camaras, c.lotes, c.destinos);
        ASSERT_TRUE(janela->PreparaRelatorio());
        // An ASSERT, because the loop below uses the position in aberturas both as a record number
        // and as an index into itens.
        ASSERT_EQ(aberturas(), c.aberturas);
        for (int i = 0; i < c.aberturas.size(); ++i) {
            // Record numbers start at 1. Moving the master to an opening is what makes the item
            // set hold that opening's rows.
            janela->cds_Relatorio->SetRecNo(i + 1);
            EXPECT_EQ(itensDaAbertura(), c.itens.at(static_cast<size_t>(i))) << "opening " << c.aberturas[i];
        }
    }
}

struct ChaveCase
{
    // Key 2 takes the chambers, key 4 the lots and key 3 the enablements. Codes stand in the first
    // column and enablement texts in the second, with null in the other.
    const char *porque;
    QString camaras, lotes, destinos;
    QStringList chave2, chave4, chave3;
    qint16 filtrarCamara, filtrarLote, filtrarProcedencia;
    QString listaCamara, listaLote, listaProcedencia;
};

// One run turns each memo into three things: key rows for the statements, a flag saying whether to
// filter, and the list printed in the header. A memo with nothing but blanks must give no rows, a
// flag of 0 and "<Todas>".
TEST_F(ReportWindowTest, MemosBecomeKeyRowsFlagsAndHeaderLists)
{
    // The header list keeps the typed order while the key rows are expected sorted: "UE\nCHN"
    // prints as "UE, CHN" but reads back as CHN, UE. Blank lines are dropped, yet the spaces
    // around a kept value survive, so "UE " and " MI" stay as they are.
    const std::vector<ChaveCase> casos = {
        {"nothing typed", {}, {}, {}, {}, {}, {}, 0, 0, 0, "<Todas>", "<Todas>", "<Todas>"},
        {"a blank line between two values",
         QStringLiteral("12\n\n15"),
         QStringLiteral(" \n1"),
         QStringLiteral("UE\nCHN"),
         {"12|<null>", "15|<null>"},
         {"1|<null>"},
         {"<null>|CHN", "<null>|UE"},
         1,
         1,
         1,
         "12, 15",
         "1",
         "UE, CHN"},
        {"blanks only",
         QStringLiteral("  \n\t"),
         {},
         QStringLiteral(" "),
         {},
         {},
         {},
         0,
         0,
         0,
         "<Todas>",
         "<Todas>",
         "<Todas>"},
        {"lines are taken untrimmed",
         {},
         {},
         QStringLiteral("UE \n MI"),
         {},
         {},
         {"<null>| MI", "<null>|UE "},
         0,
         0,
         1,
         "<Todas>",
         "<Todas>",
         "UE ,  MI"},
    };
    for (const ChaveCase &c : casos) {
        SCOPED_TRACE(c.porque);
        filtra(2, c.camaras, c.lotes, c.destinos);
        // The result is not checked, since what matters here is what the run leaves in the keys,
        // flags and lists, whether or not it finds openings.
        janela->PreparaRelatorio();
        EXPECT_EQ(chave(2), c.chave2);
        EXPECT_EQ(chave(4), c.chave4);
        EXPECT_EQ(chave(3), c.chave3);
        EXPECT_EQ(janela->filtrarCamara, c.filtrarCamara);
        EXPECT_EQ(janela->filtrarLote, c.filtrarLote);
        EXPECT_EQ(janela->filtrarProcedencia, c.filtrarProcedencia);
        EXPECT_EQ(janela->listaCamaraFiltro, c.listaCamara);
        EXPECT_EQ(janela->listaLoteFiltro, c.listaLote);
        EXPECT_EQ(janela->listaProcedenciaFiltro, c.listaProcedencia);
    }
}

struct FalhaCase
{
    // chave2 holds the chamber rows expected to remain after the failure.
    const char *porque;
    QString camaras, lotes;
    QString mensagem;
    QStringList chave2;
};

// Lines are converted and inserted one by one, so a bad line stops the run after the good ones
// before it are stored: with "1\n2a", the row for 1 is there when '2a' is refused.
TEST_F(ReportWindowTest, ANonIntegerLineEndsTheRunWithTheConversionMessage)
{
    const std::vector<FalhaCase> casos = {
        {"chamber memo, after a good line",
         QStringLiteral("1\n2a"),
         {},
         "'2a' is not a valid integer value",
         {"1|<null>"}},
        {"lot memo", {}, QStringLiteral("x"), "'x' is not a valid integer value", {}},
        {"wider than a 32-bit integer",
         QStringLiteral("99999999999"),
         {},
         "'99999999999' is not a valid integer value",
         {}},
    };
    for (const FalhaCase &c : casos) {
        SCOPED_TRACE(c.porque);
        RecordingMessageService mensagens;
        filtra(2, c.camaras, c.lotes);
        janela->B_Visualiza->click();
        // Comparing the whole list demands exactly one message, with no second error following
        // from the first.
        EXPECT_EQ(mensagens.errors(), QStringList{c.mensagem});
        EXPECT_EQ(chave(2), c.chave2) << "rows inserted before the bad line stay";
    }
    // The guard was released: the next run reaches the database again.
    filtra(2);
    EXPECT_TRUE(janela->PreparaRelatorio());
}

// Finding nothing is reported as information, not as an error. There is no watcher, so a preview
// left open would keep the click from returning.
TEST_F(ReportWindowTest, ADateWithoutOpeningsSaysSoAndShowsNothing)
{
    RecordingMessageService mensagens;
    filtra(2);
    janela->cxDateEditDataAbate->setDate(corpus::kDia.addDays(-30));
    janela->B_Visualiza->click();
    EXPECT_EQ(mensagens.informations(),
              QStringList{QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! ")});
    EXPECT_TRUE(mensagens.errors().isEmpty());
}

// Runs twice in the same window with only the date changed. Anything the first run left in the
// item statement would show up as wrong items for the second day's single opening.
TEST_F(ReportWindowTest, EveryRunRebuildsTheItemStatementFromItsDesignedText)
{
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    janela->cxDateEditDataAbate->setDate(corpus::kDiaSeguinte);
    ASSERT_TRUE(janela->PreparaRelatorio());
    EXPECT_EQ(aberturas(), QList<qint64>{2005});
    EXPECT_EQ(itensDaAbertura(), (QStringList{"1-A", "1-B"}));
}

// Preparing and generating are separate steps: the first empties key 8, and the second, through
// the report's events, fills it and keys 5 and 6.
TEST_F(ReportWindowTest, GenerationRecordsOpeningsAndRebuildsTheStatisticsKeys)
{
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    EXPECT_TRUE(chave(8).isEmpty()) << "the run starts key 8 empty";
    gera();
    EXPECT_EQ(chave(8), (QStringList{"2001|<null>", "2002|<null>", "2003|<null>"}));
    // One key-5 row per half carcass with its enablement by the band rule.
    const QStringList chave5 = chave(5);
    // The 14 rows are the items of the three openings, 8 + 2 + 4, and the counts by enablement add
    // up to the same: 3 + 5 + 4 + 2.
    EXPECT_EQ(chave5.size(), 14);
    EXPECT_EQ(chave5.count(QStringLiteral("1|UE")), 3);
    EXPECT_EQ(chave5.count(QStringLiteral("1|CHN")), 5);
    EXPECT_EQ(chave5.count(QStringLiteral("1|MI")), 4);
    EXPECT_EQ(chave5.count(QStringLiteral("1|LG")), 2);
    // Codes at the pH point only: 12 twice, 15 twice, 99 (no reason) once.
    EXPECT_EQ(chave(6), (QStringList{"1|12", "1|12", "1|15", "1|15", "1|99"}));
}

// Adds up one field over the whole set and gives 0 for an empty one. It moves the set's cursor to
// the end, so a caller that needs a certain record must position it again.
double soma(r10::data::ClientDataSet &cds, const char *campo)
{
    double total = 0;
    for (cds.First(); !cds.Eof(); cds.Next())
        total += cds.FieldByName(QString::fromLatin1(campo)).AsFloat();
    return total;
}

// The expected number is counted from the items before generating and then compared with the
// totals the report events build, for every choice of situacao.
TEST_F(ReportWindowTest, GrandTotalsAreTheSumOfTheOpeningsAndReasonsCountHalfCarcasses)
{
    for (int situacao : {0, 1, 2}) {
        SCOPED_TRACE(situacao);
        filtra(situacao);
        ASSERT_TRUE(janela->PreparaRelatorio());
        // Counted by moving through the openings one at a time, since the item set holds the rows
        // of the current opening alone.
        double itens = 0;
        for (int i = 1; i <= janela->cds_Relatorio->RecordCount(); ++i) {
            janela->cds_Relatorio->SetRecNo(i);
            itens += janela->cds_RelatorioItem->RecordCount();
        }
        gera();
        EXPECT_EQ(soma(*janela->CDS_TotalGeral, "QUANTIDADE"), itens);
        // Read from the row left current after soma() has gone through the set; QTDE_TOTAL carries
        // the overall total, not that row's share.
        EXPECT_EQ(janela->CDS_TotalGeral->FieldByName(QStringLiteral("QTDE_TOTAL")).AsFloat(), itens);
    }
    // The loop ends with its own filters applied, so the run is prepared again before the reasons
    // are checked.
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    gera();
    QStringList motivos;
    r10::data::ClientDataSet &m = *janela->cdsLegendaAnomalias;
    for (m.First(); !m.Eof(); m.Next())
        motivos << m.FieldByName(QStringLiteral("CODIGO")).AsString() + QLatin1Char('=') +
                       m.FieldByName(QStringLiteral("QTDE")).AsString();
    // Codes 12 and 15 occur twice each. Code 99 is recorded at the pH point too, but it has no
    // reason to its name and so is not listed.
    EXPECT_EQ(motivos, (QStringList{"12=2", "15=2"}));
}

// Checks the totals of each opening without generating the report, by calling the event that fills
// them.
TEST_F(ReportWindowTest, EachOpeningsTotalsSumToItsItems)
{
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    for (int i = 1; i <= janela->cds_Relatorio->RecordCount(); ++i) {
        janela->cds_Relatorio->SetRecNo(i);
        // The event works on the current opening, so the master must be positioned first. No
        // sender is needed.
        janela->ppSummaryBand5BeforePrint(nullptr);
        EXPECT_EQ(soma(*janela->CDS_Total, "QUANTIDADE"), janela->cds_RelatorioItem->RecordCount()) << i;
    }
}

// The legend is filled while the report generates. The same enablement turns up in many half
// carcasses but must get one row per maturation state.
TEST_F(ReportWindowTest, ReportWideLegendHoldsEachEnablementOncePerMaturationState)
{
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    const std::vector<PageTexts> pages = gera();
    QStringList legenda;
    r10::data::ClientDataSet &g = *janela->CDS_LegendaGeral;
    for (g.First(); !g.Eof(); g.Next())
        legenda << g.FieldByName(QStringLiteral("descricao")).AsString() + QLatin1Char('|') +
                       g.FieldByName(QStringLiteral("ph")).AsString();
    // Three rows for four enablements: MI has half carcasses in this run but no legend row.
    EXPECT_EQ(legenda, (QStringList{QStringLiteral("CHN - China com Maturação|>= 5,00 E <= 6,20"),
                                    QStringLiteral("LG - Lista Geral sem Maturação|>= 5,00"),
                                    QStringLiteral("UE - União Europeia com Maturação|>= 5,00 E <= 5,99")}));
    // Generating again rebuilds it rather than doubling it.
    gera();
    // g refers to the window's own set, so it shows the state after the second generation, whereas
    // pages still holds the first one's texts.
    EXPECT_EQ(g.RecordCount(), 3);
    EXPECT_EQ(pagesWith(pages, QStringLiteral("LG - Lista Geral sem Maturação")), 1);
}

// Covers what the header and footer texts take from the window: the filter captions, the chosen
// signature and the company's emission date setting.
TEST_F(ReportWindowTest, PagesCarryTheFilterCaptionsSignatureAndEmissionDate)
{
    filtra(2);
    // Index 1 is "Responsável do Setor"; the default signature must then be gone from every page.
    janela->rgAssinatura->SetItemIndex(1);
    ASSERT_TRUE(janela->PreparaRelatorio());
    const std::vector<PageTexts> pages = gera();
    ASSERT_GE(pages.size(), 3u) << "two chambers and the summary page";
    // One for each of the three open filters: enablement, lot and chamber.
    EXPECT_EQ(pages.front().count(QStringLiteral("<Todas>")), 3);
    const int n = static_cast<int>(pages.size());
    EXPECT_EQ(pagesWith(pages, QStringLiteral("Responsável do Setor")), n);
    EXPECT_EQ(pagesWith(pages, QStringLiteral("Supervisor de Qualidade")), 0);
    EXPECT_EQ(pagesWith(pages, QStringLiteral("Emissão:")), n);
    EXPECT_EQ(pagesWith(pages, QStringLiteral("16/12/2026")), n);

    janela->DBLookupComboBoxLinha->SetKeyValue(10.0);
    // The order matters: the setting is switched off, read by closing the list, and put back to 1
    // in the database. The window keeps the value it read, so the next generation prints no
    // emission date.
    raw().exec(QStringLiteral("UPDATE \"VELTO_PEC.PARAMETROS\" SET DATA_EMISSAO_RELATORIO = 0"));
    janela->DBLookupComboBoxLinhaCloseUp(nullptr);
    raw().exec(QStringLiteral("UPDATE \"VELTO_PEC.PARAMETROS\" SET DATA_EMISSAO_RELATORIO = 1"));
    // Generates again from the run already prepared, so the missing caption comes from the setting
    // alone.
    EXPECT_EQ(pagesWith(gera(), QStringLiteral("Emissão:")), 0);
}

TEST_F(ReportWindowTest, FilterListsReachTheHeaderAndTheReasonsTableHidesWhenEmpty)
{
    // Chamber 1 with enablement MI selects half carcasses without anomalies, so the reasons table
    // has no rows to print. The second run without filters shows it on one page.
    filtra(2, QStringLiteral("1"), {}, QStringLiteral("MI"));
    ASSERT_TRUE(janela->PreparaRelatorio());
    const std::vector<PageTexts> pages = gera();
    EXPECT_EQ(pagesWith(pages, QStringLiteral("MI")), static_cast<int>(pages.size()));
    EXPECT_EQ(pagesWith(pages, QStringLiteral("Motivo Desclassificações")), 0)
        << "no anomaly among the MI half carcasses";
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    EXPECT_EQ(pagesWith(gera(), QStringLiteral("Motivo Desclassificações")), 1);
}

// Generating must not change what the next generation starts from: counters, keys and totals have
// to be rebuilt each time, or the second dump would differ.
TEST_F(ReportWindowTest, GeneratingTwiceGivesIdenticalPages)
{
    filtra(2);
    ASSERT_TRUE(janela->PreparaRelatorio());
    r10::reportkit::TppReport &report = *janela->ppRelatorio();
    // A fixed clock keeps the time from differing between the two dumps, so what remains to
    // compare is the report's own content.
    report.Clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); };
    const QByteArray primeira = report.DumpJson();
    EXPECT_EQ(report.DumpJson(), primeira);
}

} // namespace
