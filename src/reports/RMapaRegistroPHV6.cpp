#include "reports/RMapaRegistroPHV6.h"

#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "framework/DateEdit.h"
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
#include "reports/R10Statements.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

#include <QDateEdit>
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

data::Connection *mainConnection()
{
    if (!session::Global_Library)
        throw Error(QStringLiteral("O módulo de sessão não existe."));
    return session::Global_Library->DBXConnection;
}

// The captions of the filters end here, 4 pixels before the controls they name.
constexpr int kFimDosRotulos = 129;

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
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return b;
}

// The "all" caption a memo's label shows while the memo is empty.
void mostraTodos(QLabel *rotulo, const QPlainTextEdit *m, const QString &todos)
{
    rotulo->setText(m->toPlainText().trimmed().isEmpty() ? todos : QString());
}

void reabre(data::ClientDataSet &cds)
{
    cds.Close();
    cds.Open();
}

} // namespace

data::Connection &TF_RMapaRegistroPHV6::conexao() const
{
    if (!m_conexao)
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados foi encerrada."));
    return *m_conexao;
}

TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(QWidget *parent, data::Connection *connection)
    : TCF_Print_Form7(parent), m_conexao(connection ? connection : mainConnection())
{
    setObjectName(QStringLiteral("F_RMapaRegistroPHV6"));
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    setClientSize(560, 530);
    buildControls();
    buildChains();
    m_layout = std::make_unique<R10Layout>(R10LayoutDataSets{cds_Relatorio, cds_RelatorioItem, CDS_Total,
                                                             CDS_Legenda, cds_lotes, cdsLegendaAnomalias,
                                                             CDS_TotalGeral, CDS_LegendaGeral},
                                           *this, this);
    ppRelatorio()->InputFiles = [this] {
        const QString banco = m_conexao ? data::embeddedDatabaseFile(m_conexao->Params()) : QString();
        return banco.isEmpty() ? QStringList() : QStringList{banco};
    };
    bindEvents();
}

TF_RMapaRegistroPHV6::~TF_RMapaRegistroPHV6()
{
    // A modal window is freed by its call; the variable must not outlive it.
    if (F_RMapaRegistroPHV6 == this)
        F_RMapaRegistroPHV6 = nullptr;
}

void TF_RMapaRegistroPHV6::buildControls()
{
    Label1 = label(this, "Label1", QStringLiteral("Linha Produção"), 54, 87, true);
    DBLookupComboBoxLinha = new TLookupCombo(this);
    DBLookupComboBoxLinha->setObjectName(QStringLiteral("DBLookupComboBoxLinha"));
    DBLookupComboBoxLinha->setGeometry(133, 84, 353, 21);
    Label2 = label(this, "Label2", QStringLiteral("Data do Abate"), 60, 114, true);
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
    rgAssinatura->SetItemIndex(0);

    // Tab order as designed: line, date, the three memos, situation, signature; each radio
    // group is one stop (the base walks it so).
    QList<QWidget *> ordem{DBLookupComboBoxLinha, cxDateEditDataAbate, edtDestinos, edtLote, edtCamara};
    for (TRadioGroup *grupo : {rgSituacao, rgAssinatura})
        for (int i = 0; i < grupo->ItemCount(); ++i)
            ordem << grupo->Button(i);
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // A whole date outside the range is refused where it is typed, with the range named.
    connect(dataAbate, &framework::TDateEdit::DateRefused, this, [](const QString &texto) {
        framework::messages().warning(MensagemDataAbateForaDaFaixa(texto));
    });

    for (QPlainTextEdit *m : {edtDestinos, edtLote, edtCamara})
        m->installEventFilter(this);
}

void TF_RMapaRegistroPHV6::buildChains()
{
    auto chain = [this](const char *queryName, const char *cdsName, const QStringList &statement,
                        data::Query *&query, data::ClientDataSet *&cds) {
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
    CDS_LegendaGeral = new data::ClientDataSet(this);
    CDS_LegendaGeral->setObjectName(QStringLiteral("CDS_LegendaGeral"));
}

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
    return &m_layout->ppRelatorio();
}

// ---------------------------------------------------------------------------------------------
// Window events

void TF_RMapaRegistroPHV6::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    if (!event->spontaneous())
        framework::guarded([this] { FormShow(this); });
}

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

void TF_RMapaRegistroPHV6::FormShow(QObject *)
{
    cxDateEditDataAbate->setDate(QDate::currentDate());
    reabre(*cds_LinhaProducao);
    DBLookupComboBoxLinha->SetListSource(cds_LinhaProducao, QStringLiteral("ID_LINHA_PRODUCAO"),
                                         QStringLiteral("DESCRICAO"));
    cds_LinhaProducao->First();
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
    LeDataEmissao();
}

void TF_RMapaRegistroPHV6::LeDataEmissao()
{
    data::Query query(&conexao());
    query.SetSQL(sql::DataEmissaoRelatorio());
    const data::Field *empresa = cds_LinhaProducao->Active()
                                     ? cds_LinhaProducao->FindField(QStringLiteral("CODIGO_EMPRESA"))
                                     : nullptr;
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(empresa ? empresa->AsFloat() : 0.0);
    query.Open();
    ImprimiDataEmissao = !query.IsEmpty() &&
                         !query.FieldByName(QStringLiteral("DATA_EMISSAO_RELATORIO")).IsNull() &&
                         query.FieldByName(QStringLiteral("DATA_EMISSAO_RELATORIO")).AsFloat() == 1.0;
}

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
    if (!F_PesquisaGlobal7Report)
        F_PesquisaGlobal7Report = new lookup::TF_PesquisaGlobal7Report(&conexao(), this);
    return {conexao(), *F_PesquisaGlobal7Report, *memo, [this, memo, saida] { (this->*saida)(memo); }};
}

qint64 TF_RMapaRegistroPHV6::empresaDaLinha() const
{
    // Without a line there is no company to build the list for.
    if (!cds_LinhaProducao->Active() || cds_LinhaProducao->IsEmpty())
        throw Error(QStringLiteral("Informe a Linha Produção."));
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
    EscolheLotes(seletor(edtLote, &TF_RMapaRegistroPHV6::edtLoteExit),
                 DataAbateInformada(data) ? empresaDaLinha() : 0, data);
}

void TF_RMapaRegistroPHV6::btnCamaraClick(QObject *)
{
    EscolheCamaras(seletor(edtCamara, &TF_RMapaRegistroPHV6::edtCamaraExit), empresaDaLinha(),
                   cxDateEditDataAbate->date());
}

void TF_RMapaRegistroPHV6::edtDestinosKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        b_pesquisaDestino->click();
}

void TF_RMapaRegistroPHV6::edtLoteKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnLoteClick(btnLote);
}

// ---------------------------------------------------------------------------------------------
// Filters

void TF_RMapaRegistroPHV6::MontaFiltroCamara()
{
    filtrarCamara = 0;
    listaCamaraFiltro.clear();
    const FiltroMemo f = MontaFiltro(conexao(), 2, edtCamara->toPlainText(), TipoFiltro::Inteiro);
    filtrarCamara = f.filtrar;
    listaCamaraFiltro = f.lista;
}

void TF_RMapaRegistroPHV6::MontaFiltroLote()
{
    filtrarLote = 0;
    listaLoteFiltro.clear();
    const FiltroMemo f = MontaFiltro(conexao(), 4, edtLote->toPlainText(), TipoFiltro::Inteiro);
    filtrarLote = f.filtrar;
    listaLoteFiltro = f.lista;
}

void TF_RMapaRegistroPHV6::MontaFiltroProcedencia()
{
    filtrarProcedencia = 0;
    listaProcedenciaFiltro.clear();
    const FiltroMemo f = MontaFiltro(conexao(), 3, edtDestinos->toPlainText(), TipoFiltro::Texto);
    filtrarProcedencia = f.filtrar;
    listaProcedenciaFiltro = f.lista;
}

FiltrosExecucao TF_RMapaRegistroPHV6::filtrosExecucao() const
{
    FiltrosExecucao f;
    f.idLinhaProducao = DBLookupComboBoxLinha->KeyValue().toDouble();
    f.dataAbate = cxDateEditDataAbate->date();
    f.situacao = rgSituacao->ItemIndex();
    f.filtrarCamara = filtrarCamara;
    f.filtrarLote = filtrarLote;
    f.filtrarProcedencia = filtrarProcedencia;
    return f;
}

void TF_RMapaRegistroPHV6::bindFiltros(data::Query &query) const
{
    query.ParamByName(QStringLiteral("SITUACAO")).SetAsInteger(rgSituacao->ItemIndex());
    query.ParamByName(QStringLiteral("FILTRARPROCEDENCIA")).SetAsInteger(filtrarProcedencia);
    query.ParamByName(QStringLiteral("FILTRARLOTE")).SetAsInteger(filtrarLote);
}

void TF_RMapaRegistroPHV6::bindAbertura(data::Query &query) const
{
    query.ParamByName(QStringLiteral("Id_Historico_Abertura_Camara"))
        .SetAsFloat(cds_Relatorio->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).AsFloat());
    query.ParamByName(QStringLiteral("id_camara"))
        .SetAsFloat(cds_Relatorio->FieldByName(QStringLiteral("ID_CAMARA")).AsFloat());
}

// ---------------------------------------------------------------------------------------------
// The run

void TF_RMapaRegistroPHV6::B_ImprimeClick(QObject *Sender)
{
    B_VisualizaClick(Sender);
}

void TF_RMapaRegistroPHV6::B_VisualizaClick(QObject *Sender)
{
    if (!PreparaRelatorio()) {
        framework::messages().information(kNenhumMapeamento);
        return;
    }
    if (Sender == B_Imprime)
        Imprime();
    else
        Visualiza();
}

bool TF_RMapaRegistroPHV6::PreparaRelatorio()
{
    session::DeleteClausulaIn(conexao(), 8);
    MontaFiltroCamara();
    MontaFiltroLote();
    MontaFiltroProcedencia();

    cds_Relatorio->Close();
    Q_Relatorio->ParamByName(QStringLiteral("ID_LINHA_PRODUCAO"))
        .SetAsFloat(DBLookupComboBoxLinha->KeyValue().toDouble());
    Q_Relatorio->ParamByName(QStringLiteral("DATA_ABATE")).SetAsDate(cxDateEditDataAbate->date());
    Q_Relatorio->ParamByName(QStringLiteral("FILTRARCAMARA")).SetAsInteger(filtrarCamara);
    bindFiltros(*Q_Relatorio);
    cds_Relatorio->Open();
    if (cds_Relatorio->IsEmpty())
        return false;
    AbreRelatorioItem();
    return true;
}

void TF_RMapaRegistroPHV6::AbreRelatorioItem()
{
    QList<qint64> aberturas, camaras;
    const data::Field &abertura = cds_Relatorio->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
    const data::Field &camara = cds_Relatorio->FieldByName(QStringLiteral("ID_CAMARA"));
    for (cds_Relatorio->First(); !cds_Relatorio->Eof(); cds_Relatorio->Next()) {
        camaras << camara.AsLargeInt();
        aberturas << abertura.AsLargeInt();
    }
    cds_Relatorio->First();

    cds_RelatorioItem->Close();
    cds_RelatorioItem->SetMasterSource(cds_Relatorio);
    cds_RelatorioItem->SetIndexFieldNames(
        QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA;SEQUENCIAL;BANDA"));
    cds_RelatorioItem->SetMasterFields(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA"));
    // Built from the designed text every time, so no run inherits another run's lists.
    Q_RelatorioItem->SetSQL(sql::Q_RelatorioItemComListas(aberturas, camaras));
    bindFiltros(*Q_RelatorioItem);
    cds_RelatorioItem->Open();
}

void TF_RMapaRegistroPHV6::Visualiza()
{
    reportkit::TppReport &report = *ppRelatorio();
    report.DeviceType = QStringLiteral("Screen");
    // Owned by this window while it shows; released on every way out.
    std::unique_ptr<framework::TCF_Preview7> preview = std::make_unique<framework::TCF_Preview7>(this);
    preview->FindRow->SetOccurrenceColumns(ColunasDasOcorrencias());
    // A generation that fails inside the preview has already been reported there; the
    // empty preview must not stay open behind the message.
    framework::TCF_Preview7 *shown = preview.get();
    const QMetaObject::Connection falhou =
        connect(&report, &reportkit::TppReport::generationFinished, shown, [shown](int pages) {
            if (pages == 0)
                shown->reject();
        });
    try {
        preview->Execute(&report);
    } catch (...) {
        disconnect(falhou);
        throw;
    }
    disconnect(falhou);
}

void TF_RMapaRegistroPHV6::Imprime()
{
    reportkit::TppReport &report = *ppRelatorio();
    report.DeviceType = QStringLiteral("Printer");
    report.Print(OpcoesImpressao);
}

// ---------------------------------------------------------------------------------------------
// Report events

void TF_RMapaRegistroPHV6::ppRelatorioBeforePrint(QObject *)
{
    reportkit::TppImage &logo = m_layout->Element<reportkit::TppImage>(QStringLiteral("ppImage1"));
    if (logo.Visible && logo.Tag == 0) {
        logo.Tag = 1;
        if (const std::optional<QImage> imagem = session::GetLogotipo(m_conexao.data()))
            logo.Picture = *imagem;
    }
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppLblCamara")).Caption = listaCamaraFiltro;
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppLblLote")).Caption = listaLoteFiltro;
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppLblProcedencia")).Caption =
        listaProcedenciaFiltro;
    RecriaLegendaGeral(*CDS_LegendaGeral);
    m_anomaliasCarregadas = false;
    m_aberturasImpressas.clear();
}

void TF_RMapaRegistroPHV6::ppHeaderBand1BeforePrint(QObject *)
{
    m_layout->Element<reportkit::TppComponent>(QStringLiteral("ppSystemVariable1")).Visible =
        ImprimiDataEmissao;
    m_layout->Element<reportkit::TppComponent>(QStringLiteral("ppLabel7")).Visible = ImprimiDataEmissao;
}

void TF_RMapaRegistroPHV6::ppGroupHeaderBand1BeforePrint(QObject *)
{
    cds_lotes->Close();
    bindAbertura(*Q_Lotes);
    bindFiltros(*Q_Lotes);
    cds_lotes->Open();
    RegistraAberturaImpressa();
}

void TF_RMapaRegistroPHV6::RegistraAberturaImpressa()
{
    const double abertura =
        cds_Relatorio->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).AsFloat();
    if (m_aberturasImpressas.contains(static_cast<qint64>(abertura)))
        return;
    session::InsertClausulaIn(conexao(), 8, abertura);
    m_aberturasImpressas.insert(static_cast<qint64>(abertura));
}

void TF_RMapaRegistroPHV6::ppDetailBand5BeforePrint(QObject *)
{
    const bool comAnomalia =
        !cds_RelatorioItem->FieldByName(QStringLiteral("ANOMALIAS")).AsString().trimmed().isEmpty();
    m_layout->Element<reportkit::TppShape>(QStringLiteral("ppShape18")).Brush =
        comAnomalia ? QColor(Qt::red) : QColor(Qt::white);
    m_layout->Element<reportkit::TppText>(QStringLiteral("ppDBText24")).FontColor =
        comAnomalia ? QColor(Qt::white) : QColor(Qt::black);
}

void TF_RMapaRegistroPHV6::ppSummaryBand5BeforePrint(QObject *)
{
    // A chamber opened twice on one date prints its group header once; the second opening's
    // items print all the same and must count in the grand totals.
    RegistraAberturaImpressa();
    CDS_Total->Close();
    bindAbertura(*Q_Total);
    bindFiltros(*Q_Total);
    CDS_Total->Open();
}

void TF_RMapaRegistroPHV6::CarregaAnomalias()
{
    reports::CarregaAnomalias(conexao(), filtrosExecucao());
}

void TF_RMapaRegistroPHV6::ppSummaryBand2BeforePrint(QObject *)
{
    // The statement covers the whole line and date, so every opening would write the same
    // rows again: once per generation is the same content at a fraction of the cost.
    if (!m_anomaliasCarregadas) {
        CarregaAnomalias();
        m_anomaliasCarregadas = true;
    }
    CDS_Legenda->Close();
    bindAbertura(*Q_Legenda);
    CDS_Legenda->Open();
}

void TF_RMapaRegistroPHV6::ppDBText13Print(QObject *)
{
    AcumulaLegendaGeral(*CDS_LegendaGeral, CDS_Legenda->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                        CDS_Legenda->FieldByName(QStringLiteral("DESCRICAO_PH")).AsString(),
                        CDS_Legenda->FieldByName(QStringLiteral("PH")).AsString());
}

void TF_RMapaRegistroPHV6::ppTitleBand5BeforePrint(QObject *)
{
    CDS_LegendaGeral->SetIndexFieldNames(QStringLiteral("descricao"));
    CDS_LegendaGeral->First();
}

void TF_RMapaRegistroPHV6::ppSummaryBand1BeforePrint(QObject *)
{
    CDS_TotalGeral->Close();
    bindFiltros(*Q_TotalGeral);
    CDS_TotalGeral->Open();
    reabre(*cdsLegendaAnomalias);
    m_layout->Element<reportkit::TppComponent>(QStringLiteral("ppSubReport5")).Visible =
        !cdsLegendaAnomalias->IsEmpty();
}

void TF_RMapaRegistroPHV6::ppFooterBand1BeforePrint(QObject *)
{
    m_layout->Element<reportkit::TppLabel>(QStringLiteral("ppTxtAssinatura")).Caption =
        rgAssinatura->ItemCaption(rgAssinatura->ItemIndex());
}

} // namespace r10::reports
