// Result columns as Qt's Oracle driver (QOCI) and ODBC driver (QODBC) describe them, through
// the product's reading of a description and the session's data-type map rules, down to the
// value a dataset holds. QOCI, under the low-precision policy the product sets, hands every
// NUMBER over as a double: its length is the declared precision (38 when none is declared)
// and its precision the scale, -127 for a number Oracle does not constrain (the bare type,
// FLOAT, and every computed number). QODBC keeps the ODBC SQL type, the column size and the
// decimal digits (-1 for none).
#include "data/ValueConversion.h"
#include "data/qtsql/QtSqlEngine.h"
#include "session/GlobalLibrary.h"

#include <QDateTime>
#include <QSqlField>
#include <gtest/gtest.h>

using namespace r10::data;

namespace {

// Oracle's external type codes and ODBC's SQL types, as the drivers store them in typeID().
constexpr int SQLT_CHR = 1, SQLT_NUM = 2, SQLT_DAT = 12, SQLT_BLOB = 113;
constexpr int SQL_DECIMAL = 3, SQL_SMALLINT = 5, SQL_DOUBLE = 8, SQL_VARCHAR = 12, SQL_TYPE_TIMESTAMP = 93;

struct ColumnCase
{
    const char *column; // as the statement selects it
    const char *driver;
    QMetaType::Type type;
    int length, precision, sqlType;
    QVariant fetched; // the value the driver hands over
    FieldType field;
    QVariant held; // the value the dataset holds
};

TEST(OracleColumnTypes, EveryDescriptionTheDriversGiveKeepsItsValue)
{
    const QDateTime abate(QDate(2025, 1, 23), QTime(6, 30));
    const QByteArray logo("BM\x00\x01", 4);
    const ColumnCase cases[] = {
        // Declared columns.
        {"FAIXA NUMBER(2)", "QOCI", QMetaType::Double, 2, 0, SQLT_NUM, 7.0, FieldType::SByte, 7},
        {"QTDE NUMBER(4)", "QOCI", QMetaType::Double, 4, 0, SQLT_NUM, 120.0, FieldType::Int16, 120},
        {"ID NUMBER(8)", "QOCI", QMetaType::Double, 8, 0, SQLT_NUM, 12345678.0, FieldType::Int32, 12345678},
        {"ID NUMBER(10)", "QOCI", QMetaType::Double, 10, 0, SQLT_NUM, 4000000123.0, FieldType::Int64,
         QVariant::fromValue<qint64>(4000000123)},
        {"ID INTEGER (NUMBER(38))", "QOCI", QMetaType::Double, 38, 0, SQLT_NUM, 7.0, FieldType::Int64,
         QVariant::fromValue<qint64>(7)},
        {"CENTENAS NUMBER(5,-2)", "QOCI", QMetaType::Double, 5, -2, SQLT_NUM, 12300.0, FieldType::Int32,
         12300},
        {"VALOR_PH NUMBER(4,2)", "QOCI", QMetaType::Double, 4, 2, SQLT_NUM, 5.85, FieldType::Double, 5.85},
        {"NUMERO NUMBER", "QOCI", QMetaType::Double, 38, -127, SQLT_NUM, 12.5, FieldType::Double, 12.5},
        {"FATOR FLOAT", "QOCI", QMetaType::Double, 126, -127, SQLT_NUM, 0.125, FieldType::Double, 0.125},
        {"FATOR FLOAT(10)", "QOCI", QMetaType::Double, 10, -127, SQLT_NUM, 2.5, FieldType::Double, 2.5},
        {"DATA_ABATE DATE", "QOCI", QMetaType::QDateTime, 38, 0, SQLT_DAT, abate, FieldType::DateTime, abate},
        {"DESCRICAO VARCHAR2(100)", "QOCI", QMetaType::QString, 100, 0, SQLT_CHR, QStringLiteral("Câmara 1"),
         FieldType::String, QStringLiteral("Câmara 1")},
        {"LOGOTIPO BLOB", "QOCI", QMetaType::QByteArray, 38, 0, SQLT_BLOB, logo, FieldType::Blob, logo},
        // Computed columns: Oracle constrains none of them.
        {"(COUNT(*) OVER(PARTITION BY C.DESCRICAO ORDER BY C.DESCRICAO))/2 TOTAL_CABECAS_CAMARA", "QOCI",
         QMetaType::Double, 38, -127, SQLT_NUM, 99.5, FieldType::Double, 99.5},
        {"COUNT(*) QUANTIDADE", "QOCI", QMetaType::Double, 38, -127, SQLT_NUM, 240.0, FieldType::Double,
         240.0},
        {"ROUND(AVG(I.VALOR_PH),2)", "QOCI", QMetaType::Double, 38, -127, SQLT_NUM, 5.87, FieldType::Double,
         5.87},
        {"NVL(I.VALOR_PH,0)", "QOCI", QMetaType::Double, 38, -127, SQLT_NUM, 5.85, FieldType::Double, 5.85},
        {"CASE WHEN I.BANDA = 1 THEN 0.5 ELSE 1 END", "QOCI", QMetaType::Double, 38, -127, SQLT_NUM, 0.5,
         FieldType::Double, 0.5},
        {"DECODE(I.BANDA,1,'A','B') BANDA", "QOCI", QMetaType::QString, 1, 0, SQLT_CHR, QStringLiteral("A"),
         FieldType::String, QStringLiteral("A")},
        // The same columns through ODBC.
        {"NUMBER as SQL_DOUBLE", "QODBC", QMetaType::Double, 15, -1, SQL_DOUBLE, 99.5, FieldType::Double,
         99.5},
        {"NUMBER as SQL_DECIMAL(38,0)", "QODBC", QMetaType::Double, 38, -1, SQL_DECIMAL, 99.5,
         FieldType::Double, 99.5},
        {"NUMBER without a size", "QODBC", QMetaType::Double, -1, -1, SQL_DECIMAL, 99.5, FieldType::Double,
         99.5},
        {"NUMBER(4) as SQL_DECIMAL(4,0)", "QODBC", QMetaType::Double, 4, -1, SQL_DECIMAL, 120.0,
         FieldType::Int16, 120},
        {"NUMBER(4,2) as SQL_DECIMAL(4,2)", "QODBC", QMetaType::Double, 4, 2, SQL_DECIMAL, 5.85,
         FieldType::Double, 5.85},
        {"NUMBER(4) as SQL_SMALLINT", "QODBC", QMetaType::Short, 5, -1, SQL_SMALLINT,
         QVariant::fromValue<short>(120), FieldType::Int32, 120},
        {"DATE as SQL_TYPE_TIMESTAMP", "QODBC", QMetaType::QDateTime, 19, -1, SQL_TYPE_TIMESTAMP, abate,
         FieldType::DateTime, abate},
        {"VARCHAR2(100) as SQL_VARCHAR", "QODBC", QMetaType::QString, 100, -1, SQL_VARCHAR,
         QStringLiteral("Câmara 1"), FieldType::String, QStringLiteral("Câmara 1")},
    };
    r10::session::TGlobal_Library module(nullptr);
    const std::vector<MapRule> &rules = module.DBXConnection->MapRules();
    for (const ColumnCase &c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + c.column);
        QSqlField f(QStringLiteral("C"), QMetaType(c.type));
        f.setLength(c.length);
        f.setPrecision(c.precision);
        f.setSqlType(c.sqlType);
        const ResultColumn column = describeQtField(f, QString::fromLatin1(c.driver));
        const FieldType field = applyMapRules(rules, column.type);
        EXPECT_EQ(field, c.field);
        const QVariant held = storageFromEngine(field, c.fetched);
        EXPECT_EQ(held.typeId(), c.held.typeId()) << held.typeName();
        EXPECT_EQ(held, c.held) << held.toString().toStdString();
    }
}

} // namespace
