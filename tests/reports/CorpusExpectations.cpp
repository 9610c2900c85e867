/*
 * Queries chamber openings, their half carcasses, lots and destinations through a RawDb and
 * returns Rows to compare a report's data with. A Filtros becomes SQL conditions in filtros(),
 * which are joined to one of two FROM builders: fontesMestre for the header and anomaly rows,
 * fontesItem for the item, lot and total rows. Counts, pH ranges and hour texts are then worked
 * out in C++ and placed in the rows by position, so each column list must keep the order of the
 * rows built next to it. The functions share no state; openings, chambers and legend keys are
 * passed in by the caller.
 */
#include "CorpusExpectations.h"

#include <QMap>
#include <cmath>

namespace corpus {

namespace {

// An empty list gives an empty string, which would leave IN () in a statement; filtros() therefore
// tests a list before using it.
QString lista(const QList<qint64> &v)
{
    QStringList t;
    for (qint64 x : v)
        t << QString::number(x);
    return t.join(QLatin1Char(','));
}

QString listaTexto(const QStringList &v)
{
    QStringList t;
    // Taken by value because replace() changes the string in place. Apostrophes are doubled to
    // stay inside the SQL literal: D'A becomes 'D''A'.
    for (QString x : v)
        t << QLatin1Char('\'') + x.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return t.join(QLatin1Char(','));
}

// DATA_ABATE is compared with = against this text, so the midnight time has to be there: 5 March
// 2024 gives "2024-03-05 00:00:00".
QString dataHost(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// The filters as plain predicates; R is the slaughter record, DA the destination, lote the
// lot's sequence column.
QString filtros(const Filtros &f, const QString &lote, bool comCamara)
{
    // Situation 0 keeps EX, 1 keeps the other results, and any other value adds no condition. A
    // NULL result fails both comparisons, so the rows of 0 and 1 need not add up to those of no
    // condition.
    QStringList p;
    if (f.situacao == 0)
        p << QStringLiteral("R.RESULTADO_CLASSIFICACAO = 'EX'");
    else if (f.situacao == 1)
        p << QStringLiteral("R.RESULTADO_CLASSIFICACAO <> 'EX'");
    // The chamber codes are applied just for condicoesMestre; the fontesItem statements pass false
    // and select by opening or chamber id instead.
    if (comCamara && !f.camaras.isEmpty())
        p << QStringLiteral("C.CODIGO_CAMARA IN (%1)").arg(lista(f.camaras));
    // DA is whichever destination the FROM clause joined, so the same filter can select different
    // rows in a statement that joins by band and in one that does not.
    if (!f.siglas.isEmpty())
        p << QStringLiteral("DA.SIGLA IN (%1)").arg(listaTexto(f.siglas));
    if (!f.lotes.isEmpty())
        p << QStringLiteral("%1 IN (%2)").arg(lote, lista(f.lotes));
    // Callers write this straight after an AND, so no filters must still yield a valid condition.
    // Situation 0 with lots 4 and 7 gives R.RESULTADO_CLASSIFICACAO = 'EX' AND L.SEQUENCIA IN
    // (4,7).
    return p.isEmpty() ? QStringLiteral("1 = 1") : p.join(QStringLiteral(" AND "));
}

// Anything but 1 reads as B, even NULL, so the statements using it also restrict BANDA to 1 and 2.
QString letraBanda(const QString &item)
{
    return QStringLiteral("(CASE %1.BANDA WHEN 1 THEN 'A' ELSE 'B' END)").arg(item);
}

// Band A takes the record's pH destination, band B its B-side one first; then the lot's.
QString destinoBanda(const QString &item, const QString &lote)
{
    // With no pH destination, a B-side one of 7 and a lot destination of 3, band 1 gives 3 and
    // band 2 gives 7. There is no ELSE: another band gives NULL, and the join on DA then drops the
    // row.
    return QStringLiteral(
               "(CASE %1.BANDA WHEN 1 THEN COALESCE(R.PROCEDENCIA_PH, %2.ID_DESTINO_ABATE) "
               "WHEN 2 THEN COALESCE(R.PROCEDENCIA_PH_B, R.PROCEDENCIA_PH, %2.ID_DESTINO_ABATE) END)")
        .arg(item, lote);
}

// Needs a PARAMETROS row under the alias P in the FROM clause. Where a LEFT JOIN found none, the
// comparison with NULL is not true and the result is 'AB'.
QString bandaOuAmbas(const QString &item)
{
    return QStringLiteral("(CASE WHEN P.UTILIZA_DESCLASSIFICACAO_BANDA = 1 THEN %1 ELSE 'AB' END)")
        .arg(letraBanda(item));
}

// Yields one row per half carcass, not per opening, so callers use DISTINCT or count. destino is
// an SQL expression and may use HI, R and LO, which are joined before DA. The lot is LO here and L
// is the production line; in fontesItem L is the lot. Parameters and the employee are LEFT JOINs,
// so an opening without them keeps its rows.
QString fontesMestre(const QString &destino)
{
    return QStringLiteral(" FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
                          " JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" HI"
                          "   ON HI.ID_HISTORICO_ABERTURA_CAMARA = H.ID_HISTORICO_ABERTURA_CAMARA"
                          " JOIN \"VELTO_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE"
                          " JOIN \"VELTO_PEC.LOTE_ABATE\" LO ON LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                          " JOIN \"VELTO_PEC.DESTINO_ABATE\" DA ON DA.ID_DESTINO_ABATE = %1"
                          " JOIN \"VELTO_PCP.LINHA_PRODUCAO\" L ON L.ID_LINHA_PRODUCAO = H.ID_LINHA_PRODUCAO"
                          " JOIN \"VELTO_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA"
                          " JOIN \"VELTO_FIS.EMPRESA\" EMP ON EMP.CODIGO_EMPRESA = L.CODIGO_EMPRESA"
                          " LEFT JOIN \"VELTO_PEC.PARAMETROS\" P ON P.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA"
                          " LEFT JOIN \"VELTO_VEN.ENTIDADE\" E ON E.ID_ENTIDADE = H.ID_ENTIDADE_FUNCIONARIO")
        .arg(destino);
}

// Leaves two values to bind, in this order: ?1 the production line, ?2 the date text from
// dataHost. Just active chambers of type C count, a restriction the fontesItem statements do not
// repeat.
QString condicoesMestre(const Filtros &f)
{
    return QStringLiteral(" WHERE H.ID_LINHA_PRODUCAO = ?1 AND H.DATA_ABATE = ?2 AND C.ATIVO = 1"
                          " AND C.TIPO_CAMARA = 'C' AND ") +
           filtros(f, QStringLiteral("LO.SEQUENCIA"), true);
}

// Half carcasses with the band rule, for the per-opening statements.
QString fontesItem(bool comTipificacao, bool comParametros)
{
    // L is the lot here, so the lot filter is passed as L.SEQUENCIA rather than LO.SEQUENCIA. The
    // day is a LEFT JOIN: a record without one stays, and esperadoItens then shows NUMERO_BRINCO
    // in its place.
    QString s =
        QStringLiteral(" FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
                       " JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
                       "   ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
                       " JOIN \"VELTO_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA"
                       " JOIN \"VELTO_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
                       " JOIN \"VELTO_PEC.LOTE_ABATE\" L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                       " LEFT JOIN \"VELTO_PEC.DIA\" D ON D.ID_DIA = R.ID_DIA"
                       " JOIN \"VELTO_PEC.DESTINO_ABATE\" DA ON DA.ID_DESTINO_ABATE = ");
    // The destination depends on the band, so the two halves of one carcass can carry different
    // siglas and one of them may be filtered out.
    s += destinoBanda(QStringLiteral("I"), QStringLiteral("L"));
    // An inner join: asking for it drops records without a typification, so it changes which rows
    // come back and not just which columns are available.
    if (comTipificacao)
        s += QStringLiteral(
            " JOIN \"VELTO_PEC.TIPIFICACAO_GADO\" T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO");
    // Also an inner join, unlike the one in fontesMestre, and keyed by the record's own company.
    // Required by statements that use bandaOuAmbas.
    if (comParametros)
        s += QStringLiteral(" JOIN \"VELTO_PEC.PARAMETROS\" P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA");
    return s;
}

QString horasTexto(const QString &horas)
{
    // Tested before the conversion, which would turn a text that is no number into 0 and print it
    // as "00:00".
    if (horas == kNull)
        return kNull;
    const double h = horas.toDouble();
    // Works on the absolute value so that the zero is padded in front of the digits and the sign
    // goes on last: -7.5 becomes "7.50", "07.50", then "-07:50". The decimals are carried over as
    // they are, not converted to minutes.
    const double r = std::round(std::fabs(h) * 100.0) / 100.0;
    QString t = QString::number(r, 'f', 2);
    // A dot at position 1 means a single digit before it; 12.25 stays "12:25" and 123.4 becomes
    // "123:40".
    if (t.indexOf(QLatin1Char('.')) < 2)
        t.prepend(QLatin1Char('0'));
    return (h < 0 ? QStringLiteral("-") : QString()) + t.replace(QLatin1Char('.'), QLatin1Char(':'));
}

// Two decimals with a comma and no thousands separator: 5.8 gives "5,80". Text that is no number
// would give "0,00", so faixa() sorts out kNull first.
QString numeroPtBr(const QString &v)
{
    return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Both ends are inclusive. 5.4 and 5.8 give ">= 5,40 E <= 5,80"; with just the limit it is "<=
// 5,80", and with neither bound the cell stays kNull.
QString faixa(const QString &minimo, const QString &limite)
{
    if (minimo != kNull && limite != kNull)
        return QStringLiteral(">= ") + numeroPtBr(minimo) + QStringLiteral(" E <= ") + numeroPtBr(limite);
    if (minimo != kNull)
        return QStringLiteral(">= ") + numeroPtBr(minimo);
    if (limite != kNull)
        return QStringLiteral("<= ") + numeroPtBr(limite);
    return kNull;
}

// Fifteen names in the order of the cells pushed in esperadoMestre.
QStringList colunasMestre()
{
    return {QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"),
            QStringLiteral("ID_CAMARA"),
            QStringLiteral("DATA_ABATE"),
            QStringLiteral("SIF"),
            QStringLiteral("DESCRICAO_LINHA"),
            QStringLiteral("CODIGO_CAMARA"),
            QStringLiteral("DESCRICAO_CAMARA"),
            QStringLiteral("CODIGO_ENTIDADE"),
            QStringLiteral("NOME_ENTIDADE"),
            QStringLiteral("USUARIO"),
            QStringLiteral("TOTAL_HORAS"),
            QStringLiteral("DESC_MATURACA"),
            QStringLiteral("SITUACAO_FILTRO"),
            QStringLiteral("OBSERVACAO_CHECAGEM_PH"),
            QStringLiteral("TOTAL_CABECAS_CAMARA")};
}

Rows esperadoMestre(RawDb &db, const Filtros &f, const QString &usuario)
{
    // The header ignores the band: PROCEDENCIA_PH, then the lot's destination. PROCEDENCIA_PH_B
    // plays no part, unlike in esperadoAnomalias.
    const QString fontes = fontesMestre(QStringLiteral("COALESCE(R.PROCEDENCIA_PH, LO.ID_DESTINO_ABATE)"));
    const QVariantList binds{f.linha, dataHost(f.data)};
    // Joined rows per chamber description, halved: whole carcasses.
    QMap<QString, double> cabecas;
    // Grouped by description, not id, so chambers with the same description share one total, as do
    // several openings of one chamber. An odd count leaves a half: 37 rows give 18.5.
    for (const Row &r : db.rows(QStringLiteral("SELECT C.DESCRICAO, COUNT(*)") + fontes + condicoesMestre(f) +
                                    QStringLiteral(" GROUP BY C.DESCRICAO"),
                                binds))
        cabecas[r.at(0)] = r.at(1).toDouble() / 2.0;

    // The columns come from the opening, line, company, chamber, employee and parameters, not from
    // the half carcass, so DISTINCT folds the item rows into one per opening. The SIF text uses
    // the line's own number and place if both are set, otherwise the company's number with the
    // line's place or, failing that, city and state. The last column, the bare chamber
    // description, is not output; it is the key into cabecas.
    const Rows base =
        db.rows(QStringLiteral("SELECT DISTINCT H.ID_HISTORICO_ABERTURA_CAMARA, H.ID_CAMARA, H.DATA_ABATE,"
                               " 'Serviço de Inspeção Federal - ' || CASE WHEN L.SIF IS NOT NULL AND "
                               "L.LOCAL_PRODUCAO IS NOT NULL"
                               "   THEN L.SIF || ' - ' || L.LOCAL_PRODUCAO"
                               "   ELSE IFNULL(EMP.SIF, '') || ' - ' || IFNULL(L.LOCAL_PRODUCAO, "
                               "IFNULL(EMP.CIDADE, '') || '-' ||"
                               "        IFNULL(EMP.UF, '')) END,"
                               " L.DESCRICAO, C.CODIGO_CAMARA, C.NUMERO_CAMARA || ' - ' || C.DESCRICAO, "
                               "E.CODIGO_ENTIDADE, E.NOME,"
                               " \"VELTO.HORAS\"(\"VELTO.DIFERENCA_DATA_HORA\"(H.DATA_ABERTURA_CAMARA, "
                               "H.DATA_FECHAMENTO_CAMARA)),"
                               " CASE H.MATURACAO WHEN 1 THEN 'MATURAÇÃO' ELSE 'SEM MATURAÇÃO' END,"
                               " P.OBSERVACAO_CHECAGEM_PH, C.DESCRICAO") +
                    fontes + condicoesMestre(f),
                binds);
    // Indexed by f.situacao directly, so it has to be 0, 1 or 2 here, although filtros() accepts
    // other values.
    static const char *const situacoes[] = {"Conforme", "Não Conforme", "Todas"};
    Rows out;
    for (const Row &b : base) {
        // Query columns 0 to 8 go through unchanged; the user name is the caller's, and column 12
        // fetches the carcass total of the chamber.
        out.push_back({b.at(0), b.at(1), b.at(2), b.at(3), b.at(4), b.at(5), b.at(6), b.at(7), b.at(8),
                       usuario, horasTexto(b.at(9)), b.at(10), QString::fromUtf8(situacoes[f.situacao]),
                       b.at(11), canonicalNumber(cabecas.value(b.at(12)))});
    }
    return out;
}

// One name more than the query in esperadoItens selects: TOTAL_CABECAS is appended in C++.
QStringList colunasItem()
{
    return {QStringLiteral("ID_CAMARA"),
            QStringLiteral("CODIGO_CAMARA"),
            QStringLiteral("DESCRICAO_CAMARA"),
            QStringLiteral("LOTE"),
            QStringLiteral("SEQUENCIAL"),
            QStringLiteral("BANDA"),
            QStringLiteral("NUMERO_DIA"),
            QStringLiteral("VALOR_PH"),
            QStringLiteral("STATUS1"),
            QStringLiteral("STATUS"),
            QStringLiteral("SEQUENCIA_ABATE"),
            QStringLiteral("CLASSIFICACAO_RASTREABILIDADE"),
            QStringLiteral("PROCEDENCIA"),
            QStringLiteral("ANOMALIAS"),
            QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"),
            QStringLiteral("TOTAL_CABECAS")};
}

Rows esperadoItens(RawDb &db, const Filtros &f, const QList<qint64> &aberturas, const QList<qint64> &camaras)
{
    // %1 is the plain band letter, %2 the letter or 'AB' depending on the company's parameter; the
    // destination and anomaly texts take the second. GRAXARIA = 1 replaces the destination text by
    // the typification's reason. Ids are written into the text by lista(), so both lists should
    // hold at least one. No ORDER BY is given, so the row order is not defined.
    const Rows base = db.rows(
        QStringLiteral(
            "SELECT H.ID_CAMARA, C.CODIGO_CAMARA, C.NUMERO_CAMARA || ' - ' || C.DESCRICAO, L.SEQUENCIA,"
            " R.SEQUENCIA_ABATE, %1, COALESCE(D.NUMERO_DIA, R.NUMERO_BRINCO), I.VALOR_PH,"
            " I.RESULTADO_CLASSIFICACAO,"
            " CASE WHEN T.GRAXARIA = 1 THEN substr(T.MOTIVO_DESCLASSIFICACAO, 1, 100) ELSE"
            "   substr(\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(R.ID_REGISTRO_ABATE, %2), 1, 100) "
            "END,"
            " R.SEQUENCIA_ABATE || '-' || %1, DA.CLASSIFICACAO_RASTREABILIDADE, DA.SIGLA,"
            " substr(\"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL\"(R.ID_REGISTRO_ABATE,"
            "   'PH', 0, 0, %2), 1, 40),"
            " I.ID_HISTORICO_ABERTURA_CAMARA")
            .arg(letraBanda(QStringLiteral("I")), bandaOuAmbas(QStringLiteral("I"))) +
        fontesItem(true, true) +
        QStringLiteral(" WHERE I.BANDA IN (1, 2) AND I.ID_HISTORICO_ABERTURA_CAMARA IN (%1)"
                       " AND H.ID_CAMARA IN (%2) AND ")
            .arg(lista(aberturas), lista(camaras)) +
        filtros(f, QStringLiteral("L.SEQUENCIA"), false));
    // Half carcasses per chamber description and destination text.
    QMap<QString, int> porGrupo;
    // The control character keeps the two parts of the key apart: without it "A" with "BC" and
    // "AB" with "C" would count as one group.
    for (const Row &r : base)
        ++porGrupo[r.at(2) + QChar(0x1f) + r.at(9)];
    Rows out;
    // A second pass, because a group's size is known once all rows are counted. Each row is copied
    // since a cell is added to it; three rows of one group all end in 3.
    for (Row r : base) {
        r << QString::number(porGrupo.value(r.at(2) + QChar(0x1f) + r.at(9)));
        out.push_back(r);
    }
    return out;
}

// Leaves out the typification and parameter joins, so a lot can be listed here although
// esperadoItens has no row for it.
Rows esperadoLotes(RawDb &db, const Filtros &f, qint64 abertura, qint64 idCamara)
{
    return db.rows(QStringLiteral("SELECT DISTINCT L.SEQUENCIA") + fontesItem(false, false) +
                       QStringLiteral(" WHERE I.BANDA IN (1, 2) AND I.ID_HISTORICO_ABERTURA_CAMARA = ?1"
                                      " AND H.ID_CAMARA = ?2 AND ") +
                       filtros(f, QStringLiteral("L.SEQUENCIA"), false) + QStringLiteral(" ORDER BY 1"),
                   {abertura, idCamara});
}

// STATUS is the destination text, the query's second column, and SITUACAO is the wording derived
// from the first; esperadoTotal swaps them when it builds the rows.
QStringList colunasTotal()
{
    return {QStringLiteral("STATUS"), QStringLiteral("SITUACAO"), QStringLiteral("QUANTIDADE"),
            QStringLiteral("QTDE_TOTAL")};
}

Rows esperadoTotal(RawDb &db, const Filtros &f, const QList<qint64> &aberturas, qint64 idCamara)
{
    // The destination text is requested without a band in this statement, so bandaOuAmbas and its
    // parameters join are not needed. Every condition has to be in place before the inner SELECT
    // is closed.
    QString onde = QStringLiteral(" WHERE I.BANDA IN (1, 2) AND I.ID_HISTORICO_ABERTURA_CAMARA IN (%1) AND ")
                       .arg(lista(aberturas)) +
                   filtros(f, QStringLiteral("L.SEQUENCIA"), false);
    // Zero or a negative id means all chambers of the given openings.
    if (idCamara > 0)
        onde += QStringLiteral(" AND H.ID_CAMARA = %1").arg(idCamara);
    // Distinct half-carcass rows first, as the statement counts them.
    const Rows grupos =
        db.rows(QStringLiteral(
                    "SELECT STATUS1, STATUS2, COUNT(*) FROM (SELECT DISTINCT I.ID_HISTORICO_ABERTURA_CAMARA,"
                    " L.SEQUENCIA, R.SEQUENCIA_ABATE, I.BANDA, D.NUMERO_DIA, I.VALOR_PH,"
                    " I.RESULTADO_CLASSIFICACAO AS STATUS1,"
                    " CASE WHEN T.GRAXARIA = 1 THEN substr(T.MOTIVO_DESCLASSIFICACAO, 1, 100) ELSE"
                    "  substr(\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(R.ID_REGISTRO_ABATE), 1, 100)"
                    " END AS STATUS2") +
                fontesItem(true, false) + onde + QStringLiteral(") GROUP BY STATUS1, STATUS2"));
    // Summed over all groups and repeated on each row: groups of 30 and 12 both show 42.
    double total = 0;
    for (const Row &g : grupos)
        total += g.at(2).toDouble();
    Rows out;
    for (const Row &g : grupos)
        out.push_back({g.at(1),
                       g.at(0) == u"EX" ? QStringLiteral("Número de Carcaças Aprovadas:")
                                        : QStringLiteral("Número de Carcaças Reprovadas:"),
                       g.at(2), canonicalNumber(total)});
    return out;
}

Rows esperadoAnomalias(RawDb &db, const Filtros &f)
{
    // One row per half carcass, without DISTINCT, so repeated anomaly texts stay and can be
    // counted. The destination follows the band here, so the sigla filter may pick other rows than
    // in esperadoMestre.
    return db.rows(
        QStringLiteral("SELECT substr(\"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL\""
                       "(R.ID_REGISTRO_ABATE, 'PH', 0, 0, %1), 1, 40), DA.SIGLA")
                .arg(bandaOuAmbas(QStringLiteral("HI"))) +
            fontesMestre(destinoBanda(QStringLiteral("HI"), QStringLiteral("LO"))) + condicoesMestre(f) +
            QStringLiteral(" AND HI.BANDA IN (1, 2)"),
        {f.linha, dataHost(f.data)});
}

// PH has no column in the query; it is put in third place from the limits that follow it.
QStringList colunasLegenda()
{
    return {QStringLiteral("CLASSIFICACAO_RASTREABILIDADE"),
            QStringLiteral("DESCRICAO"),
            QStringLiteral("PH"),
            QStringLiteral("MINIMO_PH"),
            QStringLiteral("LIMITE_PH"),
            QStringLiteral("MINIMO_PH_MATURADO"),
            QStringLiteral("LIMITE_PH_MATURADO"),
            QStringLiteral("ID_CAMARA"),
            QStringLiteral("DESCRICAO_PH"),
            QStringLiteral("MATURACAO")};
}

Rows esperadoLegenda(RawDb &db, qint64 abertura, qint64 idCamara, const QStringList &chave5)
{
    // Without siglas the IN list would be empty, and the legend has nothing to explain.
    if (chave5.isEmpty())
        return {};
    // Joins the destination stored on the opening's item, not the one destinoBanda works out. Many
    // half carcasses share a destination, and DISTINCT reduces them to one legend row.
    const Rows base = db.rows(
        QStringLiteral(
            "SELECT DISTINCT A.CLASSIFICACAO_RASTREABILIDADE, A.SIGLA || ' - ' || A.DESCRICAO,"
            " A.MINIMO_PH, A.LIMITE_PH, A.MINIMO_PH_MATURADO, A.LIMITE_PH_MATURADO, C.ID_CAMARA,"
            " CASE H.MATURACAO WHEN 0 THEN 'pH Aceito' ELSE 'pH Aceito Maturacao' END, H.MATURACAO"
            " FROM \"VELTO_PEC.DESTINO_ABATE\" A"
            " JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" HA"
            "   ON HA.ID_DESTINO_ABATE = A.ID_DESTINO_ABATE"
            " JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
            "   ON H.ID_HISTORICO_ABERTURA_CAMARA = HA.ID_HISTORICO_ABERTURA_CAMARA"
            " JOIN \"VELTO_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA"
            " WHERE A.CLASSIFICACAO_RASTREABILIDADE IS NOT NULL AND H.ID_HISTORICO_ABERTURA_CAMARA = ?1"
            " AND H.ID_CAMARA = ?2 AND A.SIGLA IN (%1)")
            .arg(listaTexto(chave5)),
        {abertura, idCamara});
    Rows out;
    for (const Row &b : base) {
        // Column 8 is MATURACAO. "0" takes the plain limits in columns 2 and 3; anything else,
        // NULL included, takes the matured ones in 4 and 5, the same split as the CASE that words
        // DESCRICAO_PH.
        const QString ph = b.at(8) == u"0" ? faixa(b.at(2), b.at(3)) : faixa(b.at(4), b.at(5));
        out.push_back({b.at(0), b.at(1), ph, b.at(2), b.at(3), b.at(4), b.at(5), b.at(6), b.at(7), b.at(8)});
    }
    return out;
}

Rows esperadoLegendaAnomalias(RawDb &db, const QStringList &chave6)
{
    // Counts how often each code occurs in chave6. Codes are compared as numbers, so "12" and " 12
    // " add up to 2 under one key.
    QMap<qint64, int> vezes;
    for (const QString &c : chave6) {
        bool ok = false;
        const qint64 n = c.trimmed().toLongLong(&ok);
        // Empty or non-numeric entries are skipped; toLongLong returns 0 for them, which would
        // otherwise count as code 0.
        if (ok)
            ++vezes[n];
    }
    Rows out;
    for (const Row &m : db.rows(QStringLiteral(
             "SELECT CODIGO, DESCRICAO FROM \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" ORDER BY CODIGO"))) {
        const qint64 codigo = m.at(0).toLongLong();
        // The table drives the loop, so rows come out by CODIGO and not in the order of chave6,
        // and a code the table does not hold is left out.
        if (vezes.contains(codigo))
            out.push_back({m.at(0), m.at(1), QString::number(vezes.value(codigo))});
    }
    return out;
}

} // namespace corpus
