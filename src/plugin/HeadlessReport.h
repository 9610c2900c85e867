#pragma once

#include <QString>

namespace r10::plugin {

// Outcomes of a report produced without a window, as the headless export returns them.
enum class HeadlessOutcome : int
{
    Written = 0,
    Error = 1,
    NoData = 3
};

struct HeadlessResult
{
    HeadlessOutcome outcome = HeadlessOutcome::Error;
    // The no-data message, the error's, or when written the page count (0 without a page
    // output), followed when a CSV was asked by a line break and the number of its rows.
    QString message;
};

// Runs the pH record report for a request of NAME=VALUE lines and writes its outputs:
//   DATA=dd/mm/yyyy (required)   LINHA=id   SITUACAO=0|1|2   HABILITACAO=A,B   LOTE=1,2
//   CAMARA=3,4   ASSINATURA=0|1   PDF=file   DUMP=file   PNG=file (page 1)
//   CSV=file (one row per printed half carcass); at least one output
//   PDF_VERSION=A-1b|1.4 (with PDF): the archive form, the default, or a plain PDF 1.4
// Needs a connected library (DBSyncXE). Never throws: every failure comes back as Error with
// its message.
HeadlessResult RunHeadlessReport(const QString &request) noexcept;

} // namespace r10::plugin
