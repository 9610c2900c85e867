/*
 * Builds the Oracle text of a pH report and its pickers as lists of lines; nothing here runs a
 * statement. Small private builders supply shared filters, FROM sources and per-band SELECT
 * branches, and the public functions wrap these in outer selects, usually joining a band A and a
 * band B branch with UNION ALL. Some lines have no blank at either end, so whoever joins them must
 * put whitespace between them. Filters read bind parameters and rows of VELTO.CLAUSULA_IN told
 * apart by CHAVE, so those rows must exist before the statement runs. The builders share table
 * aliases by convention, and a fragment fits only a statement that declares the aliases it uses.
 */
#include "reports/R10Statements.h"

#include "errors/Errors.h"

namespace r10::reports::sql {

namespace {

// The four filter clauses repeat word for word across the statements; they live here once.
// Continuation lines are indented only for the reader.

QStringList clausulaSituacao()
{
    // The outer parentheses keep the ORs together once the clause is joined with AND. With
    // :SITUACAO = 0 just 'EX' rows pass, with 1 the other non-null results, with 2 everything. A
    // null RESULTADO_CLASSIFICACAO fails both comparisons in Oracle, so such a row shows up under
    // 2 alone. A null or different :SITUACAO lets no row through.
    return {QStringLiteral("(((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))"),
            QStringLiteral("      OR ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))"),
            QStringLiteral("      OR (:SITUACAO = 2))")};
}

QStringList clausulaCamara()
{
    // The flag must be 0 or 1: 0 switches the filter off, 1 limits chambers to the numbers under
    // key 2, and 1 with no such rows returns nothing. It needs alias C, which the master's sources
    // provide.
    return {QStringLiteral("(((:FILTRARCAMARA = 1) AND (C.CODIGO_CAMARA IN (SELECT NUMERO FROM "
                           "VELTO.CLAUSULA_IN WHERE CHAVE = 2))) OR (:FILTRARCAMARA = 0))")};
}

QStringList clausulaHabilitacao()
{
    // Same on/off pattern as the chamber filter, but SIGLA is text, so the subquery reads CARACTER
    // instead of NUMERO. It tests the destination already resolved for the half carcass through
    // DA, not the lot's own.
    return {QStringLiteral("(((:FILTRARPROCEDENCIA = 1) AND (DA.SIGLA IN (SELECT CARACTER FROM "
                           "VELTO.CLAUSULA_IN WHERE CHAVE = 3))) OR (:FILTRARPROCEDENCIA = 0))")};
}

// The lot's alias is L in the per-item statements and LO where the master's sources are used.
QStringList clausulaLote(const QString &aliasLote)
{
    // The alias is a parameter because L means the lot in the item branches but the production
    // line in the master's sources. The comparison is on the lot's SEQUENCIA, so the key 4 rows
    // must hold sequence numbers and not lot ids.
    return {QStringLiteral("(((:FILTRARLOTE = 1) AND (") + aliasLote +
            QStringLiteral(".SEQUENCIA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4))) OR "
                           "(:FILTRARLOTE = 0))")};
}

// Appends a condition whose first line starts with the joining keyword.
void condicao(QStringList &linhas, const QString &conector, const QStringList &clausula)
{
    // Only the first line receives the connector; the rest continue the same parenthesised
    // expression, and a second AND there would break it. The connector brings its own indentation,
    // so "   AND" gives "   AND (((:SITUACAO = 0) ...". An empty clause adds nothing.
    for (qsizetype i = 0; i < clausula.size(); ++i)
        linhas << (i == 0 ? QString(conector + QLatin1Char(' ') + clausula.at(i)) : clausula.at(i));
}

void condicao(QStringList &linhas, const QString &conector, const QString &texto)
{
    // Overload for conditions that fit on one line, such as the destination and band tests.
    linhas << QString(conector + QLatin1Char(' ') + texto);
}

void anexa(QStringList &linhas, const QStringList &outras, const QString &recuo = QString())
{
    // With the default empty indent the lines are copied unchanged, so lines passed this way must
    // already carry their own AND where they need one.
    for (const QString &l : outras)
        linhas << QString(recuo + l);
}

// Selects which half a branch reads. The item rows store it as 1 for A and 2 for B, while the
// report shows the letter.
enum class Banda
{
    A,
    B
};

// The band rule: a half carcass's enablement is the record's pH destination for band A; for
// band B the B-side destination when set; failing those, the lot's.
QString destinoPorBanda(Banda banda)
{
    // This is also the join that ties DA to the record, so it can't be dropped as if it were a
    // mere filter. For example, with procedencia_ph_b null, procedencia_ph 7 and the lot's
    // destination 3, band B resolves to 7; with both record values null it resolves to 3. The
    // calling statement must name the record R and the lot L.
    return banda == Banda::A
               ? QStringLiteral("DA.ID_DESTINO_ABATE = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)")
               : QStringLiteral("DA.ID_DESTINO_ABATE = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), "
                                "L.ID_DESTINO_ABATE)");
}

QString condicaoBanda(Banda banda)
{
    // Each branch must pair this with the destination rule of the same band. Without it both
    // branches would return both halves, and each half would appear twice after UNION ALL,
    // possibly under two destinations.
    return banda == Banda::A ? QStringLiteral("i.banda = 1") : QStringLiteral("i.banda = 2");
}

// Branch of the item statement's inner select.
QStringList ramoItem(Banda banda)
{
    // Both bands come from this one builder, which keeps the two sides of the UNION ALL equal in
    // column count, order and type. A column added here must also be listed in the outer select of
    // Q_RelatorioItem to reach the report.
    QStringList l;
    // STATUS2 takes the typification's own reason when GRAXARIA is 1; otherwise the package builds
    // the text, for the single band when UTILIZA_DESCLASSIFICACAO_BANDA is 1 and for 'AB' when
    // not. ANOMALIAS follows the same band choice. Oracle treats SUBSTR position 0 as 1, so it
    // keeps the first 40 characters.
    l << QStringLiteral("SELECT I.ID_HISTORICO_ABERTURA_CAMARA,")
      << QStringLiteral("       L.SEQUENCIA NUMERO_LOTE,")
      << QStringLiteral("       R.SEQUENCIA_ABATE SEQUENCIAL,")
      << QStringLiteral("       DECODE(I.BANDA,1,'A','B') BANDA,")
      << QStringLiteral("       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,")
      << QStringLiteral("       I.VALOR_PH,") << QStringLiteral("       i.resultado_classificacao STATUS1,")
      << QStringLiteral("       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,"
                        "VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, "
                        "DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , "
                        "'AB'))),1,100) STATUS2,")
      << QStringLiteral("       L.SEQUENCIA LOTE,")
      << QStringLiteral("       R.SEQUENCIA_ABATE ||'-'||DECODE(I.BANDA,1,'A','B') SEQUENCIA_ABATE,")
      << QStringLiteral("       DA.CLASSIFICACAO_RASTREABILIDADE,")
      << QStringLiteral("       DA.SIGLA PROCEDENCIA,")
      << QStringLiteral("       SUBSTR(VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL("
                        "R.ID_REGISTRO_ABATE, 'PH', 0, 0, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , "
                        "DECODE(I.BANDA,1,'A','B') , 'AB') ),0,40) ANOMALIAS")
      << QStringLiteral("  FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,")
      << QStringLiteral("       VELTO_PEC.REGISTRO_ABATE R,")
      << QStringLiteral("       VELTO_PEC.LOTE_ABATE L,") << QStringLiteral("       VELTO_PEC.DIA D,")
      << QStringLiteral("       VELTO_PEC.DESTINO_ABATE DA,")
      << QStringLiteral("       VELTO_PEC.TIPIFICACAO_GADO T,")
      << QStringLiteral("       VELTO_PEC.PARAMETROS P")
      << QStringLiteral(" WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE")
      << QStringLiteral("   AND P.CODIGO_EMPRESA = R.CODIGO_EMPRESA")
      << QStringLiteral("   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE");
    condicao(l, QStringLiteral("   AND"), clausulaSituacao());
    // The outer join keeps carcasses that have no DIA row; their NUMERO_DIA column then falls back
    // to NUMERO_BRINCO. The opening comparison must keep its " = :" spacing, because
    // Q_RelatorioItemComListas finds it as text.
    l << QStringLiteral("   AND R.ID_DIA = D.ID_DIA (+)")
      << QStringLiteral("   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA");
    condicao(l, QStringLiteral("   AND"), destinoPorBanda(banda));
    // An inner join, unlike the one on DIA: a record without a matching typification does not
    // appear among the items.
    l << QStringLiteral("   AND R.ID_TIPIFICACAO                = T.ID_TIPIFICACAO_GADO");
    condicao(l, QStringLiteral("   AND"), condicaoBanda(banda));
    condicao(l, QStringLiteral("   AND"), clausulaHabilitacao());
    condicao(l, QStringLiteral("   AND"), clausulaLote(QStringLiteral("L")));
    return l;
}

// Branch of the lot statement's inner select.
QStringList ramoLote(Banda banda)
{
    // A slimmer relative of the item branch: it reads neither typification nor parameters, since
    // the lot list needs no destination or anomaly text. The filters and the band rule are the
    // same ones.
    QStringList l;
    l << QStringLiteral("SELECT I.ID_HISTORICO_ABERTURA_CAMARA,")
      << QStringLiteral("       L.SEQUENCIA NUMERO_LOTE,")
      << QStringLiteral("       R.SEQUENCIA_ABATE SEQUENCIAL,")
      << QStringLiteral("       DECODE(I.BANDA,1,'A','B') BANDA,") << QStringLiteral("       D.NUMERO_DIA,")
      << QStringLiteral("       I.VALOR_PH,") << QStringLiteral("       I.RESULTADO_CLASSIFICACAO STATUS,")
      << QStringLiteral("       L.SEQUENCIA LOTE,")
      << QStringLiteral("       R.SEQUENCIA_ABATE ||'-'||DECODE(I.BANDA,1,'A','B')  SEQUENCIA_ABATE,")
      << QStringLiteral("       DA.CLASSIFICACAO_RASTREABILIDADE,")
      << QStringLiteral("       DA.SIGLA PROCEDENCIA")
      << QStringLiteral("  FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,")
      << QStringLiteral("       VELTO_PEC.REGISTRO_ABATE R,")
      << QStringLiteral("       VELTO_PEC.LOTE_ABATE L,") << QStringLiteral("       VELTO_PEC.DIA D,")
      << QStringLiteral("       VELTO_PEC.DESTINO_ABATE DA")
      << QStringLiteral(" WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE")
      << QStringLiteral("   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE");
    condicao(l, QStringLiteral("   AND"), clausulaSituacao());
    // Kept as an outer join so that a missing DIA row does not remove a lot from the list.
    l << QStringLiteral("   AND R.ID_DIA = D.ID_DIA (+)")
      << QStringLiteral("   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA");
    condicao(l, QStringLiteral("   AND"), destinoPorBanda(banda));
    condicao(l, QStringLiteral("   AND"), condicaoBanda(banda));
    condicao(l, QStringLiteral("   AND"), clausulaHabilitacao());
    condicao(l, QStringLiteral("   AND"), clausulaLote(QStringLiteral("L")));
    return l;
}

// Branch of the totals statements. The per-opening totals compare the opening; the grand
// totals instead keep the openings recorded under key 8.
enum class Totais
{
    // This variant needs :Id_Historico_Abertura_Camara and :id_camara bound; Geral contains
    // neither name and takes its openings from the key table.
    PorAbertura,
    Geral
};

QStringList ramoTotal(Banda banda, Totais totais)
{
    // lote_seq_banda is not shown in the totals, but it gives each half carcass its own row. The
    // DISTINCT in totais would otherwise merge two halves with the same day number, pH and status,
    // and the count would come out too low.
    QStringList l;
    l << QStringLiteral("select i.Id_Historico_Abertura_Camara,")
      << QStringLiteral(
             "       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda "
             "lote_seq_banda,")
      << QStringLiteral("       d.numero_dia,") << QStringLiteral("       i.valor_ph,")
      << QStringLiteral("       i.resultado_classificacao  STATUS1,")
      << QStringLiteral("       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,"
                        "VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) STATUS2,")
      << QStringLiteral("       i.banda")
      << QStringLiteral("  from velto_pec.historico_abertura_camara_item i,")
      << QStringLiteral("       velto_pec.registro_abate r,")
      << QStringLiteral("       velto_pec.lote_abate l,") << QStringLiteral("       velto_pec.dia d,")
      << QStringLiteral("       velto_pec.tipificacao_gado t,")
      << QStringLiteral("       velto_pec.destino_abate da")
      << QStringLiteral(" where i.id_registro_abate = r.id_registro_abate")
      << QStringLiteral("   and r.id_lote_abate = l.id_lote_abate")
      << QStringLiteral("   and r.id_dia = d.id_dia (+)");
    // The opening is tested inside the branch, so each side of the union is already reduced to one
    // opening before duplicates are removed.
    if (totais == Totais::PorAbertura)
        l << QStringLiteral("   and i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara");
    l << QStringLiteral("   and r.id_tipificacao = t.id_tipificacao_gado");
    condicao(l, QStringLiteral("   and"), destinoPorBanda(banda));
    condicao(l, QStringLiteral("   and"), condicaoBanda(banda));
    condicao(l, QStringLiteral("   and"), clausulaSituacao());
    condicao(l, QStringLiteral("   and"), clausulaHabilitacao());
    condicao(l, QStringLiteral("   and"), clausulaLote(QStringLiteral("L")));
    // EXISTS instead of a join, so an opening listed twice under key 8 does not multiply its half
    // carcasses. With no key 8 rows the grand totals are empty.
    if (totais == Totais::Geral)
        l << QStringLiteral("   and exists (select 1 from velto.clausula_in ci where ci.numero = "
                            "i.id_historico_abertura_camara and chave = 8)");
    return l;
}

QStringList totais(Totais totais)
{
    // Works from the inside out: the union of both bands, duplicates removed, grouped by result
    // and destination text, then the overall sum added to each group.
    QStringList l;
    // SUM over() has no partition, so every row carries the same grand total: groups of 10 and 4
    // both show qtde_total 14. A status1 other than 'EX', null included, falls to the second
    // label.
    l << QStringLiteral("SELECT /*PRG#8431*/ status,")
      << QStringLiteral("       decode(status1, 'EX', 'Número de Carcaças Aprovadas:', 'Número de Carcaças "
                        "Reprovadas:') situacao,")
      << QStringLiteral("       quantidade,") << QStringLiteral("       SUM(quantidade) over() qtde_total")
      << QStringLiteral("  from (SELECT t.status1, t.STATUS2 STATUS, count(t.banda) quantidade")
      << QStringLiteral("          from (SELECT DISTINCT x.*") << QStringLiteral("                  from (");
    anexa(l, ramoTotal(Banda::A, totais), QStringLiteral("                        "));
    l << QStringLiteral("                        union all");
    anexa(l, ramoTotal(Banda::B, totais), QStringLiteral("                        "));
    // The branches already fix the opening; joining its header adds the chamber test, so an
    // opening that belongs to another chamber yields no rows. The grand totals span chambers and
    // close the subquery without it.
    if (totais == Totais::PorAbertura) {
        l << QStringLiteral("                       ) x, velto_pec.historico_abertura_camara h")
          << QStringLiteral("                 where h.Id_Historico_Abertura_Camara = "
                            "nvl(x.Id_Historico_Abertura_Camara,h.Id_Historico_Abertura_Camara)")
          << QStringLiteral("                   and h.id_camara = :id_camara");
    } else {
        l << QStringLiteral("                       ) x");
    }
    // Grouping by both columns means the same destination text gives two rows if it occurs with
    // 'EX' and with another result. The last parenthesis closes the grouped select opened in the
    // first lines.
    l << QStringLiteral("               ) t") << QStringLiteral("         GROUP BY t.status1, t.status2")
      << QStringLiteral("       )");
    return l;
}

// Sources of the master statement, shared with the anomaly statement.
QStringList fontesMestre()
{
    // Here L is the production line and the lot is LO, unlike in the item branches. The list holds
    // no join conditions, so it must be followed by condicoesMestre.
    return {QStringLiteral("  FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA H,"),
            QStringLiteral("       VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI,"),
            QStringLiteral("       VELTO_PEC.REGISTRO_ABATE R,"),
            QStringLiteral("       VELTO_PEC.LOTE_ABATE LO,"),
            QStringLiteral("       VELTO_PEC.DESTINO_ABATE DA,"),
            QStringLiteral("       VELTO_PEC.PARAMETROS P,"),
            QStringLiteral("       VELTO_PCP.LINHA_PRODUCAO L,"),
            QStringLiteral("       VELTO_MAT.CAMARA C,"),
            QStringLiteral("       VELTO_FIS.EMPRESA EMP,"),
            QStringLiteral("       VELTO_VEN.ENTIDADE E")};
}

// Conditions of the master statement; the destination condition (with the anomaly
// statement's band condition after it) is the caller's.
QStringList condicoesMestre(const QStringList &destino)
{
    // The destino lines are inserted as they are, so each must start with AND. They must include a
    // condition on DA: nothing else here joins that table, and without one every destination would
    // be paired with every half carcass.
    QStringList l;
    // The outer joins keep openings with no employee entity and companies with no parameters row;
    // the columns of E and P are then null. The line, chamber and company must exist.
    l << QStringLiteral(" WHERE H.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO")
      << QStringLiteral("   AND H.ID_CAMARA = C.ID_CAMARA")
      << QStringLiteral("   AND H.ID_ENTIDADE_FUNCIONARIO = E.ID_ENTIDADE (+)")
      << QStringLiteral("   AND P.CODIGO_EMPRESA (+) = EMP.CODIGO_EMPRESA")
      << QStringLiteral("   AND L.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA");
    anexa(l, destino);
    l << QStringLiteral("   AND H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")
      << QStringLiteral("   AND H.DATA_ABATE = :DATA_ABATE");
    condicao(l, QStringLiteral("   AND"), clausulaSituacao());
    // These joins lead from the opening through its items to the slaughter record and its lot, so
    // an opening without items gives no row. Inactive chambers and those of a type other than 'C'
    // are also left out.
    l << QStringLiteral("   AND LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE")
      << QStringLiteral("   AND R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE")
      << QStringLiteral("   AND H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA")
      << QStringLiteral("   AND C.ATIVO = 1") << QStringLiteral("   AND C.TIPO_CAMARA = 'C'");
    condicao(l, QStringLiteral("   AND"), clausulaCamara());
    condicao(l, QStringLiteral("   AND"), clausulaHabilitacao());
    condicao(l, QStringLiteral("   AND"), clausulaLote(QStringLiteral("LO")));
    return l;
}

QStringList ramoAnomalias(Banda banda)
{
    // Returns one row per half carcass with no identifying column, so two halves can give equal
    // rows. Its caller must therefore join the bands with UNION ALL, since UNION would drop the
    // repeats.
    QStringList l;
    // P is outer joined here, so for a company without parameters the DECODE falls to its default
    // and asks for the anomalies of 'AB'.
    l << QStringLiteral("SELECT SUBSTR(VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL("
                        "R.ID_REGISTRO_ABATE, 'PH', 0, 0, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , "
                        "DECODE(HI.BANDA,1,'A','B') , 'AB') ),0,40) ANOMALIAS,")
      << QStringLiteral("       DA.SIGLA");
    anexa(l, fontesMestre());
    // The band rule is written out again because destinoPorBanda refers to the lot as L, which in
    // these sources is the production line. Any change to that rule has to be made in both places.
    const QStringList destino =
        banda == Banda::A
            ? QStringList{QStringLiteral("   AND DA.ID_DESTINO_ABATE             = NVL(r.procedencia_ph, "
                                         "lo.ID_DESTINO_ABATE)"),
                          QStringLiteral("   and hi.banda =1")}
            : QStringList{
                  QStringLiteral("   AND DA.ID_DESTINO_ABATE             = "
                                 "nvl(NVL(r.procedencia_ph_b,r.procedencia_ph), lo.ID_DESTINO_ABATE)"),
                  QStringLiteral("   and hi.banda =2")};
    anexa(l, condicoesMestre(destino));
    return l;
}

// Accepted pH range text of a minimum and a limit column; null when neither is set.
QString faixaPh(const QString &minimo, const QString &limite)
{
    // Begins with the comma and ends with the closing parenthesis of to_char, so it completes any
    // open call. FM removes padding, and the final 0 forces two decimals: 5.8 becomes 5,80 in a
    // session whose decimal character is a comma.
    const QString fmt = QStringLiteral(", 'FM999G999G999D90')");
    const QString maiorIgual = QStringLiteral("'>= '||to_char(") + minimo + fmt;
    const QString menorIgual = QStringLiteral("'<= '||to_char(") + limite + fmt;
    // The case with both limits must come first because CASE stops at the first true test. A
    // minimum of 5.4 and a limit of 5.8 give ">= 5,40 E <= 5,80"; a limit alone gives "<= 5,80".
    return QStringLiteral("CASE WHEN ") + minimo + QStringLiteral(" IS NOT NULL AND ") + limite +
           QStringLiteral(" IS NOT NULL THEN ") + maiorIgual + QStringLiteral("||' E <= '||to_char(") +
           limite + fmt + QStringLiteral(" WHEN ") + minimo + QStringLiteral(" IS NOT NULL THEN ") +
           maiorIgual + QStringLiteral(" WHEN ") + limite + QStringLiteral(" IS NOT NULL THEN ") +
           menorIgual + QStringLiteral(" END");
}

QString listaDeNumeros(const QList<qint64> &valores)
{
    // QString::number ignores the locale, so no thousands separator can slip in and be read as an
    // extra list element. The values 7 and 1250 give "7,1250"; an empty list gives an empty
    // string, which the caller must rule out beforehand.
    QStringList textos;
    textos.reserve(valores.size());
    for (qint64 v : valores)
        textos << QString::number(v);
    return textos.join(QLatin1Char(','));
}

QString comoTexto(qint64 numero)
{
    // Plain digits whatever the locale: 1500 stays "1500".
    return QString::number(numero);
}

} // namespace

// The pickers compare this text directly with date columns, without TO_DATE, so the session's date
// format must read day/month/year. 5 March 2026 gives '05/03/2026' and an invalid date gives
// '30/12/1899'.
QString DataEntreAspas(const QDate &data)
{
    // The platform's zero date stands for "no date" and matches no row.
    const QDate d = data.isValid() ? data : QDate(1899, 12, 30);
    // In a Qt format string the slashes are literal, so the result does not depend on the locale's
    // separator.
    QString texto = d.toString(QStringLiteral("dd/MM/yyyy"));
    texto.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

QStringList Q_LinhaProducao()
{
    // campo_ordem is 1 for the company returned by Get_Empresa and 2 for the rest, which puts that
    // company's lines at the top and sorts each group by description.
    return {QStringLiteral("select /*PRG#8431*/ * from("),
            QStringLiteral("select l.id_linha_producao, l.codigo_empresa, l.descricao descricao,"),
            QStringLiteral("decode(l.codigo_empresa, VELTO.PKG_VELTO.Get_Empresa, 1, 2) campo_ordem"),
            QStringLiteral("from velto_pcp.linha_producao l, velto_fis.empresa e"),
            QStringLiteral("where l.codigo_empresa = e.codigo_empresa"),
            QStringLiteral("AND l.Ativa=1"),
            QStringLiteral("AND VELTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1"),
            QStringLiteral("AND l.tipo_processo = 'M' )order by campo_ordem, descricao")};
}

QStringList DataEmissaoRelatorio()
{
    // A company without a parameters row yields no row at all, as opposed to a null value.
    return {QStringLiteral("select data_emissao_relatorio"), QStringLiteral("  from velto_pec.parametros"),
            QStringLiteral("  where codigo_empresa = :codigo_empresa")};
}

QStringList Q_Relatorio()
{
    // The joins produce one row per half carcass, and DISTINCT folds them into one per opening.
    // That works as long as the selected columns are equal for all rows of an opening, so adding a
    // column from HI, R, LO or DA would split the openings.
    QStringList l;
    // TOTAL_CABECAS_CAMARA is counted before DISTINCT, so it sees the half carcasses; 300 of them
    // give 150 head. Its ORDER BY repeats the partition column, making all rows peers with the
    // full count; a finer order would give running counts and defeat DISTINCT. The REPLACE in
    // TOTAL_HORAS expects a comma as the session's decimal character.
    l << QStringLiteral("SELECT * /*PRG#8431*/ FROM (") << QStringLiteral("SELECT DISTINCT H.*,")
      << QStringLiteral("       'Serviço de Inspeção Federal - '||")
      << QStringLiteral("       CASE WHEN L.SIF IS NOT NULL AND L.LOCAL_PRODUCAO IS NOT NULL")
      << QStringLiteral("            THEN L.SIF||' - '||L.LOCAL_PRODUCAO")
      << QStringLiteral(
             "            ELSE (EMP.SIF||' - '|| NVL(L.LOCAL_PRODUCAO,(EMP.CIDADE || '-' || EMP.UF)))")
      << QStringLiteral("       END SIF,") << QStringLiteral("       L.DESCRICAO DESCRICAO_LINHA,")
      << QStringLiteral("       C.CODIGO_CAMARA,")
      << QStringLiteral("       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,")
      << QStringLiteral("       E.CODIGO_ENTIDADE,") << QStringLiteral("       E.NOME NOME_ENTIDADE,")
      << QStringLiteral("       TRIM(USER) USUARIO,")
      << QStringLiteral(
             "       REPLACE( TO_CHAR(VELTO.HORAS(VELTO.DIFERENCA_DATA_HORA(H.DATA_ABERTURA_CAMARA, "
             "H.DATA_FECHAMENTO_CAMARA)) , 'FM999900D00') , ',', ':' ) TOTAL_HORAS,")
      << QStringLiteral("       DECODE(H.MATURACAO,1,'MATURAÇÃO','SEM MATURAÇÃO') DESC_MATURACA,")
      << QStringLiteral("       DECODE(:SITUACAO,0,'Conforme',DECODE(:SITUACAO,1,'Não Conforme','Todas')) "
                        "SITUACAO_FILTRO,")
      << QStringLiteral("       P.OBSERVACAO_CHECAGEM_PH,")
      << QStringLiteral("       (COUNT(*) OVER(PARTITION BY C.DESCRICAO ORDER BY C.DESCRICAO))/2 "
                        "TOTAL_CABECAS_CAMARA");
    anexa(l, fontesMestre());
    // One destination rule without a band condition serves both halves here, so both enter the
    // count that is divided by two.
    anexa(l, condicoesMestre({QStringLiteral(
                 "   AND DA.ID_DESTINO_ABATE             = NVL(R.PROCEDENCIA_PH, LO.ID_DESTINO_ABATE)")}));
    l << QStringLiteral(")") << QStringLiteral("ORDER BY DESCRICAO_CAMARA");
    return l;
}

QStringList Q_RelatorioItem()
{
    // The opening and the chamber are each compared with one bind, the form that
    // Q_RelatorioItemComListas later rewrites into lists.
    QStringList l;
    // As in the master, the window's ORDER BY repeats its partition columns, so each row gets the
    // full TOTAL_CABECAS for its chamber and destination text. STATUS in the outer select is the
    // branch's STATUS2, while STATUS1 stays the raw result.
    l << QStringLiteral("SELECT /*PRG#8431*/ DISTINCT T.*,")
      << QStringLiteral("MAX(T.LOTE) OVER(PARTITION BY T.LOTE, T.SEQUENCIAL, T.BANDA ORDER BY T.LOTE, "
                        "T.SEQUENCIAL, T.BANDA),")
      << QStringLiteral(
             "COUNT(*) OVER(PARTITION BY DESCRICAO_CAMARA, STATUS ORDER BY DESCRICAO_CAMARA, STATUS) "
             "TOTAL_CABECAS")
      << QStringLiteral("FROM(") << QStringLiteral("SELECT H.ID_CAMARA,")
      << QStringLiteral("       C.CODIGO_CAMARA,")
      << QStringLiteral("       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,")
      << QStringLiteral("       X.LOTE,") << QStringLiteral("       X.SEQUENCIAL,")
      << QStringLiteral("       X.BANDA,") << QStringLiteral("       X.NUMERO_DIA,")
      << QStringLiteral("       X.VALOR_PH,") << QStringLiteral("       X.STATUS1,")
      << QStringLiteral("       X.STATUS2 STATUS,") << QStringLiteral("       X.SEQUENCIA_ABATE,")
      << QStringLiteral("       X.CLASSIFICACAO_RASTREABILIDADE,") << QStringLiteral("       X.PROCEDENCIA,")
      << QStringLiteral("       X.ANOMALIAS,") << QStringLiteral("       X.ID_HISTORICO_ABERTURA_CAMARA")
      << QStringLiteral("  FROM (");
    anexa(l, ramoItem(Banda::A), QStringLiteral("        "));
    // The branches can't overlap, as each fixes a different band, so there is nothing for a plain
    // UNION to remove.
    l << QStringLiteral("        UNION ALL");
    anexa(l, ramoItem(Banda::B), QStringLiteral("        "));
    // The opening's header supplies the chamber. The branches always fill the opening id, so NVL
    // returns X's value and this is an ordinary equality.
    l << QStringLiteral("       ) X,") << QStringLiteral("       VELTO_PEC.HISTORICO_ABERTURA_CAMARA H,")
      << QStringLiteral("       VELTO_MAT.CAMARA C") << QStringLiteral(" WHERE H.ID_CAMARA = C.ID_CAMARA")
      << QStringLiteral("   AND H.ID_HISTORICO_ABERTURA_CAMARA = "
                        "NVL(X.ID_HISTORICO_ABERTURA_CAMARA,H.ID_HISTORICO_ABERTURA_CAMARA)")
      << QStringLiteral("   AND H.ID_CAMARA = :ID_CAMARA") << QStringLiteral(")T")
      << QStringLiteral("ORDER BY T.LOTE, T.SEQUENCIAL, T.BANDA");
    return l;
}

// The search goes line by line, so a comparison split over two lines would not be found, and a
// text that never occurs leaves the statement unchanged without an error. With " = :id_camara" and
// the values 7 and 9, "AND H.ID_CAMARA = :ID_CAMARA" becomes "AND H.ID_CAMARA IN (7,9)".
QStringList TrocaComparacaoPorLista(const QStringList &linhas, const QString &comparacao,
                                    const QList<qint64> &valores)
{
    // An empty IN list is not SQL; a run without master rows never gets this far.
    if (valores.isEmpty())
        throw Error(QStringLiteral("Lista vazia para \"%1\"").arg(comparacao.trimmed()));
    // The leading blank replaces the one consumed with the comparison and keeps IN apart from the
    // column name.
    const QString lista = QStringLiteral(" IN (") + listaDeNumeros(valores) + QLatin1Char(')');
    QStringList resultado = linhas;
    for (QString &linha : resultado)
        linha.replace(comparacao, lista, Qt::CaseInsensitive);
    return resultado;
}

QStringList Q_RelatorioItemComListas(const QList<qint64> &aberturas, const QList<qint64> &camaras)
{
    // The opening occurs once in each band branch and both are replaced. Afterwards neither bind
    // name remains in the text, so neither may be bound; the filter parameters still must be. The
    // rows carry ID_HISTORICO_ABERTURA_CAMARA and ID_CAMARA, by which they can be told apart.
    const QStringList comAberturas = TrocaComparacaoPorLista(
        Q_RelatorioItem(), QStringLiteral(" = :Id_Historico_Abertura_Camara"), aberturas);
    return TrocaComparacaoPorLista(comAberturas, QStringLiteral(" = :id_camara"), camaras);
}

QStringList Q_Lotes()
{
    // The inner select lists more than the lot, but the outer DISTINCT keeps LOTE alone, so a lot
    // with many half carcasses comes out once.
    QStringList l;
    l << QStringLiteral("SELECT /*PRG#8431*/ DISTINCT T.LOTE") << QStringLiteral("FROM(")
      << QStringLiteral("SELECT H.ID_CAMARA,") << QStringLiteral("       C.NUMERO_CAMARA,")
      << QStringLiteral("       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,")
      << QStringLiteral("       X.LOTE,") << QStringLiteral("       X.SEQUENCIAL,")
      << QStringLiteral("       X.BANDA,") << QStringLiteral("       X.NUMERO_DIA,")
      << QStringLiteral("       X.VALOR_PH,") << QStringLiteral("       X.STATUS,")
      << QStringLiteral("       X.SEQUENCIA_ABATE,")
      << QStringLiteral("       X.CLASSIFICACAO_RASTREABILIDADE") << QStringLiteral("  FROM (");
    anexa(l, ramoLote(Banda::A), QStringLiteral("        "));
    l << QStringLiteral("        UNION ALL");
    anexa(l, ramoLote(Banda::B), QStringLiteral("        "));
    l << QStringLiteral("       ) X,") << QStringLiteral("       VELTO_PEC.HISTORICO_ABERTURA_CAMARA H,")
      << QStringLiteral("       VELTO_MAT.CAMARA C") << QStringLiteral(" WHERE H.ID_CAMARA = C.ID_CAMARA")
      << QStringLiteral("   AND H.ID_HISTORICO_ABERTURA_CAMARA = "
                        "NVL(X.ID_HISTORICO_ABERTURA_CAMARA,H.ID_HISTORICO_ABERTURA_CAMARA)")
      << QStringLiteral("   AND H.ID_CAMARA = :ID_CAMARA") << QStringLiteral(") T")
      << QStringLiteral("ORDER BY T.LOTE");
    return l;
}

QStringList Q_Total()
{
    return totais(Totais::PorAbertura);
}

QStringList Q_TotalGeral()
{
    // Needs the filter parameters and the openings under key 8, but no opening or chamber bind.
    return totais(Totais::Geral);
}

QStringList Q_Anomalias()
{
    // Takes the same parameters as Q_Relatorio, because both are built on condicoesMestre, so the
    // two cover the same line, date and filters.
    QStringList l;
    l << QStringLiteral("SELECT * /*PRG#8431*/ FROM (");
    anexa(l, ramoAnomalias(Banda::A));
    l << QStringLiteral("union all");
    anexa(l, ramoAnomalias(Banda::B));
    l << QStringLiteral(")");
    return l;
}

QStringList Q_Legenda()
{
    // Destinations come from the item's own ID_DESTINO_ABATE, not from the band rule used
    // elsewhere. There is no aggregate: GROUP BY is there to fold the many items of a destination
    // into one legend row. Its DECODE must stay identical to the one in the select list, or Oracle
    // rejects the statement. MATURACAO 0 shows the plain range, anything else the matured one.
    QStringList l;
    l << QStringLiteral("SELECT  /*PRG#8431*/ CLASSIFICACAO_RASTREABILIDADE,")
      << QStringLiteral("       DESCRICAO,")
      << QStringLiteral("       DECODE(MATURACAO,0,PH,PH_MATURADO) PH,")
      << QStringLiteral("       MINIMO_PH,") << QStringLiteral("       LIMITE_PH,")
      << QStringLiteral("       MINIMO_PH_MATURADO,") << QStringLiteral("       LIMITE_PH_MATURADO,")
      << QStringLiteral("       ID_CAMARA,") << QStringLiteral("       DESCRICAO_PH,")
      << QStringLiteral("       MATURACAO")
      << QStringLiteral("  FROM (SELECT A.CLASSIFICACAO_RASTREABILIDADE,")
      << QStringLiteral("               A.SIGLA||' - '||A.DESCRICAO DESCRICAO,")
      << QStringLiteral("               ") +
             faixaPh(QStringLiteral("A.MINIMO_PH"), QStringLiteral("A.LIMITE_PH")) + QStringLiteral(" PH,")
      << QStringLiteral("               ") +
             faixaPh(QStringLiteral("A.MINIMO_PH_MATURADO"), QStringLiteral("A.LIMITE_PH_MATURADO")) +
             QStringLiteral(" PH_MATURADO,")
      << QStringLiteral("               A.MINIMO_PH,") << QStringLiteral("               A.LIMITE_PH,")
      << QStringLiteral("               A.MINIMO_PH_MATURADO,")
      << QStringLiteral("               A.LIMITE_PH_MATURADO,")
      << QStringLiteral("               C.ID_CAMARA,")
      << QStringLiteral(
             "               DECODE(H.MATURACAO,0,'pH Aceito','pH Aceito Maturacao') DESCRICAO_PH,")
      << QStringLiteral("               H.MATURACAO")
      << QStringLiteral("          FROM VELTO_PEC.DESTINO_ABATE A,")
      << QStringLiteral("               VELTO_MAT.CAMARA C,")
      << QStringLiteral("               VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HA,")
      << QStringLiteral("               VELTO_PEC.HISTORICO_ABERTURA_CAMARA H")
      << QStringLiteral("         WHERE A.CLASSIFICACAO_RASTREABILIDADE IS NOT NULL")
      << QStringLiteral("           AND A.ID_DESTINO_ABATE = HA.ID_DESTINO_ABATE")
      << QStringLiteral("           AND H.ID_HISTORICO_ABERTURA_CAMARA = HA.ID_HISTORICO_ABERTURA_CAMARA")
      << QStringLiteral("           AND H.ID_CAMARA = C.ID_CAMARA")
      << QStringLiteral("           AND H.ID_CAMARA = :ID_CAMARA")
      << QStringLiteral("           AND H.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA")
      << QStringLiteral("           AND A.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5))")
      << QStringLiteral(" GROUP BY CLASSIFICACAO_RASTREABILIDADE,") << QStringLiteral("          DESCRICAO,")
      << QStringLiteral("          DECODE(MATURACAO,0,PH,PH_MATURADO),")
      << QStringLiteral("          MINIMO_PH,") << QStringLiteral("          LIMITE_PH,")
      << QStringLiteral("          MINIMO_PH_MATURADO,") << QStringLiteral("          LIMITE_PH_MATURADO,")
      << QStringLiteral("          ID_CAMARA,") << QStringLiteral("          DESCRICAO_PH,")
      << QStringLiteral("          MATURACAO") << QStringLiteral(" ORDER BY CLASSIFICACAO_RASTREABILIDADE");
    return l;
}

QStringList qLegendaAnomalias()
{
    // Key 6 may hold several rows for one code, and SUM merges them: quantities 3 and 2 give QTDE
    // 5. A code with no match in MOTIVO_DESCLASSIFICACAO is left out.
    return {QStringLiteral("SELECT MD.CODIGO, MD.DESCRICAO , SUM(CL.NUMERO) QTDE"),
            QStringLiteral("FROM VELTO_PEC.MOTIVO_DESCLASSIFICACAO MD, VELTO.CLAUSULA_IN CL"),
            QStringLiteral("WHERE TO_CHAR(CL.CARACTER) = MD.CODIGO"),
            QStringLiteral("AND CL.CHAVE = 6"),
            QStringLiteral("GROUP BY MD.CODIGO, MD.DESCRICAO"),
            QStringLiteral("ORDER BY MD.CODIGO")};
}

QStringList InsertClausulaInQtde()
{
    // Rows stored with CHAVE 6 have the shape qLegendaAnomalias reads: the code in CARACTER, the
    // quantity in NUMERO.
    return {QStringLiteral("INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)"),
            QStringLiteral("VALUES ( :CHAVE , :HABILITACAO, :QTDE )")};
}

QStringList PesquisaDestino()
{
    // SEL is a constant 0, so every row starts unmarked. NOT EXISTS hides destinations already
    // chosen, which means the list must be queried again after key 3 changes. The quoted aliases
    // are case sensitive, and code that reads the columns must match them.
    return {
        QStringLiteral("select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo"),
        QStringLiteral("from velto_pec.destino_abate d"), QStringLiteral("where d.tipo_destino = 'P'"),
        QStringLiteral("and not exists (select 1 from velto.clausula_in c where c.chave = 3 and c.caracter = "
                       "d.sigla)"),
        QStringLiteral("order by prioridade")};
}

QStringList PesquisaLote(qint64 codigoEmpresa, const QDate &dataAbate)
{
    // The company is taken from the purchase order, so a lot without one is not offered. The label
    // for lot 12 starts with "( 12 )", followed directly by the producer's name, then " - " and
    // the property. The company and date are written into the text, leaving no parameters to bind.
    return {QStringLiteral("select 0 SEL, l.sequencia \"Sequência\","),
            QStringLiteral(
                "'( '||l.sequencia||' )'||velto_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)"
                "||' - '||velto_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) "
                "\"Propriedade Rural\""),
            QStringLiteral("from velto_pec.lote_abate l, velto_pec.ordem_compra_gado o"),
            QStringLiteral("where l.id_ordem_compra_gado = o.id_ordem_compra_gado"),
            QStringLiteral("and o.codigo_empresa = ") + comoTexto(codigoEmpresa),
            QStringLiteral("   and l.data =  ") + DataEntreAspas(dataAbate),
            QStringLiteral(
                "   and not exists (select 1 from velto.clausula_in c where c.chave = 4 and c.numero = "
                "l.sequencia) "),
            QStringLiteral(" order by l.sequencia ")};
}

QStringList PesquisaCamara(qint64 codigoEmpresa, const QDate &dataAbate)
{
    // Both EXISTS tests keep one row per chamber however many addresses or openings it has. Inside
    // the NOT IN subquery C means the key table, hiding the outer chamber alias. Key 1 rows must
    // have a NUMERO, since a single null there makes NOT IN reject every chamber.
    return {QStringLiteral("SELECT 0 SEL, C.CODIGO_CAMARA \"Código\", C.DESCRICAO \"Descrição\", C.ATIVO"),
            QStringLiteral("FROM VELTO_MAT.CAMARA C"),
            QStringLiteral("WHERE C.TIPO_CAMARA = 'C'"),
            QStringLiteral(
                "AND C.CODIGO_CAMARA NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN C WHERE C.CHAVE = 1)"),
            QStringLiteral(
                "AND EXISTS (SELECT 1 FROM VELTO_MAT.ENDERECO_ALMOXARIFADO E, VELTO_MAT.ALMOXARIFADO A"),
            QStringLiteral("WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO"),
            QStringLiteral("AND A.CODIGO_EMPRESA = ") + comoTexto(codigoEmpresa),
            QStringLiteral("AND E.ID_CAMARA = C.ID_CAMARA) "),
            QStringLiteral("AND EXISTS (SELECT 1 FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA H"),
            QStringLiteral("WHERE H.ID_CAMARA   =  C.ID_CAMARA"),
            QStringLiteral("AND H.DATA_ABATE  =  ") + DataEntreAspas(dataAbate),
            QStringLiteral(")"),
            QStringLiteral(" ORDER BY C.CODIGO_CAMARA ASC   ")};
}

} // namespace r10::reports::sql
