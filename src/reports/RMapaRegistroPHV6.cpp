/*
 * Shows the filter window of the R10 pH report and turns what its controls hold into a run.
 * Showing the window loads the production lines and sets starting values, and the pickers and
 * typing fill the memos. Print and preview share one path: the controls are copied into the run's
 * Filtros, the run prepares its data, and the report then goes to the printer or to a modal
 * preview. Band events come back through this window, which passes them to the run and in several
 * cases delivers the filters again first. The datasets belong to the run object, so it has to be
 * created before, and destroyed after, whatever uses them here.
 */
#include "reports/RMapaRegistroPHV6.h"

#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "framework/DateEdit.h"
#include "framework/FileDialogs.h"
#include "framework/HandlerGuard.h"
#include "framework/HouseFont.h"
#include "framework/HouseWidgets.h"
#include "framework/Messages.h"
#include "framework/Preview7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "reports/R10Controls.h"
#include "reports/R10DataAbate.h"
#include "reports/R10Filtros.h"
#include "reports/R10Layout.h"
#include "reports/R10Ocorrencias.h"
#include "reports/R10Pickers.h"
#include "reports/R10PlanilhaXlsx.h"
#include "reports/R10Statements.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace r10::reports {

TF_RMapaRegistroPHV6 *F_RMapaRegistroPHV6 = nullptr;

namespace {

// The captions of the filters end here, 4 pixels before the controls they name.
constexpr int kFimDosRotulos = 129;

// Sizes the label to its caption before placing it. With right alignment, left only sets a minimum
// width: left 54 gives 129 - 54 = 75 pixels, while a caption 90 pixels wide starts at 39 and still
// ends at 129.
QLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top,
              bool rightAligned = false)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->adjustSize();
    if (rightAligned) {
        // A right-aligned label keeps its right edge where the designer left it; a caption
        // wider in this font than in the designed one grows to the left, never under its control.
        const int width = std::max(l->width(), kFimDosRotulos - left);
        l->setGeometry(kFimDosRotulos - width, top, width, l->height());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        l->move(left, top);
    }
    return l;
}

QLabel *allLabel(QWidget *parent, const char *name, int left, int top)
{
    QLabel *l = label(parent, name, kTodas, left, top);
    l->setFont(framework::houseFont(8, true));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(palette);
    // label() measured the text in the earlier font, and the text is later swapped for an empty
    // one, so the width is fixed here instead of following the caption.
    l->resize(120, l->height());
    return l;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, int left, int top)
{
    auto *m = new TMemo(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(left, top, 81, 72);
    return m;
}

QToolButton *searchButton(QWidget *parent, const char *name, int left, int top, int height)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, 23, height);
    b->setAutoRaise(true);
    // Clicking the button leaves the focus where it is, so the click itself does not take it away
    // from a memo being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return b;
}

// The "all" caption a memo's label shows while the memo is empty.
void mostraTodos(QLabel *rotulo, const QPlainTextEdit *m, const QString &todos)
{
    // White space alone counts as empty, so a memo holding only line breaks still shows the "all"
    // caption. Any other text blanks the label.
    rotulo->setText(m->toPlainText().trimmed().isEmpty() ? todos : QString());
}

// Closing before opening gives each show of the window a freshly opened dataset, whatever state
// the last show left it in.
void reabre(data::ClientDataSet &cds)
{
    cds.Close();
    cds.Open();
}

} // namespace

data::Connection &TF_RMapaRegistroPHV6::conexao() const
{
    return m_execucao->conexao();
}

// The pointers and references after m_execucao are bound to the run's own members, so window and
// run see one state. The declaration order in the class, not the order of this list, makes
// m_execucao come first; moving it down in the header would read it before it is set.
TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(QWidget *parent, data::Connection *connection)
    : TCF_Print_Form7(parent), m_execucao(new R10Execucao(connection, this, this)),
      Q_LinhaProducao(m_execucao->Q_LinhaProducao), cds_LinhaProducao(m_execucao->cds_LinhaProducao),
      Q_Relatorio(m_execucao->Q_Relatorio), cds_Relatorio(m_execucao->cds_Relatorio),
      Q_RelatorioItem(m_execucao->Q_RelatorioItem), cds_RelatorioItem(m_execucao->cds_RelatorioItem),
      Q_Lotes(m_execucao->Q_Lotes), cds_lotes(m_execucao->cds_lotes), Q_Total(m_execucao->Q_Total),
      CDS_Total(m_execucao->CDS_Total), Q_Legenda(m_execucao->Q_Legenda),
      CDS_Legenda(m_execucao->CDS_Legenda), Q_TotalGeral(m_execucao->Q_TotalGeral),
      CDS_TotalGeral(m_execucao->CDS_TotalGeral), qLegendaAnomalias(m_execucao->qLegendaAnomalias),
      cdsLegendaAnomalias(m_execucao->cdsLegendaAnomalias), CDS_LegendaGeral(m_execucao->CDS_LegendaGeral),
      ImprimiDataEmissao(m_execucao->ImprimiDataEmissao), filtrarCamara(m_execucao->filtrarCamara),
      filtrarLote(m_execucao->filtrarLote), filtrarProcedencia(m_execucao->filtrarProcedencia),
      listaCamaraFiltro(m_execucao->listaCamaraFiltro), listaLoteFiltro(m_execucao->listaLoteFiltro),
      listaProcedenciaFiltro(m_execucao->listaProcedenciaFiltro)
{
    setObjectName(QStringLiteral("F_RMapaRegistroPHV6"));
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    setClientSize(560, 530);
    buildControls();
    // Last among the children, so it is freed after the controls: the line combo follows the
    // lines' dataset until it goes.
    m_execucao->setParent(nullptr);
    // Qt deletes children in the order of its child list, and setting the same parent again
    // changes nothing. The detour through a null parent is what moves the run to the end of that
    // list.
    m_execucao->setParent(this);
    bindEvents();
}

// The comparison matters when a newer window has taken over the variable: destroying the older one
// then leaves it alone.
TF_RMapaRegistroPHV6::~TF_RMapaRegistroPHV6()
{
    // A modal window is freed by its call; the variable must not outlive it.
    if (F_RMapaRegistroPHV6 == this)
        F_RMapaRegistroPHV6 = nullptr;
}

// Places the controls at fixed pixel positions as children of the window, which therefore deletes
// them. The date, the line and the situation get their starting values in FormShow, not here.
void TF_RMapaRegistroPHV6::buildControls()
{
    Label1 = label(this, "Label1", QStringLiteral("Linha Produção"), 54, 87, true);
    DBLookupComboBoxLinha = new TLookupCombo(this);
    DBLookupComboBoxLinha->setObjectName(QStringLiteral("DBLookupComboBoxLinha"));
    DBLookupComboBoxLinha->setGeometry(133, 84, 353, 21);
    Label2 = label(this, "Label2", QStringLiteral("Data do Abate"), 60, 114, true);
    // One control under two names: the member is a plain QDateEdit, while the DateRefused
    // connection further down needs the TDateEdit type that this local keeps.
    auto *dataAbate = new framework::TDateEdit(this);
    cxDateEditDataAbate = dataAbate;
    cxDateEditDataAbate->setObjectName(QStringLiteral("cxDateEditDataAbate"));
    cxDateEditDataAbate->setCalendarPopup(true);
    cxDateEditDataAbate->setDateRange(DataAbateMinima(), DataAbateMaxima());
    cxDateEditDataAbate->setGeometry(133, 110, 140, 21);

    lblDestino = label(this, "lblDestino", QStringLiteral("Habilitação"), 76, 137);
    edtDestinos = memo(this, "edtDestinos", 133, 136);
    b_pesquisaDestino = searchButton(this, "b_pesquisaDestino", 216, 136, 22);
    lblDestinos = allLabel(this, "lblDestinos", 241, 139);

    lblLote = label(this, "lblLote", QStringLiteral("Lote"), 108, 215, true);
    edtLote = memo(this, "edtLote", 133, 214);
    btnLote = searchButton(this, "btnLote", 216, 214, 23);
    txtLote = allLabel(this, "txtLote", 241, 217);

    lblCamara = label(this, "lblCamara", QStringLiteral("Câmara"), 93, 292, true);
    edtCamara = memo(this, "edtCamara", 133, 292);
    btnCamara = searchButton(this, "btnCamara", 216, 291, 23);
    txtCamara = allLabel(this, "txtCamara", 241, 294);

    // A caption's position is its value, as ItemIndex goes into the run's filters unchanged: 0 is
    // Conforme, 1 Não Conforme and 2 Todas, which FormShow selects. Reordering the captions would
    // change what the run receives.
    rgSituacao = new TRadioGroup(
        QStringLiteral("Situação"),
        {QStringLiteral("Conforme"), QStringLiteral("Não Conforme"), QStringLiteral("Todas")}, 1, this);
    rgSituacao->setObjectName(QStringLiteral("rgSituacao"));
    rgSituacao->setGeometry(133, 370, 204, 81);

    lblAssinatura = label(this, "lblAssinatura", QStringLiteral("Assinatura"), 80, 462, true);
    rgAssinatura = new TRadioGroup(
        QString(), {QStringLiteral("Supervisor de Qualidade"), QStringLiteral("Responsável do Setor")}, 2,
        this);
    rgAssinatura->setObjectName(QStringLiteral("rgAssinatura"));
    rgAssinatura->SetBorderlessCentred();
    rgAssinatura->setGeometry(133, 457, 351, 24);
    // Set once here and not in FormShow, so the chosen signature survives hiding and showing the
    // window, unlike the date, the line and the situation.
    rgAssinatura->SetItemIndex(0);

    // Tab order as designed: line, date, the three memos, situation, signature; each radio
    // group is one stop (the base walks it so).
    QList<QWidget *> ordem{DBLookupComboBoxLinha, cxDateEditDataAbate, edtDestinos, edtLote, edtCamara};
    // Every button is added singly: five controls, three situation buttons and two signature
    // buttons make ten entries.
    for (TRadioGroup *grupo : {rgSituacao, rgAssinatura})
        for (int i = 0; i < grupo->ItemCount(); ++i)
            ordem << grupo->Button(i);
    // Each call links one pair, so ten entries take nine calls, starting with the line combo and
    // the date. To change the tabbing, change the order of the list.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // A whole date outside the range is refused where it is typed, with the range named.
    connect(dataAbate, &framework::TDateEdit::DateRefused, this, [](const QString &texto) {
        framework::messages().warning(MensagemDataAbateForaDaFaixa(texto));
    });

    // eventFilter turns the FocusOut of these memos into their exit handlers. A memo left out here
    // would keep its "all" caption after the user typed in it.
    for (QPlainTextEdit *m : {edtDestinos, edtLote, edtCamara})
        m->installEventFilter(this);
}

// Connects the controls to the virtual handlers and passes the control itself as Sender. The
// lambdas make their calls when a signal fires, not during construction, so an override in a
// derived class is the one that runs.
void TF_RMapaRegistroPHV6::bindEvents()
{
    framework::connectGuarded(DBLookupComboBoxLinha, &TLookupCombo::closedUp, this,
                              [this] { DBLookupComboBoxLinhaCloseUp(DBLookupComboBoxLinha); });
    framework::connectGuarded(b_pesquisaDestino, &QToolButton::clicked, this,
                              [this] { b_pesquisaDestinoClick(b_pesquisaDestino); });
    framework::connectGuarded(btnLote, &QToolButton::clicked, this, [this] { btnLoteClick(btnLote); });
    framework::connectGuarded(btnCamara, &QToolButton::clicked, this, [this] { btnCamaraClick(btnCamara); });
    // The pickers' dialog is modal: their buttons never see the mouse leave.
    for (QToolButton *botao : {b_pesquisaDestino, btnLote, btnCamara})
        connect(botao, &QToolButton::clicked, this, [botao] { framework::forgetStaleHover(botao); });
    AoPressionarTecla(edtDestinos, [this](int &Key, Qt::KeyboardModifiers Shift) {
        edtDestinosKeyDown(edtDestinos, Key, Shift);
    });
    AoPressionarTecla(edtLote,
                      [this](int &Key, Qt::KeyboardModifiers Shift) { edtLoteKeyDown(edtLote, Key, Shift); });
}

reportkit::TppReport *TF_RMapaRegistroPHV6::ppRelatorio() const
{
    return m_execucao->ppRelatorio();
}

// ---------------------------------------------------------------------------------------------
// Window events

void TF_RMapaRegistroPHV6::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow then would throw away the date, line and situation the user had
    // chosen.
    if (!event->spontaneous())
        framework::guarded([this] { FormShow(this); });
}

// The exit handlers run before the memo gets its FocusOut. The event then goes on to the base
// class, whose answer decides whether the memo sees it; returning true here would keep the memo
// from handling its own loss of focus.
bool TF_RMapaRegistroPHV6::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtDestinos)
            framework::guarded([this] { edtDestinosExit(edtDestinos); });
        else if (watched == edtLote)
            framework::guarded([this] { edtLoteExit(edtLote); });
        else if (watched == edtCamara)
            framework::guarded([this] { edtCamaraExit(edtCamara); });
    }
    return TCF_Print_Form7::eventFilter(watched, event);
}

// Resets the date to today, the line to the first row and the situation to Todas at each such
// show, while the memos and the signature keep their contents. LeDataEmissao comes last, when the
// lines are open and one is selected.
void TF_RMapaRegistroPHV6::FormShow(QObject *)
{
    cxDateEditDataAbate->setDate(QDate::currentDate());
    reabre(*cds_LinhaProducao);
    DBLookupComboBoxLinha->SetListSource(cds_LinhaProducao, QStringLiteral("ID_LINHA_PRODUCAO"),
                                         QStringLiteral("DESCRICAO"));
    cds_LinhaProducao->First();
    // The key is taken from the row First() has just moved to. Without any line the combo gets 0,
    // and no field is read from an empty dataset.
    const double primeira =
        cds_LinhaProducao->IsEmpty()
            ? 0.0
            : cds_LinhaProducao->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat();
    DBLookupComboBoxLinha->SetKeyValue(primeira);
    rgSituacao->SetItemIndex(2);
    LeDataEmissao();
}

void TF_RMapaRegistroPHV6::DBLookupComboBoxLinhaCloseUp(QObject *)
{
    // Repeats the reading that ends FormShow, because the line may have changed while the list was
    // open.
    LeDataEmissao();
}

void TF_RMapaRegistroPHV6::LeDataEmissao()
{
    m_execucao->LeDataEmissao();
}

// Like the other two exit handlers, this one is reached on two paths: when its memo loses the
// focus, and through the callback that seletor() hands to the pickers.
void TF_RMapaRegistroPHV6::edtDestinosExit(QObject *)
{
    mostraTodos(lblDestinos, edtDestinos, kTodas);
}

void TF_RMapaRegistroPHV6::edtLoteExit(QObject *)
{
    mostraTodos(txtLote, edtLote, QStringLiteral("<Todos>"));
}

void TF_RMapaRegistroPHV6::edtCamaraExit(QObject *)
{
    mostraTodos(txtCamara, edtCamara, kTodas);
}

// ---------------------------------------------------------------------------------------------
// Value pickers

SeletorMemo TF_RMapaRegistroPHV6::seletor(QPlainTextEdit *memo,
                                          void (TF_RMapaRegistroPHV6::*saida)(QObject *))
{
    // The three pickers share one dialog, made at the first pick as a child of this window and
    // kept for later ones. A dialog assigned from outside before that is used as it is.
    if (!F_PesquisaGlobal7Report)
        F_PesquisaGlobal7Report = new lookup::TF_PesquisaGlobal7Report(&conexao(), this);
    // The call through the member pointer is still a virtual one, so an overridden exit handler
    // runs. The memo serves as its Sender.
    return {conexao(), *F_PesquisaGlobal7Report, *memo, [this, memo, saida] { (this->*saida)(memo); }};
}

qint64 TF_RMapaRegistroPHV6::empresaDaLinha() const
{
    // Without a line there is no company to build the list for.
    if (!cds_LinhaProducao->Active() || cds_LinhaProducao->IsEmpty())
        throw Error(QStringLiteral("Informe a Linha Produção."));
    // The company comes from the dataset's current row and not from the combo's key, so the
    // dataset must stand on the chosen line. The field is read as a double, and rounding turns
    // 2.9999999 into 3 where a plain cast would give 2.
    return qRound64(cds_LinhaProducao->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
}

void TF_RMapaRegistroPHV6::b_pesquisaDestinoClick(QObject *)
{
    EscolheDestinos(seletor(edtDestinos, &TF_RMapaRegistroPHV6::edtDestinosExit));
}

void TF_RMapaRegistroPHV6::btnLoteClick(QObject *)
{
    // The date comes first: without it the picker only warns, whatever the line.
    const QDate data = cxDateEditDataAbate->date();
    // empresaDaLinha() is not evaluated when the date is missing, so its exception about the line
    // cannot take the place of the date warning. The company passed is then 0.
    EscolheLotes(seletor(edtLote, &TF_RMapaRegistroPHV6::edtLoteExit),
                 DataAbateInformada(data) ? empresaDaLinha() : 0, data);
}

void TF_RMapaRegistroPHV6::btnCamaraClick(QObject *)
{
    // Without a line, empresaDaLinha() throws while the arguments are evaluated, so the picker
    // does not start.
    EscolheCamaras(seletor(edtCamara, &TF_RMapaRegistroPHV6::edtCamaraExit), empresaDaLinha(),
                   cxDateEditDataAbate->date());
}

void TF_RMapaRegistroPHV6::edtDestinosKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    // click() goes through the button's own connections, so F3 has the same effect as the mouse,
    // and nothing happens while the button is disabled.
    if (Key == Qt::Key_F3)
        b_pesquisaDestino->click();
}

void TF_RMapaRegistroPHV6::edtLoteKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    // Calls the handler itself, so the clicked signal and the connections hanging on it play no
    // part here.
    if (Key == Qt::Key_F3)
        btnLoteClick(btnLote);
}

// ---------------------------------------------------------------------------------------------
// Filters

void TF_RMapaRegistroPHV6::EntregaFiltros() const
{
    // The method is const because it changes the run and not the window. The memo texts go over as
    // typed, without being split or checked.
    FiltrosRelatorio &f = m_execucao->Filtros;
    // A key that cannot be read as a number gives 0, the same value FormShow selects when there
    // are no lines.
    f.idLinhaProducao = DBLookupComboBoxLinha->KeyValue().toDouble();
    f.dataAbate = cxDateEditDataAbate->date();
    f.situacao = rgSituacao->ItemIndex();
    f.assinatura = rgAssinatura->ItemIndex();
    f.habilitacoes = edtDestinos->toPlainText();
    f.lotes = edtLote->toPlainText();
    f.camaras = edtCamara->toPlainText();
}

// ---------------------------------------------------------------------------------------------
// The run

void TF_RMapaRegistroPHV6::B_ImprimeClick(QObject *Sender)
{
    // Handing on the original Sender is what lets the shared routine tell printing from
    // previewing.
    B_VisualizaClick(Sender);
}

void TF_RMapaRegistroPHV6::B_VisualizaClick(QObject *Sender)
{
    // Preparation comes before the choice of output, so both outputs start from the same data. A
    // false result ends in the message, with nothing printed or shown.
    if (!PreparaRelatorio()) {
        framework::messages().information(kNenhumMapeamento);
        return;
    }
    // Only B_Imprime leads to the printer; any other sender, a null one included, gets the
    // preview.
    if (Sender == B_Imprime)
        Imprime();
    else
        Visualiza();
}

// The filters go first, so the run prepares from the present control values and not from those of
// an earlier run. The message about missing data belongs to B_VisualizaClick, so a caller without
// a user has to act on false itself.
bool TF_RMapaRegistroPHV6::PreparaRelatorio()
{
    EntregaFiltros();
    return m_execucao->PreparaRelatorio();
}

void TF_RMapaRegistroPHV6::Visualiza()
{
    reportkit::TppReport &report = *ppRelatorio();
    // Set at each preview, because Imprime sets "Printer" on the report that ppRelatorio()
    // returns.
    report.DeviceType = QStringLiteral("Screen");
    // Owned by this window while it shows; released on every way out.
    std::unique_ptr<framework::TCF_Preview7> preview = std::make_unique<framework::TCF_Preview7>(this);
    preview->FindRow->SetOccurrenceColumns(ColunasDasOcorrencias());
    // The menu lambda gets a raw pointer, as ownership stays with the unique_ptr. SalvaPlanilha
    // uses the preview as the parent of its file dialog.
    framework::TCF_Preview7 *janelaPreview = preview.get();
    preview->AddMenuItem(QStringLiteral("SalvarPlanilha1"), QStringLiteral("Salvar planilha..."),
                         [this, janelaPreview] { SalvaPlanilha(janelaPreview); });
    // A generation that fails inside the preview has already been reported there; the
    // empty preview must not stay open behind the message.
    framework::TCF_Preview7 *shown = preview.get();
    // Zero pages closes the preview; one page or more leaves it open. With the preview as context
    // object, Qt drops the connection if the preview is destroyed, and the explicit disconnects
    // end it as soon as Execute returns or throws.
    const QMetaObject::Connection falhou =
        connect(&report, &reportkit::TppReport::generationFinished, shown, [shown](int pages) {
            if (pages == 0)
                shown->reject();
        });
    try {
        preview->Execute(&report);
    } catch (...) {
        // The exception still reaches the caller; the preview is released afterwards, as the stack
        // unwinds.
        disconnect(falhou);
        throw;
    }
    disconnect(falhou);
}

void TF_RMapaRegistroPHV6::SalvaPlanilha(QWidget *dialogo)
{
    // The name uses the date in the run's filters, not the date control. The year-month-day order
    // makes such files sort by date.
    const QString sugerido = QStringLiteral("R10-%1.xlsx")
                                 .arg(m_execucao->Filtros.dataAbate.toString(QStringLiteral("yyyy-MM-dd")));
    // An empty name ends the save without a file or a message, so ComExtensaoXlsx has to leave an
    // empty name empty.
    const QString arquivo = ComExtensaoXlsx(framework::saveFiles().saveFileName(
        dialogo, QStringLiteral("Salvar planilha"), sugerido, QStringLiteral("Planilha (*.xlsx)")));
    if (arquivo.isEmpty())
        return;
    // The message reports the count returned here, so an exception while writing skips it.
    const int linhas = EscrevePlanilhaXlsx(*m_execucao, arquivo);
    framework::messages().information(QStringLiteral("Planilha salva em %1: %2 meias carcaças.")
                                          .arg(QDir::toNativeSeparators(arquivo))
                                          .arg(linhas));
}

void TF_RMapaRegistroPHV6::Imprime()
{
    reportkit::TppReport &report = *ppRelatorio();
    report.DeviceType = QStringLiteral("Printer");
    report.Print(OpcoesImpressao);
}

// ---------------------------------------------------------------------------------------------
// Report events: the run's, with the controls' values as they stand when the band prints.

void TF_RMapaRegistroPHV6::ppRelatorioBeforePrint(QObject *Sender)
{
    // Delivery must precede the run's handler, which would otherwise work with the values last
    // delivered. The group header, the three summary bands and the footer follow the same order.
    EntregaFiltros();
    m_execucao->ppRelatorioBeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppHeaderBand1BeforePrint(QObject *Sender)
{
    // Passed on without a new delivery, as for the detail band, ppDBText13 and the title band: the
    // filters stay as they were last delivered.
    m_execucao->ppHeaderBand1BeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppGroupHeaderBand1BeforePrint(QObject *Sender)
{
    EntregaFiltros();
    m_execucao->ppGroupHeaderBand1BeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppDetailBand5BeforePrint(QObject *Sender)
{
    m_execucao->ppDetailBand5BeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppSummaryBand5BeforePrint(QObject *Sender)
{
    EntregaFiltros();
    m_execucao->ppSummaryBand5BeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppSummaryBand2BeforePrint(QObject *Sender)
{
    EntregaFiltros();
    m_execucao->ppSummaryBand2BeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppDBText13Print(QObject *Sender)
{
    m_execucao->ppDBText13Print(Sender);
}

void TF_RMapaRegistroPHV6::ppTitleBand5BeforePrint(QObject *Sender)
{
    m_execucao->ppTitleBand5BeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppSummaryBand1BeforePrint(QObject *Sender)
{
    EntregaFiltros();
    m_execucao->ppSummaryBand1BeforePrint(Sender);
}

void TF_RMapaRegistroPHV6::ppFooterBand1BeforePrint(QObject *Sender)
{
    // Delivered here as well, so the footer does not depend on another band having refreshed the
    // filters before it.
    EntregaFiltros();
    m_execucao->ppFooterBand1BeforePrint(Sender);
}

} // namespace r10::reports
