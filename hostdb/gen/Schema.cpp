/*
 * Holds the host database's tables as data and turns them into CREATE statements. The list is
 * built once and walked in order, each column's name, type and constraint joined into one
 * definition; the index statements run afterwards because they refer to those tables. A dotted
 * name such as VELTO_PEC.DIA is a single quoted identifier to SQLite, not a table inside a schema,
 * so statements must quote it the same way. No foreign keys are declared, so whoever writes the
 * rows must keep the ID_ columns consistent.
 */
#include "gen/Schema.h"

#include "gen/SqliteUtil.h"

#include <QString>
#include <QStringList>

namespace r10::hostdb {

namespace {
// NOT NULL has to be spelled out, as SQLite lets a primary key column hold NULL unless it is
// declared INTEGER. For the same reason a NUMBER key is no alias of the rowid: SQLite doesn't
// number new rows, and each insert must bring its own key. As a column constraint it suits
// single-column keys only.
constexpr const char *kPk = "NOT NULL PRIMARY KEY";
// Shared by the ID_ keys and the columns that point at them, so both sides of a join have the same
// declared type. SQLite gives NUMBER numeric affinity, which stores the text '12' as the integer
// 12, and so both sides compare as numbers.
constexpr const char *kId = "NUMBER(10)";
} // namespace

// Hands out a reference to one list that lives until the program ends, so callers may keep
// pointers to its entries and names. createHostSchema creates the tables in this order; with no
// foreign keys, the order carries no dependency between them.
const std::vector<TableDef> &hostTables()
{
    // Built on the first call, which C++ makes safe between threads. A column without a third
    // value gets the empty constraint and so may be NULL; a table without a trailing true counts
    // as demo content. Lengths and precisions such as VARCHAR2(60) or NUMBER(4,2) are kept as part
    // of the declared type, but SQLite neither cuts nor rounds values to fit them. The two tables
    // keyed by a pair of columns have no kPk; their uniqueness comes from an index below.
    static const std::vector<TableDef> tables = {
        {"VELTO_FIS.EMPRESA",
         {{"CODIGO_EMPRESA", "NUMBER(4)", kPk},
          {"RAZAO_SOCIAL", "VARCHAR2(100)"},
          {"NOME_FANTASIA", "VARCHAR2(60)"},
          {"SIF", "VARCHAR2(10)"},
          {"CIDADE", "VARCHAR2(60)"},
          {"UF", "CHAR(2)"},
          {"LOGOTIPO", "BLOB"}}},
        {"VELTO_PCP.LINHA_PRODUCAO",
         {{"ID_LINHA_PRODUCAO", kId, kPk},
          {"CODIGO_EMPRESA", "NUMBER(4)", "NOT NULL"},
          {"DESCRICAO", "VARCHAR2(60)", "NOT NULL"},
          {"ATIVA", "NUMBER(1)", "NOT NULL"},
          {"TIPO_PROCESSO", "CHAR(1)", "NOT NULL"},
          {"SIF", "VARCHAR2(10)"},
          {"LOCAL_PRODUCAO", "VARCHAR2(60)"}}},
        {"VELTO_MAT.CAMARA",
         {{"ID_CAMARA", kId, kPk},
          {"CODIGO_CAMARA", "NUMBER(4)", "NOT NULL"},
          {"NUMERO_CAMARA", "NUMBER(3)", "NOT NULL"},
          {"DESCRICAO", "VARCHAR2(60)", "NOT NULL"},
          {"TIPO_CAMARA", "CHAR(1)", "NOT NULL"},
          {"ATIVO", "NUMBER(1)", "NOT NULL"},
          {"CAPACIDADE_MEIAS_CARCACAS", "NUMBER(5)"}}},
        {"VELTO_MAT.ALMOXARIFADO",
         {{"CODIGO_ALMOXARIFADO", "NUMBER(6)", kPk},
          {"CODIGO_EMPRESA", "NUMBER(4)", "NOT NULL"},
          {"DESCRICAO", "VARCHAR2(60)"}}},
        {"VELTO_MAT.ENDERECO_ALMOXARIFADO",
         {{"ID_ENDERECO_ALMOXARIFADO", kId, kPk},
          {"CODIGO_ALMOXARIFADO", "NUMBER(6)", "NOT NULL"},
          {"ID_CAMARA", kId},
          {"DESCRICAO", "VARCHAR2(60)"}}},
        {"VELTO_VEN.ENTIDADE",
         {{"ID_ENTIDADE", kId, kPk},
          {"CODIGO_ENTIDADE", "NUMBER(8)", "NOT NULL"},
          {"NOME", "VARCHAR2(100)", "NOT NULL"},
          {"TIPO_ENTIDADE", "CHAR(1)"}}},
        {"VELTO_PEC.PARAMETROS",
         {{"CODIGO_EMPRESA", "NUMBER(4)", kPk},
          {"DATA_EMISSAO_RELATORIO", "NUMBER(1)"},
          {"UTILIZA_DESCLASSIFICACAO_BANDA", "NUMBER(1)"},
          {"OBSERVACAO_CHECAGEM_PH", "VARCHAR2(400)"}}},
        {"VELTO_PEC.DESTINO_ABATE",
         {{"ID_DESTINO_ABATE", kId, kPk},
          {"SIGLA", "VARCHAR2(5)", "NOT NULL"},
          {"DESCRICAO", "VARCHAR2(60)", "NOT NULL"},
          {"CLASSIFICACAO_RASTREABILIDADE", "VARCHAR2(20)"},
          {"MINIMO_PH", "NUMBER(4,2)"},
          {"LIMITE_PH", "NUMBER(4,2)"},
          {"MINIMO_PH_MATURADO", "NUMBER(4,2)"},
          {"LIMITE_PH_MATURADO", "NUMBER(4,2)"},
          {"TIPO_DESTINO", "CHAR(1)", "NOT NULL"},
          {"ATIVO", "NUMBER(1)", "NOT NULL"},
          {"PRIORIDADE", "NUMBER(3)", "NOT NULL"},
          {"ACEITA_DESCLASSIFICADA", "NUMBER(1)", "NOT NULL"}}},
        {"VELTO_PEC.TIPIFICACAO_GADO",
         {{"ID_TIPIFICACAO_GADO", kId, kPk},
          {"DESCRICAO", "VARCHAR2(60)", "NOT NULL"},
          {"GRAXARIA", "NUMBER(1)", "NOT NULL"},
          {"MOTIVO_DESCLASSIFICACAO", "VARCHAR2(100)"}}},
        {"VELTO_PEC.MOTIVO_DESCLASSIFICACAO",
         {{"CODIGO", "NUMBER(4)", kPk}, {"DESCRICAO", "VARCHAR2(100)", "NOT NULL"}}},
        {"VELTO_PEC.PROPRIEDADE_RURAL",
         {{"ID_PROPRIEDADE_RURAL", kId, kPk},
          {"NOME", "VARCHAR2(100)", "NOT NULL"},
          {"MUNICIPIO", "VARCHAR2(60)"},
          {"UF", "CHAR(2)"}}},
        {"VELTO_PEC.ORDEM_COMPRA_GADO",
         {{"ID_ORDEM_COMPRA_GADO", kId, kPk},
          {"CODIGO_EMPRESA", "NUMBER(4)", "NOT NULL"},
          {"ID_ENTIDADE_PECUARISTA", kId},
          {"ID_PROPRIEDADE_RURAL", kId},
          {"DATA_COMPRA", "DATE"}}},
        {"VELTO_PEC.LOTE_ABATE",
         {{"ID_LOTE_ABATE", kId, kPk},
          {"CODIGO_EMPRESA", "NUMBER(4)", "NOT NULL"},
          {"ID_LINHA_PRODUCAO", kId},
          {"SEQUENCIA", "NUMBER(4)", "NOT NULL"},
          {"DATA", "DATE", "NOT NULL"},
          {"ID_DESTINO_ABATE", kId},
          {"ID_ORDEM_COMPRA_GADO", kId},
          {"QUANTIDADE_CABECAS", "NUMBER(4)"}}},
        {"VELTO_PEC.DIA", {{"ID_DIA", kId, kPk}, {"NUMERO_DIA", "VARCHAR2(15)", "NOT NULL"}}},
        {"VELTO_PEC.REGISTRO_ABATE",
         {{"ID_REGISTRO_ABATE", kId, kPk},
          {"CODIGO_EMPRESA", "NUMBER(4)", "NOT NULL"},
          {"ID_LINHA_PRODUCAO", kId},
          {"DATA_ABATE", "DATE"},
          {"ID_LOTE_ABATE", kId, "NOT NULL"},
          {"SEQUENCIA_ABATE", "NUMBER(5)", "NOT NULL"},
          {"NUMERO_BRINCO", "VARCHAR2(15)"},
          {"ID_DIA", kId},
          {"SEXO", "CHAR(1)"},
          {"ID_TIPIFICACAO", kId},
          {"RESULTADO_CLASSIFICACAO", "VARCHAR2(2)"},
          {"PROCEDENCIA_PH", kId},
          {"PROCEDENCIA_PH_B", kId}}},
        {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA",
         {{"ID_HISTORICO_ABERTURA_CAMARA", kId, kPk},
          {"ID_CAMARA", kId, "NOT NULL"},
          {"ID_LINHA_PRODUCAO", kId, "NOT NULL"},
          {"DATA_ABATE", "DATE", "NOT NULL"},
          {"DATA_FECHAMENTO_CAMARA", "DATE"},
          {"DATA_ABERTURA_CAMARA", "DATE"},
          {"DATA_INICIO_COLETA", "DATE"},
          {"DATA_FIM_COLETA", "DATE"},
          {"MATURACAO", "NUMBER(1)", "NOT NULL"},
          {"ID_ENTIDADE_FUNCIONARIO", kId}}},
        {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM",
         {{"ID_HISTORICO_ABERTURA_CAMARA_ITEM", kId, kPk},
          {"ID_HISTORICO_ABERTURA_CAMARA", kId, "NOT NULL"},
          {"ID_REGISTRO_ABATE", kId, "NOT NULL"},
          {"BANDA", "NUMBER(1)", "NOT NULL"},
          {"VALOR_PH", "NUMBER(4,2)"},
          {"RESULTADO_CLASSIFICACAO", "VARCHAR2(2)"},
          {"ID_DESTINO_ABATE", kId},
          {"DATA_LEITURA", "DATE"}}},
        {"VELTO_PEC.HISTORICO_ANOMALIA",
         {{"ID_HISTORICO_ANOMALIA", kId, kPk},
          {"ID_REGISTRO_ABATE", kId, "NOT NULL"},
          {"PONTO_CONTROLE", "VARCHAR2(10)", "NOT NULL"},
          {"BANDA", "CHAR(1)", "NOT NULL"},
          {"CODIGO_ANOMALIA", "NUMBER(4)", "NOT NULL"},
          {"DATA_REGISTRO", "DATE"}}},
        {"VELTO.USUARIO_EMPRESA",
         {{"USUARIO", "VARCHAR2(30)", "NOT NULL"}, {"CODIGO_EMPRESA", "NUMBER(4)", "NOT NULL"}},
         true},
        {"SYS.HOST_USER",
         {{"USERNAME", "VARCHAR2(30)", kPk},
          {"SALT", "VARCHAR2(64)", "NOT NULL"},
          {"PASSWORD_HASH", "VARCHAR2(64)", "NOT NULL"},
          {"ITERATIONS", "NUMBER(7)", "NOT NULL"}},
         true},
        {"SYS.HOST_ROLE",
         {{"ROLE_NAME", "VARCHAR2(30)", kPk},
          {"SALT", "VARCHAR2(64)", "NOT NULL"},
          {"PASSWORD_HASH", "VARCHAR2(64)", "NOT NULL"},
          {"ITERATIONS", "NUMBER(7)", "NOT NULL"}},
         true},
        {"SYS.HOST_ROLE_GRANT",
         {{"USERNAME", "VARCHAR2(30)", "NOT NULL"}, {"ROLE_NAME", "VARCHAR2(30)", "NOT NULL"}},
         true},
        {"SYS.HOST_SETTING", {{"NAME", "VARCHAR2(60)", kPk}, {"VALUE", "VARCHAR2(200)"}}, true},
    };
    return tables;
}

// The statements have no IF NOT EXISTS, so a second run on the same file throws at the first
// table. exec throws at the first failure, and what was created before it stays unless the caller
// runs this inside a transaction, which SQLite also applies to CREATE statements.
void createHostSchema(sqlite3 *db)
{
    for (const TableDef &t : hostTables()) {
        QStringList cols;
        // The trim removes the space left by an empty constraint: SIF becomes "SIF VARCHAR2(10)".
        // Column names go in unquoted, so a new one must not be a reserved word of SQLite.
        for (const ColumnDef &c : t.columns)
            cols << QStringLiteral("%1 %2 %3")
                        .arg(QLatin1String(c.name), QLatin1String(c.type), QLatin1String(c.constraint))
                        .trimmed();
        // For VELTO_PEC.DIA this runs CREATE TABLE "VELTO_PEC.DIA" (ID_DIA NUMBER(10) NOT NULL
        // PRIMARY KEY, NUMERO_DIA VARCHAR2(15) NOT NULL). Without the quotes SQLite would take
        // VELTO_PEC for the name of an attached database and fail.
        exec(db, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(QLatin1String(t.name), cols.join(u", ")));
    }
    // The lookups the report and the host routines make by something other than the key.
    static const char *const indexes[] = {
        "CREATE INDEX \"VELTO_PEC.HAC_LINHA_DATA\" ON \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" "
        "(ID_LINHA_PRODUCAO, DATA_ABATE)",
        "CREATE INDEX \"VELTO_PEC.HAC_CAMARA\" ON \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" (ID_CAMARA)",
        "CREATE INDEX \"VELTO_PEC.HACI_ABERTURA\" ON \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" "
        "(ID_HISTORICO_ABERTURA_CAMARA)",
        "CREATE INDEX \"VELTO_PEC.HACI_REGISTRO\" ON \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" "
        "(ID_REGISTRO_ABATE)",
        "CREATE INDEX \"VELTO_PEC.HA_REGISTRO\" ON \"VELTO_PEC.HISTORICO_ANOMALIA\" (ID_REGISTRO_ABATE)",
        "CREATE INDEX \"VELTO_PEC.RA_LOTE\" ON \"VELTO_PEC.REGISTRO_ABATE\" (ID_LOTE_ABATE)",
        "CREATE INDEX \"VELTO_PEC.LA_DATA\" ON \"VELTO_PEC.LOTE_ABATE\" (DATA)",
        "CREATE INDEX \"VELTO_MAT.EA_CAMARA\" ON \"VELTO_MAT.ENDERECO_ALMOXARIFADO\" (ID_CAMARA)",
        "CREATE UNIQUE INDEX \"VELTO.UE_USUARIO\" ON \"VELTO.USUARIO_EMPRESA\" (USUARIO, CODIGO_EMPRESA)",
        "CREATE UNIQUE INDEX \"SYS.HRG_USER_ROLE\" ON \"SYS.HOST_ROLE_GRANT\" (USERNAME, ROLE_NAME)",
    };
    // The order of columns in an index matters: HAC_LINHA_DATA serves a search by line, or by line
    // and date. The two UNIQUE indexes are rules rather than shortcuts: as their columns are NOT
    // NULL, each pair of user and company, or user and role, can be stored once, and the INSERT OR
    // IGNORE of grantCompany and grantRole relies on that.
    for (const char *sql : indexes)
        exec(db, QString::fromLatin1(sql));
}

} // namespace r10::hostdb
