/*
 * Checks the demo generator from outside, by writing databases into temporary folders and reading
 * them back through SQL, the content hash and the summary. The tests of seed, scale and refusal
 * make their own files. DemoContentTest generates one plant of 1200 head for the whole suite and
 * logs a new session on to it before each test, so its tests may only read. The expected numbers
 * follow from the head count and from the fixed last date.
 */
#include "HostDbFixture.h"
#include "common/HostDate.h"
#include "gen/ContentHash.h"
#include "gen/DemoGenerator.h"
#include "gen/DemoSummary.h"
#include "gen/Schema.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace r10::hostdb::test {
namespace {

// Fixed, not today's date, so that repeated runs hash alike and the dates written out in the
// summary test stay true.
const QDate kLastDate(2026, 12, 15);

// The credentials here are the ones DemoContentTest logs on with and sets the role with, so change
// them together.
DemoOptions options(quint64 seed, int head, QDate last = kLastDate)
{
    DemoOptions o;
    o.seed = seed;
    o.headPerDay = head;
    o.lastDate = last;
    o.credentials = {QStringLiteral("demo"), QStringLiteral("demo-pass"), QStringLiteral("role-pass")};
    return o;
}

QString hashOf(const QString &path)
{
    // Read-only, so that taking the hash cannot alter the file.
    SqliteDb db = openDatabase(path, SQLITE_OPEN_READONLY);
    return contentHash(db.get());
}

// NULL, no row and the error text of scalar become 0; for an error the test has already been
// failed.
qint64 count(sqlite3 *db, const QString &sql)
{
    return scalar(db, sql).toLongLong();
}

TEST(DemoGeneratorTest, SameSeedGivesTheSameContent)
{
    QTemporaryDir dir;
    // Each call writes under another name, so equal hashes also show that the path does not enter
    // the content.
    const auto make = [&](const QString &name, const DemoOptions &o) {
        const QString path = dir.filePath(name);
        generateDemoDatabase(path, o);
        return hashOf(path);
    };
    // The reference: seed 7, 60 head, the fixed date. Each of the last three calls changes one of
    // these inputs and must change the hash, down to a single extra head.
    const QString first = make(QStringLiteral("a.db"), options(7, 60));
    EXPECT_EQ(make(QStringLiteral("b.db"), options(7, 60)), first);
    EXPECT_NE(make(QStringLiteral("c.db"), options(8, 60)), first);
    EXPECT_NE(make(QStringLiteral("d.db"), options(7, 60, kLastDate.addDays(1))), first);
    EXPECT_NE(make(QStringLiteral("e.db"), options(7, 61)), first);
}

struct ScaleCase
{
    int head;
    int secondHead; // the second plant slaughters a quarter, at least 10
};

TEST(DemoGeneratorTest, ScalesWithTheHeadCount)
{
    // A quarter of 20 is 5, so the minimum of 10 applies; 300 gives 75 and 1200 gives 300. The
    // chamber check below rounds up and starts at 3: 300 head are 600 halves and need 3 chambers,
    // 1200 head are 2400 halves and need 12.
    const ScaleCase cases[] = {{1, 10}, {20, 10}, {300, 75}, {1200, 300}};
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(c.head);
        // A folder for each case, so every scale starts without an existing file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scale.db"));
        generateDemoDatabase(path, options(3, c.head));
        SqliteDb db = openDatabase(path, SQLITE_OPEN_READONLY);
        sqlite3 *h = db.get();
        // Four days on the main line, three of them opened; three days on the second line.
        EXPECT_EQ(count(h, QStringLiteral(
                               "SELECT COUNT(*) FROM \"VELTO_PEC.REGISTRO_ABATE\" WHERE CODIGO_EMPRESA = 1")),
                  4 * c.head);
        // For 300 head the second line has 3 * 75 = 225 records.
        EXPECT_EQ(count(h, QStringLiteral(
                               "SELECT COUNT(*) FROM \"VELTO_PEC.REGISTRO_ABATE\" WHERE CODIGO_EMPRESA = 2")),
                  3 * c.secondHead);
        // Two halves per carcass over three opened days on each line: 300 and 75 head give 2 * 3 *
        // 375 = 2250 items. The main line's unopened day adds none.
        EXPECT_EQ(
            count(h, QStringLiteral("SELECT COUNT(*) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\"")),
            2 * 3 * (c.head + c.secondHead));
        // Lots are truckloads of 18 to 60 head; only the day's last lot may be smaller.
        EXPECT_EQ(
            count(h, QStringLiteral(
                         "SELECT COUNT(*) FROM \"VELTO_PEC.LOTE_ABATE\" L WHERE QUANTIDADE_CABECAS > 60"
                         " OR (QUANTIDADE_CABECAS < 18 AND EXISTS (SELECT 1 FROM \"VELTO_PEC.LOTE_ABATE\" N"
                         " WHERE N.CODIGO_EMPRESA = L.CODIGO_EMPRESA AND N.DATA = L.DATA"
                         " AND N.SEQUENCIA > L.SEQUENCIA))")),
            0);
        // The lots must add up to the slaughter records counted above, so that no head is lost or
        // counted twice between them: 1425 for 300 head.
        EXPECT_EQ(count(h, QStringLiteral("SELECT SUM(QUANTIDADE_CABECAS) FROM \"VELTO_PEC.LOTE_ABATE\"")),
                  4 * c.head + 3 * c.secondHead);
        // About 200 half carcasses per chamber.
        EXPECT_EQ(
            count(h,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM \"VELTO_MAT.CAMARA\" C JOIN \"VELTO_MAT.ENDERECO_ALMOXARIFADO\" E"
                      " ON E.ID_CAMARA = C.ID_CAMARA JOIN \"VELTO_MAT.ALMOXARIFADO\" A"
                      " ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO WHERE A.CODIGO_EMPRESA = 1"
                      " AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'")),
            std::max(3, (2 * c.head + 199) / 200));
    }
}

// One generated plant shared by the checks that only read it.
class DemoContentTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, when no fixture object exists yet, which is
    // why the folder and path are static.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_path = s_dir->filePath(QStringLiteral("demo.db"));
        generateDemoDatabase(s_path, options(11, 1200));
    }
    static void TearDownTestSuite()
    {
        // Deleting the folder object removes the database with it. The last test's session is
        // closed by then, because each fixture object is destroyed before this runs.
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        // A logon belongs to its connection, so each test logs on again. If it fails, the ASSERT
        // keeps the test body from running.
        m_session = openSession(s_path);
        ASSERT_EQ(scalar(m_session.get(), QStringLiteral("SELECT \"SYS.LOGON\"('demo', 'demo-pass')")),
                  QVariant(1LL));
    }
    sqlite3 *db() { return m_session.get(); }
    // Hides the free count of the same name and supplies this test's session.
    qint64 count(const QString &sql) { return scalar(db(), sql).toLongLong(); }

    static QTemporaryDir *s_dir;
    static QString s_path;
    SqliteDb m_session;
};
QTemporaryDir *DemoContentTest::s_dir = nullptr;
QString DemoContentTest::s_path;

// Some checks here count offending rows and expect 0. BANDA is 1 for half A and 2 for half B, so
// two rows that sum to 3 are one of each; two rows of the same half would give 2 or 4.
TEST_F(DemoContentTest, HasTheDaysAndOpeningsTheReportNeeds)
{
    // The date is stored as text with a midnight time, so the filter has to spell out "00:00:00"
    // to match.
    const auto openings = [&](qint64 line, int daysBack) {
        return count(
            QStringLiteral(
                "SELECT COUNT(*) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" WHERE ID_LINHA_PRODUCAO = %1"
                " AND DATA_ABATE = '%2 00:00:00'")
                .arg(line)
                .arg(kLastDate.addDays(-daysBack).toString(QStringLiteral("yyyy-MM-dd"))));
    };
    // Twelve chambers, each opened once a day, the first one twice on the last day.
    EXPECT_EQ(openings(demo::kMainLine, 0), 13);
    EXPECT_EQ(openings(demo::kMainLine, 1), 12);
    EXPECT_EQ(openings(demo::kMainLine, 2), 12);
    EXPECT_EQ(openings(demo::kMainLine, 3), 0);
    // The oldest day has its full 1200 records although no chamber was opened, so a day without
    // openings is not a day without slaughter.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM \"VELTO_PEC.REGISTRO_ABATE\" WHERE DATA_ABATE = '%1 00:00:00'")
                        .arg(kLastDate.addDays(-3).toString(QStringLiteral("yyyy-MM-dd")))),
              1200);
    // The second line has 300 head a day, or 600 halves, spread over three openings.
    EXPECT_EQ(openings(demo::kSecondLine, 0), 3);
    // Looks at every chamber and day on both lines: one chamber does open twice, and none opens
    // more often.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT MAX(N) FROM (SELECT COUNT(*) N FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\""
                  " GROUP BY ID_CAMARA, DATA_ABATE)")),
              2);
    // A third of the openings mature.
    const double matured =
        scalar(db(), QStringLiteral("SELECT AVG(MATURACAO) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\""))
            .toDouble();
    // The column holds 0 or 1, so its average is the share of matured openings; anything from
    // about 0.253 to 0.413 passes.
    EXPECT_NEAR(matured, 1.0 / 3.0, 0.08);
    // Every opening holds both halves of each of its carcasses.
    EXPECT_EQ(
        count(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT ID_REGISTRO_ABATE FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\""
            " GROUP BY ID_REGISTRO_ABATE HAVING COUNT(*) <> 2 OR SUM(BANDA) <> 3"
            " OR COUNT(DISTINCT ID_HISTORICO_ABERTURA_CAMARA) <> 1)")),
        0);
    // Matured openings stay closed about 48 h, the others 24 to 30 h.
    EXPECT_EQ(
        count(QStringLiteral(
            "SELECT COUNT(*) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" WHERE"
            " \"VELTO.HORAS\"(\"VELTO.DIFERENCA_DATA_HORA\"(DATA_ABERTURA_CAMARA, DATA_FECHAMENTO_CAMARA))"
            " NOT BETWEEN CASE MATURACAO WHEN 1 THEN 48 ELSE 24 END AND CASE MATURACAO WHEN 1 THEN 50 ELSE "
            "30 END")),
        0);
}

// The values are drawn by the generator, so the checks use bands wide enough to survive small
// changes to it, rather than exact figures.
TEST_F(DemoContentTest, PhAndClassificationsLookLikeAPlantDay)
{
    const double mean =
        scalar(db(), QStringLiteral("SELECT AVG(VALOR_PH) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\""))
            .toDouble();
    EXPECT_GT(mean, 5.55);
    EXPECT_LT(mean, 5.80);
    // A comparison yields 0 or 1 in SQLite, so the average is the share of halves at pH 6.0 or
    // more.
    const double high =
        scalar(db(), QStringLiteral(
                         "SELECT AVG(VALOR_PH >= 6.0) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\""))
            .toDouble();
    EXPECT_GT(high, 0.02);
    EXPECT_LT(high, 0.15);
    // Records without a result, with another result and with "EX" must each occur, so that reports
    // meet the three cases.
    EXPECT_GT(count(QStringLiteral(
                  "SELECT COUNT(*) FROM \"VELTO_PEC.REGISTRO_ABATE\" WHERE RESULTADO_CLASSIFICACAO IS NULL")),
              0);
    EXPECT_GT(count(QStringLiteral(
                  "SELECT COUNT(*) FROM \"VELTO_PEC.REGISTRO_ABATE\" WHERE RESULTADO_CLASSIFICACAO <> 'EX'")),
              0);
    // Out of 4 * 1200 + 3 * 300 = 5700 records.
    EXPECT_GT(count(QStringLiteral(
                  "SELECT COUNT(*) FROM \"VELTO_PEC.REGISTRO_ABATE\" WHERE RESULTADO_CLASSIFICACAO = 'EX'")),
              2000);
    const double bandB =
        scalar(db(),
               QStringLiteral("SELECT AVG(PROCEDENCIA_PH_B IS NOT NULL) FROM \"VELTO_PEC.REGISTRO_ABATE\""))
            .toDouble();
    // Between 1 and 12 percent of the carcasses have a separate destination for half B.
    EXPECT_GT(bandB, 0.01);
    EXPECT_LT(bandB, 0.12);
    // A few percent of half carcasses carry anomalies; one code has no reason.
    const double withAnomaly =
        scalar(db(),
               QStringLiteral("SELECT AVG(EXISTS (SELECT 1 FROM \"VELTO_PEC.HISTORICO_ANOMALIA\" A"
                              " WHERE A.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE AND A.PONTO_CONTROLE = 'PH'"
                              " AND A.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END))"
                              " FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"))
            .toDouble();
    // Anomalies name the halves A and B while items number them 1 and 2, so the query above
    // translates before matching; without that no anomaly would be found.
    EXPECT_GT(withAnomaly, 0.02);
    EXPECT_LT(withAnomaly, 0.15);
    // DISTINCT counts the code once, however many anomalies carry it.
    EXPECT_EQ(
        count(QStringLiteral(
            "SELECT COUNT(DISTINCT CODIGO_ANOMALIA) FROM \"VELTO_PEC.HISTORICO_ANOMALIA\" A WHERE NOT EXISTS"
            " (SELECT 1 FROM \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" M WHERE M.CODIGO = A.CODIGO_ANOMALIA)")),
        1);
}

// The first query compares with IS NOT, which treats NULL as a value: an item without a
// destination where the rule gives one counts as an error. With <> the comparison would be NULL
// and the row would be dropped unseen.
TEST_F(DemoContentTest, ItemsFollowTheBandRuleAndTheHostsConformity)
{
    // The half carcass's enablement: band A the record's pH destination, band B its own when set,
    // failing both the lot's.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
                  " JOIN \"VELTO_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
                  " JOIN \"VELTO_PEC.LOTE_ABATE\" L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                  " WHERE I.ID_DESTINO_ABATE IS NOT CASE I.BANDA WHEN 1 THEN IFNULL(R.PROCEDENCIA_PH, "
                  "L.ID_DESTINO_ABATE)"
                  " ELSE IFNULL(IFNULL(R.PROCEDENCIA_PH_B, R.PROCEDENCIA_PH), L.ID_DESTINO_ABATE) END")),
              0);
    // A half classified "EX" conforms, by the host's own routine, to the market it goes to.
    const QString exItems = QStringLiteral(
        " FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I JOIN \"VELTO_PEC.DESTINO_ABATE\" D"
        " ON D.ID_DESTINO_ABATE = I.ID_DESTINO_ABATE WHERE I.RESULTADO_CLASSIFICACAO = 'EX'");
    // Keeps the next check from passing on an empty set; the file holds 2 * 3 * 1500 = 9000 items.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*)") + exItems), 3000);
    // Both the list and the sigla are wrapped in separators so that only whole siglas match: "UE"
    // is looked up as ", UE, " in ", UE, MI, ". IFNULL turns a missing list into an empty one,
    // which then counts as a mismatch instead of being filtered out.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*)") + exItems +
              QStringLiteral(
                  " AND instr(', ' || "
                  "IFNULL(\"VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO\"(I.ID_REGISTRO_ABATE,"
                  " CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END), '') || ', ', ', ' || D.SIGLA || ', ') = 0")),
        0);
}

TEST_F(DemoContentTest, StoresWhatOracleCouldStore)
{
    // Walks the schema definition, so a table or column added there is checked without touching
    // this test.
    for (const TableDef &t : hostTables()) {
        for (const ColumnDef &c : t.columns) {
            const QString type = QLatin1String(c.type);
            SCOPED_TRACE(std::string(t.name) + "." + c.name);
            // Oracle stores an empty string as NULL, so a '' in a character column could not have
            // come from it.
            if (type.contains(u"CHAR")) {
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2 = ''")
                                    .arg(QLatin1String(t.name), QLatin1String(c.name))),
                          0);
            }
            // The parser also takes shorter forms such as a bare date, so the length of 19 is
            // tested as well: stored dates must carry the time down to the second.
            if (type == u"DATE") {
                Statement st(db(), QStringLiteral("SELECT DISTINCT %2 FROM \"%1\" WHERE %2 IS NOT NULL")
                                       .arg(QLatin1String(t.name), QLatin1String(c.name)));
                // Each distinct value is parsed once, however many rows share it.
                while (st.step()) {
                    const QString v = st.text(0);
                    EXPECT_TRUE(v.size() == 19 && parseHostDate(v).has_value()) << v.toStdString();
                }
            }
        }
    }
}

TEST_F(DemoContentTest, CompaniesLogoAndAccess)
{
    const QByteArray logo =
        scalar(db(), QStringLiteral("SELECT LOGOTIPO FROM \"VELTO_FIS.EMPRESA\" WHERE CODIGO_EMPRESA = 1"))
            .toByteArray();
    // "BM" opens every BMP file. The test stops here if it is missing, since decoding would tell
    // nothing more.
    ASSERT_TRUE(logo.startsWith("BM"));
    const QImage image = QImage::fromData(logo, "BMP");
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);
    // The second company has no logo, so both situations occur in one file.
    EXPECT_FALSE(
        scalar(db(), QStringLiteral("SELECT LOGOTIPO FROM \"VELTO_FIS.EMPRESA\" WHERE CODIGO_EMPRESA = 2"))
            .isValid());

    // The line list of the report window: active slaughter lines of the companies the user may see.
    EXPECT_EQ(
        scalar(db(), QStringLiteral(
                         "SELECT group_concat(ID_LINHA_PRODUCAO) FROM (SELECT L.ID_LINHA_PRODUCAO"
                         " FROM \"VELTO_PCP.LINHA_PRODUCAO\" L WHERE L.ATIVA = 1 AND L.TIPO_PROCESSO = 'M'"
                         " AND \"VELTO.PERMISSAO_EMPRESA\"(L.CODIGO_EMPRESA) = 1 ORDER BY 1)"))
            .toString(),
        QStringLiteral("1,4"));
    // An empty message means that the role was granted with its own password.
    EXPECT_EQ(errorOf(db(), QStringLiteral("SELECT \"SYS.SET_ROLE\"('VELTO_USER', 'role-pass')")), QString());
    // A second session, so that the logon tried here starts from a connection nobody has logged on
    // to.
    SqliteDb other = openSession(s_path);
    // The role password must not open a user's account.
    EXPECT_FALSE(errorOf(other.get(), QStringLiteral("SELECT \"SYS.LOGON\"('demo', 'role-pass')")).isEmpty());
}

// Matches the summary to the letter, indentation and accents included, so a change of layout has
// to be carried over here.
TEST_F(DemoContentTest, SummaryTellsWhatTheFileHolds)
{
    const QString text = summarizeHostDatabase(db());
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa 1 - Vale do Velto (SIF 1234, com logotipo)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa 2 - Velto Pantanal (SIF 4567, sem logotipo)")));
    EXPECT_TRUE(text.contains(QStringLiteral("    12/12/2026: ")));
    // The day three back: slaughter took place, but its carcasses have no openings yet.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "1200 cabeças, 0 meias carcaças em câmara\n      nenhuma abertura de câmara nesta data")));
    EXPECT_TRUE(text.contains(QStringLiteral("    15/12/2026: ")));
    // The chamber opened twice on the last day shows twice, each with half its carcasses.
    const qsizetype last = text.indexOf(QStringLiteral("    15/12/2026: "));
    const QString lastDay = text.mid(last, text.indexOf(QStringLiteral("  Linha 2"), last) - last);
    EXPECT_EQ(lastDay.count(QStringLiteral(": câmara 1 - CÂMARA FRIA 01, ")), 2);
    // Twelve chambers and one second opening, the same 13 that the openings query finds.
    EXPECT_EQ(lastDay.count(QStringLiteral("\n      abertura ")), 13);
}

// A failed generation must leave the target as it was, with no temporary file or folder beside it.
// An ordinary text file stands at the path, so any change to it can be seen.
TEST(DemoGeneratorTest, RefusesBadOptionsAndLeavesNothingHalfWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.db"));
    {
        // The inner scope closes the file, which flushes its content before the generator is given
        // the path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous content");
    }
    // Starts from valid options and spoils one field, so only that field can cause the refusal.
    DemoOptions noPassword = options(1, 20);
    noPassword.credentials.rolePassword.clear();
    DemoOptions noDate = options(1, 20);
    noDate.lastDate = QDate();
    // Zero and one above the maximum are the nearest refused head counts.
    for (const DemoOptions &bad : {options(1, 0), options(1, kMaxHeadPerDay + 1), noPassword, noDate})
        EXPECT_THROW(generateDemoDatabase(path, bad), Error);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous content"));
    // The listing would reveal a half-written file under any other name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.db")});

    // A missing folder is reported as an I/O failure and is not created; the listing below
    // includes folders for that reason.
    EXPECT_THROW(generateDemoDatabase(dir.filePath(QStringLiteral("missing/folder/x.db")), options(1, 20)),
                 IOError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("keep.db")});

    // Good options still do not write over a file that is not a database.
    EXPECT_THROW(generateDemoDatabase(path, options(1, 20)), IOError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.db")});
    const QString fresh = dir.filePath(QStringLiteral("fresh.db"));
    generateDemoDatabase(fresh, options(1, 20));
    // A hash of full length shows that the file opens and can be read as a database.
    EXPECT_EQ(hashOf(fresh).size(), 64);
    // The seed differs from the first run.
    generateDemoDatabase(fresh, options(2, 20)); // over a database: replaced
    EXPECT_EQ(hashOf(fresh).size(), 64);
}

} // namespace
} // namespace r10::hostdb::test
