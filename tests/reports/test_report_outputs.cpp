// The run's outputs: the preview window, the printer, headless files, and the faults on the way.

#include "ReportWindowFixture.h"
#include "errors/Errors.h"
#include "framework/FileDialogs.h"
#include "framework/Preview7.h"
#include "framework/testing/RecordingMessageService.h"
#include "framework/testing/ReviewPicture.h"
#include "reports/R10Controls.h"
#include "reports/R10RelatorioArquivo.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace reportwin;
using r10::framework::testing::RecordingMessageService;

namespace {

// Watches for the modal preview and closes it once its report has been generated, after doing
// there what a test asks (once); a preview that closes by itself (a failed generation) is only seen.
class PreviewWatcher
{
public:
    using Action = std::function<void(r10::framework::TCF_Preview7 *)>;

    // Must be created before the click that opens the preview: the click does not return while the
    // preview is modal, and this timer, served by the modal event loop, is what closes it.
    explicit PreviewWatcher(Action onGenerated = {}) : m_onGenerated(std::move(onGenerated))
    {
        m_timer.setInterval(10);
        // The lambda holds this without a context object, which works because m_timer is a member:
        // the connection ends together with the watcher.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    bool seen() const { return m_seen; }
    bool acted() const { return m_acted; }

private:
    // Each tick does one step and returns: no preview yet, preview still generating, or preview
    // generated, which runs the action and closes it.
    void poll()
    {
        // The cast gives null both when nothing is modal and when the modal widget is of another
        // type, so other dialogs are left alone.
        auto *preview = qobject_cast<r10::framework::TCF_Preview7 *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        m_seen = true;
        // Closed only once its report has been generated into the viewer.
        if (!preview->IsExecuted())
            return;
        if (m_onGenerated && !m_acted) {
            // Set before the call, so the action runs at most once even if poll() is entered again
            // while the action is still busy.
            m_acted = true;
            m_onGenerated(preview);
        }
        // Ends the modal loop and lets the click return. It is reached even when an ASSERT inside
        // the action fails, since that leaves just the action's own function.
        preview->reject();
    }

    Action m_onGenerated;
    QTimer m_timer;
    bool m_seen = false;
    bool m_acted = false;
};

// The click returns after the watcher has closed the preview, so the checks below see the window
// as the run leaves it: pages still counted in the report, and no preview object left among its
// children.
TEST_F(ReportWindowTest, VisualizaPreviewsTheGeneratedReportAndReleasesThePreview)
{
    filtra(2);
    PreviewWatcher watcher;
    janela->B_Visualiza->click();
    EXPECT_TRUE(watcher.seen());
    EXPECT_GE(janela->ppRelatorio()->PageCount(), 3);
    EXPECT_TRUE(janela->findChildren<r10::framework::TCF_Preview7 *>().isEmpty());
}

// Answers the save dialog with a name given beforehand, and keeps what it was asked.
class AnsweringSaveFiles : public r10::framework::SaveFileService
{
public:
    // Installs itself as the save dialog for as long as it lives and remembers the service it
    // replaced, so nested instances must be destroyed in reverse order of creation.
    explicit AnsweringSaveFiles(QString answer) : m_answer(std::move(answer))
    {
        m_previous = r10::framework::setSaveFileService(this);
    }
    ~AnsweringSaveFiles() override { r10::framework::setSaveFileService(m_previous); }
    // The parameters hide the members of the same name, hence this->. An empty answer stands for a
    // cancelled dialog.
    QString saveFileName(QWidget *, const QString &, const QString &suggested, const QString &filter) override
    {
        ++asked;
        this->suggested = suggested;
        this->filter = filter;
        return m_answer;
    }
    int asked = 0;
    QString suggested, filter;

private:
    QString m_answer;
    r10::framework::SaveFileService *m_previous = nullptr;
};

// Each case opens the preview, triggers the menu item from inside the watcher and answers the save
// dialog with resposta. The outcome is then read from the two message lists and from the file on
// disk.
TEST_F(ReportWindowTest, ThePreviewsSalvarPlanilhaWritesTheWorkbookOrSaysWhyNot)
{
    filtra(2);
    QTemporaryDir dir;
    const QString database = dbPath();
    struct Caso
    {
        // Names the case in the trace of a failed check.
        const char *porque;
        QString resposta;
        QString escrito;  // empty: no file
        const char *erro; // in the error box; null: none
    };
    // A name without an ending gains .xlsx, so "dia" becomes "dia.xlsx", while "outro.XLSX" is
    // kept as typed because the ending counts in either letter case. Cancelling gives neither a
    // file nor a message.
    const Caso casos[] = {
        {"a name without its ending", dir.filePath(QStringLiteral("dia")),
         dir.filePath(QStringLiteral("dia.xlsx")), nullptr},
        {"a name with it", dir.filePath(QStringLiteral("outro.XLSX")),
         dir.filePath(QStringLiteral("outro.XLSX")), nullptr},
        {"the dialog cancelled", QString(), QString(), nullptr},
        {"a folder's name", dir.filePath(QStringLiteral("pasta.xlsx")), QString(), "Cannot write"},
        {"a folder that is not there", dir.filePath(QStringLiteral("falta/dia.xlsx")), QString(),
         "Cannot write"},
    };
    const auto contentOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Taken before the first run and compared after the last, so a save that touched the database
    // file would show.
    const QByteArray databaseBefore = contentOf(database);
    // A folder that already has the chosen file name makes the write fail at the target itself,
    // unlike the last case, where the parent folder does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.xlsx")));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        // The recorder, the dialog and the watcher are new for each case, so their counts start at
        // zero, and all three must be in place before the click.
        RecordingMessageService mensagens;
        AnsweringSaveFiles dialogo(c.resposta);
        PreviewWatcher watcher([](r10::framework::TCF_Preview7 *preview) {
            QAction *item = preview->findChild<QAction *>(QStringLiteral("SalvarPlanilha1"));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), QStringLiteral("Salvar planilha..."));
            const QList<QAction *> menu = preview->PopupMenu1->actions();
            // A distance of two leaves room for exactly one action, the separator, between this
            // item and Sair1.
            EXPECT_EQ(menu.indexOf(item) + 2, menu.indexOf(preview->Sair1)) << "above the separator and Sair";
            // The menu has to be showing for its picture to be taken; it is hidden again before
            // the item is triggered.
            preview->PopupMenu1->popup(preview->mapToGlobal(QPoint(40, 80)));
            EXPECT_FALSE(r10::framework::testing::saveReviewPicture(preview->PopupMenu1,
                                                                    QStringLiteral("preview-menu"))
                             .isEmpty());
            preview->PopupMenu1->hide();
            item->trigger();
        });
        janela->B_Visualiza->click();
        // Stops here if the action never ran, because the checks on the dialog and the messages
        // would then say nothing about the save.
        ASSERT_TRUE(watcher.acted());
        EXPECT_EQ(dialogo.asked, 1);
        EXPECT_EQ(dialogo.suggested, QStringLiteral("R10-%1.xlsx").arg(corpus::kDia.toString(Qt::ISODate)));
        EXPECT_EQ(dialogo.filter, QStringLiteral("Planilha (*.xlsx)"));
        if (c.erro) {
            // An ASSERT, since front() on an empty list is not allowed.
            ASSERT_EQ(mensagens.errors().size(), 1);
            EXPECT_TRUE(mensagens.errors().front().contains(QString::fromLatin1(c.erro)))
                << mensagens.errors().front().toStdString();
        } else {
            EXPECT_TRUE(mensagens.errors().isEmpty()) << mensagens.errors().value(0).toStdString();
        }
        if (!c.escrito.isEmpty()) {
            QFile file(c.escrito);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // An .xlsx workbook is a zip archive, and those begin with the bytes "PK".
            EXPECT_TRUE(file.read(2) == "PK") << "a zip package";
            ASSERT_EQ(mensagens.informations().size(), 1);
            EXPECT_TRUE(mensagens.informations().front().contains(QStringLiteral("meias carcaças")));
        } else {
            EXPECT_TRUE(mensagens.informations().isEmpty());
        }
    }
    EXPECT_EQ(contentOf(database), databaseBefore);
    // The whole listing is compared, hidden entries included, so a leftover temporary file from a
    // failed or cancelled save would show. pasta.xlsx is the folder made above.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList{QStringLiteral("dia.xlsx"), QStringLiteral("outro.XLSX"), QStringLiteral("pasta.xlsx")}))
        << "nothing else left in the folder";
}

// Renaming a table makes its statement fail while the preview is already open. The run must end
// with one message, remove the preview and leave the window able to run again.
TEST_F(ReportWindowTest, ADatabaseErrorWhileThePreviewGeneratesIsShownAndTheNextRunWorks)
{
    filtra(2);
    RecordingMessageService mensagens;
    // The reasons statement runs on the summary page, well into the generation.
    raw().exec(QStringLiteral("ALTER TABLE \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" RENAME TO MOTIVO_FORA"));
    {
        // The inner scope destroys this watcher before the second one is created, so two timers
        // never poll at once. It also closes the preview should the generation not fail.
        PreviewWatcher watcher;
        janela->B_Visualiza->click();
    }
    raw().exec(QStringLiteral("ALTER TABLE MOTIVO_FORA RENAME TO \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\""));
    ASSERT_EQ(mensagens.errors().size(), 1);
    EXPECT_TRUE(
        mensagens.errors().front().contains(QStringLiteral("MOTIVO_DESCLASSIFICACAO"), Qt::CaseInsensitive))
        << mensagens.errors().front().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no half-built preview stays open";
    EXPECT_TRUE(janela->findChildren<r10::framework::TCF_Preview7 *>().isEmpty());

    // The recorder lives through both runs; without clearing it the first run's error would fail
    // the check that the second has none.
    mensagens.clear();
    PreviewWatcher watcher;
    janela->B_Visualiza->click();
    EXPECT_TRUE(watcher.seen()) << "the guard was released";
    EXPECT_TRUE(mensagens.errors().isEmpty());
    EXPECT_GE(janela->ppRelatorio()->PageCount(), 3);
}

// Here the statement that fails is the one that finds the openings, so the run ends before there
// is anything to preview.
TEST_F(ReportWindowTest, ADatabaseErrorInTheMasterStatementEndsTheRunWithItsMessage)
{
    filtra(2);
    RecordingMessageService mensagens;
    raw().exec(QStringLiteral("ALTER TABLE \"VELTO_VEN.ENTIDADE\" RENAME TO ENTIDADE_FORA"));
    // No watcher is set: a preview that opened and stayed modal would keep this click from
    // returning.
    janela->B_Visualiza->click();
    raw().exec(QStringLiteral("ALTER TABLE ENTIDADE_FORA RENAME TO \"VELTO_VEN.ENTIDADE\""));
    ASSERT_EQ(mensagens.errors().size(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    mensagens.clear();
    EXPECT_TRUE(janela->PreparaRelatorio()) << "the next run works";
}

// Prints three times, to a good path, to a bad one and to a good one again, with outputFile
// sending the printer's output to a file that can be checked.
TEST_F(ReportWindowTest, ImprimePrintsThroughThePrinterDeviceAndReportsAPrinterFault)
{
    QTemporaryDir dir;
    filtra(2);
    RecordingMessageService mensagens;
    janela->OpcoesImpressao.outputFile = dir.filePath(QStringLiteral("impresso.pdf"));
    janela->B_Imprime->click();
    EXPECT_TRUE(mensagens.errors().isEmpty()) << mensagens.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(janela->ppRelatorio()->DeviceType, QStringLiteral("Printer"));
    EXPECT_GT(QFile(janela->OpcoesImpressao.outputFile).size(), 1000);

    // The folders sem/pasta are never created, so the output cannot be opened.
    janela->OpcoesImpressao.outputFile = dir.filePath(QStringLiteral("sem/pasta/impresso.pdf"));
    janela->B_Imprime->click();
    EXPECT_EQ(mensagens.errors().size(), 1);
    janela->OpcoesImpressao.outputFile = dir.filePath(QStringLiteral("de-novo.pdf"));
    janela->B_Imprime->click();
    // The recorder is not cleared between prints, so a count still at one means the third print
    // added no error.
    EXPECT_EQ(mensagens.errors().size(), 1) << "the guard was released after the fault";
    EXPECT_TRUE(QFile::exists(janela->OpcoesImpressao.outputFile));
}

struct ArquivoCase
{
    // When erroContem is set the run must throw and semDados is not read; otherwise semDados
    // decides whether files are expected.
    const char *porque;
    r10::reports::PedidoRelatorio pedido;
    bool semDados;
    const char *erroContem; // nullptr: no error
};

TEST_F(ReportWindowTest, HeadlessRunsWriteTheirFilesOrSayWhyNot)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const QString dump = dir.filePath(QStringLiteral("r.json"));
    // Without a second argument idLinhaProducao stays unset, so the run picks the line itself. The
    // 30.0 case names one explicitly.
    auto pedido = [&](QDate data, std::optional<double> linha = std::nullopt) {
        r10::reports::PedidoRelatorio p;
        p.dataAbate = data;
        p.idLinhaProducao = linha;
        p.arquivoPdf = pdf;
        p.arquivoDump = dump;
        return p;
    };
    auto ruim = pedido(corpus::kDia);
    ruim.camaras = {QStringLiteral("1x")};
    const std::vector<ArquivoCase> casos = {
        {"the plant's day", pedido(corpus::kDia), false, nullptr},
        {"a day without openings", pedido(corpus::kDia.addDays(-30)), true, nullptr},
        {"a line the user may not see", pedido(corpus::kDia, 30.0), false, "30"},
        {"a chamber that is not a number", ruim, false, "'1x' is not a valid integer value"},
    };
    for (const ArquivoCase &c : casos) {
        SCOPED_TRACE(c.porque);
        // All cases share the two paths, so a file left by the previous case would otherwise pass
        // for this one's.
        QFile::remove(pdf);
        QFile::remove(dump);
        if (c.erroContem) {
            // Returning normally counts as a failure too, and an exception of another type is not
            // caught here, so it fails the test.
            try {
                r10::reports::GeraRelatorioArquivo(c.pedido, &conexao());
                ADD_FAILURE() << "no error";
            } catch (const r10::Error &e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.erroContem)))
                    << e.message().toStdString();
            }
            continue;
        }
        const r10::reports::ResultadoRelatorio r = r10::reports::GeraRelatorioArquivo(c.pedido, &conexao());
        EXPECT_EQ(r.semDados, c.semDados);
        // A day without openings is not an error: the call returns, writes no PDF and gives its
        // reason in mensagem.
        EXPECT_EQ(QFile::exists(pdf), !c.semDados);
        if (c.semDados) {
            EXPECT_EQ(r.mensagem, r10::reports::kNenhumMapeamento);
            continue;
        }
        QFile json(dump);
        ASSERT_TRUE(json.open(QIODevice::ReadOnly));
        const std::vector<PageTexts> pages = pagesOf(json.readAll());
        // The page count the run returns must match the pages in its dump, and the title must
        // stand on every one of them.
        EXPECT_EQ(static_cast<int>(pages.size()), r.paginas);
        EXPECT_EQ(pagesWith(pages, QStringLiteral("Registro de pH em Meias Carcaças")), r.paginas);
    }
}

} // namespace
