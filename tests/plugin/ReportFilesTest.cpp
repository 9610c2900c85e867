// r10host report's files: a failed write says why, exits 1 and leaves the old file as it was,
// with no temporary file beside it; a request that cannot be meant is refused before any run.

#include "../FileFaults.h"
#include "../session/DemoHost.h"
#include "HostRun.h"

#include <QTemporaryDir>
#include <optional>
#include <sys/stat.h>

using namespace filefaults;

namespace {

// Runs r10host's report command as a child process and judges it by its exit code, its two output
// streams and what is left in a temporary folder. The fixture builds the command line against the
// demo database and passes it on with the role password in the environment. The tests go from a
// good run that replaces old files, through writes made to fail, to requests refused before
// output. Comparing folder listings before and after shows both lost files and leftovers.
const QByteArray kOld = QByteArrayLiteral("the good old file\n");

class ReportFiles : public DemoHostTest
{
protected:
    // The extra options go after the date, behind the report command. An empty user selects the
    // demo user, so this helper can't send an empty user name.
    QStringList report(const QString &date, const QStringList &more, const QString &user = QString()) const
    {
        return QStringList{QStringLiteral("--server"),
                           QStringLiteral("sqlite:") + databasePath(),
                           QStringLiteral("--user"),
                           user.isEmpty() ? QString::fromLatin1(kUser) : user,
                           QStringLiteral("--password"),
                           QString::fromLatin1(kPassword),
                           QStringLiteral("--company"),
                           QStringLiteral("1"),
                           QStringLiteral("report"),
                           QStringLiteral("--date"),
                           date} +
               more;
    }
    // The inChild function reaches only the new process, so a limit or a dropped capability set
    // there doesn't hold for the tests that follow.
    HostRun run(const QStringList &args, const std::function<void()> &inChild = {}) const
    {
        return runHost(args, hostEnvironment(kRolePassword), inChild);
    }
    static QString day() { return QStringLiteral("23/01/2025"); }
};

TEST_F(ReportFiles, EveryOutputReplacesItsOldFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    // Kept in sorted order, because the list is also compared with the folder listing at the end.
    const QStringList names = {QStringLiteral("r.json"), QStringLiteral("r.pdf"), QStringLiteral("r.png")};
    for (const QString &name : names)
        write(dir.filePath(name), kOld);
    const HostRun r = run(report(day(), {QStringLiteral("--pdf"), dir.filePath(QStringLiteral("r.pdf")),
                                         QStringLiteral("--dump"), dir.filePath(QStringLiteral("r.json")),
                                         QStringLiteral("--png"), dir.filePath(QStringLiteral("r.png"))}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("pages: "))) << r.out.toStdString();
    // The old text starts with none of these three signatures, so a match proves that the file was
    // replaced and holds the right format.
    EXPECT_TRUE(contentOf(dir.filePath(QStringLiteral("r.pdf"))).startsWith("%PDF-"));
    EXPECT_TRUE(contentOf(dir.filePath(QStringLiteral("r.json"))).startsWith("{\"pages\":"));
    EXPECT_TRUE(contentOf(dir.filePath(QStringLiteral("r.png"))).startsWith("\x89PNG"));
    EXPECT_EQ(entriesOf(dir.path()), names);
}

struct Writer
{
    const char *option;
    const char *name;
};

// One way for a write to fail, crossed with each writer: three writers and four faults give twelve
// runs.
struct Fault
{
    const char *what;
    // Prepares the folder; returns the path to give the writer.
    std::function<QString(const QString &folder, const QString &name)> target;
    // Empty when the target alone causes the failure, as with the full device.
    std::function<void()> inChild;
    QString reason; // expected in the message
    // False for the device, which has no old contents to compare.
    bool keepsOldFile;
};

TEST_F(ReportFiles, AFailedWriteExitsOneSaysWhyAndLeavesTheOldFile)
{
    // Root passes over permission bits, so the read-only folder would not stop the write unless
    // the child can give up that power.
    if (!permissionBitsCanHoldInChild())
        GTEST_SKIP() << "running as root without the capability to give up permission overrides";
    const Writer writers[] = {{"--pdf", "r.pdf"}, {"--dump", "r.json"}, {"--png", "r.png"}};
    // The last fault's function holds a reference to this string, so it must outlive the list of
    // faults.
    const QString database = databasePath();
    const std::vector<Fault> faults = {
        {"full device",
         [](const QString &, const QString &) -> QString { return QStringLiteral("/dev/full"); },
         {},
         QStringLiteral("No space left on device"),
         false},
        {"file-size limit",
         [](const QString &folder, const QString &name) -> QString {
             // The old file is written by the test process, which the limit of 4096 bytes set in
             // the child doesn't touch.
             write(folder + QLatin1Char('/') + name, kOld);
             return folder + QLatin1Char('/') + name;
         },
         [] { limitFileSizeInChild(4096); }, QStringLiteral("File too large"), true},
        {"read-only folder",
         [](const QString &folder, const QString &name) -> QString {
             write(folder + QLatin1Char('/') + name, kOld);
             // Mode 0555 takes away the right to create or rename entries in the folder. It must
             // come after the old file is written, or that write could fail too.
             chmod(QFile::encodeName(folder).constData(), 0555);
             return folder + QLatin1Char('/') + name;
         },
         // Qt's own wording of this reason, in the library's Portuguese.
         [] { permissionBitsHoldInChild(); }, QStringLiteral("Permissão negada"), true},
        {"the database being read",
         [&database](const QString &, const QString &) -> QString { return database; },
         {},
         database + QStringLiteral("', which is being read"),
         true},
    };
    const QByteArray databaseBefore = contentOf(database);
    for (const Writer &w : writers) {
        for (const Fault &f : faults) {
            SCOPED_TRACE(std::string(w.option) + ", " + f.what);
            QTemporaryDir dir;
            // Called before the two snapshots below, so that the old file it creates counts as
            // part of the state to be kept.
            const QString target = f.target(dir.path(), QString::fromLatin1(w.name));
            const QByteArray before = contentOf(target);
            const QStringList entries = entriesOf(dir.path());
            const HostRun r = run(report(day(), {QString::fromLatin1(w.option), target}), f.inChild);
            // Gives the folder its write permission back, without which the temporary folder could
            // not be removed with its contents. It is harmless for the other faults.
            chmod(QFile::encodeName(dir.path()).constData(), 0700);
            EXPECT_EQ(r.status, QProcess::NormalExit);
            EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
            // The message must name the path as well as the reason, so that the user knows which
            // output failed.
            EXPECT_TRUE(r.err.contains(target)) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(f.reason)) << r.err.toStdString();
            EXPECT_EQ(r.err.count(QStringLiteral("r10host: ")), 1) << "one message: " << r.err.toStdString();
            // The page count is what a successful run prints; it must not appear beside an error.
            EXPECT_FALSE(r.out.contains(QStringLiteral("pages:"))) << r.out.toStdString();
            if (f.keepsOldFile) {
                EXPECT_EQ(contentOf(target), before) << "the old file is byte for byte as it was";
            }
            EXPECT_EQ(entriesOf(dir.path()), entries) << "no temporary file is left";
        }
    }
    // Looks at the database once more after all twelve runs, including those where it was only the
    // source of the report.
    EXPECT_EQ(contentOf(database), databaseBefore);
}

// The two options spell one path differently, with and without "/./", and the file doesn't exist
// yet. The empty folder afterwards shows that neither writer had begun.
TEST_F(ReportFiles, OutputsThatAreOneFileAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString same = dir.filePath(QStringLiteral("r.out"));
    const HostRun r = run(report(day(), {QStringLiteral("--pdf"), same, QStringLiteral("--dump"),
                                         dir.path() + QStringLiteral("/./r.out")}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("they are the same file"))) << r.err.toStdString();
    EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

// A request and how it must end. In the cases below, exit 2 goes with control characters, exit 1
// with dates out of range, and exit 3 with dates that are accepted but have no records.
struct RequestCase
{
    const char *what;
    QString date;
    QStringList more;
    int exitCode;
    const char *message; // in stderr, or stdout for exit 3
    // Last and with a default, so that a case names a user only when the user is what it tests.
    QString user = QString();
};

TEST_F(ReportFiles, ValuesWithControlCharactersAndDatesOutsideTheRangeAreRefused)
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("r.json"));
    // Where a file would appear if the text after a line break were taken as a setting of its own.
    // The check for an empty folder covers this name as well as the dump.
    const QString injected = dir.filePath(QStringLiteral("x.pdf"));
    // Both ends belong to the range: 31/12/1899 is refused, while 01/01/1900 gets as far as the
    // search and ends with exit 3.
    const QString range = QStringLiteral("fora do intervalo aceito: 01/01/1900 a 31/12/2099");
    const QStringList out = {QStringLiteral("--dump"), dump};
    const std::vector<RequestCase> cases = {
        {"CR LF adding a line", day(), out + QStringList{"--habilitacao", "UE\r\nPDF=" + injected}, 2,
         "U+000D"},
        {"LF alone", day(), out + QStringList{"--lote", "1\nPDF=" + injected}, 2, "U+000A"},
        {"a tab", day(), out + QStringList{"--camara", "1\t2"}, 2, "U+0009"},
        {"an escape in a file name", day(), QStringList{"--pdf", dir.filePath("a\x1b.pdf")}, 2, "U+001B"},
        {"a line break in the user", day(), out, 2, "U+000A", QStringLiteral("ana\nDEFAULT COMPANY=2")},
        {"a line break in the date", day() + QStringLiteral("\nPDF=") + injected, out, 2, "U+000A"},
        {"the year 1700", QStringLiteral("01/01/1700"), out, 1, "01/01/1700 fora do intervalo"},
        {"the year 1", QStringLiteral("01/01/0001"), out, 1, "fora do intervalo"},
        {"a negative year", QStringLiteral("15/12/-2026"), out, 1, "fora do intervalo"},
        {"the day before the range", QStringLiteral("31/12/1899"), out, 1, "31/12/1899 fora do intervalo"},
        {"the day after the range", QStringLiteral("01/01/2100"), out, 1, "01/01/2100 fora do intervalo"},
        {"the range's first day", QStringLiteral("01/01/1900"), out, 3, "Nenhum"},
        {"the range's last day", QStringLiteral("31/12/2099"), out, 3, "Nenhum"},
    };
    for (const RequestCase &c : cases) {
        SCOPED_TRACE(c.what);
        // For a value holding CR LF the message is expected to name U+000D, the first of the two
        // characters; with LF alone it is U+000A.
        const HostRun r = run(report(c.date, c.more, c.user));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        // Finding nothing is reported on standard output, unlike the refusals, which go to
        // standard error.
        const QString &text = c.exitCode == 3 ? r.out : r.err;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.message))) << text.toStdString();
        // A refused date must also be told the accepted limits; the case's own message may hold
        // only the first words.
        if (c.exitCode == 1) {
            EXPECT_TRUE(text.contains(range)) << text.toStdString();
        }
        // Holds for the accepted dates too: a report without records creates no dump file.
        EXPECT_TRUE(entriesOf(dir.path()).isEmpty()) << "nothing written: " << r.out.toStdString();
    }
}

} // namespace
