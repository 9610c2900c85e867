/*
 * Drives the single-choice lookup dialog against a test database and checks the value it answers,
 * the rows it shows and the SQL it keeps. The fixture's open() runs a test's steps while the modal
 * dialog is up; those steps must accept or close it before Open() can return. A search that finds
 * one row accepts the dialog by itself, so some steps contain no closing call. Searching and
 * sorting change separate parts of one statement, which is why several tests look at the query's
 * lines as well as at the rows.
 */
#include "LookupDatabase.h"
#include "LookupTestSupport.h"
#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "framework/testing/RecordingMessageService.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/LookupGridModel.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using r10::framework::testing::ModalDialogAnswerer;
using r10::framework::testing::RecordingMessageService;
using namespace r10::lookup;

namespace {

const QString kCities = LookupDatabase::citiesSql();

// Match kinds by their position in the list, as callers pass them.
enum Op
{
    // Counted from 1 as in the call to Open(); setSearch() subtracts 1 to get the index in the
    // combo box.
    Iniciado = 1,
    Finalizado,
    Contendo,
    Igual,
    Menor
};

class SingleChoice : public ::testing::Test
{
protected:
    // Opens the cities list (result column Nome) and runs `steps` inside the dialog.
    QVariant open(pgStyle style, const std::function<void(TF_PesquisaGlobal7 &)> &steps,
                  const QString &orderField = {}, int defaultOperator = Contendo)
    {
        ModalDialogAnswerer answer([&](QWidget *) {
            // Keys reach the menus' shortcuts only once the dialog is the active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            steps(dialog);
        });
        // The first 3 picks the column whose value is answered, the second the column preselected
        // for searching. Both count ROWID, so 3 is Nome.
        return dialog.Open(kCities, 3, 3, defaultOperator, style, orderField);
    }

    // The values of one column in the order the grid shows them.
    QStringList column(const QString &name) const { return columnValues(*dialog.cdsMain, name); }

    // A click on the title of the grid column that shows the field.
    static void clickTitle(TF_PesquisaGlobal7 &d, const QString &fieldName)
    {
        QHeaderView *header = d.DBGrid1->horizontalHeader();
        // The bindings hold the shown fields by grid column, so the index is also the header
        // section. An unknown field gives -1, and the assertion then leaves only this helper, not
        // the test.
        const int section = d.GridModel()->Bindings().indexOf(fieldName);
        ASSERT_GE(section, 0) << fieldName.toStdString();
        // Sent to the viewport, because a header view takes its mouse events there. The point is
        // the middle of the title, away from the edges that would resize the column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
    }

    void setSearch(const QString &columnName, int op, const QString &word, QRadioButton *caseOption)
    {
        // Only fills in the search; the caller starts it. A column that is not offered gives -1
        // and leaves the combo box without a selection.
        dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText(columnName));
        dialog.ComboBox2->setCurrentIndex(op - 1);
        dialog.Word_Search->setText(word);
        caseOption->setChecked(true);
    }

    // Declared before the dialog, which takes its connection, so it is also destroyed after it.
    LookupDatabase db;
    RecordingMessageService messages;
    TF_PesquisaGlobal7 dialog{db.connection()};
};

TEST_F(SingleChoice, WordSearchStyleOffersTheColumnsWithoutRowidAndPreselects)
{
    QStringList offered;
    QStringList shownColumns;
    open(pgWordSearch, [&](TF_PesquisaGlobal7 &d) {
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            offered << d.ComboBox1->itemText(i);
        shownColumns = d.GridModel()->Bindings();
        // Position 3 counts ROWID, Código and Nome; the combo box leaves ROWID out, so Nome is its
        // second entry.
        EXPECT_EQ(d.ComboBox1->currentText(), "Nome") << "the preselection counts the ROWID entry";
        EXPECT_EQ(d.ComboBox2->currentText(), "Contendo");
        EXPECT_FALSE(d.Panel1->isHidden());
        EXPECT_TRUE(d.Pesquisar1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), d.Word_Search);
        EXPECT_EQ(d.cdsMain->RecordCount(), 5) << "no search runs on showing";
        QTest::keyClick(d.Word_Search, Qt::Key_Escape);
    });
    EXPECT_EQ(offered, (QStringList{"Código", "Nome", "UF"}));
    EXPECT_EQ(shownColumns, (QStringList{"Código", "Nome", "UF"}));
}

TEST_F(SingleChoice, BrowseStyleHasNoSearchAndEnterInTheGridAcceptsTheCurrentRow)
{
    const QVariant answer = open(pgSingle, [&](TF_PesquisaGlobal7 &d) {
        EXPECT_TRUE(d.Panel1->isHidden());
        EXPECT_TRUE(d.B_Localiza->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), d.DBGrid1);
        // Copied before F3, so that a search would show up as a difference in the statement.
        const QStringList before = d.query->SQL();
        QTest::keyClick(d.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(d.query->SQL(), before) << "F3 must not search in browse style";
        // Moves from the first row to the second, Cuiabá, so the answer shows that Enter takes the
        // current row and not simply the first.
        QTest::keyClick(d.DBGrid1, Qt::Key_Down);
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(answer, QVariant("Cuiabá"));
}

struct SearchCase
{
    const char *why;
    const char *column;
    int op;
    QString word;
    enum
    {
        Upper,
        Lower,
        Same
    } caseOption;
    QStringList expected; // Nome of the rows after the search, in grid order
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.why;
}

// Takes the parameter through WithParamInterface because the fixture already derives from Test.
class SingleChoiceSearch : public SingleChoice, public ::testing::WithParamInterface<SearchCase>
{
};

// One row accepts the dialog with it; otherwise the dialog stays open with the rows found.
TEST_P(SingleChoiceSearch, FindsTheRowsTheDatabaseMatches)
{
    const auto &c = GetParam();
    QStringList found;
    const QVariant answer = open(pgWordSearch, [&](TF_PesquisaGlobal7 &d) {
        QRadioButton *radio = c.caseOption == SearchCase::Upper   ? d.RadioMaiuscula
                              : c.caseOption == SearchCase::Lower ? d.RadioMinuscula
                                                                  : d.RadioIdentico;
        setSearch(c.column, c.op, c.word, radio);
        // Started through the menu action and not the button, since the button is disabled while
        // the word is empty and a click on it would do nothing in those cases.
        d.Pesquisar1->trigger();
        // A single hit has already accepted the dialog here, so the rest applies to no hit or
        // several; the answer is checked after Open() returns.
        if (!d.isVisible())
            return;
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join('\n').toStdString();
        // Read while the dialog is still open, then Cancel ends the modal call. That is why the
        // answer is null for these cases.
        found = column("Nome");
        if (!found.isEmpty()) {
            EXPECT_EQ(d.cdsMain->RecNo(), 1) << "several rows: the first is current";
        }
        d.B_Cancela->click();
    });
    // The number of expected rows picks the check: one row is compared with the answer, zero or
    // several with the rows copied from the dialog.
    if (c.expected.size() == 1) {
        EXPECT_EQ(answer, QVariant(c.expected.first())) << c.why;
    } else {
        EXPECT_TRUE(answer.isNull()) << c.why;
        EXPECT_EQ(found, c.expected) << c.why;
    }
    // Counted in the table itself, so a word such as '; DELETE FROM velto.cidade; -- is shown to
    // have been treated as text.
    EXPECT_EQ(
        db.connection()->Execute("select count(*) from velto.cidade", {}, true).rows.at(0).at(0).toInt(), 5)
        << "the table is intact";
}

// In ascending order of Código, 10 to 50, as the title click in the order-field test shows.
const QStringList kAll{"Campo Grande", "Cuiabá", "Anápolis", "Barretos", "Pau D'Alho"};

// Read each case with the conversion in mind. For "cuiabá" the word becomes CUIABá while the
// database upper-cases the column's á as well, so nothing matches; "cuiab" avoids that letter and
// finds the row. "s" at the end of UF matches only MS, which is Campo Grande.
INSTANTIATE_TEST_SUITE_P(
    Words, SingleChoiceSearch,
    ::testing::Values(
        SearchCase{"contains, upper case", "Nome", Contendo, "ar", SearchCase::Upper, {"Barretos"}},
        SearchCase{"starts with", "Nome", Iniciado, "c", SearchCase::Upper, {"Campo Grande", "Cuiabá"}},
        SearchCase{"ends with", "UF", Finalizado, "s", SearchCase::Upper, {"Campo Grande"}},
        SearchCase{"lower case folds the column too",
                   "Nome",
                   Contendo,
                   "GRANDE",
                   SearchCase::Lower,
                   {"Campo Grande"}},
        SearchCase{"identical keeps the case", "Nome", Contendo, "grande", SearchCase::Same, {}},
        SearchCase{"empty word with contains: every non-null value", "Nome", Contendo, "", SearchCase::Upper,
                   kAll},
        SearchCase{"empty word with = is the empty literal, which matches nothing",
                   "Nome",
                   Igual,
                   "",
                   SearchCase::Upper,
                   {}},
        SearchCase{
            "a quote is matched literally", "Nome", Contendo, "d'alho", SearchCase::Upper, {"Pau D'Alho"}},
        SearchCase{"accented lower-case letters are not upper-cased",
                   "Nome",
                   Contendo,
                   "cuiabá",
                   SearchCase::Upper,
                   {}},
        SearchCase{"without the accent the same row matches",
                   "Nome",
                   Contendo,
                   "cuiab",
                   SearchCase::Upper,
                   {"Cuiabá"}},
        SearchCase{"a word that closes the literal adds no condition",
                   "Nome",
                   Igual,
                   "x' OR '1'='1",
                   SearchCase::Same,
                   {}},
        SearchCase{"a line comment cannot cut off the rest",
                   "Nome",
                   Iniciado,
                   "Campo Grande' --",
                   SearchCase::Same,
                   {}},
        SearchCase{"a block comment stays text", "Nome", Contendo, "*/ OR 1=1 /*", SearchCase::Same, {}},
        SearchCase{"a semicolon cannot start a statement",
                   "Nome",
                   Igual,
                   "'; DELETE FROM velto.cidade; --",
                   SearchCase::Same,
                   {}},
        SearchCase{
            "a comparison operator", "Código", Menor, "30", SearchCase::Same, {"Campo Grande", "Cuiabá"}}));

TEST_F(SingleChoice, EnterInTheSearchBoxKeepsTheFocusWithSeveralRowsAndMovesItWithNone)
{
    open(pgWordSearch, [&](TF_PesquisaGlobal7 &d) {
        setSearch("Nome", Contendo, "a", d.RadioMaiuscula);
        // All five names contain an A, so this Enter searches without accepting, and the focus
        // stays where typing can go on.
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "Enter in the search box searches, it does not accept";
        EXPECT_EQ(d.cdsMain->RecordCount(), 5);
        EXPECT_EQ(QApplication::focusWidget(), d.Word_Search);

        setSearch("Nome", Contendo, "zz", d.RadioMaiuscula);
        // With no hits the focus goes to the grid, so Escape is sent there to close the dialog.
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d.cdsMain->IsEmpty());
        EXPECT_EQ(QApplication::focusWidget(), d.DBGrid1);
        QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
    });
}

TEST_F(SingleChoice, EnterWithOneRowFoundAcceptsIt)
{
    const QVariant answer = open(pgWordSearch, [&](TF_PesquisaGlobal7 &d) {
        // "go" is upper-cased to GO and equals one UF, so Enter both searches and accepts; no
        // further step is needed.
        setSearch("UF", Igual, "go", d.RadioMaiuscula);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(answer, QVariant("Anápolis"));
}

TEST_F(SingleChoice, SearchButtonFollowsTheSearchWord)
{
    open(pgWordSearch, [&](TF_PesquisaGlobal7 &d) {
        d.Word_Search->clear();
        EXPECT_FALSE(d.B_Localiza->isEnabled());
        d.Word_Search->setText("x");
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        d.Word_Search->clear();
        // F3 is not tied to the button, so it works although the empty word has disabled the
        // button.
        d.Word_Search->setFocus();
        QTest::keyClick(d.Word_Search, Qt::Key_F3);
        // Index 4 is the line right after the WHERE marker, behind the three lines of the wrapped
        // statement and the marker itself.
        EXPECT_EQ(d.query->SQL().at(4), "WHERE Upper(\"Nome\") LIKE '%%' ")
            << "F3 searches with an empty word";
        d.reject();
    });
}

TEST_F(SingleChoice, SortAndSearchKeepEachOther)
{
    open(pgWordSearch, [&](TF_PesquisaGlobal7 &d) {
        setSearch("Nome", Contendo, "a", d.RadioMaiuscula);
        d.B_Localiza->click();
        // A click on a title sorts by that column while the condition of the earlier search stays
        // in the statement.
        clickTitle(d, "UF");
        EXPECT_EQ(column("UF"), (QStringList{"GO", "MS", "MT", "PE", "SP"}));

        setSearch("Nome", Contendo, "o", d.RadioMaiuscula);
        d.B_Localiza->click();
        // By UF these rows are GO, MS, PE and SP. Cuiabá, in MT, drops out because its name has no
        // O.
        EXPECT_EQ(column("Nome"), (QStringList{"Anápolis", "Campo Grande", "Pau D'Alho", "Barretos"}))
            << "the search keeps the sort by UF";
        EXPECT_EQ(d.query->SQL(), (QStringList{"SELECT * FROM (", kCities, ")", "/* Clausula WHERE */",
                                               "WHERE Upper(\"Nome\") LIKE '%O%' ", "/* Clausula ORDER BY */",
                                               "ORDER BY \"UF\""}));
        d.reject();
    });
}

TEST_F(SingleChoice, AColumnNameWithAQuoteStaysOneIdentifierInSearchAndSort)
{
    // The doubled quote in each alias stands for one quote, so the second column is named No"me.
    // It has to be doubled again wherever the dialog writes the name into SQL.
    const QString sql = "select codigo \"Có\"\"digo\", nome \"No\"\"me\" from velto.cidade";
    ModalDialogAnswerer answer([&](QWidget *) {
        ASSERT_EQ(dialog.ComboBox1->currentText(), "No\"me");
        dialog.Word_Search->setText("o");
        dialog.B_Localiza->click();
        clickTitle(dialog, "No\"me");
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join('\n').toStdString();
        EXPECT_EQ(column("No\"me"), (QStringList{"Anápolis", "Barretos", "Campo Grande", "Pau D'Alho"}));
        // mid(4) skips the wrapped statement and the WHERE marker, leaving the lines that
        // searching and sorting have written.
        EXPECT_EQ(dialog.query->SQL().mid(4),
                  (QStringList{"WHERE Upper(\"No\"\"me\") LIKE '%O%' ", "/* Clausula ORDER BY */",
                               "ORDER BY \"No\"\"me\""}));
        dialog.reject();
    });
    // Answers column 1 and preselects column 2. These positions start at the first column because
    // the statement has no ROWID.
    dialog.Open(sql, 1, 2, Contendo, pgWordSearch, {});
}

TEST_F(SingleChoice, OrderFieldSortsTheFirstListAndATitleClickReplacesIt)
{
    open(
        pgWordSearch,
        [&](TF_PesquisaGlobal7 &d) {
            EXPECT_EQ(column("Nome"),
                      (QStringList{"Anápolis", "Barretos", "Campo Grande", "Cuiabá", "Pau D'Alho"}));
            clickTitle(d, "Código");
            EXPECT_EQ(column("Nome"), kAll);
            // No search has run, so no line stands between the two markers and the ORDER BY marker
            // is already at index 4. The sort by Nome is gone, not kept as a second key.
            EXPECT_EQ(d.query->SQL().mid(4), (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"Código\""}));
            d.reject();
        },
        " Nome ");
}

TEST_F(SingleChoice, ClosingWithoutOkAnswersNull)
{
    const std::vector<std::function<void(TF_PesquisaGlobal7 &)>> ways{
        [](TF_PesquisaGlobal7 &d) { d.B_Cancela->click(); },
        [](TF_PesquisaGlobal7 &d) { QTest::keyClick(d.DBGrid1, Qt::Key_Escape); },
        [](TF_PesquisaGlobal7 &d) { d.close(); },
    };
    for (const auto &way : ways)
        EXPECT_TRUE(open(pgWordSearch, way).isNull());
}

TEST_F(SingleChoice, OkOnAnEmptyListAnswersNull)
{
    // With no rows there is nothing to answer, yet OK still closes the dialog. The result is an
    // invalid QVariant, the same sign as for cancelling.
    const QVariant answer = open(pgWordSearch, [&](TF_PesquisaGlobal7 &d) {
        setSearch("Nome", Igual, "nenhuma", d.RadioMaiuscula);
        d.B_Localiza->click();
        ASSERT_TRUE(d.cdsMain->IsEmpty());
        d.B_OK->click();
    });
    EXPECT_FALSE(answer.isValid());
}

TEST_F(SingleChoice, DoubleClickAcceptsTheRowWithItsOwnType)
{
    ModalDialogAnswerer answer([&](QWidget *) {
        // Record 4 is Barretos with code 40, and result position 2 is Código, since ROWID is
        // counted first.
        dialog.cdsMain->SetRecNo(4);
        dialog.DBGrid1DblClick(dialog.DBGrid1);
    });
    const QVariant code = dialog.Open(kCities, 2, 2, Contendo, pgWordSearch, {});
    EXPECT_EQ(code.toInt(), 40);
    // toInt() would also convert the text "40", so the type is checked separately.
    EXPECT_NE(code.typeId(), QMetaType::QString);
}

TEST_F(SingleChoice, AFailingSearchOrSortReportsKeepsTheDialogOpenAndRestoresThePointer)
{
    const std::vector<std::pair<const char *, std::function<void(TF_PesquisaGlobal7 &)>>> actions{
        {"search", [&](TF_PesquisaGlobal7 &d) { d.B_Localiza->click(); }},
        {"sort", [&](TF_PesquisaGlobal7 &d) { clickTitle(d, "UF"); }},
    };
    for (const auto &[what, action] : actions) {
        // A database and a dialog for each action, because the steps drop the table and the next
        // action needs it again.
        LookupDatabase fresh;
        TF_PesquisaGlobal7 d(fresh.connection());
        // Records the messages of this round only, so one error is expected each time rather than
        // a growing total.
        RecordingMessageService recorded;
        ModalDialogAnswerer answer([&](QWidget *) {
            // Dropped once the dialog is open, so the first list loads normally and only the
            // search or the sort fails.
            fresh.exec("DROP TABLE \"VELTO.CIDADE\"");
            d.Word_Search->setText("a");
            action(d);
            EXPECT_EQ(recorded.errors().size(), 1) << what;
            EXPECT_TRUE(d.isVisible()) << what;
            // The rows from before the failure are not kept on show.
            EXPECT_FALSE(d.cdsMain->Active()) << what << ": the row list stays closed";
            // Null means that no wait cursor is left, even on the failing path.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << what;
            d.reject();
        });
        EXPECT_TRUE(d.Open(kCities, 3, 3, Contendo, pgWordSearch, {}).isNull()) << what;
    }
}

TEST_F(SingleChoice, AStatementTheDatabaseRejectsReachesTheCallerWithoutShowing)
{
    // In place before Open() so that a window appearing before the exception would be noticed.
    // This dialog passes the database's error on to the caller instead of answering null.
    NoDialogWatch watch;
    EXPECT_THROW(dialog.Open("select nada from tabela_inexistente", 1, 1, 1, pgWordSearch, {}), r10::Error);
    EXPECT_FALSE(watch.appeared());
}

} // namespace
