/*
 * Checks the list of schema objects that namedObjects draws from the text of an Oracle statement,
 * each with the way it is used. The helper described turns that list into strings such as
 * "VELTO.HORAS execute", so a case is compared with its expected list in one step. grantedObject
 * then reduces a name to the object a grant can be given on. A statement outside the supported
 * grammar raises UnsupportedStatement, so no partial list is returned.
 */
#include "sqladapter/NamedObjects.h"
#include "sqladapter/OracleDialect.h"

#include <gtest/gtest.h>

using namespace r10::data::oracle;

namespace {

QStringList described(const QString &sql)
{
    QStringList out;
    // Indexed by the numeric value of o.use, so the order must match the enumeration. A value
    // added there needs a word here, or the lookup reads past the array.
    const char *const uses[] = {"read", "insert", "delete", "update", "execute"};
    for (const NamedObject &o : namedObjects(sql))
        out << o.name + QLatin1Char(' ') + QLatin1String(uses[static_cast<int>(o.use)]);
    return out;
}

struct ObjectsCase
{
    const char *what;
    const char *sql;
    // Expected in name order, not in order of appearance, and in upper case even where the
    // statement uses lower case.
    QStringList objects;
};

// What a statement reads, writes and calls decides the grants its role needs, so a name hidden
// in a subquery, a window, a join condition or a PL/SQL block must be found as surely as one in
// the FROM list, and an alias's column must never pass for an object.
TEST(NamedObjects, EveryObjectAStatementNamesAndNothingElse)
{
    // In the second case, H.A and H.B are left out because H is an alias, while GET_EMPRESA counts
    // as a call although it has no parentheses. HORAS and the function nested in its argument are
    // both listed.
    const ObjectsCase cases[] = {
        {"tables behind aliases, outer joins, a sub-select on the key table",
         "SELECT h.*, c.descricao FROM velto_pec.historico_abertura_camara h, VELTO_MAT.CAMARA C "
         "WHERE h.id_camara = c.id_camara (+) AND C.CODIGO_CAMARA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN "
         "WHERE CHAVE = 2)",
         {"VELTO.CLAUSULA_IN read", "VELTO_MAT.CAMARA read", "VELTO_PEC.HISTORICO_ABERTURA_CAMARA read"}},
        {"routines with and without arguments, nested, inside a window and a derived table",
         "SELECT * FROM (SELECT VELTO.HORAS(VELTO.DIFERENCA_DATA_HORA(H.A, H.B)) T, "
         "COUNT(*) OVER(PARTITION BY VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(H.ID)) N "
         "FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA)",
         {"VELTO.DIFERENCA_DATA_HORA execute", "VELTO.HORAS execute", "VELTO.PKG_VELTO.GET_EMPRESA execute",
          "VELTO_PEC.HISTORICO_ABERTURA_CAMARA read",
          "VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO execute"}},
        {"DELETE without FROM",
         "DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave",
         {"VELTO.CLAUSULA_IN delete"}},
        {"INSERT with a function among its values",
         "INSERT INTO VELTO.CLAUSULA_IN (CHAVE, CARACTER) VALUES (:CHAVE, "
         "VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(1))",
         {"VELTO.CLAUSULA_IN insert", "VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE execute"}},
        {"a PL/SQL block with and without arguments",
         "BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;",
         {"VELTO.PKG_VELTO.SET_EMPRESA execute"}},
        {"a procedure without arguments",
         "BEGIN VELTO.SET_NLS_PARAMETERS; END;",
         {"VELTO.SET_NLS_PARAMETERS execute"}},
        {"DUAL, SYSDATE and USER are no host objects", "SELECT SYSDATE \"Data\", TRIM(USER) U FROM DUAL", {}},
        {"a role is no object, and its password is never parsed",
         "SET ROLE VELTO_USER IDENTIFIED BY \"x' (\"",
         {}},
    };
    for (const ObjectsCase &c : cases)
        EXPECT_EQ(described(QString::fromUtf8(c.sql)), c.objects) << c.what;
}

TEST(NamedObjects, AGrantNamesAPackagedRoutinesPackage)
{
    // Oracle grants EXECUTE on a whole package, not on one routine in it, so a three-part name
    // loses its last part. Two-part names are already what a grant takes and stay whole.
    EXPECT_EQ(grantedObject(QStringLiteral("VELTO.PKG_VELTO.GET_EMPRESA")), QLatin1String("VELTO.PKG_VELTO"));
    EXPECT_EQ(grantedObject(QStringLiteral("VELTO.HORAS")), QLatin1String("VELTO.HORAS"));
    EXPECT_EQ(grantedObject(QStringLiteral("VELTO_PEC.LOTE_ABATE")), QLatin1String("VELTO_PEC.LOTE_ABATE"));
}

TEST(NamedObjects, AStatementTheAdapterCannotReadIsRefused)
{
    EXPECT_THROW(namedObjects(QStringLiteral("SELECT X FROM T CONNECT BY PRIOR A = B")),
                 UnsupportedStatement);
}

} // namespace
