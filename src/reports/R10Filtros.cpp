#include "reports/R10Filtros.h"

#include "data/Formatting.h"
#include "errors/Errors.h"
#include "session/DatabaseRoutines.h"

#include <QStringList>
#include <limits>

namespace r10::reports {

namespace {

// The line as the platform's 32-bit integer conversion reads it.
QVariant inteiroDe(const QString &linha)
{
    const qint64 valor = data::strToInt(linha);
    if (valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max())
        throw ConversionError::notAnInteger(linha);
    return QVariant(static_cast<int>(valor));
}

} // namespace

FiltroMemo MontaFiltro(data::Connection &connection, int chave, const QString &memo, TipoFiltro tipo)
{
    session::DeleteClausulaIn(connection, chave);
    FiltroMemo filtro;
    // A memo's lines end at LF, CR LF or a lone CR, as the memo control splits them.
    QString texto = memo;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast(); // a final line break opens no new line
    for (const QString &linha : linhas) {
        if (linha.trimmed().isEmpty())
            continue;
        if (tipo == TipoFiltro::Inteiro)
            session::InsertClausulaIn(connection, chave, inteiroDe(linha));
        else
            session::InsertClausulaIn(connection, chave, linha);
        filtro.filtrar = 1;
        if (!filtro.lista.trimmed().isEmpty())
            filtro.lista += QStringLiteral(", ") + linha;
        else
            filtro.lista = linha;
    }
    if (filtro.lista.trimmed().isEmpty())
        filtro.lista = kTodas;
    return filtro;
}

} // namespace r10::reports
