// The production path as an integrator meets it, through r10host in a process of its own:
// servers that are not the embedded database, the Qt SQL engine over the demo database, the
// statement check, and how each bad input ends.
#include "../session/DemoHost.h"
#include "gen/SqliteUtil.h"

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

    static Run run(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("R10_ROLE_PASSWORD"), QString::fromLatin1(kRolePassword));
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

    static QStringList server(const QString &name, const char *password = kPassword)
    {
        return {QStringLiteral("--server"),   name,
                QStringLiteral("--user"),     QString::fromLatin1(kUser),
                QStringLiteral("--password"), QString::fromLatin1(password),
                QStringLiteral("--company"),  QStringLiteral("1")};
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
        EXPECT_EQ(lines.size(), 28) << r.out.toStdString();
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
