#include "test_oracle_db.h"
#include "test_oracle_product_sql.h"

#include <gtest/gtest.h>

using namespace r10::data::oracle;
using namespace r10::data::oracle::testing;
namespace sql = r10::data::oracle::testsql;

namespace {

void scalar(sqlite3 *db, const char *name, int argc, void (*fn)(sqlite3_context *, int, sqlite3_value **))
{
    sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8, nullptr, fn, nullptr, nullptr, nullptr);
}

// The host's tables with the columns the product's statements name, and its routines as
// fixed-answer functions, so every statement can be prepared and run.
class ProductStatements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.exec(
            "CREATE TEMP TABLE \"VELTO.CLAUSULA_IN\" (CHAVE INTEGER, NUMERO NUMBER, DATA DATE, CARACTER "
            "TEXT);"
            "CREATE TABLE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" (ID_HISTORICO_ABERTURA_CAMARA INTEGER, "
            "ID_CAMARA "
            "INTEGER, ID_LINHA_PRODUCAO INTEGER, DATA_ABATE DATE, DATA_ABERTURA_CAMARA DATE, "
            "DATA_FECHAMENTO_CAMARA "
            "DATE, ID_ENTIDADE_FUNCIONARIO INTEGER, MATURACAO INTEGER);"
            "CREATE TABLE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" (ID_HISTORICO_ABERTURA_CAMARA "
            "INTEGER, "
            "ID_REGISTRO_ABATE INTEGER, BANDA INTEGER, VALOR_PH NUMBER, RESULTADO_CLASSIFICACAO TEXT, "
            "ID_DESTINO_ABATE INTEGER);"
            "CREATE TABLE \"VELTO_PEC.REGISTRO_ABATE\" (ID_REGISTRO_ABATE INTEGER, CODIGO_EMPRESA INTEGER, "
            "ID_LOTE_ABATE INTEGER, ID_DIA INTEGER, ID_TIPIFICACAO INTEGER, SEQUENCIA_ABATE INTEGER, "
            "NUMERO_BRINCO "
            "TEXT, RESULTADO_CLASSIFICACAO TEXT, PROCEDENCIA_PH INTEGER, PROCEDENCIA_PH_B INTEGER);"
            "CREATE TABLE \"VELTO_PEC.LOTE_ABATE\" (ID_LOTE_ABATE INTEGER, SEQUENCIA INTEGER, "
            "ID_DESTINO_ABATE "
            "INTEGER, ID_ORDEM_COMPRA_GADO INTEGER, DATA DATE);"
            "CREATE TABLE \"VELTO_PEC.DIA\" (ID_DIA INTEGER, NUMERO_DIA TEXT);"
            "CREATE TABLE \"VELTO_PEC.DESTINO_ABATE\" (ID_DESTINO_ABATE INTEGER, SIGLA TEXT, DESCRICAO TEXT, "
            "CLASSIFICACAO_RASTREABILIDADE TEXT, MINIMO_PH NUMBER, LIMITE_PH NUMBER, MINIMO_PH_MATURADO "
            "NUMBER, "
            "LIMITE_PH_MATURADO NUMBER, TIPO_DESTINO TEXT, ATIVO INTEGER, PRIORIDADE INTEGER);"
            "CREATE TABLE \"VELTO_PEC.TIPIFICACAO_GADO\" (ID_TIPIFICACAO_GADO INTEGER, GRAXARIA INTEGER, "
            "MOTIVO_DESCLASSIFICACAO TEXT);"
            "CREATE TABLE \"VELTO_PEC.PARAMETROS\" (CODIGO_EMPRESA INTEGER, UTILIZA_DESCLASSIFICACAO_BANDA "
            "INTEGER, "
            "OBSERVACAO_CHECAGEM_PH TEXT, DATA_EMISSAO_RELATORIO INTEGER);"
            "CREATE TABLE \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" (CODIGO TEXT, DESCRICAO TEXT);"
            "CREATE TABLE \"VELTO_PEC.ORDEM_COMPRA_GADO\" (ID_ORDEM_COMPRA_GADO INTEGER, CODIGO_EMPRESA "
            "INTEGER);"
            "CREATE TABLE \"VELTO_PCP.LINHA_PRODUCAO\" (ID_LINHA_PRODUCAO INTEGER, CODIGO_EMPRESA INTEGER, "
            "DESCRICAO "
            "TEXT, SIF TEXT, LOCAL_PRODUCAO TEXT, ATIVA INTEGER, TIPO_PROCESSO TEXT);"
            "CREATE TABLE \"VELTO_MAT.CAMARA\" (ID_CAMARA INTEGER, CODIGO_CAMARA INTEGER, NUMERO_CAMARA "
            "INTEGER, "
            "DESCRICAO TEXT, ATIVO INTEGER, TIPO_CAMARA TEXT);"
            "CREATE TABLE \"VELTO_MAT.ENDERECO_ALMOXARIFADO\" (CODIGO_ALMOXARIFADO INTEGER, ID_CAMARA "
            "INTEGER);"
            "CREATE TABLE \"VELTO_MAT.ALMOXARIFADO\" (CODIGO_ALMOXARIFADO INTEGER, CODIGO_EMPRESA INTEGER);"
            "CREATE TABLE \"VELTO_FIS.EMPRESA\" (CODIGO_EMPRESA INTEGER, SIF TEXT, CIDADE TEXT, UF TEXT, "
            "LOGOTIPO "
            "BLOB);"
            "CREATE TABLE \"VELTO_VEN.ENTIDADE\" (ID_ENTIDADE INTEGER, CODIGO_ENTIDADE INTEGER, NOME TEXT);");
        const auto one = [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_int(c, 1); };
        const auto first = [](sqlite3_context *c, int, sqlite3_value **v) { sqlite3_result_value(c, v[0]); };
        const auto text = [](sqlite3_context *c, int, sqlite3_value **) {
            sqlite3_result_text(c, "SIF,BR", -1, SQLITE_STATIC);
        };
        const auto user = [](sqlite3_context *c, int, sqlite3_value **) {
            sqlite3_result_text(c, "OPERADOR", -1, SQLITE_STATIC);
        };
        const auto hours = [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_double(c, 12.5); };
        scalar(db.handle(), "VELTO.PKG_VELTO.GET_EMPRESA", 0, one);
        scalar(db.handle(), "VELTO.PERMISSAO_EMPRESA", 1, one);
        scalar(db.handle(), "VELTO.HORAS", 1, first);
        scalar(db.handle(), "VELTO.DIFERENCA_DATA_HORA", 2, hours);
        scalar(db.handle(), "VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", 1, text);
        scalar(db.handle(), "VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO", 2, text);
        scalar(db.handle(), "VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL", 5, text);
        scalar(db.handle(), "VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", 1, text);
        scalar(db.handle(), "VELTO_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", 1, text);
        scalar(db.handle(), "SYS.USER", 0, user);
        scalar(db.handle(), "VELTO.SET_NLS_PARAMETERS", 0, one);
        scalar(db.handle(), "VELTO.PKG_VELTO.SET_EMPRESA", 1, first);
        scalar(db.handle(), "SYS.SET_ROLE", 2, one);
    }

    // One opening (101) of chamber 5 on 15/12/2026 with carcass 1 in both bands; the
    // employee row and the company's parameters are missing, so only outer joins keep it.
    void seedOneOpening()
    {
        db.exec(
            "INSERT INTO \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" VALUES (101, 5, 3, '2026-12-15 00:00:00', "
            "'2026-12-15 18:00:00', '2026-12-15 06:00:00', 99, 0);"
            "INSERT INTO \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" VALUES (101, 1, 1, 5.8, 'EX', 1), "
            "(101, 1, 2, 5.9, 'EX', 1);"
            "INSERT INTO \"VELTO_PEC.REGISTRO_ABATE\" VALUES (1, 1, 10, NULL, 1, 7, 'B7', 'EX', NULL, NULL);"
            "INSERT INTO \"VELTO_PEC.LOTE_ABATE\" VALUES (10, 3, 1, 1, '2026-12-15 00:00:00');"
            "INSERT INTO \"VELTO_PEC.DESTINO_ABATE\" VALUES (1, 'UE', 'União Europeia', 'R', 5.4, 5.99, "
            "NULL, NULL, "
            "'P', 1, 1);"
            "INSERT INTO \"VELTO_PEC.TIPIFICACAO_GADO\" VALUES (1, 0, NULL);"
            "INSERT INTO \"VELTO_PCP.LINHA_PRODUCAO\" VALUES (3, 1, 'Linha 1', NULL, NULL, 1, 'M');"
            "INSERT INTO \"VELTO_MAT.CAMARA\" VALUES (5, 12, 2, 'Câmara Fria', 1, 'C');"
            "INSERT INTO \"VELTO_FIS.EMPRESA\" VALUES (1, '123', 'Goiânia', 'GO', NULL);");
    }

    MemDb db;
};

TEST_F(ProductStatements, EveryShapeTranslatesAndPrepares)
{
    const char *const statements[] = {
        sql::kMaster,        sql::kItems,         sql::kTotals,       sql::kLegenda,   sql::kLegendaAnomalias,
        sql::kLinhaProducao, sql::kDestinoPicker, sql::kCamaraPicker, sql::kLotePicker};
    for (const char *oracle : statements) {
        const Translation t = translateUncached(QString::fromUtf8(oracle), &db.catalog());
        EXPECT_TRUE(t.returnsRows);
        EXPECT_FALSE(t.sql.contains(QStringLiteral("(+)")));
        sqlite3_finalize(db.prepare(t.sql));
    }
}

TEST_F(ProductStatements, MasterKeepsOpeningWithoutEmployeeOrParameters)
{
    seedOneOpening();
    QStringList names;
    const Rows rows = db.query(QString::fromUtf8(sql::kMaster),
                               {{QStringLiteral("SITUACAO"), QStringLiteral("2")},
                                {QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("3")},
                                {QStringLiteral("DATA_ABATE"), QStringLiteral("2026-12-15 00:00:00")},
                                {QStringLiteral("FILTRARCAMARA"), QStringLiteral("0")},
                                {QStringLiteral("FILTRARPROCEDENCIA"), QStringLiteral("0")},
                                {QStringLiteral("FILTRARLOTE"), QStringLiteral("0")}},
                               &names);
    ASSERT_EQ(rows.size(), 1u);
    const auto col = [&](const char *n) { return rows[0].at(names.indexOf(QString::fromLatin1(n))); };
    EXPECT_EQ(col("SIF"), QStringLiteral("Serviço de Inspeção Federal - 123 - Goiânia-GO"));
    EXPECT_EQ(col("DESCRICAO_CAMARA"), QStringLiteral("2 - Câmara Fria"));
    EXPECT_EQ(col("NOME_ENTIDADE"), QStringLiteral("<null>"));
    EXPECT_EQ(col("USUARIO"), QStringLiteral("OPERADOR"));
    EXPECT_EQ(col("TOTAL_HORAS"), QStringLiteral("12:50"));
    EXPECT_EQ(col("DESC_MATURACA"), QStringLiteral("SEM MATURAÇÃO"));
    EXPECT_EQ(col("SITUACAO_FILTRO"), QStringLiteral("Todas"));
    EXPECT_EQ(col("TOTAL_CABECAS_CAMARA"), QStringLiteral("1"));
}

TEST_F(ProductStatements, ItemsCarryBothBandsWithoutDayRow)
{
    seedOneOpening();
    // Unlike the master statement, the items join the company's parameters as an inner join.
    db.exec("INSERT INTO \"VELTO_PEC.PARAMETROS\" VALUES (1, 0, NULL, 1)");
    QStringList names;
    const Rows rows = db.query(QString::fromUtf8(sql::kItems),
                               {{QStringLiteral("SITUACAO"), QStringLiteral("0")},
                                {QStringLiteral("FILTRARPROCEDENCIA"), QStringLiteral("0")},
                                {QStringLiteral("FILTRARLOTE"), QStringLiteral("0")}},
                               &names);
    ASSERT_EQ(rows.size(), 2u);
    const int banda = int(names.indexOf(QStringLiteral("BANDA")));
    const int seq = int(names.indexOf(QStringLiteral("SEQUENCIA_ABATE")));
    const int dia = int(names.indexOf(QStringLiteral("NUMERO_DIA")));
    EXPECT_EQ(rows[0][banda] + rows[1][banda], QStringLiteral("AB"));
    EXPECT_EQ(rows[0][seq], QStringLiteral("7-A"));
    EXPECT_EQ(rows[0][dia], QStringLiteral("B7"));
    EXPECT_EQ(names.last(), QStringLiteral("TOTAL_CABECAS"));
}

TEST_F(ProductStatements, TotalsAndLegendFormatLikeOracle)
{
    seedOneOpening();
    db.exec("INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, CARACTER, NUMERO) VALUES (5, 'UE', 1)");
    const Rows totals = db.query(QString::fromUtf8(sql::kTotals),
                                 {{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), QStringLiteral("101")},
                                  {QStringLiteral("ID_CAMARA"), QStringLiteral("5")},
                                  {QStringLiteral("SITUACAO"), QStringLiteral("2")},
                                  {QStringLiteral("FILTRARPROCEDENCIA"), QStringLiteral("0")},
                                  {QStringLiteral("FILTRARLOTE"), QStringLiteral("0")}});
    EXPECT_EQ(flat(totals), QStringLiteral("SIF,BR|Número de Carcaças Aprovadas:|1|1"));
    const Rows legend = db.query(QString::fromUtf8(sql::kLegenda),
                                 {{QStringLiteral("ID_CAMARA"), QStringLiteral("5")},
                                  {QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), QStringLiteral("101")}});
    ASSERT_EQ(legend.size(), 1u);
    EXPECT_EQ(legend[0][1], QStringLiteral("UE - União Europeia"));
    EXPECT_EQ(legend[0][2], QStringLiteral(">= 5,40 E <= 5,99"));
}

struct ShapeCase
{
    const char *oracle;
    const char *sqlite;
    const char *params; // comma-separated
    bool returnsRows;
    bool usesSysdate;
};

class StatementShapes : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(StatementShapes, TranslateToTheAgreedForm)
{
    const Translation t = translateUncached(QString::fromUtf8(GetParam().oracle));
    EXPECT_EQ(t.sql.toStdString(), GetParam().sqlite);
    EXPECT_EQ(t.paramNames.join(u',').toStdString(), GetParam().params);
    EXPECT_EQ(t.returnsRows, GetParam().returnsRows);
    EXPECT_EQ(t.usesSysdate, GetParam().usesSysdate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatementShapes,
    ::testing::Values(
        ShapeCase{"SELECT SYSDATE \"Data\" FROM DUAL", "SELECT :SYS$SYSDATE AS \"Data\" FROM \"DUAL\"", "",
                  true, true},
        ShapeCase{"DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave",
                  "DELETE FROM \"VELTO.CLAUSULA_IN\" WHERE \"CHAVE\" = :CHAVE", "CHAVE", false, false},
        ShapeCase{"INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
                  "INSERT INTO \"VELTO.CLAUSULA_IN\" (\"CHAVE\", \"NUMERO\") VALUES (:CHAVE, :DADOS)",
                  "CHAVE,DADOS", false, false},
        ShapeCase{
            "INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)\nVALUES ( :CHAVE , :HABILITACAO, "
            ":QTDE )",
            "INSERT INTO \"VELTO.CLAUSULA_IN\" (\"CHAVE\", \"CARACTER\", \"NUMERO\") VALUES (:CHAVE, "
            ":HABILITACAO, :QTDE)",
            "CHAVE,HABILITACAO,QTDE", false, false},
        ShapeCase{"BEGIN VELTO.SET_NLS_PARAMETERS; END;", "SELECT \"VELTO.SET_NLS_PARAMETERS\"()", "", false,
                  false},
        ShapeCase{"BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;",
                  "SELECT \"VELTO.PKG_VELTO.SET_EMPRESA\"(:EMPRESA)", "EMPRESA", false, false},
        ShapeCase{"SET ROLE VELTO_USER IDENTIFIED BY Se'cr3t",
                  "SELECT \"SYS.SET_ROLE\"('VELTO_USER', 'Se''cr3t')", "", false, false},
        ShapeCase{
            "SELECT LOGOTIPO FROM VELTO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA",
            "SELECT \"LOGOTIPO\" AS \"LOGOTIPO\" FROM \"VELTO_FIS.EMPRESA\" \"EMPRESA\" WHERE "
            "\"CODIGO_EMPRESA\" = "
            "\"VELTO.PKG_VELTO.GET_EMPRESA\"()",
            "", true, false},
        ShapeCase{
            "UPDATE VELTO_PEC.PARAMETROS P SET P.X = 1 WHERE P.CODIGO_EMPRESA = :c",
            "UPDATE \"VELTO_PEC.PARAMETROS\" AS \"P\" SET \"X\" = 1 WHERE \"P\".\"CODIGO_EMPRESA\" = :C", "C",
            false, false}));

TEST_F(ProductStatements, SessionBlocksAndDmlRun)
{
    const char *const statements[] = {
        "SET ROLE VELTO_USER IDENTIFIED BY x", "BEGIN VELTO.SET_NLS_PARAMETERS; END;",
        "INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( 8 , 101 )",
        "DELETE VELTO.CLAUSULA_IN WHERE CHAVE = 8"};
    for (const char *oracle : statements)
        EXPECT_NO_THROW(db.query(QString::fromUtf8(oracle))) << oracle;
    EXPECT_TRUE(db.query(QStringLiteral("SELECT NUMERO FROM VELTO.CLAUSULA_IN")).empty());
}

struct RefusedStatement
{
    const char *oracle;
    const char *construct;
};

class StatementRefusals : public ::testing::TestWithParam<RefusedStatement>
{
};

TEST_P(StatementRefusals, NameTheConstruct)
{
    try {
        translateUncached(QString::fromUtf8(GetParam().oracle));
        FAIL() << "translated " << GetParam().oracle;
    } catch (const UnsupportedStatement &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().construct)))
            << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatementRefusals,
    ::testing::Values(RefusedStatement{"BEGIN x := 1; END;", "assignment"},
                      RefusedStatement{"BEGIN VELTO.A; VELTO.B; END;", "more than one routine"},
                      RefusedStatement{"BEGIN VELTO.A; END; SELECT 1 FROM DUAL", "end of statement"},
                      RefusedStatement{"SET ROLE ALL", "SET ROLE"},
                      RefusedStatement{"SELECT ROWNUM FROM DUAL", "ROWNUM"},
                      RefusedStatement{"SELECT 1 FROM DUAL CONNECT BY LEVEL < 3", "hierarchical"},
                      RefusedStatement{"SELECT TO_NUMBER('1') FROM DUAL", "function TO_NUMBER"},
                      RefusedStatement{"SELECT TO_CHAR(1,'L999') FROM DUAL", "TO_CHAR format"},
                      RefusedStatement{"SELECT FOO.BAR(1) FROM DUAL", "outside the host's schemas"},
                      RefusedStatement{"WITH X AS (SELECT 1 FROM DUAL) SELECT * FROM X", "WITH"},
                      RefusedStatement{"MERGE INTO T USING U ON (1=1)", "statement kind"},
                      RefusedStatement{"SELECT :SYS$SYSDATE FROM DUAL", "clock parameter"},
                      RefusedStatement{"SELECT 1 FROM DUAL FOR UPDATE", "FOR UPDATE"}));

// Each shape nests `levels` deep: "(((1)))", "- - 1", "NOT NOT 1 = 1", "1 + 1 + 1", nested
// subqueries in FROM, nested function calls.
QString nested(int shape, int levels)
{
    switch (shape) {
    case 0:
        return QStringLiteral("SELECT %1 1 %2 FROM DUAL").arg(QString(levels, u'('), QString(levels, u')'));
    case 1:
        return QStringLiteral("SELECT %1 1 FROM DUAL").arg(QStringLiteral("- ").repeated(levels));
    case 2:
        return QStringLiteral("SELECT 1 FROM DUAL WHERE %1 1 = 1")
            .arg(QStringLiteral("NOT ").repeated(levels));
    case 3:
        return QStringLiteral("SELECT 1%1 FROM DUAL").arg(QStringLiteral(" + 1").repeated(levels));
    case 4:
        return QStringLiteral("SELECT * FROM (").repeated(levels) + QStringLiteral("SELECT 1 FROM DUAL") +
               QString(levels, u')');
    default:
        return QStringLiteral("SELECT %1 1 %2 FROM DUAL")
            .arg(QStringLiteral("NVL(").repeated(levels), QStringLiteral(", 0)").repeated(levels));
    }
}

TEST(DeepStatements, AreRefusedBeforeTheStackRunsOut)
{
    for (int shape = 0; shape <= 5; ++shape) {
        EXPECT_NO_THROW(translateUncached(nested(shape, 40))) << shape;
        for (int levels : {201, 20000}) {
            try {
                translateUncached(nested(shape, levels));
                ADD_FAILURE() << "shape " << shape << " translated at " << levels << " levels";
            } catch (const UnsupportedStatement &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("nesting deeper than 200 levels")))
                    << e.message().left(200).toStdString();
            }
        }
    }
}

TEST(TranslationSecrets, SetRoleRefusalDoesNotEchoThePassword)
{
    try {
        translate(QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY pa ss;word"));
        FAIL();
    } catch (const UnsupportedStatement &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("pa ss"))) << e.message().toStdString();
    }
}

TEST(TranslationCacheTest, DropsLeastRecentlyUsedBeyondItsBound)
{
    TranslationCache cache(2);
    Translation a, b, c;
    a.sql = QStringLiteral("a");
    b.sql = QStringLiteral("b");
    c.sql = QStringLiteral("c");
    cache.insert(0, QStringLiteral("A"), a);
    cache.insert(0, QStringLiteral("B"), b);
    ASSERT_TRUE(cache.find(0, QStringLiteral("A")).has_value()); // A is now the most recent
    cache.insert(0, QStringLiteral("C"), c);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_FALSE(cache.find(0, QStringLiteral("B")).has_value());
    EXPECT_EQ(cache.find(0, QStringLiteral("A"))->sql, QStringLiteral("a"));
    EXPECT_FALSE(cache.find(1, QStringLiteral("A")).has_value()); // another catalog
}

TEST(TranslationCacheTest, CachedTranslationEqualsFreshOne)
{
    const QString sql = QString::fromUtf8(sql::kItems);
    const Translation first = translate(sql);
    const Translation second = translate(sql);
    EXPECT_EQ(first.sql, second.sql);
    EXPECT_EQ(first.paramNames, second.paramNames);
    EXPECT_EQ(first.sql, translateUncached(sql).sql);
}

} // namespace
