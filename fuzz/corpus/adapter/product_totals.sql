SELECT /*PRG#8431*/ status,
decode(status1, 'EX', 'Número de Carcaças Aprovadas:', 'Número de Carcaças Reprovadas:') situacao,
quantidade, SUM(quantidade) over() qtde_total
FROM (SELECT t.status1, t.STATUS2 STATUS, count(t.banda) quantidade FROM (
SELECT DISTINCT x.* FROM (
SELECT i.Id_Historico_Abertura_Camara,
to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,
d.numero_dia, i.valor_ph, i.resultado_classificacao  STATUS1,
SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) STATUS2, i.banda
FROM velto_pec.historico_abertura_camara_item i, velto_pec.registro_abate r, velto_pec.lote_abate l, velto_pec.dia d, velto_pec.tipificacao_gado t, velto_pec.destino_abate da
WHERE i.id_registro_abate = r.id_registro_abate and r.id_lote_abate = l.id_lote_abate
and r.id_dia = d.id_dia (+)
and i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara
and r.id_tipificacao = t.id_tipificacao_gado
and i.banda = 1 and DA.ID_DESTINO_ABATE = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
and (((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX')) OR ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX')) OR (:SITUACAO = 2))
and (((:FILTRARPROCEDENCIA = 1) AND (DA.SIGLA IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3))) OR (:FILTRARPROCEDENCIA = 0))
and (((:FILTRARLOTE = 1) AND (L.SEQUENCIA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4))) OR (:FILTRARLOTE = 0))
) x, velto_pec.historico_abertura_camara h
WHERE h.Id_Historico_Abertura_Camara = nvl(x.Id_Historico_Abertura_Camara,h.Id_Historico_Abertura_Camara)
and h.id_camara = :id_camara
) t GROUP BY t.status1, t.status2)