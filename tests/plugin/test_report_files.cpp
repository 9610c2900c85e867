// r10host report's files: replaced whole, together or not at all, with no temporary file beside
// them; a request that cannot be meant is refused before any run. (A failed write of each
// output: test_failed_writes.cpp.)

#include "HostRun.h"
#include "tests/FileFaults.h"
#include "tests/PdfProbe.h"
#include "tests/session/DemoHost.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <map>

using namespace filefaults;

namespace {

// Seeded into files before a run. It resembles none of the output formats, so an untouched file
// can be told from a replaced one by comparing bytes.
const QByteArray kOld = QByteArrayLiteral("the good old file\n");

// Builds r10host command lines for the demo database and runs them in a child process. The tests
// then judge the exit code, the two output streams and what the temporary folder holds.
class ReportFiles : public DemoHostTest
{
protected:
    // The caller's options go after the date, so they belong to the report command. An empty user
    // selects the demo user; the refusal tests pass another one to put a line break into that
    // value.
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
    HostRun run(const QStringList &args, const std::function<void()> &inChild = {},
                const std::map<QString, QString> &more = {}) const
    {
        // The case's variables are inserted after the common ones, so a variable of the same name
        // takes the case's value. The sanitizer block below depends on this order, since it looks
        // for an LD_PRELOAD that a case may just have added.
        QProcessEnvironment env = hostEnvironment(kRolePassword);
        for (const auto &[name, value] : more)
            env.insert(name, value);
#if defined(__SANITIZE_ADDRESS__)
        // The fault shim is preloaded ahead of the sanitizers' runtime, which r10host also links.
        if (env.contains(QStringLiteral("LD_PRELOAD")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
#endif
        return runHost(args, env, inChild);
    }
    static QString day() { return QStringLiteral("23/01/2025"); }
};

TEST_F(ReportFiles, EveryOutputReplacesItsOldFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    // Listed in sorted order, because the comparison with entriesOf at the end is sensitive to
    // order.
    const QStringList names = {QStringLiteral("r.json"), QStringLiteral("r.pdf"), QStringLiteral("r.png")};
    for (const QString &name : names)
        write(dir.filePath(name), kOld);
    const HostRun r = run(report(day(), {QStringLiteral("--pdf"), dir.filePath(QStringLiteral("r.pdf")),
                                         QStringLiteral("--dump"), dir.filePath(QStringLiteral("r.json")),
                                         QStringLiteral("--png"), dir.filePath(QStringLiteral("r.png"))}));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("pages: "))) << r.out.toStdString();
    // Each format is recognised by its opening bytes. That is enough to show that the old text is
    // gone and that no output landed under another one's name.
    EXPECT_TRUE(contentOf(dir.filePath(QStringLiteral("r.pdf"))).startsWith("%PDF-"));
    EXPECT_TRUE(contentOf(dir.filePath(QStringLiteral("r.json"))).startsWith("{\"pages\":"));
    EXPECT_TRUE(contentOf(dir.filePath(QStringLiteral("r.png"))).startsWith("\x89PNG"));
    EXPECT_EQ(entriesOf(dir.path()), names);
}

TEST_F(ReportFiles, OutputsThatAreOneFileAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    // The two spellings differ as strings, r.out against ./r.out in the same folder, so comparing
    // the arguments as typed would miss the clash. Neither file exists yet, which means the check
    // cannot rely on looking up an existing file, and an empty folder afterwards proves that
    // nothing was created.
    const QString same = dir.filePath(QStringLiteral("r.out"));
    const HostRun r = run(report(day(), {QStringLiteral("--pdf"), same, QStringLiteral("--dump"),
                                         dir.path() + QStringLiteral("/./r.out")}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("they are the same file"))) << r.err.toStdString();
    EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

// One way to make a replacement fail, expressed as extra environment variables for the child
// process.
struct SetCase
{
    const char *what;
    std::map<QString, QString> environment;
};

// A run's outputs are replaced together or not at all: one that cannot be renamed into place
// puts back every one already replaced, with or without hard links for the backups.
TEST_F(ReportFiles, AnOutputThatCannotBeReplacedLeavesEveryOutputOfTheRunAsItWas)
{
    // The shim is preloaded into r10host and steered by the R10_FAIL_ variables, so the failure
    // happens inside the real program. Both cases fail the rename onto last.csv; the second also
    // makes hard links fail, which forces the backups to be made in another way.
    const QString shim = QStringLiteral(R10_FAULT_SHIM);
    const std::vector<SetCase> cases = {
        {"the last rename fails", {{"LD_PRELOAD", shim}, {"R10_FAIL_RENAME_ONTO", "last.csv"}}},
        {"the last rename fails, no hard links",
         {{"LD_PRELOAD", shim}, {"R10_FAIL_RENAME_ONTO", "last.csv"}, {"R10_FAIL_LINK", "1"}}},
    };
    for (const SetCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QStringList names = {QStringLiteral("keep.json"), QStringLiteral("keep.pdf"), QStringLiteral("keep.png"),
                                   QStringLiteral("last.csv")};
        // Each file holds its own name after the common text, keep.pdf for instance ending in
        // "keep.pdf". A backup put back under the wrong name would therefore show up in the
        // comparison below.
        for (const QString &name : names)
            write(dir.filePath(name), kOld + name.toUtf8());
        const HostRun r = run(report(day(), {"--pdf", dir.filePath("keep.pdf"), "--dump", dir.filePath("keep.json"),
                                             "--png", dir.filePath("keep.png"), "--csv", dir.filePath("last.csv")}),
                              {}, c.environment);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        // This is the system's text for EBUSY. The message must also carry the path of the output
        // that failed, so that the user knows which of the four to look at.
        EXPECT_TRUE(r.err.contains(QStringLiteral("Device or resource busy"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(dir.filePath("last.csv"))) << r.err.toStdString();
        for (const QString &name : names)
            EXPECT_EQ(contentOf(dir.filePath(name)), kOld + name.toUtf8()) << name.toStdString();
        EXPECT_EQ(entriesOf(dir.path()), names) << "no temporary file or backup is left";
    }
}

struct NameCase
{
    const char *what;
    QString name;
};

// Names of 249 to 255 bytes are replaced like any other; blanks are part of a name, never trimmed.
TEST_F(ReportFiles, EveryNameTheSystemTakesIsWrittenAsTyped)
{
    // The stems are sized so that the four bytes of ".csv" complete the length: 246 + 4 = 250 and
    // 251 + 4 = 255. Linux file systems commonly stop at 255 bytes, so a temporary name formed by
    // adding a suffix to the target's name would be too long here. The blanks beyond ASCII are
    // there because a Unicode-aware trim would remove them too.
    const std::vector<NameCase> cases = {
        {"250 bytes", QString(246, QLatin1Char('a')) + QStringLiteral(".csv")},
        {"255 bytes", QString(251, QLatin1Char('b')) + QStringLiteral(".csv")},
        {"a leading blank", QStringLiteral(" keep.csv")},
        {"a trailing blank", QStringLiteral("keep.csv ")},
        {"a trailing no-break space", QStringLiteral("keep.csv") + QChar(0x00A0)},
        {"a trailing ideographic space", QStringLiteral("keep.csv") + QChar(0x3000)},
        {"a trailing line separator", QStringLiteral("keep.csv") + QChar(0x2028)},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // This neighbour is what a trimmed name would hit: "keep.csv " without its blank is
        // keep.csv. Its content must survive both passes.
        write(dir.filePath(QStringLiteral("keep.csv")), kOld);
        const QString target = dir.filePath(c.name);
        for (int i = 0; i < 2; ++i) { // created, then replaced
            const HostRun r = run(report(day(), {QStringLiteral("--csv"), target}));
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(target)) << "printed as typed: " << r.out.toStdString();
            EXPECT_TRUE(contentOf(target).startsWith("\xEF\xBB\xBF")) << "the CSV";
        }
        EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("keep.csv"))), kOld) << "an unrelated file";
        // Sorted at run time because the position of the target varies: the long names and the one
        // with a leading blank come before keep.csv, those with a trailing character come after
        // it.
        QStringList expected = {QStringLiteral("keep.csv"), c.name};
        expected.sort();
        EXPECT_EQ(entriesOf(dir.path()), expected);
    }
}

TEST_F(ReportFiles, ADanglingLinkIsTheFileItWouldCreate)
{
    QTemporaryDir dir;
    // The link's target is relative, so it is resolved from the link's own folder and means tn.csv
    // beside it. That file does not exist yet, and the clash with --csv has to be found all the
    // same.
    ASSERT_TRUE(QFile::link(QStringLiteral("tn.csv"), dir.filePath(QStringLiteral("dl"))));
    const HostRun r = run(report(day(), {QStringLiteral("--pdf"), dir.filePath(QStringLiteral("dl")),
                                         QStringLiteral("--csv"), dir.filePath(QStringLiteral("tn.csv"))}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("they are the same file"))) << r.err.toStdString();
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("dl")});

    // Alone, it is written: the link then names the new file.
    const HostRun alone = run(report(day(), {QStringLiteral("--pdf"), dir.filePath(QStringLiteral("dl"))}));
    EXPECT_EQ(alone.exitCode, 0) << alone.err.toStdString();
    EXPECT_TRUE(contentOf(dir.filePath(QStringLiteral("tn.csv"))).startsWith("%PDF-"));
    // Renaming a finished file onto dl would replace the link itself. The link must survive, with
    // the content arriving at the name it points to.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("dl"))).isSymLink());
}

// Standard output sent to a file is written through the descriptor, in place: ">>" appends.
TEST_F(ReportFiles, ANameOfAnOpenDescriptorIsWrittenThroughIt)
{
    // Three names for descriptor 1 of the process that opens them. Replacing by rename makes no
    // sense for such a name, so these outputs need a path of their own.
    for (const char *name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("log.txt"));
        write(log, kOld);
        // Started directly and not through run(), because standard output has to go to a file here
        // instead of being collected.
        QProcess p;
        p.setProcessEnvironment(hostEnvironment(kRolePassword));
        // The descriptor is opened for appending, as a shell does for ">>". Were the log opened
        // again by name and truncated, the old line would be lost.
        p.setStandardOutputFile(log, QIODevice::Append);
        p.start(QStringLiteral(R10HOST_PATH), report(day(), {QStringLiteral("--csv"), QString::fromLatin1(name)}));
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QByteArray written = contentOf(log);
        EXPECT_TRUE(written.startsWith(kOld)) << "the old lines stay";
        // The literal is split after the byte order mark on purpose: a hex escape takes as many
        // hex digits as follow, so "\xBFDa" would swallow the D and the a. The text is searched
        // for and not matched whole, because the lines the host prints go to the same log.
        EXPECT_TRUE(written.contains("\xEF\xBB\xBF" "Data do Abate;")) << "the CSV follows them";
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("log.txt")});
    }
}

// Interrupted, a run removes its temporary files; killed, it cannot, and the next run in that
// folder sweeps what it left.
TEST_F(ReportFiles, TemporaryFilesGoWithAnInterruptionOrAtTheNextRun)
{
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("big.pdf"));
        write(pdf, kOld);
        QProcess p;
        p.setProcessEnvironment(hostEnvironment(kRolePassword));
        // Runs in the child before r10host starts. An ignored signal stays ignored across exec, so
        // if the test itself was started with SIGINT ignored, as a background job can be, the run
        // would inherit that. Resetting to the default makes the outcome independent of how the
        // test was launched.
        p.setChildProcessModifier([] {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
        });
        p.start(QStringLiteral(R10HOST_PATH), report(day(), {QStringLiteral("--pdf"), pdf}));
        ASSERT_TRUE(p.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // The folder starts with big.pdf alone, so a second entry means that the temporary file
        // exists and the run is in the middle of its work. Signalling earlier would test nothing.
        // The loop also stops when the process ends or after 60 seconds.
        while (p.state() == QProcess::Running && entriesOf(dir.path()).size() < 2 && waited.elapsed() < 60000)
            QThread::msleep(2);
        ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be interrupted";
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        // Even when it has cleaned up, the run must end by the signal and not with an ordinary
        // exit code, so that whoever started it can see that it was interrupted.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(contentOf(pdf), kOld);
        if (signal == SIGKILL) {
            ASSERT_EQ(entriesOf(dir.path()).size(), 2) << "a killed run leaves its temporary file";
            // The next run writes r.csv, not big.pdf, so the sweep has to find leftovers of other
            // outputs in the folder and not just those of its own target. The old big.pdf must
            // stay.
            const HostRun next = run(report(day(), {QStringLiteral("--csv"), dir.filePath(QStringLiteral("r.csv"))}));
            EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
            EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("big.pdf"), QStringLiteral("r.csv")}));
        } else {
            EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("big.pdf")});
        }
    }
}

// One request and how it must end. In these cases exit 2 is a refused value or option, 1 a date
// outside the range, and 3 an accepted date for which nothing is found. A case that leaves out the
// user gets the demo user through report().
struct RequestCase
{
    const char *what;
    QString date;
    QStringList more;
    int exitCode;
    const char *message; // in stderr, or stdout for exit 3
    QString user = QString();
};

TEST_F(ReportFiles, ThePdfIsInTheArchiveFormUnlessThePlainOneIsAsked)
{
    if (!pdfprobe::toolsPresent())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // The expected value tells whether the PDF carries a metadata stream. Without an option the
    // answer must be the same as for A-1b, which pins the default; 1.4 is the form without it.
    // Title, author and embedded fonts are required of all three.
    const std::pair<QStringList, const char *> cases[] = {
        {{}, "yes"}, {{"--pdf-version", "1.4"}, "no"}, {{"--pdf-version", "A-1b"}, "yes"}};
    for (const auto &[version, metadata] : cases) {
        SCOPED_TRACE(version.join(QLatin1Char(' ')).toStdString());
        const HostRun r = run(report(day(), QStringList{QStringLiteral("--pdf"), pdf} + version));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const pdfprobe::Probe p = pdfprobe::probe(pdf);
        EXPECT_EQ(p.info.value(QStringLiteral("Metadata Stream")), QString::fromLatin1(metadata));
        EXPECT_EQ(p.info.value(QStringLiteral("Title")),
                  QStringLiteral("R10 - Registro de pH em Meias Carcaças - 23/01/2025"));
        EXPECT_EQ(p.info.value(QStringLiteral("Author")), QString::fromLatin1(kUser));
        EXPECT_EQ(p.fontsNotEmbedded, QStringList());
    }
}

TEST_F(ReportFiles, ValuesWithControlCharactersAndDatesOutsideTheRangeAreRefused)
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("r.json"));
    // No case expects this file. It is the target of the smuggled "PDF=" lines: if a value's line
    // break were passed on, the rest of the value could be read as a setting of its own and x.pdf
    // would appear.
    const QString injected = dir.filePath(QStringLiteral("x.pdf"));
    const QString range = QStringLiteral("fora do intervalo aceito: 01/01/1900 a 31/12/2099");
    const QStringList out = {QStringLiteral("--dump"), dump};
    // For "UE\r\nPDF=..." the message must name U+000D, the first of the two control characters.
    // The dates test both edges: 31/12/1899 and 01/01/2100 are refused with exit 1, while
    // 01/01/1900 and 31/12/2099 are accepted and end with exit 3 because there is nothing to
    // report.
    const std::vector<RequestCase> cases = {
        {"CR LF adding a line", day(), out + QStringList{"--habilitacao", "UE\r\nPDF=" + injected}, 2,
         "U+000D"},
        {"LF alone", day(), out + QStringList{"--lote", "1\nPDF=" + injected}, 2, "U+000A"},
        {"a tab", day(), out + QStringList{"--camara", "1\t2"}, 2, "U+0009"},
        {"an escape in a file name", day(), QStringList{"--pdf", dir.filePath("a\x1b.pdf")}, 2, "U+001B"},
        {"a line break in the user", day(), out, 2, "U+000A", QStringLiteral("ana\nDEFAULT COMPANY=2")},
        {"a line break in the date", day() + QStringLiteral("\nPDF=") + injected, out, 2, "U+000A"},
        {"a PDF version the product does not write", day(),
         QStringList{"--pdf", injected, "--pdf-version", "1.7"}, 2,
         "--pdf-version takes A-1b or 1.4, not '1.7'"},
        {"a PDF version without a PDF", day(), out + QStringList{"--pdf-version", "1.4"}, 2,
         "--pdf-version needs --pdf"},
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
        const HostRun r = run(report(c.date, c.more, c.user));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        // Finding nothing is an answer and not an error, so its text is expected on standard
        // output; the refusals go to standard error.
        const QString &text = c.exitCode == 3 ? r.out : r.err;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.message))) << text.toStdString();
        // Some date cases give just a fragment as their message, so the full text with both limits
        // is checked here for all of them.
        if (c.exitCode == 1) {
            EXPECT_TRUE(text.contains(range)) << text.toStdString();
        }
        // The folder is shared by all cases and must be empty after each, including the accepted
        // dates: a report without data leaves no file either.
        EXPECT_TRUE(entriesOf(dir.path()).isEmpty()) << "nothing written: " << r.out.toStdString();
    }
}

} // namespace
