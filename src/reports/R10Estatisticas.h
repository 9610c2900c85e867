#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace r10::data {
class ClientDataSet;
class Connection;
} // namespace r10::data

namespace r10::reports {

// The filters a run passes to the statements that cover the whole line and date.
struct FiltrosExecucao
{
    double idLinhaProducao = 0;
    QDate dataAbate;
    int situacao = 2;
    qint16 filtrarCamara = 0;
    qint16 filtrarLote = 0;
    qint16 filtrarProcedencia = 0;
};

// Splits a text the way the platform's delimited-text property does with "," as delimiter and
// '"' as quote: blanks and control characters end an item too, leading and trailing blanks go,
// two adjacent commas or a final comma give an empty item, a quoted item keeps its blanks.
QStringList ItensDelimitados(const QString &texto);

// One key-table row holding a code and a quantity.
void InsertClausulaInQtde(data::Connection &connection, int chave, const QString &habilitacao, double qtde);

// Rebuilds keys 5 (one row per half carcass with its enablement code) and 6 (one row per anomaly
// code on a half carcass) for the run's filters, all rows in one transaction where the engine
// has them. A failing key-6 insert is skipped; anything else rolls back and raises.
void CarregaAnomalias(data::Connection &connection, const FiltrosExecucao &filtros);

// The report-wide legend, empty: descricao (text, 88) and ph (text, 39).
void RecriaLegendaGeral(data::ClientDataSet &legendaGeral);

// Adds an opening legend's row to the report-wide legend unless its text (with " com Maturação"
// or " sem Maturação") is there already; the first range seen stays.
void AcumulaLegendaGeral(data::ClientDataSet &legendaGeral, const QString &descricao,
                         const QString &descricaoPh, const QString &ph);

} // namespace r10::reports
