/*
 * Runs a caller's SELECT in a modal grid and answers a list of field values, taken from the ticked
 * rows or from the current row. Open reads its settings from parametrosPesquisa, opens the rows,
 * lays out the columns and waits in exec; showing the dialog starts a first search at once. Each
 * search rebuilds the statement from the caller's text before adding its conditions, so they do
 * not pile up. Ticks live in the SEL field of the rows, where the buttons and a double click write
 * them and CollectResult reads them. The parameters must therefore survive until the answer is
 * collected.
 */
#include "lookup/C_PesquisaGlobal7Report.h"

#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "framework/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace r10::lookup {

using r10::framework::connectGuarded;
using r10::framework::guarded;

namespace {

const QColor kSelectedBackground(10, 36, 106);

// The tick box is drawn black on white on every row: the current row's white text would make
// its tick white on the white box.
class TickDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the palette from the model's colours, so the fixed colours have to
        // follow it. Both colour groups are set to keep the box the same when the window loses
        // focus.
        QStyledItemDelegate::initStyleOption(option, index);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setColor(group, QPalette::Text, Qt::black);
            option->palette.setColor(group, QPalette::WindowText, Qt::black);
            option->palette.setColor(group, QPalette::Base, Qt::white);
        }
    }
};
const QColor kInactiveText(255, 0, 0);

// Ticked, unticked and half-ticked boxes for the three selection buttons.
QIcon tickIcon(int state)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(0, 0, 128), 1.4));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 11, 11);
    if (state == 1) {
        p.drawLine(QPointF(4.5, 8), QPointF(7, 11));
        p.drawLine(QPointF(7, 11), QPointF(11.5, 4.5));
    } else if (state == 2) {
        // The outline runs from 2 to 13, so the inside starts at 3 and is 10 pixels wide; 5 of
        // them make the left half.
        p.fillRect(QRect(3, 3, 5, 10), QColor(0, 0, 128));
    }
    return QIcon(pm);
}

QToolButton *pictureButton(int state, const QString &hint, const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(tickIcon(state));
    b->setAutoRaise(true);
    b->setFixedSize(28, 27);
    b->setToolTip(hint);
    return b;
}

QFrame *panel(const char *name, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

} // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(r10::data::Connection *connection, QWidget *parent)
    : LookupDialogBase(connection, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    SetClientSize(526, 380);

    Panel1 = panel("Panel1", this);
    Panel1->setFixedHeight(57);
    Panel4 = panel("Panel4", Panel1);
    Panel5 = panel("Panel5", Panel4);
    Panel5->setFixedHeight(35);
    auto *searchRow = new QHBoxLayout(Panel5);
    // The three fields fit the 439 pixels left of the case options; wider margins would push
    // the dialog past its designed width.
    searchRow->setContentsMargins(4, 5, 0, 4);
    searchRow->setSpacing(3);
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(ComboBox2);
    searchRow->addWidget(Word_Search);
    searchRow->addStretch(1);

    pnlAtivo = panel("pnlAtivo", Panel4);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *statusRow = new QHBoxLayout(pnlAtivo);
    statusRow->setContentsMargins(6, 0, 4, 0);
    statusRow->addWidget(chkAtivos);
    statusRow->addWidget(chkInativos);
    statusRow->addStretch(1);

    auto *left = new QVBoxLayout(Panel4);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(Panel5);
    left->addWidget(pnlAtivo);
    left->addStretch(1);

    Panel3 = panel("Panel3", Panel1);
    // Leaves 526 - 87 = 439 pixels for the search fields in Panel4.
    Panel3->setFixedWidth(87);
    auto *cases = new QVBoxLayout(Panel3);
    cases->setContentsMargins(2, 2, 2, 2);
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);

    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(Panel4, 1);
    top->addWidget(Panel3);

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model = new LookupGridModel(cdsMain, cxGrid1);
    // The columns must exist before the view is told to size and hide them below, so their number
    // is fixed here instead of following the statement. Columns without a field are hidden in
    // Open.
    m_model->SetColumnCount(GridColumnCount);
    m_model->SetTickColumn(grdColunSelecionado);
    m_model->CustomDrawCell = [this](int row, bool selected, QColor &text, QColor &background) {
        cxGrid1DBTableView1CustomDrawCell(row, selected, text, background);
    };
    cxGrid1->setModel(m_model);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The focused row is painted by the row colours, not by the view's selection.
    cxGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    // This grid never sorts, and a title click must not select a column: that would move the
    // current row to the top visible one.
    cxGrid1->horizontalHeader()->setSectionsClickable(false);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(18);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->setColumnWidth(grdColunSelecionado, 41);
    // A view does not take ownership of its delegates, so the grid is made the parent to have it
    // deleted along with the grid.
    cxGrid1->setItemDelegateForColumn(grdColunSelecionado, new TickDelegate(cxGrid1));
    // Never shown, but bound to the flag field so that the row colours can read the flag through
    // the model.
    cxGrid1->setColumnHidden(grdAtivo, true);
    LinkCursor(cxGrid1, cdsMain, CursorLink::CurrentOnly);

    pnlMultiplasSelecao = panel("pnlMultiplasSelecao", this);
    pnlMultiplasSelecao->setFixedHeight(25);
    b_SelecionarTodos =
        pictureButton(1, QStringLiteral("Selecionar Todos"), "b_SelecionarTodos", pnlMultiplasSelecao);
    b_DesmarcarTodos =
        pictureButton(0, QStringLiteral("Desmarcar Todos"), "b_DesmarcarTodos", pnlMultiplasSelecao);
    b_InverterSelecao =
        pictureButton(2, QStringLiteral("Inverter Seleção"), "b_InverterSelecao", pnlMultiplasSelecao);
    auto *bar = new QHBoxLayout(pnlMultiplasSelecao);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(0);
    bar->addWidget(b_SelecionarTodos);
    bar->addWidget(b_DesmarcarTodos);
    bar->addWidget(b_InverterSelecao);
    bar->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildToolStrip());
    layout->addWidget(Panel1);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(pnlMultiplasSelecao);
    setTabOrder(RadioIdentico, chkAtivos);
    setTabOrder(chkAtivos, chkInativos);
    setTabOrder(chkInativos, cxGrid1);

    // Connected after chkAtivos got its initial tick, so building the dialog starts no search. The
    // toggled signal also fires for changes made by code, which matters in FormShow.
    connectGuarded(chkAtivos, &QCheckBox::toggled, this, [this] { chkAtivosClick(chkAtivos); });
    connectGuarded(chkInativos, &QCheckBox::toggled, this, [this] { chkInativosClick(chkInativos); });
    WatchGridDoubleClicks();
    connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this,
                   [this] { b_SelecionarTodosClick(b_SelecionarTodos); });
    connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this,
                   [this] { b_DesmarcarTodosClick(b_DesmarcarTodos); });
    connectGuarded(b_InverterSelecao, &QToolButton::clicked, this,
                   [this] { b_InverterSelecaoClick(b_InverterSelecao); });

    // A virtual call from a constructor runs this class's version, even when a subclass overrides
    // FormCreate.
    FormCreate(this);
}

QAbstractScrollArea *TF_PesquisaGlobal7Report::Grid() const
{
    return cxGrid1;
}

void TF_PesquisaGlobal7Report::GridDblClick()
{
    cxGrid1DBTableView1DblClick(cxGrid1);
}

void TF_PesquisaGlobal7Report::FormCreate(QObject *)
{
    LimpaParametros();
}

void TF_PesquisaGlobal7Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

// Goes back to the caller's own text, which drops the search and status conditions of earlier
// searches. Open uses it to learn the fields, and B_LocalizaClick uses it as the clean start of
// each search.
void TF_PesquisaGlobal7Report::MontaSqlBase()
{
    cdsMain->Close();
    query->SetSQL(multiChoiceStatement(parametrosPesquisa.Sql));
    cdsMain->Open();
}

void TF_PesquisaGlobal7Report::BindColumn(int column, const QString &fieldName)
{
    // The last column that exists is 10. A higher one throws, which ends the preparation in Open
    // before the dialog is shown.
    if (column >= GridColumnCount)
        throw r10::Error(QStringLiteral("A instrução tem mais colunas do que a grade comporta (%1).")
                             .arg(GridColumnCount));
    m_model->Bind(column, fieldName);
}

std::unique_ptr<QStringList> TF_PesquisaGlobal7Report::Open()
{
    std::unique_ptr<QStringList> result;
    try {
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        cxGrid1->setColumnHidden(grdColunSelecionado, !multi);

        // A reference on purpose: a detected name is written back into the parameters, where
        // B_LocalizaClick later takes it for the status condition.
        QString &nomeCampoAtivo = parametrosPesquisa.nomeCampoAtivo;
        if (nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!nomeCampoAtivo.isEmpty());
        if (!nomeCampoAtivo.isEmpty())
            m_model->Bind(grdAtivo, nomeCampoAtivo);

        MontaSqlBase();
        SetLocalizaVisible(true);
        Panel1->show();
        Pesquisar1->setEnabled(true);

        const QStringList fieldNames = cdsMain->FieldNames();
        ComboBox1->clear();
        ComboBox1->addItems(fieldNames);
        int flagEntry = -1;
        int tickEntry = -1;
        for (int i = 0; i < fieldNames.size(); ++i) {
            const QString upper = fieldNames.at(i).toUpper();
            // Only the field name is upper-cased, so a flag name given in lower case would not
            // match here.
            if (upper == nomeCampoAtivo)
                flagEntry = i;
            // In multi-choice mode field i sits in column i, so SEL as the first field lands in
            // the tick column. In single-choice mode the tick column is hidden and everything
            // moves one to the right: field 0 goes to column 1.
            if (multi) {
                if (upper == QLatin1String("SEL"))
                    tickEntry = i;
                BindColumn(i, fieldNames.at(i));
            } else {
                BindColumn(i + 1, fieldNames.at(i));
            }
        }
        if (flagEntry >= 0) {
            ComboBox1->removeItem(flagEntry);
            // The tick entry is removed below by position; keep it pointing at SEL.
            if (tickEntry > flagEntry)
                --tickEntry;
            else if (tickEntry == flagEntry)
                tickEntry = -1;
        }

        // Counted after the flag has left the list but while SEL is still in it. For SEL, CODE,
        // NAME, ATIVO in multi-choice mode n is 3 and lastShown 2, so columns 1 and 2 show and 3
        // to 9 are hidden. For CODE, NAME, ATIVO in single-choice mode n is 2 and lastShown is
        // also 2.
        const int n = ComboBox1->count();
        const int lastShown = multi ? n - 1 : n;
        for (int c = cxGrid1DBTableView1Column2; c < grdAtivo; ++c)
            cxGrid1->setColumnHidden(c, c > lastShown);
        cxGrid1->setColumnHidden(grdAtivo, true);
        if (multi)
            m_model->SetCaption(grdColunSelecionado, QString());

        auto *header = cxGrid1->horizontalHeader();
        // In multi-choice mode n still includes SEL, so three data columns are enough to get here.
        // These wider lists keep their content widths and may scroll sideways, with at least 50
        // pixels for the first data column.
        if (n > 3) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            header->setStretchLastSection(false);
            cxGrid1->resizeColumnsToContents();
            if (cxGrid1->columnWidth(cxGrid1DBTableView1Column2) < 50)
                cxGrid1->setColumnWidth(cxGrid1DBTableView1Column2, 50);
        } else {
            // Automatic width: the columns fill the grid, each as wide as its content needs
            // and the last one taking what is left, so a short code never crowds out a name.
            header->setSectionResizeMode(QHeaderView::Interactive);
            header->setStretchLastSection(true);
            cxGrid1->resizeColumnsToContents();
        }
        // The tick box keeps its designed width either way.
        header->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
        cxGrid1->setColumnWidth(grdColunSelecionado, 41);

        // SEL goes only now because the column count above relied on it. The preselection comes
        // after both removals, since DefaultField counts the final list: SEL, CODE, NAME, ATIVO
        // leaves CODE, NAME, and the default of 2 picks index 1, NAME.
        if (tickEntry >= 0)
            ComboBox1->removeItem(tickEntry);
        ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);

        Tag = 1;
        if (exec() == QDialog::Accepted) {
            result = std::make_unique<QStringList>();
            // Needs both the open rows and the mode, so the parameters are reset and the rows
            // closed only afterwards. After a cancel FormCloseQuery has already reset the
            // parameters.
            CollectResult(*result);
            LimpaParametros();
        }
        cdsMain->Close();
    } catch (const std::exception &) {
        // The caller gets no message, only the absence of an answer.
        LimpaParametros();
        cdsMain->Close();
    }
    return result;
}

// Fills the list from the rows as they stand after OK. In multi-choice mode field 0 is SEL, so
// ResultField 0 reads field 1; in single-choice mode it reads field 0. Rows that are no longer
// open add nothing.
void TF_PesquisaGlobal7Report::CollectResult(QStringList &values)
{
    if (!cdsMain->Active())
        return;
    // A null field becomes an empty string, so a chosen row still takes its line in the answer.
    auto valueOf = [this](int fieldIndex) {
        const auto &field = cdsMain->Fields(fieldIndex);
        return field.IsNull() ? QString() : field.AsString();
    };
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        cdsMain->First();
        // A sole row is the answer whether it is ticked or not.
        if (cdsMain->RecordCount() == 1) {
            values << valueOf(ResultField + 1);
            return;
        }
        // Fetched once before the walk: the field object gives the value of whatever row is
        // current, so it follows each Next.
        const auto &sel = cdsMain->FieldByName(QStringLiteral("SEL"));
        for (; !cdsMain->Eof(); cdsMain->Next())
            if (sel.AsInteger() == 1)
                values << valueOf(ResultField + 1);
    } else {
        // An empty list has no current row: its value is null, an empty line.
        values << (cdsMain->IsEmpty() ? QString() : valueOf(ResultField));
    }
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent *event)
{
    LookupDialogBase::showEvent(event);
    // A show event from the window system, such as restoring a minimised window, must not reset
    // the status boxes and search again.
    if (event->spontaneous())
        return;
    // Makes B_OKClick ignore requests raised while FormShow and the search it starts are running.
    m_showing = true;
    guarded([this] { FormShow(this); });
    m_showing = false;
}

// Brings the dialog to its starting state at each call: active rows only, focus on the search
// text, and a search already run. The rows Open loaded serve to lay out the columns; the ones the
// user first sees come from the search at the end.
void TF_PesquisaGlobal7Report::FormShow(QObject *)
{
    vAtualizandoCheck = false;
    // If the last call left the boxes changed, these lines fire toggled and run status searches of
    // their own. They do no lasting harm to the list, because the final search below runs with
    // both boxes set.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    if (Tag == 1) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        cxGrid1->setFocus(Qt::OtherFocusReason);
    }
    B_LocalizaClick(B_Localiza);
}

void TF_PesquisaGlobal7Report::done(int result)
{
    // The close handler reads the result the dialog is closing with.
    setResult(result);
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        LookupDialogBase::done(result);
}

void TF_PesquisaGlobal7Report::FormCloseQuery(QObject *, bool &CanClose)
{
    // Only OK keeps the parameters: Open still reads the mode while collecting the answer.
    if (result() != QDialog::Accepted)
        LimpaParametros();
    CanClose = true;
}

void TF_PesquisaGlobal7Report::B_OKClick(QObject *Sender)
{
    if (m_showing)
        return;
    LookupDialogBase::B_OKClick(Sender);
}

// Builds the statement in three steps: the caller's text, the search condition in its WHERE
// region, then the status condition as a last line. Reopening the rows comes after all of them.
void TF_PesquisaGlobal7Report::B_LocalizaClick(QObject *)
{
    // isHidden tells only whether Open hid the panel itself, whereas isVisible would also depend
    // on the windows around it.
    const bool statusFilter = !pnlAtivo->isHidden();
    // With neither status chosen the search stops before touching the statement, so the rows on
    // screen stay as they are.
    if (statusFilter && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ShowInformation(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    MontaSqlBase();

    QStringList lines = query->SQL();
    replaceWhereRegion(lines, SearchWhereLine());
    // The line starts with AND and is put at the very end, so it relies on the WHERE region
    // standing last and already holding a condition. With the flag ATIVO and only the first box
    // ticked it reads " AND ATIVO = 1 "; with both ticked no restriction is needed and the line is
    // empty.
    if (statusFilter) {
        const QString &flag = parametrosPesquisa.nomeCampoAtivo;
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 ");
        else
            lines << QString();
    }
    query->SetSQL(lines);
    ReopenRows();

    // Skipped when a status box started the search, so that changing the filter only refreshes the
    // list.
    if (!vAtualizandoCheck)
        ApplyRowCountRule();
}

void TF_PesquisaGlobal7Report::StatusSearch()
{
    vAtualizandoCheck = true;
    // Clears the flag on every way out, including the early return for two unticked boxes and an
    // exception; left set, it would switch the row count rule off for later searches.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{vAtualizandoCheck};
    B_LocalizaClick(B_Localiza);
}

void TF_PesquisaGlobal7Report::chkAtivosClick(QObject *)
{
    StatusSearch();
}

void TF_PesquisaGlobal7Report::chkInativosClick(QObject *)
{
    StatusSearch();
}

// Gives every row the value that tick returns for its present SEL, then restores the current row
// and the scroll position. The parameter is a plain function pointer, so only lambdas without
// captures fit.
void TF_PesquisaGlobal7Report::SetTicks(int (*tick)(int current))
{
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    const int remembered = cdsMain->RecNo();
    // The walk moves the current row through every row; the user's view stays where it was.
    QScrollBar *scroll = cxGrid1->verticalScrollBar();
    const int shown = scroll->value();
    cdsMain->First();
    while (!cdsMain->Eof()) {
        if (!cdsMain->Active())
            cdsMain->Open();
        // Each row needs its own Edit before the write and its Post before Next moves on.
        cdsMain->Edit();
        auto &sel = cdsMain->FieldByName(QStringLiteral("SEL"));
        sel.SetAsInteger(tick(sel.AsInteger()));
        cdsMain->Post();
        cdsMain->Next();
    }
    // The row goes first and the scroll bar second, because making a row current may scroll the
    // grid.
    cdsMain->SetRecNo(remembered);
    scroll->setValue(shown);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick(QObject *)
{
    SetTicks([](int) { return 1; });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick(QObject *)
{
    SetTicks([](int) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick(QObject *)
{
    // Zero becomes 1 and any other value becomes 0, so the result is always one of the two values
    // the other buttons write.
    SetTicks([](int current) { return current == 0 ? 1 : 0; });
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick(QObject *)
{
    // On an empty list a double click does nothing and the dialog stays open.
    if (!cdsMain->Active() || cdsMain->IsEmpty())
        return;
    // Ticks the row that was double-clicked so that it belongs to the answer. It sets 1 instead of
    // toggling, so a row already ticked stays in, and the ticks of other rows are kept.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        cdsMain->Edit();
        cdsMain->FieldByName(QStringLiteral("SEL")).SetAsInteger(1);
        cdsMain->Post();
    }
    B_OKClick(B_OK);
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1CustomDrawCell(int row, bool selected, QColor &text,
                                                                 QColor &background)
{
    // Comes first, so the current row is white on blue even when its flag says inactive.
    if (selected) {
        text = Qt::white;
        background = kSelectedBackground;
        return;
    }
    // Only the text "1" counts as active; a flag of 0 turns the row red. When the status panel is
    // hidden there is no flag to judge by and all rows are black. The background is left as it was
    // passed in.
    const bool active = m_model->DisplayText(row, m_model->Binding(grdAtivo)) == QLatin1String("1");
    text = (active || pnlAtivo->isHidden()) ? QColor(Qt::black) : kInactiveText;
}

void TF_PesquisaGlobal7Report::DBGrid3D1DblClick(QObject *)
{
    B_OKClick(B_OK);
}

void TF_PesquisaGlobal7Report::DBGrid1DblClick(QObject *)
{
    B_OKClick(B_OK);
}

} // namespace r10::lookup
