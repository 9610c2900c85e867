/*
 * Runs a caller's SELECT in a modal grid and answers one field of the row the user accepts. Open
 * loads the statement, opens the rows, prepares or hides the search row and then waits in exec.
 * During that wait a search or a title click takes the statement's current lines, replaces its own
 * region of them and reopens the rows, so a filter and a sort order can stand side by side. Tag
 * carries the chosen style from Open to the show handler, which picks the first focus by it.
 */
#include "lookup/C_PesquisaGlobal7.h"

#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "framework/HandlerGuard.h"
#include "lookup/LookupGridModel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace r10::lookup {

using r10::framework::connectGuarded;
using r10::framework::guarded;

TF_PesquisaGlobal7::TF_PesquisaGlobal7(r10::data::Connection *connection, QWidget *parent)
    : LookupDialogBase(connection, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    SetClientSize(506, 360);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    // The designed row is tight: the three fields and the case options fill the 506 pixels,
    // so the options get exactly what the fields leave and never widen the dialog.
    constexpr int kRowLeft = 2;
    constexpr int kGap = 1;
    auto *cases = new QWidget(Panel1);
    cases->setObjectName(QStringLiteral("Panel1Cases"));
    // The left margin and the three gaps between the four widgets take 2 + 3 * 1 = 5 pixels, so
    // the fields and the options share the other 501.
    cases->setFixedWidth(506 - kRowLeft - ComboBox1->width() - ComboBox2->width() - Word_Search->width() -
                         3 * kGap);
    auto *caseColumn = new QVBoxLayout(cases);
    caseColumn->setContentsMargins(0, 0, 0, 0);
    caseColumn->setSpacing(0);
    caseColumn->addWidget(RadioMaiuscula);
    caseColumn->addWidget(RadioMinuscula);
    caseColumn->addWidget(RadioIdentico);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(kRowLeft, 1, 0, 1);
    row->setSpacing(kGap);
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search);
    row->addWidget(cases);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new LookupGridModel(cdsMain, DBGrid1);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont titleFont = DBGrid1->horizontalHeader()->font();
    titleFont.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titleFont);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport has to map it;
    // mapping from the grid itself would be off by the height of the titles.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    LinkCursor(DBGrid1, cdsMain);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildToolStrip());
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    setTabOrder(RadioIdentico, DBGrid1);

    // Set before any statement is opened, so that the first opening already gives the grid its
    // columns.
    cdsMain->AfterOpen = [this](r10::data::DataSet &) { cdsMainAfterOpen(); };
    WatchGridDoubleClicks();
    connectGuarded(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   [this](int column) { DBGrid1TitleClick(column); });
}

QAbstractScrollArea *TF_PesquisaGlobal7::Grid() const
{
    return DBGrid1;
}

// Goes through the virtual handler, so an override of DBGrid1DblClick takes effect here too.
void TF_PesquisaGlobal7::GridDblClick()
{
    DBGrid1DblClick(DBGrid1);
}

QVariant TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField_, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    cdsMain->Close();
    query->SetSQL(singleChoiceStatement(SQL, OrderField));
    cdsMain->Open();

    if (Style == pgWordSearch) {
        SetLocalizaVisible(true);
        Panel1->show();
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(cdsMain->FieldNames());
        int rowIdEntry = -1;
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                rowIdEntry = i;
        // DefaultField is 1-based and counts the statement's fields with ROWID included, so the
        // choice is made before that entry goes. With ROWID, CODE, NAME and DefaultField 2, index
        // 1 is CODE, and CODE stays selected after the removal; removing first would have selected
        // NAME.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // Removing an entry before the preselected one keeps the same column selected.
        if (rowIdEntry >= 0)
            ComboBox1->removeItem(rowIdEntry);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Tag = 1;
    } else {
        SetLocalizaVisible(false);
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    // The rows are released however the call ends.
    struct CloseRows
    {
        r10::data::ClientDataSet *rows;
        ~CloseRows() { rows->Close(); }
    } closeRows{cdsMain};
    // The answer is built before closeRows is destroyed, so the field is still read from open
    // rows. ResultField_ is 1-based and Fields counts from 0: 1 reads Fields(0).
    if (exec() == QDialog::Accepted && cdsMain->Active() && !cdsMain->IsEmpty())
        return cdsMain->Fields(ResultField_ - 1).Value();
    return QVariant();
}

void TF_PesquisaGlobal7::showEvent(QShowEvent *event)
{
    LookupDialogBase::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must not move the focus again.
    if (!event->spontaneous())
        guarded([this] { FormShow(this); });
}

void TF_PesquisaGlobal7::FormShow(QObject *)
{
    if (Tag == 1) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

// Starts from the statement as it stands, so a sort order chosen earlier is kept, and replaces the
// previous search condition instead of adding to it. The row count rule comes last because it has
// to see the reopened rows.
void TF_PesquisaGlobal7::B_LocalizaClick(QObject *)
{
    QStringList lines = query->SQL();
    replaceWhereRegion(lines, SearchWhereLine());
    query->SetSQL(lines);
    ReopenRows();
    ApplyRowCountRule();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    // The grid leaves ROWID out, so a grid column is not a field index: with ROWID, CODE, NAME a
    // click on column 0 must sort by CODE, which is field 1. The binding gives the right name.
    const QString fieldName = m_model->Binding(column);
    QStringList lines = query->SQL();
    replaceOrderByRegion(lines, fieldName);
    query->SetSQL(lines);
    ReopenRows();
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    // ROWID columns serve the statement, not the user.
    QStringList shown;
    for (const QString &name : cdsMain->FieldNames())
        if (name.toUpper() != QLatin1String("ROWID"))
            shown << name;
    // Rebinding resets the grid; the same columns again keep the view's widths.
    if (m_model->Bindings() != shown)
        m_model->SetBindings(shown);
}

void TF_PesquisaGlobal7::DBGrid1DblClick(QObject *)
{
    B_OKClick(B_OK);
}

void TF_PesquisaGlobal7::DBGrid3D1DblClick(QObject *)
{
    B_OKClick(B_OK);
}

} // namespace r10::lookup
