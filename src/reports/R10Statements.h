#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

// The pH record report's SQL, one function per statement, each returning the lines of the
// Oracle text as the report sends it. The embedded engine's adapter rewrites them at run
// time; nobody edits them here for its sake. Values that must enter a text (the IN lists
// of a run, the pickers' company and date) come in typed and are formatted here.
namespace r10::reports::sql {

// Production lines of the filter combo: ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, CAMPO_ORDEM.
QStringList Q_LinhaProducao();

// DATA_EMISSAO_RELATORIO of one company's parameters (:codigo_empresa).
QStringList DataEmissaoRelatorio();

// Master: one row per chamber opening of a line and date with at least one item passing the filters.
QStringList Q_Relatorio();

// Items: one row per half carcass, with the designed opening and chamber comparisons.
QStringList Q_RelatorioItem();

// The item statement for one run: the opening comparison becomes " IN (openings)" and then the
// chamber comparison " IN (chambers)", both found ignoring case. Lists must not be empty.
QStringList Q_RelatorioItemComListas(const QList<qint64> &aberturas, const QList<qint64> &camaras);

// Replaces every occurrence of comparacao (e.g. " = :id_camara"), ignoring case, by " IN (v1,v2,...)".
QStringList TrocaComparacaoPorLista(const QStringList &linhas, const QString &comparacao,
                                    const QList<qint64> &valores);

// Distinct lot numbers (LOTE) of one opening's half carcasses.
QStringList Q_Lotes();

// Per opening: half carcasses per destination text (STATUS) and conformity (SITUACAO).
QStringList Q_Total();

// One row per half carcass of the line and date passing the filters: ANOMALIAS and SIGLA.
QStringList Q_Anomalias();

// Legend of one opening: its enablements among key 5 with the accepted pH range.
QStringList Q_Legenda();

// Q_Total over every opening recorded under key 8.
QStringList Q_TotalGeral();

// Disqualification reasons found under key 6 with how many half carcasses carry each.
QStringList qLegendaAnomalias();

// Inserts one key-table row holding a code and a quantity (:CHAVE, :HABILITACAO, :QTDE).
QStringList InsertClausulaInQtde();

// Enablement picker: SEL, "Destino", "Descrição", ATIVO of the destinations not under key 3.
QStringList PesquisaDestino();

// Lot picker: SEL, "Sequência", "Propriedade Rural" of the company's lots slaughtered on the
// date and not under key 4.
QStringList PesquisaLote(qint64 codigoEmpresa, const QDate &dataAbate);

// Chamber picker: SEL, "Código", "Descrição", ATIVO of the company's cooling chambers opened on
// the date and not under key 1. An invalid date is the platform's zero date and matches nothing.
QStringList PesquisaCamara(qint64 codigoEmpresa, const QDate &dataAbate);

// A date as the session's date format reads it, in single quotes: '15/12/2026'.
QString DataEntreAspas(const QDate &data);

} // namespace r10::reports::sql
