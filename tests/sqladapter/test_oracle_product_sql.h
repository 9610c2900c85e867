/*
 * Holds Oracle SQL texts as compile-time string constants, for tests to feed to the code that
 * handles such statements. Adjacent literals are glued together with nothing between them, so the
 * spaces and newlines inside the quotes are what keep the tokens apart. Values arrive mostly
 * through named binds, while pick lists come from rows of CLAUSULA_IN told apart by CHAVE: 1 and 2
 * for chambers, 3 for destinations, 4 for lots, 5 for the legend and 6 for anomaly counts. The
 * same lot and destination keys are read by the report statements and by the pickers that leave
 * out entries already listed.
 */
#pragma once

// Statements of the product as the report, the session and the dialogs send them, joined
// from their lines the way the queries join them.

namespace r10::data::oracle::testsql {

// One bind chooses among three filters: 0 keeps rows classified 'EX', 1 keeps rows with another
// classification, and 2 keeps them all. A row whose classification is NULL passes only under 2,
// because NULL <> 'EX' is unknown rather than true. Any other value, or a NULL bind, selects
// nothing. The text refers to the alias R, so it only fits a statement that has one. It stands
// word for word in kMaster, in both item branches and in kTotals, so a change here must be
// repeated there for the texts to keep matching.
inline constexpr const char *kSituacao =
    "(((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR ((:SITUACAO = 1) AND "
    "(R.RESULTADO_CLASSIFICACAO <> 'EX')) OR (:SITUACAO = 2))";

// The window count runs before DISTINCT, so TOTAL_CABECAS_CAMARA is half the joined item rows of a
// chamber description, even where DISTINCT then merges them: 10 rows give 5. Ordering the window
// by its own partition key makes all its rows peers, so the count is the full one and not a
// running one. Each FILTRAR flag opens its filter at 0 and applies the CLAUSULA_IN list at 1,
// where an empty list lets nothing through. TOTAL_HORAS turns a decimal comma into a colon, 5,30
// into 5:30, which relies on the session using a comma.
inline constexpr const char *kMaster =
    "SELECT * /*PRG#8431*/ FROM (\n"
    "SELECT DISTINCT H.*,\n"
    "'Serviço de Inspeção Federal - ' || CASE WHEN L.SIF IS NOT NULL AND L.LOCAL_PRODUCAO IS NOT NULL THEN "
    "L.SIF||' - '||L.LOCAL_PRODUCAO ELSE (EMP.SIF||' - '|| NVL(L.LOCAL_PRODUCAO,(EMP.CIDADE || '-' || "
    "EMP.UF))) "
    "END SIF,\n"
    "L.DESCRICAO DESCRICAO_LINHA,\n"
    "C.CODIGO_CAMARA,\n"
    "C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,\n"
    "E.CODIGO_ENTIDADE,\n"
    "E.NOME NOME_ENTIDADE,\n"
    "TRIM(USER) USUARIO,\n"
    "REPLACE( TO_CHAR(VELTO.HORAS(VELTO.DIFERENCA_DATA_HORA(H.DATA_ABERTURA_CAMARA, "
    "H.DATA_FECHAMENTO_CAMARA)) , "
    "'FM999900D00') , ',', ':' ) TOTAL_HORAS,\n"
    "DECODE(H.MATURACAO,1,'MATURAÇÃO','SEM MATURAÇÃO') DESC_MATURACA,\n"
    "DECODE(:SITUACAO,0,'Conforme',DECODE(:SITUACAO,1,'Não Conforme','Todas')) SITUACAO_FILTRO,\n"
    "P.OBSERVACAO_CHECAGEM_PH,\n"
    "(COUNT(*) OVER(PARTITION BY C.DESCRICAO ORDER BY C.DESCRICAO))/2 TOTAL_CABECAS_CAMARA\n"
    "FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA H, VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI, "
    "VELTO_PEC.REGISTRO_ABATE R, VELTO_PEC.LOTE_ABATE LO, VELTO_PEC.DESTINO_ABATE DA, VELTO_PEC.PARAMETROS "
    "P, "
    "VELTO_PCP.LINHA_PRODUCAO L, VELTO_MAT.CAMARA C, VELTO_FIS.EMPRESA EMP, VELTO_VEN.ENTIDADE E\n"
    "WHERE H.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO\n"
    "AND H.ID_CAMARA = C.ID_CAMARA\n"
    "AND H.ID_ENTIDADE_FUNCIONARIO = E.ID_ENTIDADE (+)\n"
    "AND P.CODIGO_EMPRESA (+) = EMP.CODIGO_EMPRESA\n"
    "AND L.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n"
    "AND DA.ID_DESTINO_ABATE             = NVL(R.PROCEDENCIA_PH, LO.ID_DESTINO_ABATE)\n"
    "AND H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO\n"
    "AND H.DATA_ABATE = :DATA_ABATE\n"
    "AND (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR ((:SITUACAO = 1) AND "
    "(R.RESULTADO_CLASSIFICACAO <> 'EX')) OR (:SITUACAO = 2))\n"
    "AND LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
    "AND R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE\n"
    "AND H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA\n"
    "AND C.ATIVO = 1\n"
    "AND C.TIPO_CAMARA = 'C'\n"
    "AND (((:FILTRARCAMARA = 1) AND (C.CODIGO_CAMARA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = "
    "2))) "
    "OR (:FILTRARCAMARA = 0))\n"
    "AND (((:FILTRARPROCEDENCIA = 1) AND (DA.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = "
    "3))) "
    "OR (:FILTRARPROCEDENCIA = 0))\n"
    "AND (((:FILTRARLOTE = 1) AND (LO.SEQUENCIA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4))) "
    "OR "
    "(:FILTRARLOTE = 0))\n"
    ")\n"
    "ORDER BY DESCRICAO_CAMARA";

// Both arguments must be string literals, since they are spliced in by literal concatenation; BAND
// is the value compared with I.BANDA and DESTINO the SQL expression joined to DA. Using one body
// for both halves of the UNION ALL in kItems keeps their columns in step. For band 2 the
// destination falls back twice: a NULL procedencia_ph_b with procedencia_ph 7 gives 7, and with
// both NULL the lot's own destination is used. The IN (101,102) conjunct in each half rules out a
// NULL opening id, so the outer NVL on X never needs its fallback. The closing newline separates
// the body from what follows.
#define R10_ITEM_BRANCH(BAND, DESTINO)                                                                       \
    "SELECT I.ID_HISTORICO_ABERTURA_CAMARA, L.SEQUENCIA NUMERO_LOTE, R.SEQUENCIA_ABATE SEQUENCIAL,\n"        \
    "DECODE(I.BANDA,1,'A','B') BANDA, NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA, I.VALOR_PH,\n"           \
    "i.resultado_classificacao STATUS1,\n"                                                                   \
    "SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO("    \
    "R.ID_REGISTRO_ABATE, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , "        \
    "'AB'))),1,"                                                                                             \
    "100) STATUS2,\n"                                                                                        \
    "L.SEQUENCIA LOTE, R.SEQUENCIA_ABATE ||'-'||DECODE(I.BANDA,1,'A','B') SEQUENCIA_ABATE,\n"                \
    "DA.CLASSIFICACAO_RASTREABILIDADE, DA.SIGLA PROCEDENCIA,\n"                                              \
    "SUBSTR(VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(R.ID_REGISTRO_ABATE, 'PH', 0, "  \
    "0, "                                                                                                    \
    "DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , 'AB') ),0,40) ANOMALIAS\n"    \
    "FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I, VELTO_PEC.REGISTRO_ABATE R, VELTO_PEC.LOTE_ABATE L, "  \
    "VELTO_PEC.DIA D, VELTO_PEC.DESTINO_ABATE DA, VELTO_PEC.TIPIFICACAO_GADO T, VELTO_PEC.PARAMETROS P\n"    \
    "WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE\n"                                                      \
    "AND P.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"                                                              \
    "AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"                                                                \
    "AND (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR ((:SITUACAO = 1) AND "                 \
    "(R.RESULTADO_CLASSIFICACAO <> 'EX')) OR (:SITUACAO = 2))\n"                                             \
    "AND R.ID_DIA = D.ID_DIA (+)\n"                                                                          \
    "AND I.ID_HISTORICO_ABERTURA_CAMARA IN (101,102)\n"                                                      \
    "AND DA.ID_DESTINO_ABATE = " DESTINO "\n"                                                                \
    "AND R.ID_TIPIFICACAO                = T.ID_TIPIFICACAO_GADO\n"                                          \
    "AND i.banda = " BAND "\n"                                                                               \
    "AND (((:FILTRARPROCEDENCIA = 1) AND (DA.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE "  \
    "= 3))) "                                                                                                \
    "OR (:FILTRARPROCEDENCIA = 0))\n"                                                                        \
    "AND (((:FILTRARLOTE = 1) AND (L.SEQUENCIA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4))) " \
    "OR "                                                                                                    \
    "(:FILTRARLOTE = 0))\n"

// The item statement after its opening and chamber comparisons became IN lists.
inline constexpr const char *kItems =
    "SELECT /*PRG#8431*/ DISTINCT T.*,\n"
    "MAX(T.LOTE) OVER(PARTITION BY T.LOTE, T.SEQUENCIAL, T.BANDA ORDER BY T.LOTE, T.SEQUENCIAL, "
    "T.BANDA),\n"
    "COUNT(*) OVER(PARTITION BY DESCRICAO_CAMARA, STATUS ORDER BY DESCRICAO_CAMARA, STATUS) "
    "TOTAL_CABECAS\n"
    "FROM(\n"
    "SELECT H.ID_CAMARA, C.CODIGO_CAMARA, C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA, X.LOTE, "
    "X.SEQUENCIAL, X.BANDA, X.NUMERO_DIA, X.VALOR_PH, X.STATUS1, X.STATUS2 STATUS, X.SEQUENCIA_ABATE, "
    "X.CLASSIFICACAO_RASTREABILIDADE, X.PROCEDENCIA, X.ANOMALIAS, X.ID_HISTORICO_ABERTURA_CAMARA\n"
    "FROM (\n" R10_ITEM_BRANCH(
        "1", "NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)") "UNION "
                                                          "ALL\n" R10_ITEM_BRANCH("2", "NVL(nvl(r."
                                                                                       "procedencia_ph_b,r."
                                                                                       "procedencia_ph), "
                                                                                       "L.ID_DESTINO_"
                                                                                       "ABATE)") ") X,\n"
                                                                                                 "VELTO_"
                                                                                                 "PEC."
                                                                                                 "HISTORICO"
                                                                                                 "_ABERTURA"
                                                                                                 "_CAMARA "
                                                                                                 "H, "
                                                                                                 "VELTO_"
                                                                                                 "MAT."
                                                                                                 "CAMARA "
                                                                                                 "C\n"
                                                                                                 "WHERE "
                                                                                                 "H.ID_"
                                                                                                 "CAMARA = "
                                                                                                 "C.ID_"
                                                                                                 "CAMARA\n"
                                                                                                 "AND "
                                                                                                 "H.ID_"
                                                                                                 "HISTORICO"
                                                                                                 "_ABERTURA"
                                                                                                 "_CAMARA "
                                                                                                 "= "
                                                                                                 "NVL(X.ID_"
                                                                                                 "HISTORICO"
                                                                                                 "_ABERTURA"
                                                                                                 "_CAMARA,"
                                                                                                 "H.ID_"
                                                                                                 "HISTORICO"
                                                                                                 "_ABERTURA"
                                                                                                 "_CAMARA)"
                                                                                                 "\n"
                                                                                                 "AND "
                                                                                                 "H.ID_"
                                                                                                 "CAMARA "
                                                                                                 "IN "
                                                                                                 "(5,5)\n"
                                                                                                 ")T\n"
                                                                                                 "ORDER BY "
                                                                                                 "T.LOTE, "
                                                                                                 "T."
                                                                                                 "SEQUENCIA"
                                                                                                 "L, "
                                                                                                 "T.BANDA";

#undef R10_ITEM_BRANCH

// Counts from the inside out. DISTINCT works on rows that include lote_seq_banda, so two carcasses
// of equal pH and status stay apart; lot 3, sequence 12, band 1 reads ' 03- 0012-1', as TO_CHAR
// leaves room for a sign. Grouping by the two statuses then counts bands, and the empty OVER()
// repeats the grand total on each row: groups of 7 and 3 both show 10. Only band 1 is read.
// Equality with the id bind excludes a NULL x id, so the nvl join acts as a plain equality. A NULL
// status1 falls to the DECODE default and is labelled Reprovadas.
inline constexpr const char *kTotals =
    "SELECT /*PRG#8431*/ status,\n"
    "decode(status1, 'EX', 'Número de Carcaças Aprovadas:', 'Número de Carcaças Reprovadas:') situacao,\n"
    "quantidade, SUM(quantidade) over() qtde_total\n"
    "FROM (SELECT t.status1, t.STATUS2 STATUS, count(t.banda) quantidade FROM (\n"
    "SELECT DISTINCT x.* FROM (\n"
    "SELECT i.Id_Historico_Abertura_Camara,\n"
    "to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,\n"
    "d.numero_dia, i.valor_ph, i.resultado_classificacao  STATUS1,\n"
    "SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO("
    "R.ID_REGISTRO_ABATE)),1,100) STATUS2, i.banda\n"
    "FROM velto_pec.historico_abertura_camara_item i, velto_pec.registro_abate r, velto_pec.lote_abate l, "
    "velto_pec.dia d, velto_pec.tipificacao_gado t, velto_pec.destino_abate da\n"
    "WHERE i.id_registro_abate = r.id_registro_abate and r.id_lote_abate = l.id_lote_abate\n"
    "and r.id_dia = d.id_dia (+)\n"
    "and i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara\n"
    "and r.id_tipificacao = t.id_tipificacao_gado\n"
    "and i.banda = 1 and DA.ID_DESTINO_ABATE = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)\n"
    "and (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR ((:SITUACAO = 1) AND "
    "(R.RESULTADO_CLASSIFICACAO <> 'EX')) OR (:SITUACAO = 2))\n"
    "and (((:FILTRARPROCEDENCIA = 1) AND (DA.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = "
    "3))) "
    "OR (:FILTRARPROCEDENCIA = 0))\n"
    "and (((:FILTRARLOTE = 1) AND (L.SEQUENCIA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4))) "
    "OR "
    "(:FILTRARLOTE = 0))\n"
    ") x, velto_pec.historico_abertura_camara h\n"
    "WHERE h.Id_Historico_Abertura_Camara = "
    "nvl(x.Id_Historico_Abertura_Camara,h.Id_Historico_Abertura_Camara)\n"
    "and h.id_camara = :id_camara\n"
    ") t GROUP BY t.status1, t.status2)";

// The pH text depends on which bounds are set: both give '>= min E <= max', one gives its own
// half, and neither gives NULL because the CASE has no ELSE. The matured text uses the minimum
// alone. The outer DECODE takes the plain text when MATURACAO is 0 and the matured one otherwise,
// NULL included. GROUP BY has no aggregate and serves to fold the many item rows of a destination
// into one; its DECODE must repeat the selected one exactly. The list under CHAVE 5 has no flag
// beside it, so an empty list gives an empty legend.
inline constexpr const char *kLegenda =
    "SELECT  /*PRG#8431*/ CLASSIFICACAO_RASTREABILIDADE, DESCRICAO, DECODE(MATURACAO,0,PH,PH_MATURADO) PH, "
    "MINIMO_PH, LIMITE_PH, MINIMO_PH_MATURADO, LIMITE_PH_MATURADO, ID_CAMARA, DESCRICAO_PH, MATURACAO\n"
    "FROM (SELECT A.CLASSIFICACAO_RASTREABILIDADE, A.SIGLA||' - '||A.DESCRICAO DESCRICAO,\n"
    "CASE WHEN A.MINIMO_PH IS NOT NULL AND A.LIMITE_PH IS NOT NULL THEN '>= '||to_char(A.MINIMO_PH, "
    "'FM999G999G999D90')||' E <= '||to_char(A.LIMITE_PH, 'FM999G999G999D90') WHEN A.MINIMO_PH IS NOT NULL "
    "THEN "
    "'>= '||to_char(A.MINIMO_PH, 'FM999G999G999D90') WHEN A.LIMITE_PH IS NOT NULL THEN '<= "
    "'||to_char(A.LIMITE_PH, "
    "'FM999G999G999D90') END PH,\n"
    "CASE WHEN A.MINIMO_PH_MATURADO IS NOT NULL THEN '>= '||to_char(A.MINIMO_PH_MATURADO, "
    "'FM999G999G999D90') END "
    "PH_MATURADO,\n"
    "A.MINIMO_PH, A.LIMITE_PH, A.MINIMO_PH_MATURADO, A.LIMITE_PH_MATURADO, C.ID_CAMARA,\n"
    "DECODE(H.MATURACAO,0,'pH Aceito','pH Aceito Maturacao') DESCRICAO_PH, H.MATURACAO\n"
    "FROM VELTO_PEC.DESTINO_ABATE A, VELTO_MAT.CAMARA C, VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HA, "
    "VELTO_PEC.HISTORICO_ABERTURA_CAMARA H\n"
    "WHERE A.CLASSIFICACAO_RASTREABILIDADE IS NOT NULL AND A.ID_DESTINO_ABATE = HA.ID_DESTINO_ABATE\n"
    "AND H.ID_HISTORICO_ABERTURA_CAMARA = HA.ID_HISTORICO_ABERTURA_CAMARA AND H.ID_CAMARA = C.ID_CAMARA\n"
    "AND H.ID_CAMARA = :ID_CAMARA AND H.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA\n"
    "AND A.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5))\n"
    "GROUP BY CLASSIFICACAO_RASTREABILIDADE, DESCRICAO, DECODE(MATURACAO,0,PH,PH_MATURADO), MINIMO_PH, "
    "LIMITE_PH, "
    "MINIMO_PH_MATURADO, LIMITE_PH_MATURADO, ID_CAMARA, DESCRICAO_PH, MATURACAO\n"
    "ORDER BY CLASSIFICACAO_RASTREABILIDADE";

// Here a CLAUSULA_IN row is more than a list entry: CARACTER carries a reason code and NUMERO the
// quantity that goes with it. Several rows for one code are added up, so quantities 2 and 3 give a
// QTDE of 5. The join is an inner one, so a reason without a row under CHAVE 6 is left out rather
// than shown with zero, and a listed code unknown to MOTIVO_DESCLASSIFICACAO disappears as well.
inline constexpr const char *kLegendaAnomalias =
    "SELECT MD.CODIGO, MD.DESCRICAO , SUM(CL.NUMERO) QTDE FROM VELTO_PEC.MOTIVO_DESCLASSIFICACAO MD, "
    "VELTO.CLAUSULA_IN CL WHERE TO_CHAR(CL.CARACTER) = MD.CODIGO AND CL.CHAVE = 6 GROUP BY MD.CODIGO, "
    "MD.DESCRICAO ORDER BY MD.CODIGO";

// The decode compares a line's company with the result of Get_Empresa and yields 1 on a match and
// 2 otherwise, so lines of that company sort first and descricao orders them within each group.
// With 2 returned, a line of company 2 gets 1 and a line of company 1 gets 2. Get_Empresa is a
// package function called without parentheses, so its dotted name must not be read as a column.
// The outer select * returns campo_ordem too. The closing parenthesis touches order by with no
// space, which is valid, since the parenthesis ends the token.
inline constexpr const char *kLinhaProducao =
    "select /*PRG#8431*/ * from( select l.id_linha_producao, l.codigo_empresa, l.descricao descricao, "
    "decode(l.codigo_empresa, VELTO.PKG_VELTO.Get_Empresa, 1, 2) campo_ordem from velto_pcp.linha_producao "
    "l, "
    "velto_fis.empresa e where l.codigo_empresa = e.codigo_empresa AND l.Ativa=1 AND "
    "VELTO.PERMISSAO_EMPRESA( "
    "e.codigo_empresa) = 1 AND l.tipo_processo = 'M' )order by campo_ordem, descricao";

// The enablement picker's statement wrapped by the multi-choice dialog after a search with
// only "Ativos" ticked.
inline constexpr const char *kDestinoPicker = "SELECT T.*  FROM (\n"
                                              "select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", "
                                              "d.ativo from velto_pec.destino_abate d where "
                                              "d.tipo_destino = 'P' and not exists (select 1 from "
                                              "velto.clausula_in c where c.chave = 3 and c.caracter = "
                                              "d.sigla) order by prioridade\n"
                                              ") T \n"
                                              "/* Clausula WHERE */\n"
                                              "WHERE Upper(\"Descrição\") LIKE '%%' \n"
                                              "/* Clausula ORDER BY */\n"
                                              " AND ATIVO = 1 ";

// Inside the NOT IN the alias C is declared again for CLAUSULA_IN, so C.CHAVE there means the list
// and not the chamber. An empty list under CHAVE 1 excludes nothing, but a single NULL NUMERO
// would make the test unknown and empty the picker, so that list has to hold real codes. The two
// EXISTS keep a chamber to one row however many addresses or openings it has, which a join would
// not. The date is compared as text and relies on the session's date format. Only the outer ORDER
// BY decides the final order.
inline constexpr const char *kCamaraPicker =
    "SELECT * FROM (\n"
    "SELECT 0 SEL, C.CODIGO_CAMARA \"Código\", C.DESCRICAO \"Descrição\", C.ATIVO FROM VELTO_MAT.CAMARA C "
    "WHERE "
    "C.TIPO_CAMARA = 'C' AND C.CODIGO_CAMARA NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN C WHERE C.CHAVE = "
    "1) "
    "AND EXISTS (SELECT 1 FROM VELTO_MAT.ENDERECO_ALMOXARIFADO E, VELTO_MAT.ALMOXARIFADO A WHERE "
    "E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND A.CODIGO_EMPRESA = 1 AND E.ID_CAMARA = C.ID_CAMARA) "
    "AND "
    "EXISTS (SELECT 1 FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.ID_CAMARA   =  C.ID_CAMARA AND "
    "H.DATA_ABATE  =  '15/12/2026') ORDER BY C.CODIGO_CAMARA ASC   \n"
    ")\n"
    "/* Clausula WHERE */\n"
    "WHERE Upper(\"Descrição\") LIKE '%CAMARA%' \n"
    "/* Clausula ORDER BY */\n"
    "ORDER BY \"Código\"";

// Unlike the other two pickers, this one has no search wrapper around it. The label is built by
// concatenation, where Oracle treats NULL as empty text: lot 12 reads '( 12 )' followed directly
// by the first function's result, then ' - ' and the second's. NOT EXISTS hides lots whose number
// is already listed under CHAVE 4, and a NULL NUMERO there does no harm, as it simply matches no
// lot. The match is on the sequence number alone. SEL starts at 0 for each row, as in the other
// pickers.
inline constexpr const char *kLotePicker =
    "select 0 SEL, l.sequencia \"Sequência\", '( '||l.sequencia||' )'||"
    "velto_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)||' - '||"
    "velto_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) \"Propriedade Rural\" from "
    "velto_pec.lote_abate l, velto_pec.ordem_compra_gado o where l.id_ordem_compra_gado = "
    "o.id_ordem_compra_gado "
    "and o.codigo_empresa = 1   and l.data =  '15/12/2026'   and not exists (select 1 from velto.clausula_in "
    "c "
    "where c.chave = 4 and c.numero = l.sequencia)  order by l.sequencia ";

} // namespace r10::data::oracle::testsql
