// Files written whole or not at all: the old file stays as it was on every failure, and no
// temporary file is left behind. (Each way a write fails: tests/plugin/test_failed_writes.cpp.)

#include "errors/Errors.h"
#include "output/AtomicFile.h"
#include "output/FilePaths.h"
#include "tests/FileFaults.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace r10::data;
using namespace filefaults;

namespace {

// Checks that output files are replaced whole, that clashing outputs are refused, and that
// finished or abandoned temporaries are moved or swept. Each test works in its own temporary
// folder, puts small known contents in place, runs one operation, then compares both the contents
// and the folder's full list of entries, so a stray file fails the test as surely as a wrong byte.
// Refusals arrive as exceptions, which one helper turns into text to be searched.
const QByteArray kOld = QByteArrayLiteral("the good old file\n");

QByteArray bigContent()
{
    return QByteArray(1 << 20, 'x'); // well past the write buffer and any limit below
}

// Writes in pieces of 1000 bytes: 1,048,576 bytes make 1048 full pieces and a last one of 576. As
// no write result is looked at, a failure can reach the caller only as an exception from
// AtomicFile.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    AtomicFile out(path);
    // Small pieces, as the PDF and JSON writers send them; their results are not checked.
    for (qsizetype at = 0; at < bytes.size(); at += 1000)
        out.device().write(bytes.constData() + at, std::min<qsizetype>(1000, bytes.size() - at));
    out.commit();
}

// An empty string means that nothing was thrown. Only r10::IOError is caught; another exception
// type passes through and fails the test.
QString errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const r10::IOError &e) {
        return e.message();
    }
    return QString();
}

TEST(AtomicFile, ReplacesTheOldFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    write(path, kOld);
    writeWhole(path, bigContent());
    EXPECT_EQ(contentOf(path), bigContent());
    // The whole listing is compared, so a temporary left under whatever name would show up here.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("out.bin")});

    // The same path through the code with no old file to replace.
    writeWhole(dir.filePath(QStringLiteral("new.bin")), "new");
    EXPECT_EQ(contentOf(dir.filePath(QStringLiteral("new.bin"))), "new");
}

TEST(AtomicFile, FollowsALinkWritesADeviceInPlaceAndRefusesAFolder)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.bin"));
    const QString link = dir.filePath(QStringLiteral("link.bin"));
    write(target, kOld);
    ASSERT_TRUE(QFile::link(target, link));
    writeWhole(link, "through the link");
    EXPECT_EQ(contentOf(target), "through the link");
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";

    // Moving a new file over the name would turn the device into a regular file, so the kind of
    // the path is checked after the write.
    writeWhole(QStringLiteral("/dev/null"), bigContent());
    EXPECT_EQ(pathKind(QStringLiteral("/dev/null"), false), PathKind::Stream) << "still the device";

    const QString message = errorOf([&] { writeWhole(dir.path(), "x"); });
    EXPECT_TRUE(message.contains(QStringLiteral("it is a folder"))) << message.toStdString();
    // The names stand in sorted order, as the comparison depends on order; the refused folder
    // write added nothing.
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("link.bin"), QStringLiteral("real.bin")}));
}

struct OutputsCase
{
    const char *what;
    QStringList outputs;
    QStringList inputs;
    const char *refusal; // nullptr: accepted
};

TEST(CheckOutputs, RefusesAnOutputThatIsAnotherOutputOrAFileBeingRead)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("host.db"));
    const QString a = dir.filePath(QStringLiteral("a.pdf"));
    write(db, kOld);
    write(a, kOld);
    ASSERT_TRUE(QFile::link(db, dir.filePath(QStringLiteral("db-link"))));
    // A hard link has no target to resolve: its path differs from the database's for good, and
    // only the identity of the file shows that they are one.
    ASSERT_EQ(
        ::link(QFile::encodeName(db).constData(), QFile::encodeName(dir.filePath("hard.db")).constData()), 0);
    // The relative target counts from the link's own folder, so writing through this link would
    // create new.csv beside it.
    ASSERT_TRUE(QFile::link(QStringLiteral("new.csv"), dir.filePath(QStringLiteral("dangling"))));
    ASSERT_TRUE(QFile::link(db + QStringLiteral("-wal"), dir.filePath(QStringLiteral("to-wal"))));
    // Leads to the same place as b.pdf in the folder. That file doesn't exist yet, so the two
    // spellings must be matched by path, not by file identity.
    const QString dotted = dir.path() + QStringLiteral("/./sub/../b.pdf");
    // The folder has to exist for the system to walk through "sub/..".
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const std::vector<OutputsCase> cases = {
        {"distinct files", {a, dir.filePath("b.pdf"), dir.filePath("c.png")}, {db}, nullptr},
        {"the database", {a, db}, {db}, "which is being read"},
        {"the database through a link", {dir.filePath("db-link")}, {db}, "which is being read"},
        {"the database under another name", {dir.filePath("hard.db")}, {db}, "which is being read"},
        {"one file twice", {a, a}, {db}, "they are the same file"},
        {"one new file spelt two ways", {dir.filePath("b.pdf"), dotted}, {db}, "they are the same file"},
        {"a device twice", {"/dev/null", "/dev/null"}, {db}, nullptr},
        {"the database's journal", {dir.filePath("host.db-journal")}, {db}, "the journal of the database"},
        {"the database's WAL", {dir.filePath("host.db-wal")}, {db}, "the WAL of the database"},
        {"the database's shared memory",
         {dir.filePath("host.db-shm")},
         {db},
         "the shared memory of the database"},
        {"the WAL beside the file the database's link names",
         {dir.filePath("host.db-wal")},
         {dir.filePath("db-link")},
         "the WAL of the database"},
        {"a dangling link and the file it would create",
         {dir.filePath("dangling"), dir.filePath("new.csv")},
         {db},
         "they are the same file"},
        {"a dangling link to the database's WAL", {dir.filePath("to-wal")}, {db}, "the WAL of the database"},
    };
    for (const OutputsCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Inputs are the files being read; the check gets only paths, and a refusal comes back as
        // message text.
        const QString message = errorOf([&] { checkOutputs(c.outputs, c.inputs); });
        if (!c.refusal) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        } else {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusal))) << message.toStdString();
        }
    }
    // Many cases name the database or an alias of it as an output, and the check must leave its
    // bytes alone.
    EXPECT_EQ(contentOf(db), kOld);
}

TEST(ReplaceFile, PutsTheNewFileUnderTheNameOrSaysWhyAndLeavesBoth)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("demo.db"));
    const QString partial = dir.filePath(QStringLiteral("demo.db.partial-1"));
    write(partial, "new");
    replaceFile(partial, target);
    EXPECT_EQ(contentOf(target), "new") << "a new name";
    write(partial, "newer");
    replaceFile(partial, target);
    EXPECT_EQ(contentOf(target), "newer") << "over the old file";
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("demo.db")});

    // Gone before the move, or a folder in the way: the system's reason, nothing changed.
    QString message = errorOf([&] { replaceFile(partial, target); });
    // The second move already took the partial file away, so the source is missing here.
    EXPECT_TRUE(message.contains(QStringLiteral("No such file"))) << message.toStdString();
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // A regular file can't be renamed onto a folder. The source is the good file itself, which
    // must survive the failed move.
    message = errorOf([&] { replaceFile(target, folder); });
    EXPECT_TRUE(message.contains(QStringLiteral("Cannot move '%1' to '%2'").arg(target, folder)))
        << message.toStdString();
    EXPECT_EQ(contentOf(target), "newer");
}

TEST(StaleTemporaries, OnlyThoseOfProcessesThatAreGoneAreSwept)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("demo.db"));
    const PartialFiles partial = partialFilesOf(QStringLiteral("demo.db"));
    // Without a real process number the name of the dead temporary would prove nothing.
    ASSERT_GT(partial.deadPid, 0);
    // Four names the sweep must spare: the target, a suffix that is no number, a temporary of a
    // running process, and a dead process's temporary that belongs to another target.
    const QStringList kept = {QStringLiteral("demo.db"), QStringLiteral("demo.db.partial-x"), partial.live,
                              QStringLiteral("other.db.partial-%1").arg(partial.deadPid)};
    for (const QString &name : kept + QStringList{partial.dead})
        write(dir.filePath(name), kOld);

    EXPECT_EQ(sweepStaleTemporaries(target), 1);
    // Sorted to match the order of the listing, since the names were gathered by meaning.
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(entriesOf(dir.path()), expected);
    // Ties the sweep to the naming: the name this process would use for its own temporary is the
    // live one that was just spared.
    EXPECT_EQ(pidTaggedTemporary(target), dir.filePath(partial.live));
}

} // namespace
