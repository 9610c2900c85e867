/*
 * Drives the multi-choice lookup dialog as a user would, against a test database, and checks the
 * rows shown, the SQL sent and the list handed back. Tests go through open(), which fills the call
 * parameters, runs the given steps while the modal dialog is up and returns what Open() returned;
 * only the test of statements that fail in preparation calls Open() itself. The steps have to end
 * in an accept or a close, since Open() returns only after that. Successive calls in one test
 * share the database, the dialog and the recorded messages, so message counts add up.
 */
#include "LookupDatabase.h"
#include "LookupTestSupport.h"
#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "framework/testing/RecordingMessageService.h"
#include "lookup/C_PesquisaGlobal7Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using r10::framework::testing::ModalDialogAnswerer;
using r10::framework::testing::RecordingMessageService;
using namespace r10::lookup;
using Dialog = TF_PesquisaGlobal7Report;

namespace {

// Gives the one-row case: a single company with code 1. The column after SEL is the value returned
// for a row, here codigo_empresa.
const QString kCompany =
    QStringLiteral("select 0 SEL, codigo_empresa \"Código\", nome \"Nome\" from velto.empresa");
// Gives the several-rows case: five cities with the codes 10 to 50 and three shown columns after
// the tick column. It has no ATIVO column, so the status filter stays hidden.
const QString kCities = LookupDatabase::tickedCitiesSql();

class MultiChoice : public ::testing::Test
{
protected:
    // Sets the call's statement in multi-choice mode and runs `steps` inside the dialog.
    std::unique_ptr<QStringList> open(const QString &sql, const std::function<void(Dialog &)> &steps,
                                      bool multi = true)
    {
        // Set again on each call, because Open() leaves Sql empty and the multi-choice flag off
        // when it ends without a result.
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        // Must be in place before Open(), which blocks until the dialog closes; the steps run from
        // inside that wait.
        ModalDialogAnswerer answer([&](QWidget *) {
            // Keys reach the menus' shortcuts only once the dialog is the active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            steps(dialog);
        });
        // Null means the dialog was closed without OK or could not be prepared. An empty list
        // means OK with nothing chosen, so callers have to tell the two apart.
        return dialog.Open();
    }

    QStringList column(const QString &name) const { return columnValues(*dialog.cdsMain, name); }

    void tick(int recNo)
    {
        // Record numbers start at 1 and model rows at 0, so tick(4) sets row 3. Writing the check
        // state through the model is what a check box in the view does too.
        const QModelIndex cell = dialog.GridModel()->index(recNo - 1, Dialog::grdColunSelecionado);
        ASSERT_TRUE(dialog.GridModel()->setData(cell, Qt::Checked, Qt::CheckStateRole));
    }

    void search(const QString &word)
    {
        dialog.Word_Search->setText(word);
        dialog.B_Localiza->click();
    }

    bool columnShown(int c) const { return !dialog.cxGrid1->isColumnHidden(c); }

    // Declared before the dialog, so the connection exists when the dialog takes it and is still
    // there when the dialog is destroyed.
    LookupDatabase db;
    RecordingMessageService messages;
    Dialog dialog{db.connection()};
};

TEST_F(MultiChoice, FirstSearchOfTheDestinationsPickerSendsTheSevenLines)
{
    QStringList sent;
    // The active box is ticked from the start, so even the first search carries a status line.
    // That line comes last, after the ORDER BY marker; the marker is only an SQL comment, so the
    // AND still continues the WHERE condition.
    open(LookupDatabase::destinationsSql(), [&](Dialog &d) {
        sent = d.query->SQL();
        d.reject();
    });
    EXPECT_EQ(sent, (QStringList{"SELECT T.*  FROM (", LookupDatabase::destinationsSql(), ") T ",
                                 "/* Clausula WHERE */", "WHERE Upper(\"Descrição\") LIKE '%%' ",
                                 "/* Clausula ORDER BY */", " AND ATIVO = 1 "}));
}

TEST_F(MultiChoice, StatusFilterShowsActiveInactiveOrBoth)
{
    struct Case
    {
        bool ativos, inativos;
        QStringList destinos;
        // Last line of the statement. With both boxes ticked it is an empty line rather than a
        // missing one.
        QString statusLine;
    };
    const std::vector<Case> cases{
        {true, false, {"UE", "CHI", "MI", "DAV", "ARG"}, " AND ATIVO = 1 "},
        {false, true, {"RUS", "EUA"}, " AND ATIVO = 0 "},
        {true, true, {"UE", "CHI", "RUS", "MI", "EUA", "DAV", "ARG"}, ""},
    };
    open(LookupDatabase::destinationsSql(), [&](Dialog &d) {
        EXPECT_FALSE(d.pnlAtivo->isHidden());
        EXPECT_EQ(d.ComboBox1->count(), 2) << "neither SEL nor ATIVO is a search column";
        for (const Case &c : cases) {
            // From the starting state the first case goes from active only to both and back to
            // active only; the second goes from both to inactive only. Each change that happens
            // runs a search of its own.
            d.chkInativos->setChecked(true); // never both off on the way
            d.chkAtivos->setChecked(c.ativos);
            d.chkInativos->setChecked(c.inativos);
            EXPECT_EQ(column("Destino"), c.destinos);
            EXPECT_EQ(d.query->SQL().last(), c.statusLine);
            EXPECT_TRUE(d.isVisible()) << "a status search never accepts";
        }
        d.reject();
    });
}

TEST_F(MultiChoice, NeitherStatusTickedAsksForOneAndKeepsTheRows)
{
    open(LookupDatabase::destinationsSql(), [&](Dialog &d) {
        // Ticked before the active box is cleared, otherwise clearing the only ticked box would
        // already bring up the message.
        d.chkInativos->setChecked(true);
        d.chkAtivos->setChecked(false);
        ASSERT_EQ(column("Destino"), QStringList{} << "RUS"
                                                   << "EUA");
        d.chkInativos->setChecked(false);
        // Comparing the whole list also shows that exactly one message came up and that the two
        // earlier changes were silent.
        EXPECT_EQ(messages.informations(),
                  QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
        EXPECT_EQ(column("Destino"), QStringList{} << "RUS"
                                                   << "EUA");
        d.reject();
    });
}

TEST_F(MultiChoice, RowColoursFollowTheActiveFlagAndTheFocusedRow)
{
    open(LookupDatabase::destinationsSql(), [&](Dialog &d) {
        // Brings active and inactive rows into one list: UE, CHI, RUS and so on, as rows 0, 1 and
        // 2.
        d.chkInativos->setChecked(true);
        auto colours = [&](int row) {
            const QModelIndex cell = d.GridModel()->index(row, 1);
            return std::pair{cell.data(Qt::ForegroundRole).value<QColor>(),
                             cell.data(Qt::BackgroundRole).value<QColor>()};
        };
        // Record 1 is model row 0. The focus colours win there, so the flag colours have to be
        // read from other rows.
        d.cdsMain->SetRecNo(1);
        EXPECT_EQ(colours(0), std::pair(QColor(Qt::white), QColor(10, 36, 106))) << "focused row";
        EXPECT_EQ(colours(1).first, QColor(Qt::black)) << "CHI is active";
        EXPECT_EQ(colours(2).first, QColor(255, 0, 0)) << "RUS is inactive";
        d.reject();
    });
    open(kCities, [&](Dialog &d) {
        EXPECT_TRUE(d.pnlAtivo->isHidden());
        d.cdsMain->SetRecNo(1);
        EXPECT_EQ(d.GridModel()->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black))
            << "without a status filter every unselected row is black";
        d.reject();
    });
}

TEST_F(MultiChoice, WithoutAtivoThereIsNoStatusLine)
{
    open(kCities, [&](Dialog &d) {
        EXPECT_TRUE(d.pnlAtivo->isHidden());
        // Five lines of the wrapped statement plus the WHERE line make six; a status filter would
        // add a seventh.
        EXPECT_EQ(d.query->SQL().size(), 6);
        EXPECT_EQ(d.query->SQL().last(), "/* Clausula ORDER BY */");
        d.reject();
    });
}

TEST_F(MultiChoice, AtivoInsideAnotherWordTurnsTheFilterOnAndEverySearchFails)
{
    // The filter is switched on because the text "ativo" occurs in the statement, but the column
    // is called INATIVO. The status line then asks for ATIVO, which the wrapped statement does not
    // offer, so the database rejects it.
    const auto list = open("select 0 SEL, sigla \"Destino\", descricao \"Descrição\", ativo INATIVO from "
                           "velto_pec.destino_abate",
                           [&](Dialog &d) {
                               EXPECT_FALSE(d.pnlAtivo->isHidden());
                               EXPECT_FALSE(d.cdsMain->Active()) << "the first search failed";
                               // One error from the search on opening; the next search brings the
                               // total to 2, so failures are reported each time and do not close
                               // the dialog.
                               EXPECT_EQ(messages.errors().size(), 1);
                               search("a");
                               EXPECT_EQ(messages.errors().size(), 2);
                               EXPECT_EQ(QApplication::overrideCursor(), nullptr);
                               d.B_OK->click();
                           });
    // OK still counts as an answer when no rows could be loaded: an empty list, not null.
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEmpty());
}

TEST_F(MultiChoice, LowerCaseFlagNameIsUsedAsGivenButNotHidden)
{
    // The name goes into the status line exactly as given. The database calls the column ATIVO, so
    // it does not match "ativo" when columns are hidden, and it stays in both the search list and
    // the grid.
    dialog.parametrosPesquisa.nomeCampoAtivo = "ativo";
    open("select 0 SEL, sigla \"Destino\", descricao \"Descrição\", ativo from velto_pec.destino_abate",
         [&](Dialog &d) {
             EXPECT_EQ(d.query->SQL().last(), " AND ativo = 1 ");
             EXPECT_NE(d.ComboBox1->findText("ATIVO"), -1);
             EXPECT_TRUE(columnShown(3)) << "the flag column is one of the shown columns";
             d.reject();
         });
}

TEST_F(MultiChoice, OneRowOnOpeningStaysOpenAndOkReturnsItUnticked)
{
    // A single row accepts the dialog only after a search the user started, not after the one on
    // opening. OK then returns that row although its SEL is still 0.
    const auto list = open(kCompany, [&](Dialog &d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.cdsMain->RecordCount(), 1);
        d.B_OK->click();
    });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, QStringList{"1"});
}

TEST_F(MultiChoice, OneRowAfterAUserSearchAcceptsAtOnce)
{
    const std::vector<std::pair<const char *, std::function<void(Dialog &)>>> starts{
        {"button", [](Dialog &d) { d.B_Localiza->click(); }},
        {"F3", [](Dialog &d) { QTest::keyClick(d.cxGrid1, Qt::Key_F3); }},
        {"Enter in the search box", [](Dialog &d) { QTest::keyClick(d.Word_Search, Qt::Key_Return); }},
    };
    for (const auto &[how, start] : starts) {
        // These steps do not close the dialog themselves: "barr" finds only the city with code 40,
        // and that single hit accepts it.
        const auto list = open(kCities, [&](Dialog &d) {
            d.Word_Search->setText("barr");
            start(d);
        });
        ASSERT_NE(list, nullptr) << how;
        EXPECT_EQ(*list, QStringList{"40"}) << how;
    }
}

TEST_F(MultiChoice, OneRowAfterAStatusSearchStaysOpen)
{
    open(LookupDatabase::destinationsSql(), [&](Dialog &d) {
        // The word leaves out the ú of Rússia because only plain letters are upper-cased for the
        // comparison. With active rows only it finds nothing; ticking the inactive box then finds
        // one row.
        d.Word_Search->setText("ssia");
        d.B_Localiza->click();
        ASSERT_TRUE(d.cdsMain->IsEmpty()) << "Rússia is inactive";
        d.chkInativos->setChecked(true);
        EXPECT_EQ(column("Destino"), QStringList{"RUS"});
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
}

TEST_F(MultiChoice, SeveralRowsAndNothingTickedGiveAnEmptyList)
{
    // With five rows the current one does not stand in for a missing tick, unlike the case of a
    // single row.
    const auto list = open(kCities, [&](Dialog &d) { d.B_OK->click(); });
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEmpty());
}

TEST_F(MultiChoice, TicksAreReturnedInRowOrderAndLostOnANewSearch)
{
    const auto list = open(kCities, [&](Dialog &d) {
        // These ticks are there to be lost: the search reads the rows again, and each comes back
        // with the statement's 0 in SEL.
        tick(4);
        tick(2);
        d.Word_Search->setText("a");
        QTest::keyClick(d.Word_Search, Qt::Key_Return); // every city has an A: no accept
        EXPECT_EQ(column("SEL"), QStringList(5, "0")) << "a search reloads the rows";
        // Ticked as 5 then 1, with row 3 added by the double click, yet the result is 10, 30, 50:
        // row order decides, not the order of ticking.
        tick(5);
        tick(1);
        d.cdsMain->SetRecNo(3);
        d.cxGrid1DBTableView1DblClick(d.cxGrid1);
    });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, (QStringList{"10", "30", "50"})) << "the double-clicked row joins the ticked ones";
}

TEST_F(MultiChoice, SelectionButtonsWorkOnEveryRowAndKeepTheCurrentOne)
{
    open(kCities, [&](Dialog &d) {
        d.cdsMain->SetRecNo(3);
        tick(2);
        // Repeated after tick() so that the current row is known to be 3 before the buttons run.
        // With only row 2 ticked, inverting 0,1,0,0,0 gives 1,0,1,1,1.
        d.cdsMain->SetRecNo(3);
        d.b_InverterSelecao->click();
        EXPECT_EQ(column("SEL"), (QStringList{"1", "0", "1", "1", "1"}));
        EXPECT_EQ(d.cdsMain->RecNo(), 3);
        d.b_DesmarcarTodos->click();
        EXPECT_EQ(column("SEL"), QStringList(5, "0"));
        d.b_SelecionarTodos->click();
        EXPECT_EQ(column("SEL"), QStringList(5, "1"));
        d.Word_Search->setText("nenhuma");
        d.chkAtivos->setChecked(false); // hidden box: a status search that finds nothing
        EXPECT_TRUE(d.cdsMain->IsEmpty());
        d.b_SelecionarTodos->click();
        EXPECT_TRUE(messages.errors().isEmpty()) << "no rows: nothing to do";
        d.reject();
    });
}

TEST_F(MultiChoice, EnterInTheSearchBoxKeepsTheFocusWithSeveralRowsAndMovesItWithNone)
{
    open(kCities, [&](Dialog &d) {
        d.Word_Search->setText("o");
        // Enter with several hits leaves the focus in the box, so the word can be changed at once;
        // with no hits it goes to the grid, where Escape closes the dialog.
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        EXPECT_EQ(d.cdsMain->RecNo(), 1);
        EXPECT_EQ(QApplication::focusWidget(), d.Word_Search);
        d.Word_Search->setText("nenhuma");
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.cxGrid1);
        QTest::keyClick(d.cxGrid1, Qt::Key_Escape);
    });
}

TEST_F(MultiChoice, ColumnsFollowEachCall)
{
    // The grid belongs to a dialog that is used twice, so the third column, hidden for the
    // company, must come back for the cities.
    open(kCompany, [&](Dialog &d) {
        EXPECT_TRUE(columnShown(1) && columnShown(2) && !columnShown(3));
        d.reject();
    });
    open(kCities, [&](Dialog &d) {
        EXPECT_TRUE(columnShown(0)) << "tick column";
        EXPECT_TRUE(columnShown(1) && columnShown(2) && columnShown(3));
        EXPECT_FALSE(columnShown(4));
        EXPECT_FALSE(columnShown(Dialog::grdAtivo));
        d.reject();
    });
}

TEST_F(MultiChoice, SingleChoiceModeReturnsTheCurrentRow)
{
    // Without a SEL column the first column is the result, and the sort makes record 2 the city
    // with code 20. Value columns still start at grid column 1, behind the hidden tick column.
    const auto list = open(
        "select codigo \"Código\", nome \"Nome\" from velto.cidade order by codigo",
        [&](Dialog &d) {
            EXPECT_FALSE(columnShown(Dialog::grdColunSelecionado));
            EXPECT_TRUE(d.pnlMultiplasSelecao->isHidden());
            EXPECT_TRUE(columnShown(1) && columnShown(2));
            d.cdsMain->SetRecNo(2);
            d.B_OK->click();
        },
        false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, QStringList{"20"});
}

TEST_F(MultiChoice, SingleChoiceModeOnAnEmptyListGivesOneEmptyLine)
{
    const auto list = open(
        "select codigo \"Código\", nome \"Nome\" from velto.cidade",
        [&](Dialog &d) {
            d.Word_Search->setText("nenhuma");
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
            ASSERT_TRUE(d.cdsMain->IsEmpty());
            QTest::keyClick(d.cxGrid1, Qt::Key_Return);
        },
        false);
    ASSERT_NE(list, nullptr);
    // One empty entry, neither null nor an empty list: this mode returns one line for the current
    // row even when there is none.
    EXPECT_EQ(*list, QStringList{QString()});
}

TEST_F(MultiChoice, ClosingWithoutOkGivesNothingAndResetsTheParameters)
{
    const std::vector<std::function<void(Dialog &)>> ways{
        [](Dialog &d) { d.B_Cancela->click(); },
        [](Dialog &d) { QTest::keyClick(d.Word_Search, Qt::Key_Escape); },
        [](Dialog &d) { d.close(); },
    };
    for (const auto &way : ways) {
        // Set to something other than 3, so that the check below can see it put back.
        dialog.parametrosPesquisa.DefaultOperator = 1;
        EXPECT_EQ(open(kCities, way), nullptr);
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
        EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
        EXPECT_EQ(dialog.parametrosPesquisa.DefaultOperator, QVariant(3));
        EXPECT_FALSE(dialog.cdsMain->Active());
    }
}

TEST_F(MultiChoice, PreparationErrorsGiveNothingSilently)
{
    // Eleven value columns are more than the grid can show, so this statement fails although the
    // database could run it.
    const QString elevenShown =
        "select 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K from velto.empresa";
    for (const QString &sql : {QString("select nada from tabela_inexistente"), elevenShown}) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        NoDialogWatch watch;
        // Called directly because open() expects a dialog to appear. The null result is the
        // caller's only sign of the failure.
        EXPECT_EQ(dialog.Open(), nullptr) << sql.toStdString();
        EXPECT_FALSE(watch.appeared());
        EXPECT_TRUE(messages.all().empty());
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
    }
}

TEST_F(MultiChoice, TheWidestStatementsFitTheGrid)
{
    const QString widest =
        "select 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 1 ATIVO from velto.empresa";
    // Nine value columns plus the tick column fill the grid up to the flag column. The one row is
    // returned by its first value, A, which is 1.
    const auto list = open(widest, [&](Dialog &d) {
        for (int c = 0; c < Dialog::grdAtivo; ++c)
            EXPECT_TRUE(columnShown(c)) << c;
        d.B_OK->click();
    });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, QStringList{"1"});
}

} // namespace
