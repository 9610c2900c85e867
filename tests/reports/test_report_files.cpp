// The window's outputs to files: printing to a PDF file says why it failed and keeps the old
// file, and a slaughter date outside the accepted range is refused, never moved into it.

#include "ReportWindowFixture.h"
#include "errors/Errors.h"
#include "framework/testing/RecordingMessageService.h"
#include "reports/R10DataAbate.h"
#include "reports/R10RelatorioArquivo.h"
#include "reports/RMapaRegistroPHV6.h"
#include "tests/FileFaults.h"

#include <QDateEdit>
#include <QToolButton>
#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace reportwin;
using namespace filefaults;
using r10::framework::testing::RecordingMessageService;

namespace {

const QByteArray kOld = QByteArrayLiteral("the good old file\n");

struct PrintFault
{
    const char *what;
    std::function<QString(const QString &folder)> target;
    const char *reason;
    bool keepsOldFile;
};

TEST_F(ReportWindowTest, PrintingToAFileThatCannotBeWrittenSaysWhyAndKeepsTheOldFile)
{
    filtra(2);
    const QString database = dbPath();
    const QByteArray databaseBefore = contentOf(database);
    const auto oldFileIn = [](const QString &folder) -> QString {
        write(folder + QStringLiteral("/impresso.pdf"), kOld);
        return folder + QStringLiteral("/impresso.pdf");
    };
    const std::vector<PrintFault> faults = {
        {"full device", [](const QString &) -> QString { return QStringLiteral("/dev/full"); },
         "No space left on device", false},
        {"file-size limit", oldFileIn, "File too large", true},
        {"read-only folder",
         [oldFileIn](const QString &folder) -> QString {
             const QString path = oldFileIn(folder);
             chmod(QFile::encodeName(folder).constData(), 0555);
             return path;
         },
         "Permission denied", true},
        {"the database being read", [database](const QString &) -> QString { return database; },
         "which is being read", true},
    };
    for (const PrintFault &f : faults) {
        SCOPED_TRACE(f.what);
        QTemporaryDir dir;
        RecordingMessageService mensagens;
        janela->OpcoesImpressao.outputFile = f.target(dir.path());
        const QByteArray before = contentOf(janela->OpcoesImpressao.outputFile);
        const QStringList entries = entriesOf(dir.path());
        {
            const FileSizeLimit limit(4096);
            const PermissionBitsHold bits;
            ASSERT_TRUE(bits.holds()) << "root could not give up its permission overrides";
            janela->B_Imprime->click();
        }
        chmod(QFile::encodeName(dir.path()).constData(), 0700);
        ASSERT_EQ(mensagens.errors().size(), 1);
        const QString message = mensagens.errors().front();
        EXPECT_TRUE(message.contains(janela->OpcoesImpressao.outputFile)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(f.reason))) << message.toStdString();
        if (f.keepsOldFile) {
            EXPECT_EQ(contentOf(janela->OpcoesImpressao.outputFile), before);
        }
        EXPECT_EQ(entriesOf(dir.path()), entries) << "no temporary file is left";
    }
    EXPECT_EQ(contentOf(database), databaseBefore);

    // The next print works and replaces the old file whole.
    QTemporaryDir dir;
    RecordingMessageService mensagens;
    janela->OpcoesImpressao.outputFile = oldFileIn(dir.path());
    janela->B_Imprime->click();
    EXPECT_TRUE(mensagens.errors().isEmpty());
    EXPECT_TRUE(contentOf(janela->OpcoesImpressao.outputFile).startsWith("%PDF-"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("impresso.pdf")});
}

TEST_F(ReportWindowTest, TheDateBoxAndHeadlessRunsShareOneRangeOfSlaughterDates)
{
    EXPECT_EQ(janela->cxDateEditDataAbate->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(janela->cxDateEditDataAbate->maximumDate(), QDate(2099, 12, 31));

    QTemporaryDir dir;
    const std::pair<QDate, bool> datas[] = {
        {QDate(1700, 1, 1), false},   {QDate(1, 1, 1), false},    {QDate(-2026, 12, 15), false},
        {QDate(1899, 12, 31), false}, {QDate(2100, 1, 1), false}, {QDate(1900, 1, 1), true},
        {QDate(2099, 12, 31), true},
    };
    for (const auto &[data, aceita] : datas) {
        SCOPED_TRACE(data.toString(Qt::ISODate).toStdString());
        r10::reports::PedidoRelatorio pedido;
        pedido.dataAbate = data;
        pedido.arquivoDump = dir.filePath(QStringLiteral("r.json"));
        try {
            const r10::reports::ResultadoRelatorio r = r10::reports::GeraRelatorioArquivo(pedido, &conexao());
            EXPECT_TRUE(aceita);
            EXPECT_TRUE(r.semDados) << "no opening on those days";
        } catch (const r10::Error &e) {
            EXPECT_FALSE(aceita) << e.message().toStdString();
            EXPECT_TRUE(
                e.message().contains(QStringLiteral("fora do intervalo aceito: 01/01/1900 a 31/12/2099")))
                << e.message().toStdString();
        }
        EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
    }
}

} // namespace
