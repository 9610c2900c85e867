// r10host demo-db's target: written only over a database or onto a new name, replaced only when
// complete, and never leaving its temporary file behind, not even when interrupted.

#include "HostRun.h"
#include "gen/SqliteUtil.h"
#include "tests/FileFaults.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace filefaults;

namespace {

// Arguments for one demo-db run. The default head of 1 keeps a run short; the interruption test
// passes 10000 so that there is time to stop it.
QStringList demoDb(const QString &path, const char *head = "1")
{
    return {QStringLiteral("demo-db"),         path,
            QStringLiteral("--head"),          QString::fromLatin1(head),
            QStringLiteral("--date"),          QStringLiteral("2025-01-23"),
            QStringLiteral("--user"),          QStringLiteral("ana"),
            QStringLiteral("--password"),      QStringLiteral("ana-senha"),
            QStringLiteral("--role-password"), QStringLiteral("Papel_2024")};
}

HostRun run(const QStringList &args, const std::function<void()> &inChild = {})
{
    return runHost(args, hostEnvironment("Papel_2024"), inChild);
}

// A database made once, to stand as the good old file the faults must leave alone.
const QByteArray &oldDatabase()
{
    // A static local, so the command runs on the first call only and later comparisons use the
    // same bytes. The content is kept, not the path, because the folder is removed when the lambda
    // returns.
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.db"));
        const HostRun r = run(demoDb(path));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return contentOf(path);
    }();
    return bytes;
}

struct TargetCase
{
    const char *what;
    // Creates the target inside the folder where it needs one and returns its path, so calling it
    // changes the folder.
    std::function<QString(const QString &folder)> target;
    const char *message;
};

TEST(DemoDbCommand, WritesOnlyOverADatabaseOrOntoANewName)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("keep.txt"));
    // The cases share one folder and their files pile up in it. The link points at keep.txt, which
    // has to be written before the loop.
    const std::vector<TargetCase> cases = {
        {"a device", [](const QString &) -> QString { return QStringLiteral("/dev/null"); },
         "it is a device or a pipe"},
        {"the full device", [](const QString &) -> QString { return QStringLiteral("/dev/full"); },
         "it is a device or a pipe"},
        {"a folder", [](const QString &folder) -> QString { return folder; }, "it is a folder"},
        {"a symbolic link",
         [kept](const QString &folder) -> QString {
             const QString link = folder + QStringLiteral("/link.db");
             QFile::link(kept, link);
             return link;
         },
         "it is a symbolic link"},
        {"a document",
         [](const QString &folder) -> QString {
             const QString pdf = folder + QStringLiteral("/report.pdf");
             write(pdf, "%PDF-1.4 the report\n");
             return pdf;
         },
         "it is not an SQLite database"},
    };
    write(kept, "kept\n");
    for (const TargetCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.target(dir.path());
        // Devices and folders are not read: /dev/full would supply zeros without end. isFile
        // follows links, so for the link this is the content of keep.txt.
        const QByteArray before = QFileInfo(target).isFile() ? contentOf(target) : QByteArray();
        // Taken after the target was made, so only what the run itself adds can differ.
        const QStringList entries = entriesOf(dir.path());
        const HostRun r = run(demoDb(target));
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(target)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(entriesOf(dir.path()), entries) << "nothing new in the folder";
        if (QFileInfo(target).isFile()) {
            EXPECT_EQ(contentOf(target), before);
        }
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
    // Renaming a finished file onto the path would have left a regular file where the device was.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile()) << "the device is still a device";
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.db"))).isSymLink());
    EXPECT_EQ(contentOf(kept), "kept\n");

    // An empty file and an older database are replaced.
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    write(empty, QByteArray());
    // The first pass replaces the zero-byte file, the second the database the first pass made.
    for (int i = 0; i < 2; ++i) {
        const HostRun r = run(demoDb(empty));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(contentOf(empty).startsWith("SQLite format 3"));
    }
}

TEST(DemoDbCommand, AnInterruptedRunRemovesItsTemporaryFile)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        write(path, oldDatabase());
        QProcess p;
        p.setProcessEnvironment(hostEnvironment("Papel_2024"));
        p.setChildProcessModifier([] {
            // An ignored signal stays ignored across exec, and then the run would never be ended
            // by it. The modifier runs in the child between fork and exec.
            std::signal(SIGINT, SIG_DFL); // whatever this test's own parent ignores
            std::signal(SIGTERM, SIG_DFL);
        });
        p.start(QStringLiteral(R10HOST_PATH), demoDb(path, "10000"));
        ASSERT_TRUE(p.waitForStarted());
        // The name ends in the process id, which is known only once the process has started. Until
        // the file exists its size reads as 0, so the loop goes on waiting.
        const QString partial = path + QStringLiteral(".partial-%1").arg(p.processId());
        // Interrupted once its temporary file holds data.
        while (p.state() == QProcess::Running && QFileInfo(partial).size() < 1024 * 1024)
            QThread::msleep(5);
        ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be interrupted";
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        // A run that caught the signal and left with an exit code would report NormalExit.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        EXPECT_EQ(contentOf(path), oldDatabase());
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("demo.db")});
    }
}

TEST(DemoDbCommand, TemporaryFilesOfRunsThatDiedAreSwept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    const PartialFiles partial = partialFilesOf(QStringLiteral("demo.db"));
    // Without the id of a dead process the test would prove nothing about sweeping.
    ASSERT_GT(partial.deadPid, 0);
    write(dir.filePath(partial.dead), "left by a run that died");
    write(dir.filePath(partial.live), "a run still going");
    const HostRun r = run(demoDb(path));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Only the dead run's file goes; the other may still be in use by its writer.
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("demo.db"), partial.live}));
}

// A writer that dies in the middle leaves its companion files beside the database, as a process
// killed mid-transaction does: a hot rollback journal, or a WAL holding commits not yet
// checkpointed. Runs in a child that ends without closing anything.
void dieWriting(const QString &path, bool wal)
{
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // With automatic checkpoints off, the commits stay in the WAL. With a cache of two pages,
        // the open transaction has to spill into the database file, which makes its journal hot.
        const char *setUp = wal ? "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                : "PRAGMA cache_size = 2;";
        // 400 rows of 4000 random bytes, about 1.6 MB, far more than two pages can hold.
        const char *fill = "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                           "FROM n WHERE i < 400) INSERT INTO filler SELECT randomblob(4000) FROM n;";
        sqlite3_exec(db, setUp, nullptr, nullptr, nullptr);
        // WAL: committed, never checkpointed. Rollback: pages spilled into the file mid-transaction.
        sqlite3_exec(db, wal ? fill : "BEGIN", nullptr, nullptr, nullptr);
        if (!wal)
            sqlite3_exec(db, fill, nullptr, nullptr, nullptr);
        // Closing the connection would roll the transaction back or checkpoint the WAL, and remove
        // the companion. _exit also skips the exit handlers inherited from the test process.
        _exit(0);
    }
    // Once the child is reaped its file locks are gone and its files no longer change.
    waitpid(child, nullptr, 0);
}

// Folds two checks into one string: "ok" means a sound database without the filler table, while a
// sound one that took in the old writer's WAL reads "ok (the old data)".
QString integrityOf(const QString &path)
{
    r10::hostdb::SqliteDb db = r10::hostdb::openDatabase(path, SQLITE_OPEN_READONLY);
    r10::hostdb::Statement check(db.get(), QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (check.step())
        lines << check.text(0);
    r10::hostdb::Statement filler(db.get(),
                                  QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'filler'"));
    filler.step();
    return lines.join(QLatin1Char('\n')) + (filler.integer(0) ? QStringLiteral(" (the old data)") : QString());
}

// SQLite finds a journal or WAL by the database's name, so one left beside a newly renamed
// database would be taken for its own and applied to it.
TEST(DemoDbCommand, CompanionsLeftByAWriterThatDiedAreNotRolledOntoTheNewDatabase)
{
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "a WAL with commits" : "a hot journal");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        write(path, oldDatabase());
        dieWriting(path, wal);
        const QString companion = path + QLatin1String(wal ? "-wal" : "-journal");
        // Without a companion file the rest would pass while testing nothing.
        ASSERT_GT(QFileInfo(companion).size(), 0) << "the writer left its " << companion.toStdString();

        const HostRun r = run(demoDb(path));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(integrityOf(path), QStringLiteral("ok"));
        const HostRun summary = run({QStringLiteral("summary"), path});
        EXPECT_EQ(summary.exitCode, 0) << summary.err.toStdString();
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("demo.db")});
    }
}

TEST(DemoDbCommand, TheNewDatabaseKeepsTheOldFilesPermissions)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        write(path, oldDatabase());
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
        struct stat old = {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &old), 0);
        // Under this umask an ordinary new file gets 0666 less 022, that is 0644, which is neither
        // of the two modes tried; a match must come from the old file.
        const HostRun r = run(demoDb(path), [] { umask(022); });
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        struct stat st = {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type and keeps the permission bits with set-id and sticky.
        EXPECT_EQ(st.st_mode & 07777, mode);
        // The old file exists until the rename, so the new one cannot have its inode number; equal
        // numbers would mean it was overwritten in place.
        EXPECT_NE(st.st_ino, old.st_ino) << "a new file was renamed into place";
    }
}

} // namespace
