/*
 * Tests the slaughter functions a session offers in SQL: the destinations a carcass or one half
 * conforms to, the anomaly codes found at a control point, and the rancher and farm behind a lot.
 * SetUp loads a small set of rows through file() and then opens a logged-on session in m_db, in
 * which call() evaluates the functions. Some tests compare answers with the rules; others change
 * the tables between calls, from this session or another connection and inside transactions, to
 * see that no outdated answer comes back. One closes the connection after use to see that no
 * statement keeps it busy.
 */
#include "HostDbFixture.h"

namespace r10::hostdb::test {
namespace {

// A tiny plant: two openings (one matured), a handful of records chosen to sit on the rules'
// edges, and their anomalies.
class SlaughterRoutinesTest : public HostDbTest
{
protected:
    void SetUp() override
    {
        HostDbTest::SetUp();
        // Each destination has one pH range for openings not matured and one for matured ones.
        // Both ends NULL, as UE has when not matured, means that no pH fits; only the upper end
        // NULL, as for EGI, means no upper limit. RUS is switched off and GRX has type G, and
        // neither appears in an expected list, although 5.62 is under the limit of 6.00 and
        // between 0 and 14. A disqualified half is left with MI, whose ACEITA_DESCLASSIFICADA is
        // 1. Code 99 has no row among the reasons, and record 7 has no items.
        execOk(file(),
               QStringLiteral("INSERT INTO \"VELTO_PEC.DESTINO_ABATE\" (ID_DESTINO_ABATE, SIGLA, DESCRICAO, "
                              "MINIMO_PH, LIMITE_PH,"
                              " MINIMO_PH_MATURADO, LIMITE_PH_MATURADO, TIPO_DESTINO, ATIVO, PRIORIDADE, "
                              "ACEITA_DESCLASSIFICADA) VALUES"
                              " (1, 'UE', 'União Europeia', NULL, NULL, 5.00, 5.99, 'P', 1, 1, 0),"
                              " (2, 'CHN', 'China', 5.00, 6.20, 5.00, 6.20, 'P', 1, 5, 0),"
                              " (3, 'MI', 'Mercado Interno', 4.50, 7.50, 4.50, 7.50, 'P', 1, 7, 1),"
                              " (4, 'EGI', 'Egito', 5.40, NULL, 5.40, NULL, 'P', 1, 8, 0),"
                              " (5, 'RUS', 'Rússia', NULL, 6.00, NULL, 6.00, 'P', 0, 9, 0),"
                              " (6, 'GRX', 'Graxaria', 0, 14, 0, 14, 'G', 1, 99, 1);"
                              "INSERT INTO \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" VALUES (14, 'Contusão'), "
                              "(15, 'Contaminação');"
                              "INSERT INTO \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" "
                              "(ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA,"
                              " ID_LINHA_PRODUCAO, DATA_ABATE, MATURACAO) VALUES"
                              " (1, 1, 1, '2026-12-14 00:00:00', 0), (2, 2, 1, '2026-12-14 00:00:00', 1);"
                              "INSERT INTO \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" "
                              "(ID_HISTORICO_ABERTURA_CAMARA_ITEM,"
                              " ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES"
                              " (1, 2, 1, 1, 5.62), (2, 2, 1, 2, 5.70),"   // matured, both halves fine
                              " (3, 1, 2, 1, 5.62), (4, 1, 2, 2, 6.30),"   // not matured, half B high
                              " (5, 2, 3, 1, 5.60), (6, 2, 3, 2, 5.60),"   // half A bruised
                              " (7, 2, 4, 1, 5.99), (8, 2, 4, 2, 5.00),"   // on the limits
                              " (9, 2, 5, 1, 5.60),"                       // half B never read
                              " (10, 2, 6, 1, 5.60), (11, 2, 6, 2, 5.60)," // code without a reason
                              " (12, 2, 8, 1, NULL), (13, 2, 8, 2, 5.60)," // half A not collected
                              " (14, 1, 9, 1, 6.50), (15, 1, 9, 2, 6.50), (16, 2, 9, 1, 5.80), (17, 2, 9, 2, "
                              "5.80);" // re-read after maturing
                              "INSERT INTO \"VELTO_PEC.HISTORICO_ANOMALIA\" (ID_HISTORICO_ANOMALIA, "
                              "ID_REGISTRO_ABATE, PONTO_CONTROLE,"
                              " BANDA, CODIGO_ANOMALIA) VALUES"
                              " (1, 3, 'PH', 'A', 15), (2, 3, 'PH', 'A', 14), (3, 3, 'PH', 'B', 99), (4, 3, "
                              "'DT', 'A', 19),"
                              " (5, 3, 'PH', 'A', 14), (6, 6, 'PH', 'A', 99), (7, 6, 'PH', 'B', 99);"
                              "INSERT INTO \"VELTO_VEN.ENTIDADE\" (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) "
                              "VALUES (1, 5001, 'Maria Rezende');"
                              "INSERT INTO \"VELTO_PEC.PROPRIEDADE_RURAL\" (ID_PROPRIEDADE_RURAL, NOME) "
                              "VALUES (1, 'Fazenda Boa Vista');"
                              "INSERT INTO \"VELTO_PEC.ORDEM_COMPRA_GADO\" (ID_ORDEM_COMPRA_GADO, "
                              "CODIGO_EMPRESA, ID_ENTIDADE_PECUARISTA,"
                              " ID_PROPRIEDADE_RURAL) VALUES (1, 1, 1, 1), (2, 1, 1, NULL);"
                              "INSERT INTO \"VELTO_PEC.LOTE_ABATE\" (ID_LOTE_ABATE, CODIGO_EMPRESA, "
                              "SEQUENCIA, DATA, ID_ORDEM_COMPRA_GADO)"
                              " VALUES (1, 1, 1, '2026-12-14 00:00:00', 1), (2, 1, 2, '2026-12-14 00:00:00', "
                              "2);"));
        m_db = anaSession();
    }

    // The expression is pasted after SELECT, so text arguments need their SQL quotes. The tests
    // take an invalid QVariant as NULL.
    QVariant call(const QString &expression)
    {
        return scalar(m_db.get(), QStringLiteral("SELECT ") + expression);
    }

    SqliteDb m_db;
};

struct DestinationCase
{
    const char *why;
    int record;
    const char *band;     // nullptr: the one-argument form
    const char *expected; // nullptr: NULL
};

// Record 2 is not matured: half A at 5.62 fits CHN (5.00 to 6.20), MI and EGI (5.40 and up), while
// half B at 6.30 is over China's limit, and AB gives what both share. In record 4, 5.99 is UE's
// upper limit and still counts; 5.00 is the minimum of UE and CHN but lies under EGI's 5.40.
// Record 9 was read at 6.50 and again, matured, at 5.80; the older reading alone would give MI,
// EGI.
TEST_F(SlaughterRoutinesTest, ConcatenaDestinoNamesTheEnablementsEachBandConformsTo)
{
    const DestinationCase cases[] = {
        {"matured, both halves in every range", 1, "AB", "UE, CHN, MI, EGI"},
        {"one argument means both halves", 1, nullptr, "UE, CHN, MI, EGI"},
        {"band text is not case-sensitive", 1, "ab", "UE, CHN, MI, EGI"},
        {"not matured: the EU takes none", 2, "A", "CHN, MI, EGI"},
        {"half B above China's limit", 2, "B", "MI, EGI"},
        {"both halves: only what both fit", 2, "AB", "MI, EGI"},
        {"a bruise leaves only the home market", 3, "A", "MI"},
        {"the other half is clean", 3, "B", "UE, CHN, MI, EGI"},
        {"limits are inclusive", 4, "A", "UE, CHN, MI, EGI"},
        {"minimum inclusive, below EGI's floor", 4, "B", "UE, CHN, MI"},
        {"a half never read fits nothing", 5, "B", nullptr},
        {"and so neither does the carcass", 5, "AB", nullptr},
        {"a code without a reason does not disqualify", 6, "AB", "UE, CHN, MI, EGI"},
        {"a record without items", 7, "AB", nullptr},
        {"pH not collected", 8, "A", nullptr},
        {"the latest reading counts", 9, "AB", "UE, CHN, MI, EGI"},
    };
    for (const DestinationCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Gives "1, 'AB'" with a band and plain "1" without, so a null band selects the
        // one-argument form and does not pass NULL.
        const QString args = c.band ? QStringLiteral("%1, '%2'").arg(c.record).arg(QLatin1String(c.band))
                                    : QString::number(c.record);
        const QVariant v =
            call(QStringLiteral("\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(%1)").arg(args));
        if (c.expected) {
            EXPECT_EQ(v.toString(), QString::fromUtf8(c.expected));
        } else {
            EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
        }
    }
    // C names neither half and is answered with an error; NULL would read as a half that fits no
    // destination.
    EXPECT_TRUE(errorOf(m_db.get(),
                        QStringLiteral("SELECT \"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(1, 'C')"))
                    .startsWith(u"ORA-20001"));
}

// Half A of record 2 stays at 5.62 and only the rules move. Switching EGI off removes it; lowering
// China's limit to 5.50 then puts 5.62 above it and leaves MI. The same session asks each time, so
// an answer remembered from the first call would show.
TEST_F(SlaughterRoutinesTest, ConcatenaDestinoSeesChangesToTheEnablements)
{
    EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(2, 'A')")).toString(),
              QStringLiteral("CHN, MI, EGI"));
    // Written by another connection, then by this one: neither may be hidden by a stale list.
    execOk(file(), QStringLiteral("UPDATE \"VELTO_PEC.DESTINO_ABATE\" SET ATIVO = 0 WHERE SIGLA = 'EGI'"));
    EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(2, 'A')")).toString(),
              QStringLiteral("CHN, MI"));
    execOk(m_db.get(),
           QStringLiteral("UPDATE \"VELTO_PEC.DESTINO_ABATE\" SET LIMITE_PH = 5.50 WHERE SIGLA = 'CHN'"));
    EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(2, 'A')")).toString(),
              QStringLiteral("MI"));
}

// The routines answer from what they read once; every kind of write to a table they read, by
// this session or another, committed or taken back, must show in the next answer.
struct WriteCase
{
    const char *why;
    bool here; // this session; otherwise another connection
    const char *sql;
    const char *destination; // CONCATENA_DESTINO(2, 'A') after it; nullptr: NULL
    const char *anomalies;   // CONCATENA_ANOMALIAS_PONTO_CTRL(2, 'PH', 0, 0, 'AB') after it
};

// The cases build on one another: each starts from the tables as the one before left them, so they
// cannot be reordered or run alone.
TEST_F(SlaughterRoutinesTest, AnswersFollowEveryWriteToTheTablesTheyRead)
{
    // At 6.30, half A of record 2 loses CHN. Code 14 has a reason and so leaves only MI; once that
    // reason is deleted EGI returns, though the code is still listed. Maturing the opening changes
    // nothing at 6.30, above UE's 5.99 and China's 6.20, but at 5.62 UE joins. The DELETE without
    // WHERE is a case of its own because SQLite can empty a table without visiting its rows, so a
    // notice per changed row would miss it.
    const WriteCase cases[] = {
        {"as loaded", true, "SELECT 1", "CHN, MI, EGI", nullptr},
        {"the key table is no input", true,
         "INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO) VALUES (8, 1)", "CHN, MI, EGI", nullptr},
        {"a reading changed here", true,
         "UPDATE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" SET VALOR_PH = 6.30 WHERE "
         "ID_HISTORICO_ABERTURA_CAMARA_ITEM = 3",
         "MI, EGI", nullptr},
        {"a code recorded elsewhere", false,
         "INSERT INTO \"VELTO_PEC.HISTORICO_ANOMALIA\" (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, "
         "PONTO_CONTROLE, BANDA, CODIGO_ANOMALIA) VALUES (20, 2, 'PH', 'A', 14), (21, 2, 'PH', 'B', 15)",
         "MI", "14,15"},
        {"a reason withdrawn", true, "DELETE FROM \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" WHERE CODIGO = 14",
         "MI, EGI", "14,15"},
        {"the opening matured", false,
         "UPDATE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" SET MATURACAO = 1 WHERE "
         "ID_HISTORICO_ABERTURA_CAMARA = 1",
         "MI, EGI", "14,15"},
        {"the reading corrected", true,
         "UPDATE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" SET VALOR_PH = 5.62 WHERE "
         "ID_HISTORICO_ABERTURA_CAMARA_ITEM = 3",
         "UE, CHN, MI, EGI", "14,15"},
        {"every code deleted at once", true, "DELETE FROM \"VELTO_PEC.HISTORICO_ANOMALIA\"",
         "UE, CHN, MI, EGI", nullptr},
        {"a transaction taken back", true,
         "BEGIN; UPDATE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" SET VALOR_PH = NULL;"
         " SELECT \"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(2, 'A'); ROLLBACK",
         "UE, CHN, MI, EGI", nullptr},
        {"a savepoint taken back", true,
         "BEGIN; SAVEPOINT s; INSERT INTO \"VELTO_PEC.HISTORICO_ANOMALIA\" (ID_HISTORICO_ANOMALIA, "
         "ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO_ANOMALIA) VALUES (30, 2, 'PH', 'A', 15);"
         " SELECT \"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL\"(2, 'PH', 0, 0, 'AB');"
         " ROLLBACK TO s; COMMIT",
         "UE, CHN, MI, EGI", nullptr},
        {"an enablement switched off elsewhere", false,
         "UPDATE \"VELTO_PEC.DESTINO_ABATE\" SET ATIVO = 0 WHERE SIGLA = 'UE'", "CHN, MI, EGI", nullptr},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.why);
        // The two cases taken back call a routine between the write and the rollback, so it reads
        // values that are then undone. If it remembered them, the calls below would give NULL for
        // the destination or 15 for the anomalies.
        execOk(c.here ? m_db.get() : file(), QString::fromUtf8(c.sql));
        const QVariant destination =
            call(QStringLiteral("\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(2, 'A')"));
        const QVariant anomalies = call(
            QStringLiteral("\"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL\"(2, 'PH', 0, 0, 'AB')"));
        // NULL becomes a word on both sides, so that it does not pass for an empty string and a
        // failure prints readably.
        EXPECT_EQ(destination.isValid() ? destination.toString().toStdString() : "NULL",
                  c.destination ? c.destination : "NULL");
        EXPECT_EQ(anomalies.isValid() ? anomalies.toString().toStdString() : "NULL",
                  c.anomalies ? c.anomalies : "NULL");
    }
}

// Inside a transaction with writes not yet committed the routines read the tables per call;
// ids given as text or as a whole real are the same record.
TEST_F(SlaughterRoutinesTest, AnswersInsideAWritingTransactionAndForAnyFormOfTheId)
{
    // The transaction is left open, so the loop reads a change not yet committed: 6.30 takes CHN
    // off the list, while the committed 5.62 would still show it.
    execOk(m_db.get(), QStringLiteral("BEGIN; UPDATE \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" SET VALOR_PH = "
                                      "6.30 WHERE ID_HISTORICO_ABERTURA_CAMARA_ITEM = 3"));
    for (const char *id : {"2", "2.0", "'2'", "' 2 '"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(%1, 'A')")
                           .arg(QLatin1String(id)))
                      .toString(),
                  QStringLiteral("MI, EGI"));
        // Record 2 has no anomalies, so the digit in the literal is swapped for 3 and its form
        // kept: 2.0 becomes 3.0, and ' 2 ' becomes ' 3 '.
        EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL\""
                                      "(%1, 'PH', 0, 0, 'AB')")
                           .arg(QLatin1String(id).toString().replace(u'2', u'3')))
                      .toString(),
                  QStringLiteral("14,15,99"));
    }
    execOk(m_db.get(), QStringLiteral("COMMIT"));
    // The committed change has to give the same answer. 2.5 is no record: it must not be cut or
    // rounded to 2 and answer for that one.
    for (const char *id : {"2", "2.0", "'2'", "2.5"}) {
        SCOPED_TRACE(id);
        const QVariant v = call(
            QStringLiteral("\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(%1, 'A')").arg(QLatin1String(id)));
        if (QLatin1String(id) == QLatin1String("2.5"))
            EXPECT_FALSE(v.isValid());
        else
            EXPECT_EQ(v.toString(), QStringLiteral("MI, EGI"));
    }
}

// The routines keep their prepared statements between calls; the connection must still close
// at once, with sqlite3_close (which refuses while a statement is open) as with close_v2.
TEST_F(SlaughterRoutinesTest, KeptStatementsDoNotHoldTheConnectionOpen)
{
    // Calls both routines for each item row, inside a running outer query. IFNULL puts '-' where
    // an answer is NULL, since joining NULL with || would make the whole row NULL and group_concat
    // would leave it out.
    const QString perRow = QStringLiteral(
        "SELECT group_concat(R, '|') FROM (SELECT ID_REGISTRO_ABATE || ':' || "
        "IFNULL(\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(ID_REGISTRO_ABATE, 'A'), '-') || ':' || "
        "IFNULL(\"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL\"(ID_REGISTRO_ABATE, "
        "'PH', 0, 0, 'AB'), '-') AS R FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" ORDER BY 1)");
    const QString once = scalar(m_db.get(), perRow).toString();
    // Every call reuses the statements of the first: the second pass must read the same rows.
    EXPECT_EQ(scalar(m_db.get(), perRow).toString(), once);
    // The sort puts record 1 ahead of record 2, which is why a bar can be expected in front; the
    // '-' stands for no anomalies.
    EXPECT_TRUE(once.contains(QStringLiteral("|2:CHN, MI, EGI:-|"))) << qPrintable(once);
    EXPECT_TRUE(once.contains(QStringLiteral("|3:"))) << qPrintable(once);
    EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE\"(1)")).toString(),
              QStringLiteral("Maria Rezende"));
    // release() hands over the raw connection, so m_db does not close it a second time. While an
    // unfinalized statement remains, sqlite3_close returns SQLITE_BUSY instead of SQLITE_OK.
    EXPECT_EQ(sqlite3_close(m_db.release()), SQLITE_OK);
}

struct AnomalyCase
{
    int record;
    const char *point;
    const char *band;
    const char *expected; // nullptr: NULL
};

// Half A of record 3 was loaded with 15, 14 and 14 again and must read 14,15; AB adds half B's 99.
// That code is listed although it has no reason, unlike in the destination rules, where only codes
// with a reason count. Code 19 was recorded at DT and shows up only there. Bands and control
// points match in either case of letters.
TEST_F(SlaughterRoutinesTest, ConcatenaAnomaliasListsTheCodesOfOnePointAndBand)
{
    const AnomalyCase cases[] = {
        {3, "PH", "A", "14,15"}, // each code once, in code order
        {3, "PH", "B", "99"},    {3, "PH", "AB", "14,15,99"}, {3, "PH", "ab", "14,15,99"},
        {3, "DT", "AB", "19"}, // only the point asked for
        {3, "ph", "A", "14,15"}, {1, "PH", "AB", nullptr},    {6, "PH", "A", "99"},
    };
    for (const AnomalyCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.record) + c.point + c.band);
        const QVariant v =
            call(QStringLiteral("\"VELTO_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL\""
                                "(%1, '%2', 0, 0, '%3')")
                     .arg(c.record)
                     .arg(QLatin1String(c.point), QLatin1String(c.band)));
        if (c.expected) {
            EXPECT_EQ(v.toString(), QLatin1String(c.expected));
        } else {
            EXPECT_FALSE(v.isValid());
        }
    }
}

TEST_F(SlaughterRoutinesTest, AnomalyCodesMatchReasonCodesInTextForm)
{
    // The report joins the codes, split and stored as text, to the reasons by TO_CHAR(text) = CODIGO.
    execOk(m_db.get(),
           QStringLiteral("INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, CARACTER, NUMERO) VALUES (6, '14', 1),"
                          " (6, '15', 1), (6, '14', 1), (6, '99', 1)"));
    // CARACTER is text and CODIGO numeric, so SQLite turns the text into a number before
    // comparing, and '14' meets 14. The two rows with 14 sum to 2, 15 gives 1, and 99 finds no
    // reason to join and drops out.
    EXPECT_EQ(scalar(m_db.get(),
                     QStringLiteral("SELECT group_concat(CODIGO || ':' || QTDE) FROM (SELECT MD.CODIGO,"
                                    " SUM(CL.NUMERO) QTDE FROM \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" MD,"
                                    " \"VELTO.CLAUSULA_IN\" CL WHERE CAST(CL.CARACTER AS TEXT) = MD.CODIGO"
                                    " AND CL.CHAVE = 6 GROUP BY MD.CODIGO ORDER BY MD.CODIGO)"))
                  .toString(),
              QStringLiteral("14:2,15:1"));
}

// Lot 1 leads through its purchase order to a rancher and a farm. Lot 2's order names the same
// rancher but has a NULL farm, so the farm's name is NULL and the rancher must still be found. Lot
// 404 does not exist and gives NULL.
TEST_F(SlaughterRoutinesTest, LotPackageNamesTheRancherAndTheFarm)
{
    EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE\"(1)")).toString(),
              QStringLiteral("Maria Rezende"));
    EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE\"(1)")).toString(),
              QStringLiteral("Fazenda Boa Vista"));
    EXPECT_EQ(call(QStringLiteral("\"VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE\"(2)")).toString(),
              QStringLiteral("Maria Rezende"));
    EXPECT_FALSE(call(QStringLiteral("\"VELTO_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE\"(2)")).isValid());
    EXPECT_FALSE(call(QStringLiteral("\"VELTO_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE\"(404)")).isValid());
}

} // namespace
} // namespace r10::hostdb::test
