// The installation check export: an integrator's view of how the server takes every statement.
// Kept apart from the four designed exports, like the headless report.
#include "plugin/ExportsCheck.h"

#include "data/Connection.h"
#include "plugin/Lifecycle.h"
#include "plugin/StatementCheck.h"
#include "session/GlobalLibrary.h"

#include <exception>

namespace {

void send(R10CheckLine line, void *context, const QString &text)
{
    if (line)
        line(text.toUtf8().constData(), context);
}

} // namespace

extern "C" {

int Ex_Verifica_RMapaRegistroPHV6(R10CheckLine line, void *context)
{
    try {
        r10::session::TGlobal_Library *library = r10::session::Global_Library;
        bool allOk = true;
        const auto report = [&](const r10::plugin::StatementOutcome &o) {
            allOk = allOk && o.ok;
            for (const QString &text : r10::plugin::CheckLines(o))
                send(line, context, text);
        };
        if (!library || !library->DBXConnection->Connected()) {
            send(line, context, QStringLiteral("FAILED  no session: DBSyncXE has not connected"));
            // After a DBSyncXE that failed, its parameters are still there: name the step.
            if (library && !library->DBXConnection->Params().Value(QStringLiteral("Database")).isEmpty())
                r10::plugin::DiagnoseSessionSetUp(library->DBXConnection->Params(), report);
            return 1;
        }
        r10::plugin::CheckStatements(*library->DBXConnection, report);
        return allOk ? 0 : 1;
    } catch (const std::exception &e) {
        send(line, context, QStringLiteral("FAILED  ") + QString::fromUtf8(e.what()));
    } catch (...) {
        send(line, context, QStringLiteral("FAILED  unknown error"));
    }
    return 1;
}

} // extern "C"
