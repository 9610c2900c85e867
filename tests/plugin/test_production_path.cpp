// The production path as an integrator meets it, through r10host in a process of its own:
// servers that are not the embedded database, the Qt SQL engine over the demo database, the
// statement check, and how each bad input ends.
#include "gen/SqliteUtil.h"
#include "tests/session/DemoHost.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kNoOracleDriver = QStringLiteral("Oracle driver QOCI is not available");
const QString kNoServerName = QStringLiteral("não informa o banco de dados (SERVER NAME=...)");

class ProductionPath : public DemoHostTest
{
protected:
    struct Run
    {
        int exitCode;
        QString out;
        QString err;
    };

    static Run run(const QStringList &args, const char *rolePassword = kRolePassword)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("R10_ROLE_PASSWORD"), QString::fromLatin1(rolePassword));
        env.insert(QStringLiteral("R10_PLUGIN"), QStringLiteral(R10PH_PATH));
        env.remove(QStringLiteral("R10_ORACLE_DRIVER"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(R10HOST_PATH), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        // A signal (the crash at exit this guards against) is a CrashExit.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static QStringList server(const QString &name, const char *password = kPassword,
                              const char *company = "1")
    {
        return {QStringLiteral("--server"),   name,
                QStringLiteral("--user"),     QString::fromLatin1(kUser),
                QStringLiteral("--password"), QString::fromLatin1(password),
                QStringLiteral("--company"),  QString::fromLatin1(company)};
    }

    // A copy of the demo database with one statement of fixture SQL run on it.
    static QString editedCopy(const QTemporaryDir &dir, const QString &name, const QString &sql)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(databasePath(), path));
        r10::hostdb::SqliteDb db = r10::hostdb::openDatabase(path, SQLITE_OPEN_READWRITE);
        r10::hostdb::exec(db.get(), sql);
        return path;
    }

    // The check's lines, without the line that names the server.
    static QStringList checkLines(const QString &out)
    {
        QStringList lines;
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("ok")) || line.startsWith(QLatin1String("FAILED")))
                lines << line;
        return lines;
    }
};

struct NonSqliteCase
{
    const char *what;
    QByteArray connectionText; // empty: --server ORCL --user U
    QString message;
};

// Qt SQL is loaded through the plug-in only; the plug-in is unloaded before the host's
// application object goes, and nothing may call into an unloaded Qt SQL then.
TEST_F(ProductionPath, ServersThatAreNotTheEmbeddedDatabaseEndWithTheDriversMessageAndNoSignal)
{
    const NonSqliteCase cases[] = {
        {"an Oracle service name", {}, kNoOracleDriver},
        // What is wrong with the text is said, not that a driver is missing.
        {"a connection text without SERVER NAME", "USER NAME=U\r\nPASSWORD=P\r\n", kNoServerName},
        {"a SERVER NAME line with a leading blank", " SERVER NAME=sqlite:/tmp/x.db\r\nUSER NAME=U\r\n",
         kNoServerName},
    };
    QTemporaryDir dir;
    for (const NonSqliteCase &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList args;
        if (c.connectionText.isEmpty()) {
            args = {QStringLiteral("--server"), QStringLiteral("ORCL"), QStringLiteral("--user"),
                    QStringLiteral("U")};
        } else {
            QFile file(dir.filePath(QStringLiteral("conexao.txt")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.connectionText);
            file.close();
            args = {QStringLiteral("--connection"), file.fileName()};
        }
        const Run r = run(args + QStringList{QStringLiteral("connect")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}

// Every statement of the product on the demo database, through the embedded engine and
// through Qt SQL: the same list, every one taken.
TEST_F(ProductionPath, CheckListsEveryStatementThroughBothEngines)
{
    QStringList first;
    for (const QString &prefix : {QStringLiteral("sqlite:"), QStringLiteral("qtsql-sqlite:")}) {
        SCOPED_TRACE(prefix.toStdString());
        const Run r = run(server(prefix + databasePath()) + QStringList{QStringLiteral("check")});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        QStringList lines = checkLines(r.out);
        EXPECT_EQ(lines.size(), 29) << r.out.toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("FAILED")).isEmpty()) << r.out.toStdString();
        for (const char *name :
             {"SET ROLE VELTO_USER", "VELTO.SET_NLS_PARAMETERS", "GetLogotipo: 1 row", "Q_Relatorio: 0 rows",
              "Q_RelatorioItem IN (...): 0 rows", "qLegendaAnomalias",
              "PesquisaCamara (lookup dialog): 0 rows", "InsertClausulaIn DATA: ok"})
            EXPECT_EQ(lines.filter(QString::fromUtf8(name)).size(), 1) << name << "\n" << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QString::fromLatin1(kRolePassword)))
            << "the role password is never shown";
        // GetDataServidor prints the server's time, which moves between the runs.
        lines.removeIf([](const QString &l) { return l.contains(QLatin1String("GetDataServidor")); });
        if (first.isEmpty())
            first = lines;
        else
            EXPECT_EQ(lines, first) << "the engines disagree";
    }
}

struct SetUpStepCase
{
    const char *what;
    QString server;
    const char *password;
    const char *rolePassword;
    const char *company;
    const char *step;
    QString message;
};

// A set-up that fails says which step: the connection, the role, the NLS procedure or the
// company, which must be one the user may see.
TEST_F(ProductionPath, CheckNamesTheSetUpStepThatFails)
{
    QTemporaryDir dir;
    const QString qtsql = QStringLiteral("qtsql-sqlite:") + databasePath();
    const QString hidden =
        QStringLiteral("qtsql-sqlite:") +
        editedCopy(dir, QStringLiteral("hidden.db"),
                   QStringLiteral("DELETE FROM \"VELTO.USUARIO_EMPRESA\" WHERE CODIGO_EMPRESA = 1"));
    const SetUpStepCase cases[] = {
        {"a missing driver", QStringLiteral("ORCL"), kPassword, kRolePassword, "1", "connect",
         kNoOracleDriver},
        {"a wrong password", qtsql, "errada", kRolePassword, "1", "connect",
         QStringLiteral("ORA-01017: invalid username/password")},
        {"a wrong role password", qtsql, kPassword, "Errada_1", "1", "role",
         QStringLiteral("ORA-01979: missing or invalid password for role 'VELTO_USER'")},
        {"a company that does not exist", qtsql, kPassword, kRolePassword, "99", "company",
         QStringLiteral("FAILED  company 99 visible to the user: company 99 is not one user ana may see")},
        {"a company the user may not see", hidden, kPassword, kRolePassword, "1", "company",
         QStringLiteral("FAILED  company 1 visible to the user: company 1 is not one user ana may see")},
    };
    for (const SetUpStepCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Run r = run(server(c.server, c.password, c.company) + QStringList{QStringLiteral("check")},
                          c.rolePassword);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("r10host: check failed: the session set-up failed at the step: ") +
                           QLatin1String(c.step)))
            << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.message)) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(QString(r.out + r.err).contains(QLatin1String("Errada_1")))
            << "the role password is never shown";
    }
}

// A FAILED line is followed by the objects its statement names, and with --verbose by the
// statement itself.
TEST_F(ProductionPath, AFailedLineNamesItsObjectsAndWithVerboseItsStatement)
{
    QTemporaryDir dir;
    const QString broken =
        editedCopy(dir, QStringLiteral("broken.db"), QStringLiteral("DROP TABLE \"VELTO_PEC.PARAMETROS\""));
    const QStringList args =
        server(QStringLiteral("qtsql-sqlite:") + broken) + QStringList{QStringLiteral("check")};
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "plain");
        const Run r = run(verbose ? args + QStringList{QStringLiteral("--verbose")} : args);
        EXPECT_EQ(r.exitCode, 1);
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        const qsizetype failed = lines.indexOf(
            QStringLiteral("FAILED  DataEmissaoRelatorio: no such table: VELTO_PEC.PARAMETROS"));
        ASSERT_GE(failed, 0) << r.out.toStdString();
        EXPECT_EQ(lines.value(failed + 1), QLatin1String("        objects: VELTO_PEC.PARAMETROS"));
        if (verbose) {
            EXPECT_EQ(lines.value(failed + 2),
                      QLatin1String("        statement: select data_emissao_relatorio"));
            EXPECT_EQ(lines.value(failed + 3),
                      QLatin1String("                     from velto_pec.parametros"));
        } else {
            EXPECT_FALSE(r.out.contains(QLatin1String("statement:"))) << r.out.toStdString();
        }
        EXPECT_TRUE(r.err.contains(QLatin1String("r10host: check failed: the server refused a statement")))
            << r.err.toStdString();
    }
}

// The demo day's report through Qt SQL is the embedded engine's, byte for byte.
TEST_F(ProductionPath, TheReportThroughQtSqlIsTheSamePageDump)
{
    QTemporaryDir dir;
    QByteArray dumps[2];
    int i = 0;
    for (const QString &prefix : {QStringLiteral("sqlite:"), QStringLiteral("qtsql-sqlite:")}) {
        SCOPED_TRACE(prefix.toStdString());
        const QString dump = dir.filePath(QStringLiteral("dump%1.json").arg(i));
        const Run r = run(server(prefix + databasePath()) +
                          QStringList{QStringLiteral("report"), QStringLiteral("--date"),
                                      QStringLiteral("23/01/2025"), QStringLiteral("--dump"), dump});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        QFile file(dump);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        dumps[i++] = file.readAll();
    }
    EXPECT_GT(dumps[0].size(), 10000);
    EXPECT_TRUE(dumps[0].contains("Registro de pH"));
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the page dumps differ";
}

struct BadInputCase
{
    const char *what;
    QString server;
    const char *password;
    QString message;
};

// Each bad input ends with one clear message and exit 1, and leaves no file behind.
TEST_F(ProductionPath, BadInputEndsWithOneMessageAndNothingWritten)
{
    QTemporaryDir dir;
    // A database whose server refuses one statement of the product.
    const QString broken = dir.filePath(QStringLiteral("broken.db"));
    ASSERT_TRUE(QFile::copy(databasePath(), broken));
    {
        r10::hostdb::SqliteDb db = r10::hostdb::openDatabase(broken, SQLITE_OPEN_READWRITE);
        r10::hostdb::exec(db.get(), QStringLiteral("DROP TABLE \"VELTO_PEC.PARAMETROS\""));
    }
    const BadInputCase cases[] = {
        {"a missing driver", QStringLiteral("ORCL"), kPassword, kNoOracleDriver},
        {"an unreachable server", QStringLiteral("qtsql-sqlite:/nonexistent/host.db"), kPassword,
         QStringLiteral("Database file '/nonexistent/host.db' does not exist")},
        {"a wrong password", QStringLiteral("qtsql-sqlite:") + databasePath(), "errada",
         QStringLiteral("ORA-01017: invalid username/password")},
        {"a statement the server refuses", QStringLiteral("qtsql-sqlite:") + broken, kPassword,
         QStringLiteral("no such table: VELTO_PEC.PARAMETROS")},
    };
    for (const BadInputCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Run check = run(server(c.server, c.password) + QStringList{QStringLiteral("check")});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_TRUE(QString(check.out + check.err).contains(c.message))
            << check.out.toStdString() << check.err.toStdString();

        const QString dump = dir.filePath(QStringLiteral("dump.json"));
        const Run report = run(server(c.server, c.password) +
                               QStringList{QStringLiteral("report"), QStringLiteral("--date"),
                                           QStringLiteral("23/01/2025"), QStringLiteral("--dump"), dump});
        EXPECT_EQ(report.exitCode, 1);
        EXPECT_TRUE(report.err.contains(c.message)) << report.err.toStdString();
        EXPECT_EQ(report.err.count(QLatin1String("r10host: ")), 1) << "one message:\n"
                                                                   << report.err.toStdString();
        EXPECT_FALSE(QFile::exists(dump));
    }
}

} // namespace
