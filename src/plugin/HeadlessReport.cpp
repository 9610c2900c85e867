/*
 * Runs one report from request text to outcome and message. The text is parsed first, then the
 * application object and the database connection are checked, and only then is the report
 * generated. An exception from any of these steps ends in a catch clause that turns it into the
 * message.
 */
#include "plugin/HeadlessReport.h"

#include "data/Formatting.h"
#include "errors/Errors.h"
#include "plugin/HeadlessRequest.h"
#include "plugin/LibraryApplication.h"
#include "reports/R10RelatorioArquivo.h"
#include "session/GlobalLibrary.h"

namespace r10::plugin {

HeadlessResult RunHeadlessReport(const QString &request) noexcept
{
    // The outcome starts as Error, so the catch clauses set only the message.
    HeadlessResult result;
    try {
        // A request that cannot be read is refused before anything else is looked at.
        const reports::PedidoRelatorio pedido = requestFrom(request);
        if (!Application())
            throw Error(QStringLiteral("A biblioteca r10ph não está carregada."));
        if (!session::Global_Library || !session::Global_Library->DBXConnection->Connected())
            throw Error(QStringLiteral("Sem conexão: chame DBSyncXE antes."));
        const reports::ResultadoRelatorio r = reports::GeraRelatorioArquivo(pedido);
        result.outcome = r.semDados ? HeadlessOutcome::NoData : HeadlessOutcome::Written;
        result.message = r.semDados ? r.mensagem : QString::number(r.paginas);
        // With both CSV and XLSX asked, the CSV count is given: 3 pages and 120 rows read
        // "3\n120".
        if (!r.semDados && (!pedido.arquivoCsv.isEmpty() || !pedido.arquivoXlsx.isEmpty()))
            result.message +=
                QLatin1Char('\n') + QString::number(pedido.arquivoCsv.isEmpty() ? r.linhasXlsx : r.linhasCsv);
    } catch (const Error &e) {
        result.message = e.message();
    } catch (const std::exception &e) {
        result.message = QString::fromUtf8(e.what());
    } catch (...) {
        result.message = QStringLiteral("Erro desconhecido ao gerar o relatório.");
    }
    return result;
}

} // namespace r10::plugin
