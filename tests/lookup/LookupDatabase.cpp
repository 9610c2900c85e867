/*
 * Builds a small SQLite file with destinations, cities and one company, and opens the connection
 * under test on it. The constructor writes the tables through a raw sqlite3 handle and closes it
 * before the connection opens the same path; exec() later reaches the file through a short-lived
 * handle of its own. The static functions supply the statements run against these tables.
 */
#include "LookupDatabase.h"

#include "sqladapter/EmbeddedProtocol.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Names follow the embedded conventions: one table per "SCHEMA.TABLE", Oracle type names.
const char *const kSchema = R"sql(
CREATE TABLE "VELTO_PEC.DESTINO_ABATE" (
  ID_DESTINO_ABATE NUMBER(10) PRIMARY KEY, SIGLA VARCHAR2(5), DESCRICAO VARCHAR2(60),
  TIPO_DESTINO VARCHAR2(1), PRIORIDADE NUMBER(3), ATIVO NUMBER(1));
INSERT INTO "VELTO_PEC.DESTINO_ABATE" VALUES
  (1, 'UE',  'União Européia',        'P', 1, 1),
  (2, 'CHI', 'China',                 'P', 2, 1),
  (3, 'RUS', 'Rússia',                'P', 3, 0),
  (4, 'MI',  'Mercado Interno',       'P', 4, 1),
  (5, 'EUA', 'Estados Unidos',        'P', 5, 0),
  (6, 'DAV', 'D''Ávila Exportação',   'P', 6, 1),
  (7, 'GRX', 'Graxaria',              'G', 7, 1),
  (8, 'ARG', 'ação argentina',        'P', 8, 1);
CREATE TABLE "VELTO.CLAUSULA_IN" (
  CHAVE NUMBER(3), NUMERO NUMBER(15), DATA DATE, CARACTER VARCHAR2(100));
CREATE TABLE "VELTO.CIDADE" (
  "ROWID" VARCHAR2(18), CODIGO NUMBER(6), NOME VARCHAR2(40), UF VARCHAR2(2));
INSERT INTO "VELTO.CIDADE" VALUES
  ('AAAR3sAAEAAAACXAAA', 10, 'Campo Grande', 'MS'),
  ('AAAR3sAAEAAAACXAAB', 20, 'Cuiabá',       'MT'),
  ('AAAR3sAAEAAAACXAAC', 30, 'Anápolis',     'GO'),
  ('AAAR3sAAEAAAACXAAD', 40, 'Barretos',     'SP'),
  ('AAAR3sAAEAAAACXAAE', 50, 'Pau D''Alho',   'PE');
CREATE TABLE "VELTO.EMPRESA" (CODIGO_EMPRESA NUMBER(4), NOME VARCHAR2(40));
INSERT INTO "VELTO.EMPRESA" VALUES (1, 'Frigorífico Modelo');
)sql";

} // namespace

LookupDatabase::LookupDatabase()
{
    // m_dir is declared before m_connection, so the connection is destroyed first and the
    // temporary folder with the file goes last.
    m_path = m_dir.filePath(QStringLiteral("lookup.db"));
    sqlite3 *db = nullptr;
    const QByteArray path = m_path.toUtf8();
    // ASSERT_* cannot be used in a constructor because it returns a value-less result, so errors
    // are recorded with ADD_FAILURE.
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK)
        ADD_FAILURE() << "cannot create " << path.constData();
    char *error = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "schema: " << (error ? error : "?");
        sqlite3_free(error);
    }
    sqlite3_close(db);

    // An environment variable holds for the whole process, so it is set before the connection is
    // created and opened.
    qputenv(r10::data::embedded::kExtensionSetting, "none");
    m_connection = std::make_unique<r10::data::Connection>();
    m_connection->Params().SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + m_path);
    m_connection->Open();
}

void LookupDatabase::exec(const char *sql)
{
    sqlite3 *db = nullptr;
    const QByteArray path = m_path.toUtf8();
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

QString LookupDatabase::destinationsSql()
{
    // With velto.clausula_in empty, seven of the eight destinations qualify, as GRX has type G. A
    // row there with chave 3 and caracter 'CHI' would drop CHI.
    return QStringLiteral(
        "select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo\n"
        "from velto_pec.destino_abate d\n"
        "where d.tipo_destino = 'P'\n"
        "and not exists (select 1 from velto.clausula_in c where c.chave = 3 and c.caracter = "
        "d.sigla)\n"
        "order by prioridade");
}

QString LookupDatabase::citiesSql()
{
    return QStringLiteral("select ROWID, codigo \"Código\", nome \"Nome\", uf \"UF\" from velto.cidade");
}

QString LookupDatabase::tickedCitiesSql()
{
    // Sorting by code makes record numbers predictable: record 1 is code 10, record 3 is code 30.
    return QStringLiteral(
        "select 0 SEL, codigo \"Código\", nome \"Nome\", uf \"UF\" from velto.cidade order by codigo");
}
