/*
 * Settles what an output name really refers to, and supplies the naming, sweeping and syncing
 * steps around a replacement. Link chains are walked one hop at a time under one shared limit, by
 * endOfLinks for the final path and by descriptorNamed for a descriptor of this process. sameFile
 * falls back on the first, and checkOutputs uses sameFile to compare outputs with inputs and with
 * each other. Temporary names carry a process id, which the two sweeps read back to tell a dead
 * run's leftovers from a live one's.
 */
#include "output/FilePaths.h"

#include "errors/Errors.h"
#include "output/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>
#include <vector>

namespace r10::data {

namespace {

// The folder resolved through its links, and the name as given: a new file has no inode yet.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty for a folder that does not exist, so the plain absolute path
    // stands in. With /tmp/cur linked to /data, /tmp/cur/new.db becomes /data/new.db even before
    // new.db exists.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

void syncPath(const QString &path, bool folder, const char *what)
{
    const QString reason = filesystem::sync(path, folder);
    if (!reason.isEmpty())
        throw IOError(QStringLiteral("Cannot sync %1 '%2': %3").arg(QLatin1String(what), path, reason));
}

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/3", "/proc/PID/fd/3" of this process: its descriptor.
std::optional<int> descriptorIn(const QString &name)
{
    static const QRegularExpression standard(QStringLiteral("^/dev/std(in|out|err)$"));
    static const QRegularExpression numbered(QStringLiteral("^/(?:dev/fd|proc/(self|\\d+)/fd)/(\\d+)$"));
    // Cleaned as text only, without following links: /dev/./fd//3 is matched as /dev/fd/3.
    const QString path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    if (const QRegularExpressionMatch m = standard.match(path); m.hasMatch())
        return m.captured(1) == u"in" ? 0 : m.captured(1) == u"out" ? 1 : 2;
    const QRegularExpressionMatch m = numbered.match(path);
    // Group 1 is empty for /dev/fd/N. A /proc path with another process's id is turned down, since
    // the same number in this process is a different descriptor.
    if (!m.hasMatch() || (m.captured(1) != u"self" && !m.captured(1).isEmpty() &&
                          m.captured(1).toLongLong() != QCoreApplication::applicationPid()))
        return std::nullopt;
    bool ok = false;
    // A number too large for an int, such as 99999999999, gives no descriptor.
    const int fd = m.captured(2).toInt(&ok);
    return ok ? std::optional<int>(fd) : std::nullopt;
}

constexpr int kMaxLinks = 40; // the system's own limit on a chain of links

// The name a chain of links ends at (the file it would create when it dangles); nothing for a loop.
std::optional<QString> endOfLinks(const QString &path)
{
    QString name = path;
    // hop runs from 0 to 40, so a chain of 40 links still reaches its end and a 41st link gives
    // nothing. A missing name is not a link either, which is how a dangling link ends at the path
    // it would create.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        if (pathKind(name, false) != PathKind::SymbolicLink)
            return resolvedPath(name);
        name = QFileInfo(name).symLinkTarget();
    }
    return std::nullopt;
}

const QRegularExpression &hiddenOutputPattern()
{
    // Must stay in step with hiddenOutputName, or leftovers are no longer found. Group 1 is the
    // process id that sweepStaleOutputs checks.
    static const QRegularExpression pattern(QStringLiteral("^\\.r10-(\\d+)-\\d+\\.(tmp|bak)$"));
    return pattern;
}

} // namespace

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

// Identity is tried first because it also catches hard links, which no comparison of paths can. A
// loop of links has no end, so its own resolved path is compared instead.
bool sameFile(const QString &a, const QString &b)
{
    const std::optional<filesystem::FileStatus> sa = filesystem::status(a, true);
    const std::optional<filesystem::FileStatus> sb = filesystem::status(b, true);
    if (sa && sb)
        return sa->device == sb->device && sa->file == sb->file;
    return endOfLinks(a).value_or(resolvedPath(a)) == endOfLinks(b).value_or(resolvedPath(b));
}

void checkOutputs(const QStringList &outputs, const QStringList &inputs)
{
    // SQLite finds a database's journal, WAL and shared memory by name beside it (its links
    // followed): one overwritten loses the last commits or corrupts the database.
    struct Guarded
    {
        QString name;
        QString why;
    };
    std::vector<Guarded> guarded;
    for (const QString &input : inputs) {
        if (input.isEmpty())
            continue;
        guarded.push_back({input, QStringLiteral("it is '%1', which is being read").arg(input)});
        // Side files are guarded beside both the given name and the file it leads to: for a.db
        // linked to /data/b.db, a.db-wal and /data/b.db-wal are both refused.
        const QString resolved = endOfLinks(input).value_or(input);
        for (const auto &[suffix, what] :
             {std::pair{"-journal", "journal"}, std::pair{"-wal", "WAL"}, std::pair{"-shm", "shared memory"}})
            for (const QString &base : {input, resolved})
                guarded.push_back({base + QLatin1String(suffix),
                                   QStringLiteral("it is '%1', the %2 of the database '%3' being read")
                                       .arg(base + QLatin1String(suffix), QLatin1String(what), input)});
    }
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (const Guarded &g : guarded)
            if (sameFile(outputs[i], g.name))
                throw IOError(QStringLiteral("Will not write '%1': %2").arg(outputs[i], g.why));
        // j stays below i, so a pair is compared once and no output is compared with itself.
        for (qsizetype j = 0; j < i; ++j)
            // Two outputs on one device or pipe (/dev/null, /dev/stdout) replace nothing.
            if (sameFile(outputs[i], outputs[j]) && pathKind(outputs[i], true) != PathKind::Stream)
                throw IOError(QStringLiteral("Will not write '%1' and '%2': they are the same file")
                                  .arg(outputs[j], outputs[i]));
    }
}

std::optional<int> descriptorNamed(const QString &path)
{
    QString name = path;
    // Each name is tested before its link is followed, because going through /dev/stdout to the
    // file behind it would lose the descriptor. A link out.txt to /dev/stdout gives 1 on the
    // second pass. A loop gives nothing here and is left for resolvedTarget to report.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        if (const std::optional<int> fd = descriptorIn(name))
            return fd;
        const QFileInfo info(name);
        if (!info.isSymLink())
            return std::nullopt;
        name = info.symLinkTarget();
    }
    return std::nullopt;
}

QString resolvedTarget(const QString &path)
{
    if (const std::optional<QString> end = endOfLinks(path))
        return *end;
    throw IOError(QStringLiteral("Cannot write '%1': too many levels of symbolic links").arg(path));
}

QString hiddenOutputName(const QString &folder, int serial, const char *kind)
{
    // arg() applies to the literal alone, so a percent sign in the folder's name is left as it is.
    // Process 4321 with serial 2 and kind "tmp" gives "/.r10-4321-2.tmp" after the folder.
    return folder + QStringLiteral("/.r10-%1-%2.%3")
                        .arg(QCoreApplication::applicationPid())
                        .arg(serial)
                        .arg(QLatin1String(kind));
}

int sweepStaleOutputs(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    // Without QDir::Hidden the listing would leave out names that start with a dot, which these
    // all do.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = hiddenOutputPattern().match(name);
        // This process exists too, so its own files still being written are kept.
        if (!m.hasMatch() || filesystem::processExists(m.captured(1).toLongLong()))
            continue;
        const QString path = dir.filePath(name);
        // Links are not followed: a symbolic link that happens to bear such a name stays. A file
        // that cannot be removed is just not counted.
        if (pathKind(path, false) == PathKind::Regular && QFile::remove(path))
            ++removed;
    }
    return removed;
}

void syncFile(const QString &path)
{
    syncPath(path, false, "file");
}

void syncFolder(const QString &folder)
{
    syncPath(folder, true, "folder");
}

// Only the rename is made durable here. The data of from must already be synced, for instance with
// syncFile, or a crash could leave the new name on incomplete contents.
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
    // The file name is escaped so that its dots and other special characters match literally: for
    // out.db, "out.db.partial-77" matches and "outxdb.partial-77" does not.
    const QRegularExpression tagged(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                    QStringLiteral("\\.partial-(\\d+)$"));
    int removed = 0;
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = tagged.match(name);
        if (!m.hasMatch() || filesystem::processExists(m.captured(1).toLongLong()))
            continue;
        const QString path = folder.filePath(name);
        if (pathKind(path, false) == PathKind::Regular && QFile::remove(path))
            ++removed;
    }
    return removed;
}

// Takes one of a limited number of slots. If registering throws, the object never existed and its
// destructor does not run, so nothing is dropped.
InterruptCleanup::InterruptCleanup(const QString &path) : m_path(path)
{
    filesystem::addInterruptCleanup(path);
}

InterruptCleanup::~InterruptCleanup()
{
    filesystem::dropInterruptCleanup(m_path);
}

} // namespace r10::data
