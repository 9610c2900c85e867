// r10host report --csv as an operator runs it, and the file read by Python's csv module, the
// way an analyst's script would read it.

#include "tests/session/DemoHost.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Reads the file with csv.reader(delimiter=";") and prints what it found as JSON.
const char *const kPythonReader = R"(
import csv, json, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f, delimiter=";"))
print(json.dumps({"header": rows[0], "rows": rows[1:]}))
)";

// Each test runs r10host as a separate process on the fixture's database, writes into m_out, and
// judges the run by its exit code, its printed counts and the files it leaves.
class CsvExport : public DemoHostTest
{
protected:
    struct Run
    {
        int exitCode;
        QString out;
        QString err;
    };

    // Runs one report for company 1 on 23/01/2025 and waits up to a minute for it. The caller's
    // options go after the fixed ones, so they belong to the report command.
    Run run(const QStringList &report)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("R10_ROLE_PASSWORD"), QString::fromLatin1(kRolePassword));
        env.insert(QStringLiteral("R10_PLUGIN"), QStringLiteral(R10PH_PATH));
        // The database password travels in the environment; the argument list below has no
        // password option.
        env.insert(QStringLiteral("R10_DB_PASSWORD"), QString::fromLatin1(kPassword));
        p.setProcessEnvironment(env);
        const QStringList args =
            QStringList{QStringLiteral("--server"),  QStringLiteral("sqlite:") + databasePath(),
                        QStringLiteral("--user"),    QString::fromLatin1(kUser),
                        QStringLiteral("--company"), QStringLiteral("1"),
                        QStringLiteral("report"),    QStringLiteral("--date"),
                        QStringLiteral("23/01/2025")} +
            report;
        p.start(QStringLiteral(R10HOST_PATH), args);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning Run cannot do.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Returns the object printed by the Python reader, with "header" and "rows". On failure the
    // object is empty, so the caller's check for 20 header columns fails too.
    static QJsonObject readWithPython(const QString &file)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            ADD_FAILURE() << "python3 is missing (scripts/deps.sh installs it)";
            return {};
        }
        QProcess p;
        // After -c and the script, the file becomes sys.argv[1].
        p.start(python, {QStringLiteral("-c"), QString::fromLatin1(kPythonReader), file});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    QTemporaryDir m_out;
};

TEST_F(CsvExport, PythonsCsvModuleReadsTheDayIncludingSeparatorsAndQuotesInValues)
{
    // A line description that needs quoting twice over.
    const QString linha = QStringLiteral("Linha \"Norte\"; abate 1");
    execRaw(QStringLiteral("UPDATE \"VELTO_PCP.LINHA_PRODUCAO\" SET DESCRICAO = 'Linha \"Norte\"; abate 1' "
                           "WHERE ID_LINHA_PRODUCAO = 1"));
    const QString csv = m_out.filePath(QStringLiteral("dia.csv"));
    const Run r = run({QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(csv));
    EXPECT_FALSE(r.out.contains(QStringLiteral("pages:"))) << "no page output was asked";
    // The count the program prints is kept to be compared with the number of rows Python finds.
    const QRegularExpressionMatch rows = QRegularExpression(QStringLiteral("rows: (\\d+)")).match(r.out);
    ASSERT_TRUE(rows.hasMatch()) << r.out.toStdString();

    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Checked on the raw bytes because Python's utf-8-sig decoding drops the mark before the
    // reader sees it.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte-order mark";
    // The value is wrapped in quotes and each inner quote is doubled, so "Norte" becomes ""Norte""
    // and the semicolon inside is no separator; the last semicolon here is the real one.
    EXPECT_TRUE(bytes.contains("\"Linha \"\"Norte\"\"; abate 1\";"));

    const QJsonObject read = readWithPython(csv);
    const QJsonArray header = read.value(QStringLiteral("header")).toArray();
    ASSERT_EQ(header.size(), 20);
    EXPECT_EQ(header.at(0).toString(), QStringLiteral("Data do Abate"));
    EXPECT_EQ(header.at(13).toString(), QStringLiteral("Conforme Para"));
    EXPECT_EQ(header.at(16).toString(), QStringLiteral("Maturação")) << "the added columns come last";
    const QJsonArray data = read.value(QStringLiteral("rows")).toArray();
    EXPECT_EQ(data.size(), rows.captured(1).toInt());
    ASSERT_FALSE(data.isEmpty());
    for (const QJsonValue &row : data) {
        // An unquoted semicolon in the description would split it in two and give 21 fields.
        ASSERT_EQ(row.toArray().size(), 20);
        EXPECT_EQ(row.toArray().at(1).toString(), linha) << "the value round-trips whole";
        EXPECT_EQ(row.toArray().at(0).toString(), QStringLiteral("23/01/2025"));
    }
}

TEST_F(CsvExport, TheWorkbookAndTheCsvComeFromOneRequestWithTheSameRows)
{
    const QString csv = m_out.filePath(QStringLiteral("dia.csv"));
    const QString xlsx = m_out.filePath(QStringLiteral("dia.xlsx"));
    const Run r = run({QStringLiteral("--xlsx"), xlsx, QStringLiteral("--csv"), csv});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(xlsx));
    // A first digit from 1 to 9 rules out "rows: 0", with which two empty files would pass.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("rows: [1-9]")).match(r.out).hasMatch())
        << r.out.toStdString();
    QFile file(xlsx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("PK\x03\x04", 4)) << "a zip package";
    // Hidden entries are listed as well, so a temporary file with a leading dot would make the
    // count three.
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
}

TEST_F(CsvExport, TheCsvComesWithThePdfFromOneRequest)
{
    const QString csv = m_out.filePath(QStringLiteral("dia.csv"));
    const QString pdf = m_out.filePath(QStringLiteral("dia.pdf"));
    const Run r = run({QStringLiteral("--csv"), csv, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With a PDF asked for, the page count is printed beside the row count; the run with --csv
    // alone prints no "pages:" line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("pages: [1-9]")).match(r.out).hasMatch())
        << r.out.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("rows: [1-9]")).match(r.out).hasMatch())
        << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QFile::exists(csv));
}

} // namespace
