#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

namespace r10::reports {

class R10Execucao;

// The day's readings as a table: one row per half carcass the report prints.
struct PlanilhaMeiasCarcacas
{
    QStringList cabecalho;
    std::vector<QStringList> linhas;
};

// Read from the datasets of a run just prepared (PreparaRelatorio): every
// chamber opening, and under it the half carcasses its item list prints, with the same filters.
// Dates as dd/mm/yyyy, moments as dd/mm/yyyy hh:nn:ss, pH with a decimal comma.
PlanilhaMeiasCarcacas MontaPlanilha(const R10Execucao &execucao);

// A text cell a spreadsheet would run as a formula (one that starts with "=", "+", "-", "@", a
// TAB or a CR) behind an apostrophe, which makes it text; a plain number ("-12", "+3,5") is no
// formula and is left as it is. The pH and the dates are not text cells.
QString celulaTexto(const QString &texto);

// One field of a ";"-separated line: quoted, its quotes doubled, when it holds a ";", a quote or
// a line break, or starts or ends with a blank (which a spreadsheet would drop).
QString campoCsv(const QString &valor);

// The whole file as a spreadsheet set to Portuguese opens it as it stands: UTF-8 with a
// byte-order mark, ";" between fields, CR LF after every line, the header first.
QByteArray textoCsv(const PlanilhaMeiasCarcacas &planilha);

// Writes the file onto a device; returns the number of half carcasses written.
int EscrevePlanilhaCsv(const R10Execucao &execucao, QIODevice &saida);

// Writes the file whole or not at all (a temporary file in the same folder replaces it once all
// of it is written); on a failure the previous file stays as it was and r10::IOError says why.
int EscrevePlanilhaCsv(const R10Execucao &execucao, const QString &arquivo);

} // namespace r10::reports
