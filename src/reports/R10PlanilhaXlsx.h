#pragma once

#include <QDateTime>
#include <QString>

namespace r10::data {
class AtomicFile;
}

namespace r10::reports {

class R10Execucao;

// The day's readings as a workbook for people: sheet "Leituras" with the CSV's columns as typed
// cells (texts stay texts, so a SISBOV keeps its zeros; pH a number; dates real dates), a bold
// frozen header and a filter over the table; "Aberturas", one row per chamber opening with its
// times and totals; "Filtros", what the run was asked. Rows are streamed through a scratch file
// in the system's temporary folder and then copied onto the output, so memory stays flat.
// Returns the number of half carcasses written; r10::IOError on any failure of the library or
// of the scratch file.
int EscrevePlanilhaXlsx(const R10Execucao &execucao, data::AtomicFile &saida,
                        const QDateTime &emissao = QDateTime::currentDateTime());

// Whole or not at all, as every output: the previous file stays on a failure. A file the run
// reads (the database and its companions) is refused before anything is written.
int EscrevePlanilhaXlsx(const R10Execucao &execucao, const QString &arquivo);

// A name chosen in a dialog, with ".xlsx" added when it has another ending or none.
QString ComExtensaoXlsx(const QString &arquivo);

} // namespace r10::reports
