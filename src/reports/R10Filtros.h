#pragma once

#include <QString>

namespace r10::data {
class Connection;
}

namespace r10::reports {

// What one memo of the filter form becomes at the start of a run.
struct FiltroMemo
{
    qint16 filtrar = 0; // 1 when at least one non-blank line was taken
    QString lista;      // the lines joined with ", ", or "<Todas>"
};

enum class TipoFiltro
{
    Inteiro, // the line converted to an integer, into NUMERO
    Texto    // the line as it is, into CARACTER
};

// Empties the key, then inserts one row per non-blank line of the memo's text, in order. A line
// that is not an integer ends the routine with "'%s' is not a valid integer value"; the rows
// inserted before it stay. Lines are taken unchanged (untrimmed).
FiltroMemo MontaFiltro(data::Connection &connection, int chave, const QString &memo, TipoFiltro tipo);

// The caption an empty filter prints in the report header.
inline const QString kTodas = QStringLiteral("<Todas>");

} // namespace r10::reports
