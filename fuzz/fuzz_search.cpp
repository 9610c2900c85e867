// The lookup dialogs' search: a column, a match kind, a case option and a word, built into
// the dialogs' statement exactly as they build it and run on the embedded engine. The
// statement must stay one statement and its rows must be some of the unfiltered rows.
#include "FuzzSupport.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "lookup/SearchStatement.h"
#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/OracleDialect.h"

#include <QMap>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

using r10::fuzz::check;
using r10::fuzz::fail;

const char *const kSchema = R"sql(
CREATE TABLE "VELTO_PEC.DESTINO_ABATE" (
  ID_DESTINO_ABATE NUMBER(10) PRIMARY KEY, SIGLA VARCHAR2(5), DESCRICAO VARCHAR2(60),
  PRIORIDADE NUMBER(3), ATIVO NUMBER(1), INICIO DATE);
INSERT INTO "VELTO_PEC.DESTINO_ABATE" VALUES
  (1, 'UE',  'União Européia',      1, 1, '2024-01-31 00:00:00'),
  (2, 'CHI', 'China',               2, 1, NULL),
  (3, 'RUS', 'Rússia',              3, 0, '2023-12-01 10:30:00'),
  (4, 'mi',  'Mercado Interno 50%', 4, 1, NULL),
  (5, NULL,  'Estados_Unidos',      5, 0, '2025-06-15 00:00:00'),
  (6, 'DAV', 'D''Ávila Exportação', 6, 1, NULL),
  (7, 'GRX', '',                    7.5, 1, NULL);
CREATE TABLE "VELTO.CIDADE" (
  "ROWID" VARCHAR2(18), CODIGO NUMBER(6), NOME VARCHAR2(40), UF VARCHAR2(2));
INSERT INTO "VELTO.CIDADE" VALUES
  ('AAAR3sAAEAAAACXAAA', 10, 'Campo Grande', 'MS'),
  ('AAAR3sAAEAAAACXAAB', 20, 'Cuiabá',       'MT'),
  ('AAAR3sAAEAAAACXAAE', 50, 'Pau D''Alho',  'PE');
)sql";

// Statements a caller hands to the dialogs.
const char *const kCallerSql[] = {
    "SELECT ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE, INICIO FROM VELTO_PEC.DESTINO_ABATE",
    "SELECT SIGLA \"Sigla\", DESCRICAO \"Descrição\" FROM VELTO_PEC.DESTINO_ABATE WHERE ATIVO = 1",
    "SELECT ROWID, CODIGO, NOME, UF FROM VELTO.CIDADE",
};

const char *const kMatchKinds[] = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};

struct Database
{
    QTemporaryDir dir;
    r10::data::Connection connection;

    Database()
    {
        const QString path = dir.filePath(QStringLiteral("lookup.db"));
        sqlite3 *db = nullptr;
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK ||
            sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QStringLiteral("cannot create the search table"));
        sqlite3_close(db);
        // The bare engine: the search needs no host routine.
        qputenv(r10::data::embedded::kExtensionSetting, "none");
        connection.Params().SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + path);
        connection.Open();
    }
};

Database &database()
{
    static Database d;
    return d;
}

// Every row as one text, counted.
QMap<QString, int> rowsOf(r10::data::Query &q)
{
    QMap<QString, int> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QString row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row += q.Fields(i).Value().toString() + QLatin1Char('\x1f');
        ++rows[row];
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    r10::fuzz::Input in(data, size);
    const uint8_t statementChoice = in.byte();
    const uint8_t columnChoice = in.byte();
    const QString matchKind = QString::fromLatin1(kMatchKinds[in.byte() % std::size(kMatchKinds)]);
    const auto caseOption = static_cast<r10::lookup::CaseOption>(in.byte() % 3);
    QString madeUpColumn;
    // The column list only ever offers the statement's field names; a made-up name checks that
    // a name is never more than a name.
    if (columnChoice & 0x80)
        madeUpColumn = QString::fromUtf8(in.bytes(columnChoice & 0x0f));
    const QString word = QString::fromUtf8(in.rest());

    Database &db = database();
    const QString callerSql = QString::fromUtf8(kCallerSql[(statementChoice & 0x7f) % std::size(kCallerSql)]);
    const bool multiChoice = statementChoice & 0x80;
    const QStringList unfiltered = multiChoice ? r10::lookup::multiChoiceStatement(callerSql)
                                               : r10::lookup::singleChoiceStatement(callerSql, QString());

    // The unfiltered list, read once per statement.
    struct List
    {
        QMap<QString, int> rows;
        QStringList columns;
    };
    static QMap<QString, List> lists;
    const QString key = unfiltered.join(QLatin1Char('\n'));
    if (!lists.contains(key)) {
        r10::data::Query all(&db.connection);
        all.SetSQL(unfiltered);
        all.Open();
        lists.insert(key, List{rowsOf(all), all.FieldNames()});
    }
    const QMap<QString, int> &allRows = lists[key].rows;
    const QStringList &columns = lists[key].columns;
    const QString column = madeUpColumn.isEmpty() ? columns.at(columnChoice % columns.size()) : madeUpColumn;

    QStringList lines = unfiltered;
    r10::lookup::replaceWhereRegion(lines, r10::lookup::whereLine(column, matchKind, word, caseOption));
    r10::data::Query search(&db.connection);
    search.SetSQL(lines);
    check(search.ParamCount() == 0,
          QStringLiteral("the search word became a parameter:\n%1").arg(lines.join(QLatin1Char('\n'))));
    try {
        search.Open();
    } catch (const r10::DatabaseError &e) {
        // A name the dialog's column list does not hold may be refused, as no column or as a
        // name the adapter will not pass on; a listed column never.
        const bool refusedName = e.message().startsWith(QLatin1String("no such column")) ||
                                 dynamic_cast<const r10::data::oracle::UnsupportedStatement *>(&e);
        check(!madeUpColumn.isEmpty() && refusedName,
              QStringLiteral("the search failed (%1):\n%2").arg(e.message(), lines.join(QLatin1Char('\n'))));
        return 0;
    }
    const QMap<QString, int> found = rowsOf(search);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        check(it.value() <= allRows.value(it.key()),
              QStringLiteral("the search returned a row the list does not hold (%1):\n%2")
                  .arg(it.key(), lines.join(QLatin1Char('\n'))));
    return 0;
}
