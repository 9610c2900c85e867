/*
 * Drives the report window's three value pickers through the real multi-choice dialog, on a
 * generated plant database, and compares what they list, write and filter with results worked out
 * in plain SQL on the same file. The path under test starts at a memo, whose lines become rows
 * under a numeric key in a session-private table. The dialog leaves those values out, ticked rows
 * are appended to the memo, and the memos then filter the prepared report. The database and
 * session are shared by the whole suite, while each fixture test gets its own window, dialog and
 * message recorder. The dialog blocks its caller, so whatever happens inside it must be set up
 * before the click or key that opens it.
 */
#include "CorpusFixture.h"
#include "CorpusSupport.h"
#include "PlantSession.h"
#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "framework/testing/ModalDialogAnswerer.h"
#include "framework/testing/RecordingMessageService.h"
#include "gen/DemoGenerator.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "reports/R10Controls.h"
#include "reports/R10Pickers.h"
#include "reports/RMapaRegistroPHV6.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using r10::framework::testing::ModalDialogAnswerer;
using r10::framework::testing::RecordingMessageService;
using r10::lookup::TF_PesquisaGlobal7Report;
using r10::reports::TF_RMapaRegistroPHV6;

namespace {

// Member order matters: destruction runs backwards, so the session and the raw connection are gone
// before QTemporaryDir removes the directory holding their database file.
struct DemoPlant
{
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<corpus::RawDb> raw;
    std::unique_ptr<r10::session::TGlobal_Library> session;
};
// Shared by every test of the fixture, so rows a test leaves in the key table are still there for
// the next one; SetUp clears them.
std::unique_ptr<DemoPlant> s_plant;

// Selects the memo, label, button and key through the helpers below. Their conditional chains end
// in the chamber's case, so a value added here without its own branch there would silently act on
// the chamber picker.
enum class Picker
{
    Destinos,
    Lote,
    Camara
};

const char *nameOf(Picker p)
{
    switch (p) {
    case Picker::Destinos:
        return "enablements";
    case Picker::Lote:
        return "lots";
    case Picker::Camara:
        return "chambers";
    }
    // Reached only with a value outside the enum; the switch returns for each of the three named
    // ones.
    return "?";
}

// The window of the demo day on the main line, with its own multi-choice dialog set as the
// library's; every message recorded.
class Pickers : public ::testing::Test
{
protected:
    // The plant file is written before either connection opens it. The raw connection and the
    // session then read the same file separately, which lets expected values be computed without
    // going through the session's SQL handling.
    static void SetUpTestSuite()
    {
        s_plant = std::make_unique<DemoPlant>();
        ASSERT_TRUE(s_plant->dir.isValid());
        s_plant->path = s_plant->dir.filePath(QStringLiteral("demo.db"));
        corpus::writeDemoPlant(s_plant->path, 11, 40, corpus::kDia);
        s_plant->raw = std::make_unique<corpus::RawDb>(s_plant->path);
        s_plant->session = corpus::openPlantSession(s_plant->dir, corpus::serverPrefix() + s_plant->path);
    }
    static void TearDownTestSuite() { s_plant.reset(); }

    // The dialog has to be assigned to the window before a picker button is clicked, since escolhe
    // works on this very instance. The line and day chosen here are the ones esperado assumes; a
    // test that changes them can no longer compare against it.
    void SetUp() override
    {
        janela = std::make_unique<TF_RMapaRegistroPHV6>(nullptr, &conexao());
        dialogo = new TF_PesquisaGlobal7Report(&conexao(), janela.get());
        janela->F_PesquisaGlobal7Report = dialogo;
        janela->FormShow(janela.get());
        janela->DBLookupComboBoxLinha->SetKeyValue(static_cast<double>(r10::hostdb::demo::kMainLine));
        janela->cxDateEditDataAbate->setDate(corpus::kDia);
        // The three keys of chaveDe: 1 chambers, 3 enablements, 4 lots. The session outlives each
        // test, so without this a test could find rows written by an earlier one.
        for (int k : {1, 3, 4})
            r10::session::DeleteClausulaIn(conexao(), k);
    }

    // The same connection is given to the window, the dialog and chave, so the rows a picker
    // writes can be read back here.
    static r10::data::Connection &conexao() { return *s_plant->session->DBXConnection; }

    // Read from the window's own line dataset, so it depends on SetUp having shown the window and
    // chosen the line. The field comes back as a floating-point number and is rounded to an
    // integer before it goes into SQL text.
    qint64 empresa() const
    {
        return qRound64(janela->cds_LinhaProducao->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
    }

    // The key's rows as text, NUMERO when set, else CARACTER, sorted. The key table is private to
    // the session, so only its own connection sees it.
    static QStringList chave(int k)
    {
        r10::data::Query q(&conexao());
        q.SetSQL({QStringLiteral("SELECT NUMERO, CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = :K")});
        q.ParamByName(QStringLiteral("K")).SetAsInteger(k);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << corpus::canonical(q.Fields(q.Fields(0).IsNull() ? 1 : 0).Value());
        // The sort is by text, not by number: lots 9 and 10 come back as "10", "9". An expected
        // list of several values has to be sorted the same way before it is compared.
        rows.sort();
        return rows;
    }

    // Keeps the order of the query, which matters because the tests compare the dialog's rows in
    // order, not just as a set.
    static QStringList firstColumn(const corpus::Rows &rows)
    {
        QStringList values;
        for (const corpus::Row &r : rows)
            values << r.value(0);
        return values;
    }

    // What each picker should list on the demo plant, its memo's lines left out; worked out
    // on the plain file, not through the product's statements.
    QStringList esperado(Picker p, const QStringList &jaNoMemo) const
    {
        const QString fora = jaNoMemo.isEmpty() ? QStringLiteral("''")
                                                : QStringLiteral("'") + jaNoMemo.join(QStringLiteral("','")) +
                                                      QStringLiteral("'");
        // The dates are compared as text, so the day must be spelled with its midnight time
        // exactly as the file stores it.
        const QString dia = corpus::kDia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
        QString sql;
        switch (p) {
        case Picker::Destinos:
            sql = QStringLiteral("SELECT SIGLA FROM \"VELTO_PEC.DESTINO_ABATE\" WHERE TIPO_DESTINO = 'P'"
                                 " AND SIGLA NOT IN (%1) ORDER BY PRIORIDADE")
                      .arg(fora);
            break;
        case Picker::Lote:
            sql = QStringLiteral("SELECT L.SEQUENCIA FROM \"VELTO_PEC.LOTE_ABATE\" L"
                                 " JOIN \"VELTO_PEC.ORDEM_COMPRA_GADO\" O"
                                 " ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                                 " WHERE O.CODIGO_EMPRESA = %1 AND L.DATA = '%2'"
                                 " AND CAST(L.SEQUENCIA AS TEXT) NOT IN (%3) ORDER BY L.SEQUENCIA")
                      .arg(empresa())
                      .arg(dia, fora);
            break;
        case Picker::Camara:
            // Markers are filled by number, not by position: the first arg call puts the company
            // in %1 although %3 stands earlier in the text, and the second fills %2 with the day
            // and %3 with the exclusions. A chamber qualifies only if a warehouse address ties it
            // to the company and it has an opening recorded for that slaughter day.
            sql = QStringLiteral(
                      "SELECT C.CODIGO_CAMARA FROM \"VELTO_MAT.CAMARA\" C WHERE C.TIPO_CAMARA = 'C'"
                      " AND CAST(C.CODIGO_CAMARA AS TEXT) NOT IN (%3)"
                      " AND EXISTS (SELECT 1 FROM \"VELTO_MAT.ENDERECO_ALMOXARIFADO\" E"
                      "   JOIN \"VELTO_MAT.ALMOXARIFADO\" A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
                      "   WHERE A.CODIGO_EMPRESA = %1 AND E.ID_CAMARA = C.ID_CAMARA)"
                      " AND EXISTS (SELECT 1 FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
                      "   WHERE H.ID_CAMARA = C.ID_CAMARA AND H.DATA_ABATE = '%2')"
                      " ORDER BY C.CODIGO_CAMARA")
                      .arg(empresa())
                      .arg(dia, fora);
            break;
        }
        // Runs on the raw connection, so a mistake in the product's own statement cannot also slip
        // into the expected list.
        return firstColumn(s_plant->raw->rows(sql));
    }

    QPlainTextEdit *memo(Picker p) const
    {
        return p == Picker::Destinos ? janela->edtDestinos
               : p == Picker::Lote   ? janela->edtLote
                                     : janela->edtCamara;
    }
    // The tests expect this label to hold text after the leave handler runs on an empty memo, and
    // to be emptied once values have been picked.
    QLabel *rotulo(Picker p) const
    {
        return p == Picker::Destinos ? janela->lblDestinos
               : p == Picker::Lote   ? janela->txtLote
                                     : janela->txtCamara;
    }
    QToolButton *botao(Picker p) const
    {
        return p == Picker::Destinos ? janela->b_pesquisaDestino
               : p == Picker::Lote   ? janela->btnLote
                                     : janela->btnCamara;
    }
    // The number under which the picker stores its memo's values in the key table. It has to agree
    // with the keys SetUp deletes and with the "c.chave = n" condition checked in the F3 test.
    static int chaveDe(Picker p) { return p == Picker::Destinos ? 3 : p == Picker::Lote ? 4 : 1; }

    // The dialog's rows, inactive ones included, by the value it would answer.
    QStringList linhasDoDialogo() const
    {
        // isHidden asks about the panel's own state, whether or not the dialog around it is on
        // screen. The box stays ticked afterwards, so the row numbers passed to marca later refer
        // to the full list returned here.
        if (!dialogo->pnlAtivo->isHidden())
            dialogo->chkInativos->setChecked(true);
        QStringList values;
        r10::data::ClientDataSet *cds = dialogo->cdsMain;
        for (cds->First(); !cds->Eof(); cds->Next())
            values << cds->Fields(1).AsString();
        return values;
    }

    // Clicks the picker's button and runs `steps` inside the dialog it opens.
    void escolhe(Picker p, const std::function<void(TF_PesquisaGlobal7Report &)> &steps)
    {
        // The answerer must exist before the click, because the click returns only after the
        // dialog has closed. The steps therefore have to end by closing it, through OK, Cancel or
        // reject. They get the fixture's dialog rather than the widget passed in, which gives them
        // its typed members.
        ModalDialogAnswerer answer([&](QWidget *) { steps(*dialogo); });
        botao(p)->click();
        // Catches a button that opened nothing, in which case the steps never ran and their own
        // expectations proved nothing.
        EXPECT_TRUE(answer.answered());
    }

    // Ticks the row through the grid's model, as a check state, with rows counted from 0 in the
    // order linhasDoDialogo returns. A failed assertion leaves only this helper; the calling step
    // goes on.
    void marca(int row)
    {
        const QModelIndex cell =
            dialogo->GridModel()->index(row, TF_PesquisaGlobal7Report::grdColunSelecionado);
        ASSERT_TRUE(dialogo->GridModel()->setData(cell, Qt::Checked, Qt::CheckStateRole));
    }

    // Declared before the window, so it is constructed first and destroyed last, and messages
    // raised while the window is being built or torn down still find the recorder in place.
    RecordingMessageService mensagens;
    std::unique_ptr<TF_RMapaRegistroPHV6> janela;
    // A plain pointer that the fixture never deletes; SetUp creates the dialog with the window as
    // its second argument and replaces both together.
    TF_PesquisaGlobal7Report *dialogo = nullptr;
};

const Picker kTodos[] = {Picker::Destinos, Picker::Lote, Picker::Camara};

TEST_F(Pickers, EachListsWhatTheDemoPlantOffersLeavingOutTheMemoValues)
{
    for (Picker p : kTodos) {
        SCOPED_TRACE(nameOf(p));
        // With values A, B and C on offer, B goes into the memo. The dialog must then list A and C
        // in that order, and the key must hold B alone, even though the dialog is rejected.
        const QStringList todos = esperado(p, {});
        ASSERT_GE(todos.size(), 2) << "the demo day offers a choice";
        // One value already chosen, surrounded by a blank line that must not reach the key.
        const QStringList jaNoMemo = {todos.at(1)};
        memo(p)->setPlainText(todos.at(1) + QStringLiteral("\n  \n"));
        QStringList listado;
        escolhe(p, [&](TF_PesquisaGlobal7Report &d) {
            EXPECT_TRUE(d.parametrosPesquisa.utilizaMultiplasSelecao);
            listado = linhasDoDialogo();
            d.reject();
        });
        EXPECT_EQ(listado, esperado(p, jaNoMemo));
        EXPECT_FALSE(listado.contains(todos.at(1)));
        EXPECT_EQ(chave(chaveDe(p)), jaNoMemo);
        EXPECT_TRUE(mensagens.all().empty());
    }
}

TEST_F(Pickers, TickingTwoRowsAppendsThemInRowOrderAndClearsTheAllLabel)
{
    for (Picker p : kTodos) {
        SCOPED_TRACE(nameOf(p));
        memo(p)->clear();
        // Calls the leave handlers directly, without moving focus, so the label of the memo just
        // cleared gets its text. The assertion below then makes sure there is something for the
        // pick to clear.
        janela->edtDestinosExit(nullptr);
        janela->edtLoteExit(nullptr);
        janela->edtCamaraExit(nullptr);
        ASSERT_FALSE(rotulo(p)->text().isEmpty());
        QStringList listado;
        escolhe(p, [&](TF_PesquisaGlobal7Report &d) {
            listado = linhasDoDialogo();
            ASSERT_GE(listado.size(), 2);
            marca(1); // ticked last, listed first: the answer follows the rows
            marca(0);
            d.B_OK->click();
        });
        // Repeated outside the step because an assertion in the lambda only leaves the lambda;
        // without this, at(1) below could run past the end of the list.
        ASSERT_GE(listado.size(), 2);
        EXPECT_EQ(memo(p)->toPlainText(), listado.at(0) + QLatin1Char('\n') + listado.at(1));
        EXPECT_EQ(rotulo(p)->text(), QString());
        // focusWidget gives the child the window itself remembers as focused, so the check does
        // not need the window to be the active one.
        EXPECT_EQ(janela->focusWidget(), memo(p));
    }
}

TEST_F(Pickers, ACancelledLookupLeavesMemoAndLabelButTheKeyHoldsTheMemo)
{
    for (Picker p : kTodos) {
        SCOPED_TRACE(nameOf(p));
        const QStringList todos = esperado(p, {});
        ASSERT_GE(todos.size(), 2);
        const QString texto = todos.at(0) + QLatin1Char('\n') + todos.at(1);
        memo(p)->setPlainText(texto);
        // A marker text that no handler would produce, so any rewriting of the label after the
        // cancel would show.
        rotulo(p)->setText(QStringLiteral("as it was"));
        escolhe(p, [](TF_PesquisaGlobal7Report &d) { d.B_Cancela->click(); });
        EXPECT_EQ(memo(p)->toPlainText(), texto);
        EXPECT_EQ(rotulo(p)->text(), QStringLiteral("as it was"));
        // The picker's order can differ from the text order in which chave returns its rows, so
        // the expected pair is sorted first.
        QStringList escritos = {todos.at(0), todos.at(1)};
        escritos.sort();
        EXPECT_EQ(chave(chaveDe(p)), escritos);
    }
}

TEST_F(Pickers, PickedValuesFilterTheRun)
{
    const QStringList lotes = esperado(Picker::Lote, {});
    ASSERT_FALSE(lotes.isEmpty());
    escolhe(Picker::Lote, [&](TF_PesquisaGlobal7Report &d) {
        // Called for its side effect: it brings in the inactive rows, so row 0 of the grid is the
        // first value esperado gave.
        linhasDoDialogo();
        marca(0);
        d.B_OK->click();
    });
    ASSERT_EQ(janela->edtLote->toPlainText(), lotes.at(0));
    ASSERT_TRUE(janela->PreparaRelatorio());
    EXPECT_EQ(janela->filtrarLote, 1);
    EXPECT_EQ(janela->listaLoteFiltro, lotes.at(0));
    // These are the items of the opening the master dataset currently stands on. The test that
    // picks all three kinds of value walks through every opening instead.
    r10::data::ClientDataSet &itens = *janela->cds_RelatorioItem;
    ASSERT_GT(itens.RecordCount(), 0);
    const int lote = itens.FieldByName(QStringLiteral("LOTE")).Index();
    for (int row = 0; row < itens.RecordCount(); ++row)
        EXPECT_EQ(corpus::canonical(itens.ValueAt(row, lote)), lotes.at(0));
}

// Every half carcass of the demo day on the main line in an active cooling chamber, with the
// enablement the item list shows (band A: the record's pH destination; band B: the B-side one
// when set, else band A's; failing both, the lot's) and band A's, which the master row goes by.
const char kMeiasDoDia[] =
    "WITH MEIA AS (SELECT H.ID_HISTORICO_ABERTURA_CAMARA AB, C.CODIGO_CAMARA CAM, L.SEQUENCIA LOTE,"
    " (SELECT DA.SIGLA FROM \"VELTO_PEC.DESTINO_ABATE\" DA WHERE DA.ID_DESTINO_ABATE ="
    "   CASE WHEN I.BANDA = 1 THEN COALESCE(R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE)"
    "   ELSE COALESCE(R.PROCEDENCIA_PH_B, R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE) END) HAB,"
    " (SELECT DA.SIGLA FROM \"VELTO_PEC.DESTINO_ABATE\" DA"
    "   WHERE DA.ID_DESTINO_ABATE = COALESCE(R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE)) HAB_A,"
    " (EXISTS (SELECT 1 FROM \"VELTO_PEC.PARAMETROS\" P WHERE P.CODIGO_EMPRESA = R.CODIGO_EMPRESA)"
    "  AND EXISTS (SELECT 1 FROM \"VELTO_PEC.TIPIFICACAO_GADO\" T"
    "   WHERE T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO)) LISTADA"
    " FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
    " JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
    "   ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
    " JOIN \"VELTO_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA"
    " JOIN \"VELTO_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
    " JOIN \"VELTO_PEC.LOTE_ABATE\" L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
    " WHERE H.ID_LINHA_PRODUCAO = %1 AND H.DATA_ABATE = '%2'"
    "   AND C.TIPO_CAMARA = 'C' AND C.ATIVO = 1) ";

// On each page, the text printed right of each occurrence of the label, on its line; the page
// header's comes first.
std::vector<QStringList> aoLadoDe(const QByteArray &json, const QString &rotulo)
{
    // For each label it takes the nearest text to the right whose y differs by at most 0.5. With a
    // label at x 10, y 20 and texts at x 30, y 20.3 and x 60, y 20, the one at x 30 wins; a text
    // at y 20.6 counts as another line. A label with no neighbour yields an empty string, and a
    // page without the label yields an empty list, so pages keep their positions. JSON that cannot
    // be parsed gives no pages at all.
    std::vector<QStringList> paginas;
    const QJsonArray pages = QJsonDocument::fromJson(json).object().value(QStringLiteral("pages")).toArray();
    for (const QJsonValue &page : pages) {
        QStringList valores;
        const QJsonArray items = page.toObject().value(QStringLiteral("items")).toArray();
        for (const QJsonValue &r : items) {
            const QJsonObject label = r.toObject();
            if (label.value(QStringLiteral("text")).toString() != rotulo)
                continue;
            const double x = label.value(QStringLiteral("x")).toDouble();
            const double y = label.value(QStringLiteral("y")).toDouble();
            QJsonObject vizinho;
            for (const QJsonValue &v : items) {
                const QJsonObject o = v.toObject();
                const double ox = o.value(QStringLiteral("x")).toDouble();
                if (!o.contains(QStringLiteral("text")) || ox <= x ||
                    std::abs(o.value(QStringLiteral("y")).toDouble() - y) > 0.5)
                    continue;
                if (vizinho.isEmpty() || ox < vizinho.value(QStringLiteral("x")).toDouble())
                    vizinho = o;
            }
            valores << vizinho.value(QStringLiteral("text")).toString();
        }
        paginas.push_back(valores);
    }
    return paginas;
}

TEST_F(Pickers, TwoEnablementsALotAndAChamberPickedInTheDialogFilterTheGeneratedReport)
{
    const QString dia = corpus::kDia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString meias = QString::fromLatin1(kMeiasDoDia).arg(r10::hostdb::demo::kMainLine).arg(dia);
    const QString doPicker =
        QStringLiteral(" HAB IN (SELECT SIGLA FROM \"VELTO_PEC.DESTINO_ABATE\" WHERE TIPO_DESTINO = 'P') ");
    // A lot and chamber of the day holding the most enablements that the enablement picker offers.
    const corpus::Rows pares = s_plant->raw->rows(
        meias + QStringLiteral("SELECT CAM, LOTE FROM MEIA WHERE LISTADA AND") + doPicker +
        QStringLiteral("GROUP BY CAM, LOTE HAVING COUNT(DISTINCT HAB) >= 2"
                       " ORDER BY COUNT(DISTINCT HAB) DESC, COUNT(*) DESC, CAM, LOTE LIMIT 1"));
    // The lot and chamber are looked up in the data instead of being fixed, and ties are broken by
    // chamber and lot code, so the same plant always gives the same pair.
    ASSERT_EQ(pares.size(), 1u) << "the demo day has a lot with two enablements in one chamber";
    const QString camara = pares.front().value(0);
    const QString lote = pares.front().value(1);
    // The two enablements with the most half carcasses in that pair. The query above demanded at
    // least two under the same conditions, so two rows must come back.
    const corpus::Rows habs =
        s_plant->raw->rows(meias +
                           QStringLiteral("SELECT HAB FROM MEIA WHERE LISTADA AND CAM = %1 AND LOTE = %2 AND")
                               .arg(camara, lote) +
                           doPicker + QStringLiteral("GROUP BY HAB ORDER BY COUNT(*) DESC, HAB LIMIT 2"));
    ASSERT_EQ(habs.size(), 2u);
    const QStringList escolhidas = firstColumn(habs);
    const QString dentro = QStringLiteral("('%1','%2')").arg(escolhidas.at(0), escolhidas.at(1));
    // Each filter leaves something of the day out.
    const auto conta = [&](const QString &onde) {
        // A COUNT without GROUP BY always returns one row, so front() has something to read. The
        // alias M lets a condition passed in refer to the outer row from inside a subquery, as the
        // EXISTS below does with M.AB.
        return s_plant->raw->rows(meias + QStringLiteral("SELECT COUNT(*) FROM MEIA M WHERE ") + onde)
            .front()
            .value(0)
            .toInt();
    };
    // If a filter excluded nothing, the report would look the same with or without it and the test
    // could not tell that it was applied.
    EXPECT_GT(conta(QStringLiteral("CAM <> %1").arg(camara)), 0);
    EXPECT_GT(conta(QStringLiteral("LOTE <> %1").arg(lote)), 0);
    EXPECT_GT(conta(QStringLiteral("HAB NOT IN %1").arg(dentro)), 0);
    // The items the run should list: those of the picked chamber, lot and enablements, in the
    // openings where some record of the lot has one of them as its band A enablement.
    const int esperados = conta(QStringLiteral("LISTADA AND CAM = %1 AND LOTE = %2 AND HAB IN %3 AND EXISTS"
                                               " (SELECT 1 FROM MEIA O WHERE O.AB = M.AB AND O.LOTE = %2"
                                               " AND O.HAB_A IN %3)")
                                    .arg(camara, lote, dentro));
    // The EXISTS looks at band A only. If UE is picked and every half of the lot in an opening has
    // CHN on band A and UE on band B, the band B rows match HAB but the opening still counts for
    // nothing.
    ASSERT_GT(esperados, 0);

    // Ticks the rows holding `valores`; the memo gets them in row order.
    QStringList naOrdem;
    // Returns the steps for one dialog. The wanted values are copied into the returned function,
    // while naOrdem is shared by reference and refilled at each pick, so it must be read before
    // the next one.
    const auto marcaValores = [&](const QStringList &valores) {
        return [&, valores](TF_PesquisaGlobal7Report &d) {
            const QStringList listado = linhasDoDialogo();
            naOrdem.clear();
            for (int row = 0; row < listado.size(); ++row)
                if (valores.contains(listado.at(row))) {
                    marca(row);
                    naOrdem << listado.at(row);
                }
            // Equal sizes mean that each wanted value was found in the dialog; the failure text
            // shows what was listed instead.
            EXPECT_EQ(naOrdem.size(), valores.size()) << listado.join(QLatin1Char(' ')).toStdString();
            d.B_OK->click();
        };
    };
    escolhe(Picker::Destinos, marcaValores(escolhidas));
    // Saved now because the next pick empties naOrdem. The report header separates the values with
    // a comma and a space, where the memo has line breaks.
    const QString procedencias = naOrdem.join(QStringLiteral(", "));
    ASSERT_EQ(janela->edtDestinos->toPlainText(), naOrdem.join(QLatin1Char('\n')));
    escolhe(Picker::Lote, marcaValores({lote}));
    ASSERT_EQ(janela->edtLote->toPlainText(), lote);
    escolhe(Picker::Camara, marcaValores({camara}));
    ASSERT_EQ(janela->edtCamara->toPlainText(), camara);
    EXPECT_TRUE(mensagens.all().empty());

    ASSERT_TRUE(janela->PreparaRelatorio());
    EXPECT_EQ(janela->filtrarProcedencia, 1);
    EXPECT_EQ(janela->filtrarLote, 1);
    EXPECT_EQ(janela->filtrarCamara, 1);
    r10::data::ClientDataSet &mestre = *janela->cds_Relatorio;
    r10::data::ClientDataSet &itens = *janela->cds_RelatorioItem;
    const int codigoCamara = mestre.FieldByName(QStringLiteral("CODIGO_CAMARA")).Index();
    const int procedencia = itens.FieldByName(QStringLiteral("PROCEDENCIA")).Index();
    const int loteDoItem = itens.FieldByName(QStringLiteral("LOTE")).Index();
    int listados = 0;
    ASSERT_GT(mestre.RecordCount(), 0);
    for (int i = 1; i <= mestre.RecordCount(); ++i) {
        SCOPED_TRACE(i);
        // Record numbers start at 1 but ValueAt counts rows from 0, hence i - 1 below. Moving the
        // master also changes which items the item dataset holds, so it has to come before the
        // loop over them.
        mestre.SetRecNo(i);
        EXPECT_EQ(corpus::canonical(mestre.ValueAt(i - 1, codigoCamara)), camara);
        for (int row = 0; row < itens.RecordCount(); ++row) {
            EXPECT_TRUE(escolhidas.contains(corpus::canonical(itens.ValueAt(row, procedencia))));
            EXPECT_EQ(corpus::canonical(itens.ValueAt(row, loteDoItem)), lote);
        }
        listados += itens.RecordCount();
    }
    // The checks in the loop would pass on missing rows; comparing the sum over all openings with
    // the independent count catches items left out as well as extra ones.
    EXPECT_EQ(listados, esperados);

    r10::reportkit::TppReport &report = *janela->ppRelatorio();
    // Fixes the print time, so the dump does not depend on when the test runs.
    report.Clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); };
    const QByteArray json = report.DumpJson();
    const std::pair<const char *, QString> cabecalho[] = {
        {"Habilitação:", procedencias}, {"Lote:", lote}, {"Câmara:", camara}};
    // Inside this loop rotulo is the label's text and hides the fixture method of the same name.
    for (const auto &[rotulo, valor] : cabecalho) {
        SCOPED_TRACE(rotulo);
        const std::vector<QStringList> paginas = aoLadoDe(json, QString::fromUtf8(rotulo));
        ASSERT_FALSE(paginas.empty());
        // Only the first occurrence on a page is compared, since the same label may appear again
        // further down. value(0) gives an empty string on a page without the label, so a page that
        // lacks the header entry fails too.
        for (const QStringList &naPagina : paginas)
            EXPECT_EQ(naPagina.value(0), valor) << naPagina.join(QLatin1Char('|')).toStdString();
    }
}

// Answers a modal dialog if one opens, so a test can show that none did.
class NenhumDialogo
{
public:
    NenhumDialogo() { vigia(); }
    bool abriu() const { return m_abriu; }

private:
    // A zero timer fires at the next turn of an event loop: the dialog's own if one opened,
    // otherwise the processEvents call in the test. It looks once and is not restarted, so a new
    // watcher is needed for each key or click. Rejecting the dialog lets the blocked call return.
    void vigia()
    {
        QTimer::singleShot(0, &m_contexto, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                m_abriu = true;
                ModalDialogAnswerer::reject()(w);
            }
        });
    }
    // Context object of the timer: once it is destroyed, a pending call is dropped, so the lambda
    // cannot run on a watcher that no longer exists.
    QObject m_contexto;
    bool m_abriu = false;
};

TEST_F(Pickers, F3OpensThePickerOfTheEnablementAndLotMemosWhateverTheModifiers)
{
    struct Caso
    {
        Picker picker;
        Qt::KeyboardModifiers modificadores;
    };
    const Caso casos[] = {{Picker::Destinos, Qt::NoModifier}, {Picker::Destinos, Qt::ShiftModifier},
                          {Picker::Lote, Qt::NoModifier},     {Picker::Lote, Qt::ControlModifier},
                          {Picker::Lote, Qt::AltModifier},    {Picker::Destinos, Qt::ControlModifier}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(nameOf(c.picker));
        SCOPED_TRACE(static_cast<int>(c.modificadores));
        const QStringList todos = esperado(c.picker, {});
        ASSERT_FALSE(todos.isEmpty());
        memo(c.picker)->setPlainText(todos.at(0));
        // Emptied before each case, as several cases share a picker and the rows checked at the
        // end must come from this key press.
        r10::session::DeleteClausulaIn(conexao(), chaveDe(c.picker));
        QString sql;
        {
            // Set up by hand because escolhe opens the dialog with the button, and here the key
            // press must do it. The statement is read while the dialog is open, and the key number
            // in it shows which picker was started.
            ModalDialogAnswerer answer([&](QWidget *w) {
                sql = dialogo->parametrosPesquisa.Sql;
                ModalDialogAnswerer::reject()(w);
            });
            QTest::keyClick(memo(c.picker), Qt::Key_F3, c.modificadores);
            EXPECT_TRUE(answer.answered());
        }
        EXPECT_TRUE(sql.contains(c.picker == Picker::Destinos ? QStringLiteral("c.chave = 3")
                                                              : QStringLiteral("c.chave = 4")));
        EXPECT_EQ(chave(chaveDe(c.picker)), QStringList{todos.at(0)});
    }
}

TEST_F(Pickers, KeysOtherThanF3AndF3InTheChamberMemoOpenNothing)
{
    struct Caso
    {
        Picker picker;
        Qt::Key tecla;
    };
    const Caso casos[] = {{Picker::Camara, Qt::Key_F3},
                          {Picker::Destinos, Qt::Key_F2},
                          {Picker::Lote, Qt::Key_F4},
                          {Picker::Lote, Qt::Key_3}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(nameOf(c.picker));
        // A whole number passes the integer check of the lot and chamber pickers, so a picker that
        // did start would have written a row. An empty key therefore shows that none ran.
        memo(c.picker)->setPlainText(QStringLiteral("7"));
        r10::session::DeleteClausulaIn(conexao(), chaveDe(c.picker));
        NenhumDialogo vigia;
        QTest::keyClick(memo(c.picker), c.tecla);
        // Gives the watcher's timer its turn when no dialog ran a loop of its own; without it
        // abriu() would be false whatever happened.
        QCoreApplication::processEvents();
        EXPECT_FALSE(vigia.abriu());
        EXPECT_TRUE(chave(chaveDe(c.picker)).isEmpty()) << "no picker wrote its key";
    }
}

TEST_F(Pickers, TheLotPickerWithoutADateOnlyWarnsWhileTheChamberPickerListsNothing)
{
    // The box holds slaughter dates from 1900 on; the picker's own rule still guards the zero date.
    janela->cxDateEditDataAbate->setMinimumDate(QDate(1899, 12, 30));
    // Works only after the minimum has been lowered, because a QDateEdit keeps its date within its
    // range.
    janela->cxDateEditDataAbate->setDate(QDate(1899, 12, 30));
    janela->edtLote->setPlainText(QStringLiteral("1"));
    // A row that differs from the memo's 1. Had the picker gone on to write its key, 99 would have
    // been replaced or joined by 1.
    r10::session::InsertClausulaIn(conexao(), 4, QVariant(99));
    NenhumDialogo vigia;
    janela->btnLote->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(vigia.abriu());
    EXPECT_EQ(mensagens.warnings(), QStringList{r10::reports::kInformeDataAbateLote});
    // Spells the text out next to the constant, so a change to the constant itself also fails.
    EXPECT_EQ(mensagens.warnings().value(0),
              QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
    EXPECT_EQ(chave(4), QStringList{QStringLiteral("99")}) << "the key is left alone";
    EXPECT_EQ(janela->edtLote->toPlainText(), QStringLiteral("1"));

    // Starts with an entry, so the list can only end up empty if the steps really ran and read a
    // dialog without rows.
    QStringList listado = {QStringLiteral("not read")};
    escolhe(Picker::Camara, [&](TF_PesquisaGlobal7Report &d) {
        listado = linhasDoDialogo();
        d.reject();
    });
    EXPECT_TRUE(listado.isEmpty());
}

TEST_F(Pickers, ALineThatIsNotAnIntegerEndsTheLotAndChamberPickers)
{
    // Enablements are left out because their values are text codes, for which there is no integer
    // rule.
    for (Picker p : {Picker::Lote, Picker::Camara}) {
        SCOPED_TRACE(nameOf(p));
        // The recorder lasts for the whole test, so the first picker's error would otherwise be
        // counted again for the second.
        mensagens.clear();
        memo(p)->setPlainText(QStringLiteral("3\n12a\n4"));
        NenhumDialogo vigia;
        botao(p)->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(vigia.abriu());
        EXPECT_EQ(mensagens.errors(), QStringList{QStringLiteral("'12a' is not a valid integer value")});
        // The lines are handled from the top: 3 is written, 12a stops the run with the error, and
        // 4 is never reached.
        EXPECT_EQ(chave(chaveDe(p)), QStringList{QStringLiteral("3")}) << "rows written before it stay";
        EXPECT_EQ(memo(p)->toPlainText(), QStringLiteral("3\n12a\n4"));
    }
}

TEST(PickerMemoLines, ChosenValuesBecomeLinesOfTheirOwn)
{
    struct Caso
    {
        const char *memo;
        QStringList valores;
        const char *esperado;
    };
    // A line break is added only when the memo has text that does not already end in one: "CHN"
    // gets one, "CHN\n" does not. A blank line already there is kept, and with no values the text
    // comes back unchanged.
    const Caso casos[] = {
        {"", {QStringLiteral("UE"), QStringLiteral("HIL")}, "UE\nHIL"},
        {"CHN", {QStringLiteral("UE")}, "CHN\nUE"},
        {"CHN\n", {QStringLiteral("UE")}, "CHN\nUE"},
        {"CHN\n\n", {QStringLiteral("UE")}, "CHN\n\nUE"},
        {"CHN", {}, "CHN"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.memo);
        EXPECT_EQ(r10::reports::AcrescentaLinhas(QString::fromUtf8(c.memo), c.valores),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(PickerDates, OnlyDaysAfterDayZeroCountAsEntered)
{
    // 1899-12-30 is day zero of the date count, so the following day is the first that counts as
    // entered. A null date and dates before day zero count as not entered.
    const std::pair<QDate, bool> casos[] = {{QDate(), false},
                                            {QDate(1899, 12, 30), false},
                                            {QDate(1800, 1, 1), false},
                                            {QDate(1899, 12, 31), true},
                                            {QDate(2026, 12, 15), true}};
    for (const auto &[data, informada] : casos)
        EXPECT_EQ(r10::reports::DataAbateInformada(data), informada) << data.toString().toStdString();
}

// In every picker, a key meant for an open list (its column or its match kind) goes to the list
// alone: Enter takes the item and Escape closes the list, neither answers the dialog, and nothing
// reaches the memo.
TEST_F(Pickers, KeysOfAnOpenListGoToTheListAloneNeverToTheDialog)
{
    // closes tells whether the key should shut the open list; Up is the one key here that only
    // moves within it.
    struct Key
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool closes;
    } keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier, true},
                {"Escape", Qt::Key_Escape, Qt::NoModifier, true},
                {"Up", Qt::Key_Up, Qt::NoModifier, false},
                {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true}};
    for (Picker p : kTodos) {
        SCOPED_TRACE(nameOf(p));
        memo(p)->clear();
        escolhe(p, [&](TF_PesquisaGlobal7Report &d) {
            // The dialog has to be the active window before keys are sent to it, or the focus and
            // popup steps below would not be dependable.
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            for (QComboBox *combo : {d.ComboBox1, d.ComboBox2}) {
                for (const Key &k : keys) {
                    SCOPED_TRACE(combo->objectName().toStdString() + " " + k.name);
                    ASSERT_GE(combo->count(), 2);
                    // Starts at the first item, so Down has an item to move to and Up has one to
                    // return to; this is why at least two entries are required.
                    combo->setCurrentIndex(0);
                    combo->setFocus(Qt::MouseFocusReason);
                    combo->showPopup();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 2000));
                    // The keys are sent to the dialog's window and not to the list, so the test
                    // covers the routing that must hand them to the open list.
                    QTest::keyClick(d.windowHandle(), Qt::Key_Down);
                    QTest::keyClick(d.windowHandle(), k.key, k.mods);
                    EXPECT_EQ(!combo->view()->isVisible(), k.closes);
                    // Up leaves the list open, so it is closed here before the next key; each
                    // round has to start from a closed list. Escape must again stop at the list,
                    // which the check on the dialog below confirms.
                    if (combo->view()->isVisible())
                        QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
                    ASSERT_FALSE(combo->view()->isVisible());
                    ASSERT_TRUE(d.isVisible()) << "the dialog was answered by the list's key";
                }
            }
            d.reject();
        });
        EXPECT_EQ(memo(p)->toPlainText(), QString()) << "nothing chosen";
    }
    EXPECT_TRUE(mensagens.all().empty());
}

} // namespace
