#pragma once

#include "CorpusSupport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What each report statement must return, written independently in plain SQLite (explicit
// LEFT JOINs, COALESCE, CASE) and in C++, against the same file. The host's routines are
// called by name where a column is theirs.
namespace corpus {

struct Filtros
{
    qint64 linha = 0;
    QDate data;
    int situacao = 2;      // 0 Conforme, 1 Não Conforme, 2 Todas
    QList<qint64> camaras; // chamber codes (key 2); empty: no restriction
    QStringList siglas;    // enablement codes (key 3)
    QList<qint64> lotes;   // lot sequence numbers (key 4)
};

// Master rows: ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, DATA_ABATE, SIF, DESCRICAO_LINHA, CODIGO_CAMARA,
// DESCRICAO_CAMARA, CODIGO_ENTIDADE, NOME_ENTIDADE, USUARIO, TOTAL_HORAS, DESC_MATURACA, SITUACAO_FILTRO,
// OBSERVACAO_CHECAGEM_PH, TOTAL_CABECAS_CAMARA.
QStringList colunasMestre();
Rows esperadoMestre(RawDb &db, const Filtros &f, const QString &usuario);

// Item rows over the given openings and chambers (chamber ids), columns as colunasItem().
QStringList colunasItem();
Rows esperadoItens(RawDb &db, const Filtros &f, const QList<qint64> &aberturas, const QList<qint64> &camaras);

// Lot numbers of one opening.
Rows esperadoLotes(RawDb &db, const Filtros &f, qint64 abertura, qint64 idCamara);

// STATUS, SITUACAO, QUANTIDADE, QTDE_TOTAL of one opening (idCamara > 0) or of the openings given.
QStringList colunasTotal();
Rows esperadoTotal(RawDb &db, const Filtros &f, const QList<qint64> &aberturas, qint64 idCamara);

// ANOMALIAS, SIGLA: one per half carcass of the line and date passing the filters.
Rows esperadoAnomalias(RawDb &db, const Filtros &f);

// Legend of one opening given the enablement codes under key 5.
QStringList colunasLegenda();
Rows esperadoLegenda(RawDb &db, qint64 abertura, qint64 idCamara, const QStringList &chave5);

// CODIGO, DESCRICAO, QTDE for the anomaly codes under key 6.
Rows esperadoLegendaAnomalias(RawDb &db, const QStringList &chave6);

// The accepted pH range text: ">= 5,00 E <= 5,99", ">= 5,00", "<= 6,20" or null.
QString faixa(const QString &minimo, const QString &limite);

} // namespace corpus
