// Both lookup dialogs as a person sees and drives them: their designed geometry, captions that
// fit, the grid's colours as painted, double clicks, title clicks and the Enter keys.

#include "LookupDatabase.h"
#include "LookupTestSupport.h"
#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "lookup/LookupGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using r10::framework::testing::ModalDialogAnswerer;
using r10::framework::testing::RecordingMessageService;
using r10::framework::testing::saveReviewPicture;
using namespace r10::lookup;
using Multi = TF_PesquisaGlobal7Report;
using Single = TF_PesquisaGlobal7;

namespace {

const QString kCities = LookupDatabase::citiesSql();
const QString kTickedCities = LookupDatabase::tickedCitiesSql();
constexpr int kContendo = 3;

// Members are built in declaration order, so db has its connection open before the dialogs take
// the pointer, and they are destroyed before it. Each test gets a new fixture and with it a new
// database file.
class LookupWindows : public ::testing::Test
{
protected:
    // The steps are handed over before Open is called, because they run while Open is still
    // waiting on the dialog. What Open returns is the dialog's answer after those steps.
    QVariant openSingle(const std::function<void(Single &)> &steps)
    {
        ModalDialogAnswerer answer([&](QWidget *) {
            // Focus checks and key clicks depend on the dialog being the active window, so the
            // steps wait for that. The callback's widget is ignored in favour of the fixture's own
            // object, which gives the steps its typed members.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&single));
            steps(single);
        });
        return single.Open(kCities, 3, 3, kContendo, pgWordSearch, {});
    }

    // The statement and the multiple-choice flag are set before each Open, since a test may open
    // the same dialog object twice. The caller owns the returned list; a rejected dialog gives
    // null.
    std::unique_ptr<QStringList> openMulti(const QString &sql, const std::function<void(Multi &)> &steps)
    {
        multi.parametrosPesquisa.Sql = sql;
        multi.parametrosPesquisa.utilizaMultiplasSelecao = true;
        ModalDialogAnswerer answer([&](QWidget *) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&multi));
            steps(multi);
        });
        return multi.Open();
    }

    LookupDatabase db;
    RecordingMessageService messages;
    Single single{db.connection()};
    Multi multi{db.connection()};
};

// ---------------------------------------------------------------------------------------------
// Geometry and captions

// A designed control: its size where the design gives one (-1: left to the layout).
struct Designed
{
    // Matched against the widget's objectName, not the name of the C++ member.
    const char *name;
    int width, height;
};

// The control's rectangle in the dialog's client coordinates.
QRect placeOf(const QWidget *w, const QWidget *dialog)
{
    // Controls sit in nested panels, so geometry() would give positions relative to different
    // parents. mapTo brings them all to one origin and needs the dialog to be an ancestor of w.
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

// A missing control fails the assertion and returns from this helper only: the rest of the table
// is left unchecked, while the calling test goes on.
void expectDesignedSizes(QDialog &d, const QList<Designed> &table)
{
    for (const Designed &c : table) {
        SCOPED_TRACE(c.name);
        auto *w = d.findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        if (c.width >= 0) {
            EXPECT_EQ(w->width(), c.width);
        }
        if (c.height >= 0) {
            EXPECT_EQ(w->height(), c.height);
        }
        // Checked even for controls whose size is left to the layout, so a -1 entry still has to
        // be visible and inside the dialog.
        EXPECT_TRUE(d.rect().contains(placeOf(w, &d))) << "cut off by the dialog's edge";
    }
}

// Every visible caption is drawn whole in its control, in the control's own font.
void expectCaptionsFit(QDialog &d)
{
    for (QToolButton *b : d.findChildren<QToolButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        // The ampersand marks the access key and is not drawn, so leaving it in would measure the
        // caption too wide.
        QString shown = b->text();
        shown.remove(QLatin1Char('&'));
        // The flat button keeps a few pixels of frame on each side.
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(shown) + 6, b->width()) << shown.toStdString();
    }
    for (QAbstractButton *b : d.findChildren<QAbstractButton *>()) {
        // Tool buttons were measured above with their own frame allowance; the size hint is the
        // yardstick for the other buttons.
        if (!b->isVisible() || qobject_cast<QToolButton *>(b))
            continue;
        SCOPED_TRACE(b->text().toStdString());
        // Box or circle, gap and text: what the button needs to show its caption whole.
        EXPECT_LE(b->sizeHint().width(), b->width());
        // The height may fall two pixels short of the hint, so a hint of 19 passes in a control 17
        // high. The width gets no such allowance.
        EXPECT_LE(b->sizeHint().height(), b->height() + 2);
        // geometry() is relative to the parent, so it is compared with the parent's own rect,
        // which starts at 0,0.
        const QRect inParent = b->geometry();
        EXPECT_TRUE(b->parentWidget()->rect().contains(inParent)) << "outside its panel";
    }
    for (QComboBox *box : d.findChildren<QComboBox *>()) {
        if (!box->isVisible())
            continue;
        // The style reports the room left for text once the frame and the arrow are taken off.
        // Each item is measured against it, not just the current one, because the user can pick
        // any of them.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i)
            EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->itemText(i)), field.width())
                << box->objectName().toStdString() << ": " << box->itemText(i).toStdString();
    }
}

// Left to right in this order, each starting where the one before ends or later.
void expectLeftToRight(QDialog &d, const QList<QWidget *> &row)
{
    // QRect::right() is the last pixel inside the rectangle. A control 65 wide at x 0 has right()
    // 64, so its neighbour may start at 65 but not at 64. A row with fewer than two widgets passes
    // without a check.
    for (qsizetype i = 1; i < row.size(); ++i)
        EXPECT_GE(placeOf(row[i], &d).left(), placeOf(row[i - 1], &d).right() + 1)
            << row[i]->objectName().toStdString();
}

TEST_F(LookupWindows, SingleChoiceDialogIsLaidOutAsDesignedAndItsCaptionsFit)
{
    openSingle([&](Single &d) {
        // geometry() leaves out the window frame, so both the position and the size are those of
        // the client area.
        EXPECT_EQ(d.geometry(), QRect(209, 128, 506, 360)) << "client area and designed place";
        // The three bands fill the height exactly: 37 for the tool bar and 54 for the search row
        // leave 269 of the 360 pixels to the grid.
        expectDesignedSizes(d, {{"Panel_ToolBar", 506, 37},
                                {"Panel_TopToolBar", -1, 5},
                                {"ToolBar2", -1, 26},
                                {"B_OK", 65, 26},
                                {"B_Cancela", 65, 26},
                                {"B_Localiza", 65, 26},
                                {"Panel1", 506, 54},
                                {"ComboBox1", 145, -1},
                                {"ComboBox2", 81, -1},
                                {"Word_Search", 196, -1},
                                {"RadioMaiuscula", -1, -1},
                                {"RadioMinuscula", -1, -1},
                                {"RadioIdentico", -1, -1},
                                {"DBGrid1", 506, 360 - 37 - 54}});
        EXPECT_FALSE(d.B_Tabela->isVisible());
        // The tops show that the bands follow each other without a gap, the grid starting at 91;
        // the size table alone would not reveal a shifted panel.
        EXPECT_EQ(placeOf(d.Panel1, &d).top(), 37);
        EXPECT_EQ(placeOf(d.DBGrid1, &d).top(), 37 + 54);
        expectLeftToRight(d, {d.B_OK, d.B_Cancela, d.B_Localiza});
        expectLeftToRight(d, {d.ComboBox1, d.ComboBox2, d.Word_Search, d.RadioMaiuscula});
        // The case options one below the other, inside the row's panel.
        EXPECT_LT(placeOf(d.RadioMaiuscula, &d).bottom(), placeOf(d.RadioMinuscula, &d).top());
        EXPECT_LT(placeOf(d.RadioMinuscula, &d).bottom(), placeOf(d.RadioIdentico, &d).top());
        for (QWidget *w : {static_cast<QWidget *>(d.ComboBox1), static_cast<QWidget *>(d.Word_Search),
                           static_cast<QWidget *>(d.RadioMaiuscula), static_cast<QWidget *>(d.RadioIdentico)})
            EXPECT_TRUE(placeOf(d.Panel1, &d).contains(placeOf(w, &d))) << w->objectName().toStdString();
        expectCaptionsFit(d);
        EXPECT_FALSE(saveReviewPicture(&d, QStringLiteral("lookup-single")).isEmpty());
        d.reject();
    });
}

TEST_F(LookupWindows, MultiChoiceDialogIsLaidOutAsDesignedAndItsCaptionsFit)
{
    openMulti(LookupDatabase::destinationsSql(), [&](Multi &d) {
        EXPECT_EQ(d.geometry(), QRect(209, 128, 526, 380)) << "client area and designed place";
        // Panel3 takes 87 of the 526 pixels of width and leaves 439 to Panel4 and the panels sized
        // like it. In height, 37, 57 and the 25 of the selection bar leave 261 for the grid.
        expectDesignedSizes(d, {{"Panel_ToolBar", 526, 37},
                                {"Panel_TopToolBar", -1, 5},
                                {"ToolBar2", -1, 26},
                                {"B_OK", 65, 26},
                                {"B_Cancela", 65, 26},
                                {"B_Localiza", 65, 26},
                                {"Panel1", 526, 57},
                                {"Panel3", 87, 57},
                                {"Panel4", 526 - 87, 57},
                                {"Panel5", 526 - 87, 35},
                                {"ComboBox1", 145, -1},
                                {"ComboBox2", 81, -1},
                                {"Word_Search", 196, -1},
                                {"pnlAtivo", 526 - 87, -1},
                                {"chkAtivos", -1, -1},
                                {"chkInativos", -1, -1},
                                {"cxGrid1", 526, 380 - 37 - 57 - 25},
                                {"pnlMultiplasSelecao", 526, 25}});
        for (QToolButton *b : {d.b_SelecionarTodos, d.b_DesmarcarTodos, d.b_InverterSelecao}) {
            EXPECT_EQ(b->size(), QSize(28, 27)) << b->objectName().toStdString();
            EXPECT_FALSE(b->toolTip().isEmpty());
        }
        EXPECT_EQ(d.b_SelecionarTodos->toolTip(), QStringLiteral("Selecionar Todos"));
        EXPECT_EQ(d.b_DesmarcarTodos->toolTip(), QStringLiteral("Desmarcar Todos"));
        EXPECT_EQ(d.b_InverterSelecao->toolTip(), QStringLiteral("Inverter Seleção"));
        expectLeftToRight(d, {d.b_SelecionarTodos, d.b_DesmarcarTodos, d.b_InverterSelecao});
        // The last pixel column of a dialog 526 wide is 525, so this places the panel flush with
        // the right edge.
        EXPECT_EQ(placeOf(d.Panel3, &d).right(), 525) << "the case options on the right";
        EXPECT_EQ(placeOf(d.cxGrid1, &d).top(), 37 + 57);
        // Likewise 379 is the last pixel row of 380, which puts the selection bar at the very
        // bottom.
        EXPECT_EQ(placeOf(d.pnlMultiplasSelecao, &d).bottom(), 379);
        EXPECT_EQ(d.cxGrid1->columnWidth(Multi::grdColunSelecionado), 41);
        expectLeftToRight(d, {d.B_OK, d.B_Cancela, d.B_Localiza});
        expectLeftToRight(d, {d.ComboBox1, d.ComboBox2, d.Word_Search});
        expectLeftToRight(d, {d.chkAtivos, d.chkInativos});
        for (QWidget *w : {static_cast<QWidget *>(d.ComboBox1), static_cast<QWidget *>(d.Word_Search)})
            EXPECT_TRUE(placeOf(d.Panel5, &d).contains(placeOf(w, &d))) << w->objectName().toStdString();
        EXPECT_GE(placeOf(d.pnlAtivo, &d).top(), placeOf(d.Panel5, &d).bottom());
        for (QWidget *w : {static_cast<QWidget *>(d.RadioMaiuscula), static_cast<QWidget *>(d.RadioMinuscula),
                           static_cast<QWidget *>(d.RadioIdentico)})
            EXPECT_TRUE(placeOf(d.Panel3, &d).contains(placeOf(w, &d))) << w->objectName().toStdString();
        EXPECT_LT(placeOf(d.RadioMaiuscula, &d).bottom(), placeOf(d.RadioMinuscula, &d).top());
        EXPECT_LT(placeOf(d.RadioMinuscula, &d).bottom(), placeOf(d.RadioIdentico, &d).top());
        expectCaptionsFit(d);
        EXPECT_FALSE(saveReviewPicture(&d, QStringLiteral("lookup-multi")).isEmpty());
        d.reject();
    });
}

// ---------------------------------------------------------------------------------------------
// The grid as painted

struct Pixels
{
    int background = 0; // the expected background colour exactly
    int white = 0;      // near white
    int dark = 0;       // near black
    int red = 0;        // clearly red
    int total = 0;
};

// Cell coordinates are used directly as image pixels, so the shot must come from the same viewport
// at a device pixel ratio of 1. The tallies overlap: a white pixel on a white background counts in
// both background and white.
Pixels pixelsOfCell(const QImage &shot, QRect cell, const QColor &background)
{
    Pixels p;
    // Inside the cell, clear of the grid lines and the focus frame.
    cell = cell.adjusted(3, 3, -3, -3);
    // bottom() and right() still lie inside the rectangle, hence the inclusive limits.
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            ++p.total;
            p.background += c == background;
            p.white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            p.dark += c.red() < 60 && c.green() < 60 && c.blue() < 60;
            // The limits leave blended edge pixels out: pure red (255, 0, 0) counts, while a pink
            // (255, 128, 128) from smoothed text does not.
            p.red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    }
    return p;
}

TEST_F(LookupWindows, TheFocusedRowIsPaintedWhiteOnNavyAndInactiveRowsInRed)
{
    openMulti(LookupDatabase::destinationsSql(), [&](Multi &d) {
        // Without this box the list would hold no inactive row to look at. It is ticked before the
        // record is chosen, so that record 2 is counted in the longer list.
        d.chkInativos->setChecked(true); // UE, CHI, RUS (inactive), MI, EUA (inactive), DAV, ARG
        d.cdsMain->SetRecNo(2);          // CHI
        d.cxGrid1->setFocus();
        // The viewport is grabbed rather than the whole grid, so that the rectangles from
        // visualRect fit the image without an offset for the header. Focus and current row must be
        // set by now, as both affect the painting.
        const QImage shot = d.cxGrid1->viewport()->grab().toImage();
        EXPECT_FALSE(saveReviewPicture(d.cxGrid1, QStringLiteral("lookup-multi-grid")).isEmpty());
        // Columns count from 0 with the tick column first: SEL 0, Destino 1, Descrição 2.
        const int description = 2;
        auto cell = [&](int row) { return d.cxGrid1->visualRect(d.GridModel()->index(row, description)); };

        // Record numbers start at 1 and grid rows at 0, so record 2 is row 1.
        const Pixels focused = pixelsOfCell(shot, cell(1), QColor(10, 36, 106));
        EXPECT_GT(focused.background, focused.total / 2) << "navy background on the focused row";
        EXPECT_GT(focused.white, 10) << "white text on the focused row";
        // The navy has a blue of 106, above the limit of 60 for dark, so the background does not
        // count here and black text would show up.
        EXPECT_EQ(focused.dark, 0);

        const Pixels active = pixelsOfCell(shot, cell(0), QColor(Qt::white));
        EXPECT_GT(active.background, active.total / 2);
        EXPECT_GT(active.dark, 10) << "black text on an active row";
        EXPECT_EQ(active.red, 0);

        // Row 2 is RUS, whose ativo is 0. It is not the current row, so its background stays white
        // and only the text changes colour.
        const Pixels inactive = pixelsOfCell(shot, cell(2), QColor(Qt::white));
        EXPECT_GT(inactive.background, inactive.total / 2);
        EXPECT_GT(inactive.red, 10) << "red text on an inactive row";
        EXPECT_EQ(inactive.dark, 0);

        // The tick box of the focused row sits on the same navy.
        const Pixels tick =
            pixelsOfCell(shot, d.cxGrid1->visualRect(d.GridModel()->index(1, 0)), QColor(10, 36, 106));
        // Some navy is enough here, since the box itself covers part of the cell.
        EXPECT_GT(tick.background, 0);
        d.reject();
    });
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

// A double click on the grid's empty space under its last row.
void doubleClickBelowTheRows(QTableView *grid)
{
    const int rows = grid->model()->rowCount();
    // With rows, the click lands 20 pixels under the last one; without rows there is no rectangle
    // to start from, so it lands 20 pixels from the top.
    const int y = rows > 0 ? grid->visualRect(grid->model()->index(rows - 1, 1)).bottom() + 20 : 20;
    // A grid filled to the bottom would have no empty space to hit. The assertion then returns
    // from this helper without clicking, and the caller continues.
    ASSERT_LT(y, grid->viewport()->height());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->viewport()->width() / 2, y));
}

TEST_F(LookupWindows, ADoubleClickBelowTheRowsAnswersTheSingleChoiceDialog)
{
    // The steps neither accept nor reject, so the double click itself has to close the dialog.
    // Record 4 is the city with code 40, Barretos, although the click hits no row.
    EXPECT_EQ(openSingle([&](Single &d) {
                  d.cdsMain->SetRecNo(4);
                  doubleClickBelowTheRows(d.DBGrid1);
              }),
              QVariant("Barretos"));
    const QVariant none = openSingle([&](Single &d) {
        // No city name contains "zz", so the search leaves the list empty.
        d.Word_Search->setText("zz");
        d.B_Localiza->click();
        ASSERT_TRUE(d.cdsMain->IsEmpty());
        doubleClickBelowTheRows(d.DBGrid1);
        EXPECT_FALSE(d.isVisible()) << "the double click answered";
    });
    // The dialog was answered, not cancelled, yet there is no current row to take a value from, so
    // the result is an invalid QVariant.
    EXPECT_FALSE(none.isValid()) << "Null on an empty list";
}

TEST_F(LookupWindows, ADoubleClickBelowTheRowsTicksTheCurrentRowAndAccepts)
{
    const auto list = openMulti(kTickedCities, [&](Multi &d) {
        // Record 1 is ticked through the data set: Edit opens the record for change and Post
        // stores it, before the move to record 3 makes that one current.
        d.cdsMain->SetRecNo(1);
        d.cdsMain->Edit();
        d.cdsMain->FieldByName("SEL").SetAsInteger(1);
        d.cdsMain->Post();
        d.cdsMain->SetRecNo(3);
        doubleClickBelowTheRows(d.cxGrid1);
    });
    ASSERT_NE(list, nullptr);
    // Code 10 comes from the tick set by hand and code 30 from the double click, which shows that
    // it adds the current row without clearing earlier ticks.
    EXPECT_EQ(*list, (QStringList{"10", "30"}));

    const auto empty = openMulti(kTickedCities, [&](Multi &d) {
        d.Word_Search->setText("zz");
        d.B_Localiza->click();
        ASSERT_TRUE(d.cdsMain->IsEmpty());
        doubleClickBelowTheRows(d.cxGrid1);
        // Unlike the single-choice dialog, this one stays open on an empty list, so the steps must
        // reject it themselves, and that gives the null list.
        EXPECT_TRUE(d.isVisible()) << "no rows: nothing to tick or accept";
        d.reject();
    });
    EXPECT_EQ(empty, nullptr);
}

TEST_F(LookupWindows, ATitleClickInTheMultiChoiceGridNeitherSortsNorMovesTheCurrentRow)
{
    openMulti(kTickedCities, [&](Multi &d) {
        d.cdsMain->SetRecNo(4);
        const QStringList statement = d.query->SQL();
        // Listed by code, the names begin with Campo Grande; sorted by name they would begin with
        // Anápolis. A sort by the Nome column would therefore change this list.
        const QStringList order = columnValues(*d.cdsMain, "Nome");
        QHeaderView *header = d.cxGrid1->horizontalHeader();
        for (int section : {2, 1}) {
            // The click goes to the middle of the title, away from the edges where dragging
            // resizes the column. sectionViewportPosition already allows for horizontal scrolling.
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                       header->height() / 2));
            EXPECT_EQ(d.cdsMain->RecNo(), 4) << section;
            // Data set and grid are both checked, as each keeps its own current row: record 4 is
            // grid row 3.
            EXPECT_EQ(d.cxGrid1->currentIndex().row(), 3) << section;
        }
        EXPECT_EQ(d.query->SQL(), statement) << "no ORDER BY";
        EXPECT_EQ(columnValues(*d.cdsMain, "Nome"), order);
        d.reject();
    });
}

// Enter variants in the search box: only a plain Enter is the menu's key (search, then the
// focus to the grid when nothing was found); the others reach the box's key handler, which
// searches and leaves the focus where it is.
struct EnterCase
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // True where the focus must end up on the grid after a search without result, false where it
    // must stay in the search box.
    bool menuKey;
};

// Enter on the numeric keypad carries KeypadModifier by itself, so it still counts as plain; Shift
// or Ctrl on either key does not.
const EnterCase kEnterCases[] = {
    {Qt::Key_Return, Qt::NoModifier, true},
    {Qt::Key_Enter, Qt::KeypadModifier, true},
    {Qt::Key_Return, Qt::ShiftModifier, false},
    {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false},
    {Qt::Key_Return, Qt::ControlModifier, false},
};

// A template, because the dialogs are different types that share the member names Word_Search,
// query and cdsMain. The grid is passed in, as its member name differs between them.
template <typename Dialog> void expectEnterRules(Dialog &d, QWidget *grid)
{
    for (const EnterCase &c : kEnterCases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // A plain Enter in the round before has moved the focus to the grid, so each round puts it
        // back first. Otherwise the focus check for the next key would start from the wrong place.
        d.Word_Search->setFocus();
        d.Word_Search->setText("zz");
        QTest::keyClick(d.Word_Search, c.key, c.modifiers);
        // The typed "zz" appears in the statement in capitals between percent signs.
        EXPECT_TRUE(d.query->SQL().join('\n').contains("'%ZZ%'")) << "the search ran";
        EXPECT_TRUE(d.cdsMain->IsEmpty());
        EXPECT_EQ(QApplication::focusWidget(), c.menuKey ? grid : static_cast<QWidget *>(d.Word_Search));
        EXPECT_TRUE(d.isVisible());
    }
}

TEST_F(LookupWindows, OnlyAPlainEnterInTheSearchBoxIsTheMenuKey)
{
    openSingle([&](Single &d) {
        expectEnterRules(d, d.DBGrid1);
        d.reject();
    });
    openMulti(kTickedCities, [&](Multi &d) {
        expectEnterRules(d, d.cxGrid1);
        d.reject();
    });
    // Shift+Enter that finds one row still accepts it: the key handler searches.
    const QVariant one = openSingle([&](Single &d) {
        // Only Barretos contains "Barr". With a single match the search accepts the dialog by
        // itself, so these steps need no closing call.
        d.Word_Search->setText("Barr");
        QTest::keyClick(d.Word_Search, Qt::Key_Return, Qt::ShiftModifier);
    });
    EXPECT_EQ(one, QVariant("Barretos"));
}

// Counts pixels of the navy caption colour (and its anti-aliased shades).
int navyPixels(QWidget *w)
{
    const QImage shot = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Navy (0, 0, 128) passes with a difference of 128, and a half blend with white, about
            // (127, 127, 191), just passes with 64. Greys have equal parts and a difference of 0,
            // so they do not count.
            n += c.blue() - c.red() > 60 && c.blue() - c.green() > 60;
        }
    return n;
}

TEST_F(LookupWindows, TheDisabledSearchButtonLooksDisabled)
{
    openSingle([&](Single &d) {
        d.Word_Search->clear();
        ASSERT_FALSE(d.B_Localiza->isEnabled());
        // A palette keeps separate colours for the disabled state. This checks the configured
        // colour, and the pixel count after it checks what is really painted.
        EXPECT_NE(d.B_Localiza->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0, 0, 128));
        EXPECT_EQ(navyPixels(d.B_Localiza), 0) << "greyed, not navy";
        // Taken before any text is typed, because the button is enabled again from then on.
        EXPECT_FALSE(saveReviewPicture(d.Panel_ToolBar, QStringLiteral("lookup-toolbar-disabled")).isEmpty());
        d.Word_Search->setText("a");
        ASSERT_TRUE(d.B_Localiza->isEnabled());
        // The same count must now find navy, which proves that the zero above came from the
        // disabled state and not from a caption that is never navy.
        EXPECT_GT(navyPixels(d.B_Localiza), 20) << "navy when usable";
        EXPECT_GT(navyPixels(d.B_OK), 10);
        d.reject();
    });
}

} // namespace
