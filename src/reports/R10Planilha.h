#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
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

// What a cell holds, so that a workbook can type it; the CSV writes every one as text.
enum class TipoCelula
{
    Texto,
    Data,
    Momento,
    Decimal
};

struct ColunaPlanilha
{
    QString cabecalho;
    TipoCelula tipo;
    double largura; // in characters, for a workbook
};

// One cell of a row, by the type of its column.
struct CelulaPlanilha
{
    bool nula = true;
    QString texto;     // TipoCelula::Texto, as it is
    double numero = 0; // TipoCelula::Decimal
    QDateTime momento; // TipoCelula::Data and TipoCelula::Momento
};

// A cell as the CSV writes it: dates dd/mm/yyyy, moments dd/mm/yyyy hh:nn:ss, pH with a decimal
// comma, texts through celulaTexto; empty when null.
QString TextoDaCelula(const CelulaPlanilha &celula, TipoCelula tipo);

// The columns of the table, in order: the report's master and item columns, then the opening's
// maturation, the accepted pH range of the half carcass's destination under it, and both
// classifications (the half carcass's own, and the carcass's, which the situation filter reads).
const std::vector<ColunaPlanilha> &ColunasPlanilha();

// Every half carcass the report prints, in order, from the datasets of a run just prepared
// (PreparaRelatorio), with the same filters. One row at a time: nothing is kept.
void PercorrePlanilha(const R10Execucao &execucao,
                      const std::function<void(const std::vector<CelulaPlanilha> &linha)> &fazer);

// One row per chamber opening, as its header and totals print it.
struct AberturaPlanilha
{
    QString camara;
    QString maturacao;
    QDateTime fechamento, abertura, inicioColeta, fimColeta;
    QString totalHoras;                // as printed
    std::optional<double> horas;       // opening minus closing, in hours
    std::optional<double> carcacas;    // "Número de Carcaças na Câmara"
    int aprovadas = 0, reprovadas = 0; // half carcasses classified "EX", and the others
};

// The run's filters as the header prints them, as (caption, value) pairs; the date and the
// moment of emission are also given typed.
struct FiltrosPlanilha
{
    QDate dataAbate;
    QDateTime emissao;
    std::vector<std::pair<QString, QString>> valores;
};

// Read from the same prepared run; the walk over the half carcasses gives the counts.
std::vector<AberturaPlanilha> AberturasPlanilha(const R10Execucao &execucao);
FiltrosPlanilha FiltrosDaPlanilha(const R10Execucao &execucao, const QDateTime &emissao);

// The whole table in memory (tests, the find list); files are written row by row.
PlanilhaMeiasCarcacas MontaPlanilha(const R10Execucao &execucao);

// A text cell a spreadsheet would run as a formula (one that starts with "=", "+", "-", "@", a
// TAB or a CR) behind an apostrophe, which makes it text; a plain number ("-12", "+3,5") is no
// formula and is left as it is. The pH and the dates are not text cells.
QString celulaTexto(const QString &texto);

// An anomaly list as the host concatenates it ("10,13") with ", " between the codes, so that
// no spreadsheet reads it as a decimal number.
QString listaAnomalias(const QString &lista);

// One field of a ";"-separated line: quoted, its quotes doubled, when it holds a ";", a quote or
// a line break, or starts or ends with a blank (which a spreadsheet would drop).
QString campoCsv(const QString &valor);

// The whole file for programs to read: UTF-8 with a byte-order mark, ";" between fields,
// CR LF after every line, the header first.
QByteArray textoCsv(const PlanilhaMeiasCarcacas &planilha);

// Writes the file onto a device, row by row; returns the number of half carcasses written.
int EscrevePlanilhaCsv(const R10Execucao &execucao, QIODevice &saida);

// Writes the file whole or not at all (a temporary file in the same folder replaces it once all
// of it is written); on a failure the previous file stays as it was and r10::IOError says why.
int EscrevePlanilhaCsv(const R10Execucao &execucao, const QString &arquivo);

} // namespace r10::reports
