#include "gen/Schema.h"

#include "HostDbFixture.h"

#include <QRegularExpression>

namespace r10::hostdb::test {
namespace {

// Kinds as the engine's type map sees them: N whole number, F number with decimals,
// T text, D date, B binary.
struct NamedColumn
{
    const char *table;
    const char *column;
    char kind;
};

// Every column the product's statements name, table by table.
const NamedColumn kNamedColumns[] = {
    {"VELTO_FIS.EMPRESA", "CODIGO_EMPRESA", 'N'},
    {"VELTO_FIS.EMPRESA", "LOGOTIPO", 'B'},
    {"VELTO_FIS.EMPRESA", "SIF", 'T'},
    {"VELTO_FIS.EMPRESA", "CIDADE", 'T'},
    {"VELTO_FIS.EMPRESA", "UF", 'T'},
    {"VELTO_PCP.LINHA_PRODUCAO", "ID_LINHA_PRODUCAO", 'N'},
    {"VELTO_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA", 'N'},
    {"VELTO_PCP.LINHA_PRODUCAO", "DESCRICAO", 'T'},
    {"VELTO_PCP.LINHA_PRODUCAO", "ATIVA", 'N'},
    {"VELTO_PCP.LINHA_PRODUCAO", "TIPO_PROCESSO", 'T'},
    {"VELTO_PCP.LINHA_PRODUCAO", "SIF", 'T'},
    {"VELTO_PCP.LINHA_PRODUCAO", "LOCAL_PRODUCAO", 'T'},
    {"VELTO_PEC.PARAMETROS", "CODIGO_EMPRESA", 'N'},
    {"VELTO_PEC.PARAMETROS", "DATA_EMISSAO_RELATORIO", 'N'},
    {"VELTO_PEC.PARAMETROS", "UTILIZA_DESCLASSIFICACAO_BANDA", 'N'},
    {"VELTO_PEC.PARAMETROS", "OBSERVACAO_CHECAGEM_PH", 'T'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "ID_HISTORICO_ABERTURA_CAMARA", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "ID_CAMARA", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "ID_LINHA_PRODUCAO", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "DATA_ABATE", 'D'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "DATA_FECHAMENTO_CAMARA", 'D'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "DATA_ABERTURA_CAMARA", 'D'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "DATA_INICIO_COLETA", 'D'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "DATA_FIM_COLETA", 'D'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "MATURACAO", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA", "ID_ENTIDADE_FUNCIONARIO", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "ID_HISTORICO_ABERTURA_CAMARA", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "ID_REGISTRO_ABATE", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "BANDA", 'N'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "VALOR_PH", 'F'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "RESULTADO_CLASSIFICACAO", 'T'},
    {"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "ID_DESTINO_ABATE", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "ID_REGISTRO_ABATE", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "CODIGO_EMPRESA", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "ID_LOTE_ABATE", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "SEQUENCIA_ABATE", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "NUMERO_BRINCO", 'T'},
    {"VELTO_PEC.REGISTRO_ABATE", "ID_DIA", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "RESULTADO_CLASSIFICACAO", 'T'},
    {"VELTO_PEC.REGISTRO_ABATE", "PROCEDENCIA_PH", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "PROCEDENCIA_PH_B", 'N'},
    {"VELTO_PEC.REGISTRO_ABATE", "ID_TIPIFICACAO", 'N'},
    {"VELTO_PEC.LOTE_ABATE", "ID_LOTE_ABATE", 'N'},
    {"VELTO_PEC.LOTE_ABATE", "SEQUENCIA", 'N'},
    {"VELTO_PEC.LOTE_ABATE", "DATA", 'D'},
    {"VELTO_PEC.LOTE_ABATE", "ID_DESTINO_ABATE", 'N'},
    {"VELTO_PEC.LOTE_ABATE", "ID_ORDEM_COMPRA_GADO", 'N'},
    {"VELTO_PEC.DIA", "ID_DIA", 'N'},
    {"VELTO_PEC.DIA", "NUMERO_DIA", 'T'},
    {"VELTO_PEC.DESTINO_ABATE", "ID_DESTINO_ABATE", 'N'},
    {"VELTO_PEC.DESTINO_ABATE", "SIGLA", 'T'},
    {"VELTO_PEC.DESTINO_ABATE", "DESCRICAO", 'T'},
    {"VELTO_PEC.DESTINO_ABATE", "CLASSIFICACAO_RASTREABILIDADE", 'T'},
    {"VELTO_PEC.DESTINO_ABATE", "MINIMO_PH", 'F'},
    {"VELTO_PEC.DESTINO_ABATE", "LIMITE_PH", 'F'},
    {"VELTO_PEC.DESTINO_ABATE", "MINIMO_PH_MATURADO", 'F'},
    {"VELTO_PEC.DESTINO_ABATE", "LIMITE_PH_MATURADO", 'F'},
    {"VELTO_PEC.DESTINO_ABATE", "TIPO_DESTINO", 'T'},
    {"VELTO_PEC.DESTINO_ABATE", "ATIVO", 'N'},
    {"VELTO_PEC.DESTINO_ABATE", "PRIORIDADE", 'N'},
    {"VELTO_PEC.TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO", 'N'},
    {"VELTO_PEC.TIPIFICACAO_GADO", "GRAXARIA", 'N'},
    {"VELTO_PEC.TIPIFICACAO_GADO", "MOTIVO_DESCLASSIFICACAO", 'T'},
    {"VELTO_PEC.MOTIVO_DESCLASSIFICACAO", "CODIGO", 'N'},
    {"VELTO_PEC.MOTIVO_DESCLASSIFICACAO", "DESCRICAO", 'T'},
    {"VELTO_PEC.ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO", 'N'},
    {"VELTO_PEC.ORDEM_COMPRA_GADO", "CODIGO_EMPRESA", 'N'},
    {"VELTO_MAT.CAMARA", "ID_CAMARA", 'N'},
    {"VELTO_MAT.CAMARA", "CODIGO_CAMARA", 'N'},
    {"VELTO_MAT.CAMARA", "NUMERO_CAMARA", 'N'},
    {"VELTO_MAT.CAMARA", "DESCRICAO", 'T'},
    {"VELTO_MAT.CAMARA", "ATIVO", 'N'},
    {"VELTO_MAT.CAMARA", "TIPO_CAMARA", 'T'},
    {"VELTO_MAT.ENDERECO_ALMOXARIFADO", "CODIGO_ALMOXARIFADO", 'N'},
    {"VELTO_MAT.ENDERECO_ALMOXARIFADO", "ID_CAMARA", 'N'},
    {"VELTO_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO", 'N'},
    {"VELTO_MAT.ALMOXARIFADO", "CODIGO_EMPRESA", 'N'},
    {"VELTO_VEN.ENTIDADE", "ID_ENTIDADE", 'N'},
    {"VELTO_VEN.ENTIDADE", "CODIGO_ENTIDADE", 'N'},
    {"VELTO_VEN.ENTIDADE", "NOME", 'T'},
    // Session-private: made by the extension for each connection.
    {"VELTO.CLAUSULA_IN", "CHAVE", 'N'},
    {"VELTO.CLAUSULA_IN", "NUMERO", 'F'},
    {"VELTO.CLAUSULA_IN", "DATA", 'D'},
    {"VELTO.CLAUSULA_IN", "CARACTER", 'T'},
    {"DUAL", "DUMMY", 'T'},
};

// NUMBER(10) and NUMBER(10,0) give N, NUMBER(5,2) and bare NUMBER give F. A type that no branch
// knows gives '?', which matches no kind in the list, so an unforeseen type fails a test instead
// of passing as something near it.
char kindOf(const QString &declared)
{
    // Group 1 is the whole parenthesis, group 2 the precision and group 4 the scale. A negative
    // scale such as NUMBER(5,-2) does not match and ends as '?'.
    static const QRegularExpression number(QStringLiteral("^NUMBER(\\((\\d+)(,(\\d+))?\\))?$"));
    const auto m = number.match(declared);
    // An absent scale is captured as empty text, which toInt() turns into 0, so NUMBER(10) falls
    // to N. Bare NUMBER has no scale either, and only its empty group 1 tells it apart.
    if (m.hasMatch())
        return m.captured(4).toInt() > 0 || m.captured(1).isEmpty() ? 'F'
                                                                    : 'N'; // bare NUMBER may hold decimals
    // The opening parenthesis is part of the test, so a text type declared without a length is not
    // accepted.
    if (declared.startsWith(u"VARCHAR2(") || declared.startsWith(u"CHAR("))
        return 'T';
    // Compared whole, so TIMESTAMP, or DATE with anything after it, ends as '?'.
    if (declared == u"DATE")
        return 'D';
    if (declared == u"BLOB")
        return 'B';
    return '?';
}

class SchemaTest : public HostDbTest
{
};

TEST_F(SchemaTest, HoldsEveryColumnTheStatementsNameWithItsKind)
{
    // A session is needed here, not just the file, because the list also holds the tables made for
    // each connection.
    SqliteDb db = anaSession();
    for (const NamedColumn &c : kNamedColumns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // Unqualified lookup, as the statements see names: TEMP first, then the file.
        const QVariant declared =
            scalar(db.get(), QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = '%2' "
                                            "UNION ALL SELECT type FROM pragma_table_info('%1', 'temp') "
                                            "WHERE name = '%2'")
                                 .arg(QLatin1String(c.table), QLatin1String(c.column)));
        // A missing column ends the whole test, as there is no type to compare; a wrong kind is
        // only reported and the loop goes on.
        ASSERT_TRUE(declared.isValid()) << "missing column";
        EXPECT_EQ(kindOf(declared.toString()), c.kind) << declared.toString().toStdString();
    }
}

// A table name has to be one owner, one dot and one name, in capitals and underscores; a digit
// fails too. The type check accepts whatever kindOf can name.
TEST_F(SchemaTest, EveryTableUsesUpperCaseNamesAndOracleTypes)
{
    static const QRegularExpression name(QStringLiteral("^[A-Z_]+\\.[A-Z_]+$"));
    static const QRegularExpression column(QStringLiteral("^[A-Z_]+$"));
    for (const TableDef &t : hostTables()) {
        EXPECT_TRUE(name.match(QLatin1String(t.name)).hasMatch()) << t.name;
        for (const ColumnDef &c : t.columns) {
            EXPECT_TRUE(column.match(QLatin1String(c.name)).hasMatch()) << t.name << '.' << c.name;
            EXPECT_NE(kindOf(QLatin1String(c.type)), '?') << t.name << '.' << c.name << ' ' << c.type;
        }
    }
}

// The dotted name is stored in sqlite_schema as one string, so it can be compared directly.
// Finding either table would give a row holding 1; the test wants no row, which scalar reports as
// an invalid QVariant.
TEST_F(SchemaTest, KeyTableAndDualAreNotInTheFile)
{
    EXPECT_FALSE(
        scalar(file(),
               QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name IN ('VELTO.CLAUSULA_IN', 'DUAL')"))
            .isValid());
}

} // namespace
} // namespace r10::hostdb::test
