/*
 * Tells what a path is and whether two paths name one file, and uses that to vet, sync, swap in
 * and tidy up output files. The system calls sit behind filesystem::, whose sync and move report
 * failure as a reason text; an empty text means success, and a non-empty one becomes an IOError
 * here. A temporary's name carries the number of the process that wrote it, which
 * sweepStaleTemporaries() reads back to tell abandoned files from those in use.
 */
#include "FilePaths.h"

#include "FileSystem.h"
#include "data/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace r10::data {

namespace {

// The folder resolved through its links, and the name as given: a new file has no inode yet.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath() is empty when the folder does not exist, hence the fallback to the plain
    // absolute path. With /a a link to /b, new files /a/x and /b/x both come out as /b/x.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

void syncPath(const QString &path, bool folder, const char *what)
{
    const QString reason = filesystem::sync(path, folder);
    if (!reason.isEmpty())
        throw IOError(QStringLiteral("Cannot sync %1 '%2': %3").arg(QLatin1String(what), path, reason));
}

} // namespace

// Missing stands for every failed status call, so a path that may not be examined counts as
// missing too. SymbolicLink can only come back when followLinks is false.
PathKind pathKind(const QString &path, bool followLinks)
{
    const std::optional<filesystem::FileStatus> st = filesystem::status(path, followLinks);
    return st ? st->kind : PathKind::Missing;
}

QString describeKind(PathKind kind)
{
    switch (kind) {
    case PathKind::Missing:
        return QStringLiteral("missing");
    case PathKind::Regular:
        return QStringLiteral("a regular file");
    case PathKind::Directory:
        return QStringLiteral("a folder");
    case PathKind::SymbolicLink:
        return QStringLiteral("a symbolic link");
    case PathKind::Stream:
        return QStringLiteral("a device or a pipe");
    case PathKind::Other:
        break;
    }
    return QStringLiteral("neither a regular file, a device nor a pipe");
}

// Two existing files are compared by device and file number, so hard links and symbolic links to
// one file match whatever their names. If either has no status, only the resolved paths are left
// to compare.
bool sameFile(const QString &a, const QString &b)
{
    const std::optional<filesystem::FileStatus> sa = filesystem::status(a, true);
    const std::optional<filesystem::FileStatus> sb = filesystem::status(b, true);
    if (sa && sb)
        return sa->device == sb->device && sa->file == sb->file;
    return resolvedPath(a) == resolvedPath(b);
}

void checkOutputs(const QStringList &outputs, const QStringList &inputs)
{
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (const QString &input : inputs)
            if (!input.isEmpty() && sameFile(outputs[i], input))
                throw IOError(QStringLiteral("Will not write '%1': it is '%2', which is being read")
                                  .arg(outputs[i], input));
        // Looking only at earlier outputs compares each pair once and never an output with itself.
        for (qsizetype j = 0; j < i; ++j)
            // Two outputs on one device or pipe (/dev/null, /dev/stdout) replace nothing.
            if (sameFile(outputs[i], outputs[j]) && pathKind(outputs[i], true) != PathKind::Stream)
                throw IOError(QStringLiteral("Will not write '%1' and '%2': they are the same file")
                                  .arg(outputs[j], outputs[i]));
    }
}

void syncFile(const QString &path)
{
    syncPath(path, false, "file");
}

void syncFolder(const QString &folder)
{
    syncPath(folder, true, "folder");
}

// Does not sync the contents of the source: a caller that needs them on disk runs syncFile()
// first. The folder is synced afterwards so that the rename itself survives a crash; if that sync
// throws, the target has already been replaced.
void replaceFile(const QString &from, const QString &to)
{
    const QString reason = filesystem::moveOver(from, to);
    if (!reason.isEmpty())
        throw IOError(QStringLiteral("Cannot move '%1' to '%2': %3").arg(from, to, reason));
    syncFolder(QFileInfo(to).absolutePath());
}

QString pidTaggedTemporary(const QString &target)
{
    return QStringLiteral("%1.partial-%2").arg(target).arg(QCoreApplication::applicationPid());
}

int sweepStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    // The name is escaped so that its dots match literally: for out.csv, only out.csv.partial-4711
    // and the like match, with 4711 captured.
    const QRegularExpression tagged(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                    QStringLiteral("\\.partial-(\\d+)$"));
    int removed = 0;
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = tagged.match(name);
        if (!m.hasMatch() || filesystem::processExists(m.captured(1).toLongLong()))
            continue;
        const QString path = folder.filePath(name);
        // Links are not followed here, so a symbolic link that happens to bear such a name is left
        // alone.
        if (pathKind(path, false) == PathKind::Regular && QFile::remove(path))
            ++removed;
    }
    return removed;
}

// Arming throws while another path is armed; this destructor then does not run, so the earlier
// object's protection stays in place.
InterruptCleanup::InterruptCleanup(const QString &path)
{
    filesystem::armInterruptCleanup(path);
}

InterruptCleanup::~InterruptCleanup()
{
    filesystem::disarmInterruptCleanup();
}

} // namespace r10::data
