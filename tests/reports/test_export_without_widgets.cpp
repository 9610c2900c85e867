// A file export runs on a QGuiApplication alone: it needs fonts, never a widget. Qt aborts the
// process when a widget is made without a QApplication, so any widget on the way fails this.

#include "gen/DemoGenerator.h"
#include "reports/R10RelatorioArquivo.h"
#include "session/GlobalLibrary.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate kDia(2025, 1, 23);

TEST(ExportWithoutWidgets, WritesEveryOutputOnAGuiApplication)
{
    // Without this guard the test could pass under a QApplication, where making a widget is
    // allowed and nothing would be proved.
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("demo.db"));
    r10::hostdb::DemoOptions options;
    options.headPerDay = 40;
    // The last generated day is also the day requested from the report below, so that request has
    // readings to print.
    options.lastDate = kDia;
    options.credentials = {QStringLiteral("semjanela"), QStringLiteral("semjanela-senha"),
                           QStringLiteral("Papel_2025")};
    r10::hostdb::generateDemoDatabase(db, options);
    qputenv("R10_SETTINGS", QFile::encodeName(dir.filePath(QStringLiteral("absent.ini"))));
    // Has to match the third credential given to the generator, and must be set before the session
    // opens its connection.
    qputenv("R10_ROLE_PASSWORD", "Papel_2025");
    r10::session::TGlobal_Library session(nullptr);
    auto &p = session.DBXConnection->Params();
    p.SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + db);
    p.SetValue(QStringLiteral("User_Name"), QStringLiteral("semjanela"));
    p.SetValue(QStringLiteral("Password"), QStringLiteral("semjanela-senha"));
    p.SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    session.DBXConnection->Open();

    r10::reports::PedidoRelatorio pedido;
    pedido.dataAbate = kDia;
    pedido.arquivoPdf = dir.filePath(QStringLiteral("dia.pdf"));
    pedido.arquivoDump = dir.filePath(QStringLiteral("dia.json"));
    pedido.arquivoPng = dir.filePath(QStringLiteral("dia.png"));
    pedido.arquivoCsv = dir.filePath(QStringLiteral("dia.csv"));
    const r10::reports::ResultadoRelatorio r =
        r10::reports::GeraRelatorioArquivo(pedido, session.DBXConnection);
    // Stops here when the day has no data, since the page, line and file checks below would then
    // only repeat that failure.
    ASSERT_FALSE(r.semDados) << qPrintable(r.mensagem);
    EXPECT_GT(r.paginas, 1);
    EXPECT_GT(r.linhasCsv, 0);
    for (const QString &arquivo :
         {pedido.arquivoPdf, pedido.arquivoDump, pedido.arquivoPng, pedido.arquivoCsv}) {
        // Opening proves that the file exists, and the size check catches an output that was
        // created but never written.
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.size() > 0) << qPrintable(arquivo);
    }
    QFile pdf(pedido.arquivoPdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF begins with these five bytes, so this tells a real document from other non-empty
    // content.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    qunsetenv("R10_ROLE_PASSWORD");
}

} // namespace

int main(int argc, char **argv)
{
    // Replaces the stock gtest main so that the application object exists before the tests run and
    // is of the widget-free kind.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
