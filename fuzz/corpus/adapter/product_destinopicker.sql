SELECT T.*  FROM (
select 0 SEL, d.sigla "Destino", d.descricao "Descrição", d.ativo from velto_pec.destino_abate d where d.tipo_destino = 'P' and not exists (select 1 from velto.clausula_in c where c.chave = 3 and c.caracter = d.sigla) order by prioridade
) T 
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE '%%' 
/* Clausula ORDER BY */
 AND ATIVO = 1 