/*
 * Builds one small SQLite database with accounts and fixed plant data for the report tests to
 * read. The schema comes first, then the user, the role and the grants, then a list of INSERT
 * statements run in order. Rows refer to one another by literal ids, so a changed id or
 * destination has to be followed through the later statements.
 */
#include "CorpusFixture.h"

#include "gen/HostAccounts.h"
#include "gen/Schema.h"
#include "gen/SqliteUtil.h"

namespace corpus {

namespace {

// Host DATE columns hold 'YYYY-MM-DD HH:MM:SS'.
QString at(const QDate &d, const char *time = "00:00:00")
{
    // The single quotes are part of the result, so the SQL below writes %1 bare: at(kDia,
    // "08:00:00") gives '2026-12-15 08:00:00'. Without a time the value is midnight, as the
    // slaughter dates use it. Nothing is escaped, so time must hold no quote.
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           QString::fromLatin1(time) + QLatin1Char('\'');
}

} // namespace

void writeHandMadePlant(const QString &path)
{
    using namespace r10::hostdb;
    // SQLITE_OPEN_CREATE makes a missing file but does not empty an existing one, so path should
    // name a new file: the inserts below use fixed ids and delete nothing first.
    SqliteDb db = openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    createHostSchema(db.get());
    // openPlantSession logs on with these same constants, so the account written here and the one
    // used there have to stay the same.
    addHostUser(db.get(), kUser, kPassword);
    addHostRole(db.get(), QString::fromLatin1(kApplicationRole), kRolePassword);
    grantRole(db.get(), kUser, QString::fromLatin1(kApplicationRole));
    grantCompany(db.get(), kUser, 1);
    grantCompany(db.get(), kUser, 2);

    const QString d = at(kDia);
    const QString d2 = at(kDiaSeguinte);
    // The same day as kDiaSeguinte, but used for the later times of openings that still belong to
    // kDia. Opening 2001 goes from 08:00 to 14:30 the next day, 30.5 hours; 2002 gives 25.25 and
    // 2003 gives 23.5, so spans above and below one day both occur.
    const QDate amanha = kDia.addDays(1);
    // Inserts without a column list depend on the column order in createHostSchema. An item's
    // destination repeats what its record implies: PROCEDENCIA_PH_B for band 2 if set, else
    // PROCEDENCIA_PH, else the lot's. Record 1002 has 1 and 2, so items 3003 and 3004 hold 1 and
    // 2; record 1007 has neither, so 3013 and 3014 hold 3 from lot 50. Destination 4 has 5.00
    // alone in one pair of bounds and 6.20 alone in the other. Bands are 1 and 2 in the items but
    // 'A' and 'B' in the anomalies.
    const QStringList sql = {
        QStringLiteral(
            "INSERT INTO \"VELTO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF) VALUES "
            "(1, 'Frigorífico Um', '1234', 'Goiânia', 'GO'), (2, 'Frigorífico Dois', '5678', "
            "'Anápolis', 'GO'), (3, 'Frigorífico Três', '9012', 'Rio Verde', 'GO')"),
        QStringLiteral(
            "INSERT INTO \"VELTO_PCP.LINHA_PRODUCAO\" VALUES "
            "(10, 1, 'Linha Abate', 1, 'M', NULL, NULL), (11, 1, 'Linha B', 1, 'M', '999', 'Unidade X'),"
            "(12, 1, 'Linha Inativa', 0, 'M', NULL, NULL), (13, 1, 'Desossa', 1, 'D', NULL, NULL),"
            "(20, 2, 'Alfa', 1, 'M', NULL, NULL), (30, 3, 'Oculta', 1, 'M', NULL, NULL)"),
        QStringLiteral(
            "INSERT INTO \"VELTO_MAT.CAMARA\" (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, "
            "TIPO_CAMARA, ATIVO) VALUES (100, 1, 1, 'Câmara Um', 'C', 1), (101, 2, 2, 'Câmara Dois', "
            "'C', 1), (102, 3, 3, 'Câmara Três', 'C', 0), (103, 4, 4, 'Túnel', 'T', 1)"),
        QStringLiteral(
            "INSERT INTO \"VELTO_MAT.ALMOXARIFADO\" VALUES (500, 1, 'Alm Um'), (501, 2, 'Alm Dois')"),
        QStringLiteral(
            "INSERT INTO \"VELTO_MAT.ENDERECO_ALMOXARIFADO\" VALUES (600, 500, 100, 'A'), "
            "(601, 500, 101, 'B'), (602, 500, 102, 'C'), (603, 500, 103, 'D'), (604, 501, 101, 'E')"),
        QStringLiteral("INSERT INTO \"VELTO_VEN.ENTIDADE\" VALUES (700, 7001, 'Fulano Funcionário', 'F'), "
                       "(701, 7002, 'João Pecuarista', 'P')"),
        QStringLiteral("INSERT INTO \"VELTO_PEC.PARAMETROS\" VALUES (1, 1, 1, 'Conferir pH')"),
        QStringLiteral("INSERT INTO \"VELTO_PEC.DESTINO_ABATE\" VALUES "
                       "(1, 'UE', 'União Europeia', 'RAST', NULL, NULL, 5.00, 5.99, 'P', 1, 1, 0),"
                       "(2, 'CHN', 'China', 'RAST', 5.00, 6.20, 5.00, 6.20, 'P', 1, 2, 0),"
                       "(3, 'MI', 'Mercado Interno', NULL, 4.50, 7.50, 4.50, 7.50, 'P', 1, 9, 1),"
                       "(4, 'LG', 'Lista Geral', 'GERAL', 5.00, NULL, NULL, 6.20, 'P', 1, 5, 0),"
                       "(5, 'XX', 'Outro Tipo', NULL, NULL, NULL, NULL, NULL, 'X', 1, 6, 0),"
                       "(6, 'INA', 'Inativo', 'RAST', 5.00, 6.00, 5.00, 6.00, 'P', 0, 7, 0)"),
        QStringLiteral("INSERT INTO \"VELTO_PEC.TIPIFICACAO_GADO\" VALUES (1, 'Normal', 0, NULL), "
                       "(2, 'Graxaria', 1, 'Condenada na graxaria')"),
        QStringLiteral("INSERT INTO \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" VALUES (12, 'pH acima do limite'), "
                       "(15, 'Contusão')"),
        QStringLiteral(
            "INSERT INTO \"VELTO_PEC.PROPRIEDADE_RURAL\" VALUES (800, 'Fazenda Boa', 'Jataí', 'GO')"),
        QStringLiteral("INSERT INTO \"VELTO_PEC.ORDEM_COMPRA_GADO\" VALUES (900, 1, 701, 800, %1), "
                       "(901, 2, 701, 800, %1)")
            .arg(d),
        QStringLiteral("INSERT INTO \"VELTO_PEC.DIA\" VALUES (1, '076000000000001')"),
        QStringLiteral(
            "INSERT INTO \"VELTO_PEC.LOTE_ABATE\" VALUES (50, 1, 10, 1, %1, 3, 900, 4), "
            "(51, 1, 10, 2, %1, 2, 900, 3), (52, 2, 20, 1, %1, 3, 901, 1), (53, 1, 10, 3, %2, 3, 900, 1)")
            .arg(d, d2),
        // Record 1002 sends band B to China; 1003 is rendered and not conforming; 1004 has no
        // classification; 1007 takes its lot's destination.
        QStringLiteral(
            "INSERT INTO \"VELTO_PEC.REGISTRO_ABATE\" (ID_REGISTRO_ABATE, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
            "DATA_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE, NUMERO_BRINCO, ID_DIA, SEXO, ID_TIPIFICACAO, "
            "RESULTADO_CLASSIFICACAO, PROCEDENCIA_PH, PROCEDENCIA_PH_B) VALUES "
            "(1001, 1, 10, %1, 50, 1, 'BR001', 1, 'M', 1, 'EX', 1, NULL),"
            "(1002, 1, 10, %1, 50, 2, 'BR002', NULL, 'M', 1, 'EX', 1, 2),"
            "(1003, 1, 10, %1, 51, 3, 'BR003', NULL, 'M', 2, 'DS', NULL, NULL),"
            "(1004, 1, 10, %1, 51, 4, 'BR004', NULL, 'F', 1, NULL, NULL, NULL),"
            "(1005, 1, 10, %1, 50, 5, 'BR005', NULL, 'M', 1, 'EX', 3, NULL),"
            "(1006, 1, 10, %1, 51, 6, 'BR006', NULL, 'M', 1, 'EX', 4, NULL),"
            "(1007, 1, 10, %1, 50, 7, 'BR007', NULL, 'M', 1, 'EX', NULL, NULL),"
            "(1008, 1, 10, %2, 53, 1, 'BR008', NULL, 'M', 1, 'EX', NULL, NULL),"
            "(1009, 1, 10, %1, 50, 9, 'BR009', NULL, 'M', 1, 'EX', 1, NULL),"
            "(1010, 2, 20, %1, 52, 1, 'BR010', NULL, 'M', 1, 'EX', NULL, NULL)")
            .arg(d, d2),
        // Chamber 100 opens twice on the same date; 2004 is in an inactive chamber, 2006 has no items,
        // 2007 belongs to the company without parameters.
        QStringLiteral("INSERT INTO \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" VALUES "
                       "(2001, 100, 10, %1, %2, %3, %3, %3, 1, 700),"
                       "(2002, 100, 10, %1, %4, %5, %5, %5, 0, NULL),"
                       "(2003, 101, 10, %1, %6, %7, %7, %7, 0, 700),"
                       "(2004, 102, 10, %1, %2, %3, %3, %3, 0, NULL),"
                       "(2005, 100, 10, %8, %8, NULL, NULL, NULL, 0, NULL),"
                       "(2006, 101, 11, %1, %2, %3, %3, %3, 0, NULL),"
                       "(2007, 101, 20, %1, %2, %3, %3, %3, 0, NULL)")
            .arg(d, at(kDia, "08:00:00"), at(amanha, "14:30:00"), at(kDia, "09:00:00"),
                 at(amanha, "10:15:00"), at(kDia, "10:00:00"), at(amanha, "09:30:00"), d2),
        QStringLiteral(
            "INSERT INTO \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" (ID_HISTORICO_ABERTURA_CAMARA_ITEM, "
            "ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA, VALOR_PH, RESULTADO_CLASSIFICACAO, "
            "ID_DESTINO_ABATE) VALUES "
            "(3001, 2001, 1001, 1, 5.60, 'EX', 1), (3002, 2001, 1001, 2, 5.62, 'EX', 1),"
            "(3003, 2001, 1002, 1, 5.70, 'EX', 1), (3004, 2001, 1002, 2, 5.75, 'EX', 2),"
            "(3005, 2001, 1003, 1, 6.40, 'DS', 2), (3006, 2001, 1003, 2, 6.45, 'DS', 2),"
            "(3007, 2001, 1004, 1, NULL, NULL, 2), (3008, 2001, 1004, 2, 5.80, NULL, 2),"
            "(3009, 2002, 1005, 1, 5.55, 'EX', 3), (3010, 2002, 1005, 2, 5.58, 'EX', 3),"
            "(3011, 2003, 1006, 1, 5.90, 'EX', 4), (3012, 2003, 1006, 2, 5.95, 'EX', 4),"
            "(3013, 2003, 1007, 1, 5.65, 'EX', 3), (3014, 2003, 1007, 2, 5.66, 'EX', 3),"
            "(3015, 2004, 1009, 1, 5.60, 'EX', 1), (3016, 2004, 1009, 2, 5.61, 'EX', 1),"
            "(3017, 2005, 1008, 1, 5.70, 'EX', 3), (3018, 2005, 1008, 2, 5.71, 'EX', 3),"
            "(3019, 2007, 1010, 1, 5.60, 'EX', 3), (3020, 2007, 1010, 2, 5.61, 'EX', 3)"),
        // 99 has no disqualification reason; 4005 is at another control point.
        QStringLiteral(
            "INSERT INTO \"VELTO_PEC.HISTORICO_ANOMALIA\" (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, "
            "PONTO_CONTROLE, BANDA, CODIGO_ANOMALIA) VALUES (4001, 1001, 'PH', 'A', 12), "
            "(4002, 1001, 'PH', 'A', 15), (4003, 1002, 'PH', 'A', 12), (4004, 1002, 'PH', 'B', 99), "
            "(4005, 1003, 'OUTRO', 'B', 15), (4006, 1006, 'PH', 'B', 15)"),
    };
    // Rows come after those whose ids they use, for example lot 50, record 1001, opening 2001,
    // then item 3001. A new statement belongs after the ones it refers to.
    for (const QString &s : sql)
        exec(db.get(), s);
}

} // namespace corpus
