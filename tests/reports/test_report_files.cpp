// The window's outputs to files: a slaughter date outside the accepted range is refused, never
// moved into it. (Failed writes, of every output: tests/plugin/test_failed_writes.cpp.)

#include "ReportWindowFixture.h"
#include "errors/Errors.h"
#include "reports/R10DataAbate.h"
#include "reports/R10RelatorioArquivo.h"
#include "reports/RMapaRegistroPHV6.h"
#include "tests/FileFaults.h"

#include <QDateEdit>

using namespace reportwin;
using namespace filefaults;

namespace {

// Every date goes through a headless run and takes one of two paths: an accepted one returns with
// semDados set, a refused one throws r10::Error naming the range the date box shows.
TEST_F(ReportWindowTest, TheDateBoxAndHeadlessRunsShareOneRangeOfSlaughterDates)
{
    EXPECT_EQ(janela->cxDateEditDataAbate->minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(janela->cxDateEditDataAbate->maximumDate(), QDate(2099, 12, 31));

    QTemporaryDir dir;
    // The range includes its ends: 01/01/1900 and 31/12/2099 pass, while their outer neighbours
    // 31/12/1899 and 01/01/2100 are refused, so a comparison off by one day fails here.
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
        // Both paths check aceita, so a date that ends up on the wrong one fails instead of going
        // unnoticed.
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
        // Holds for both outcomes: neither a refused date nor a day without openings may leave
        // r.json behind.
        EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
    }
}

} // namespace
