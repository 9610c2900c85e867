#include "FilePaths.h"

#include "data/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r10::data {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool statOf(const QString &path, bool followLinks, struct stat &st)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) == 0;
}

// The folder resolved through its links, and the name as given: a new file has no inode yet.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

void syncPath(const QString &path, int flags, const char *what)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw IOError(
            QStringLiteral("Cannot sync %1 '%2': %3").arg(QLatin1String(what), path, systemReason(errno)));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0)
        throw IOError(
            QStringLiteral("Cannot sync %1 '%2': %3").arg(QLatin1String(what), path, systemReason(error)));
}

bool processExists(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

} // namespace

PathKind pathKind(const QString &path, bool followLinks)
{
    struct stat st = {};
    if (!statOf(path, followLinks, st))
        return PathKind::Missing;
    if (S_ISREG(st.st_mode))
        return PathKind::Regular;
    if (S_ISDIR(st.st_mode))
        return PathKind::Directory;
    if (S_ISLNK(st.st_mode))
        return PathKind::SymbolicLink;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
        return PathKind::Stream;
    return PathKind::Other;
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

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa = {}, sb = {};
    if (statOf(a, true, sa) && statOf(b, true, sb))
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

void checkOutputs(const QStringList &outputs, const QStringList &inputs)
{
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        for (const QString &input : inputs)
            if (!input.isEmpty() && sameFile(outputs[i], input))
                throw IOError(QStringLiteral("Will not write '%1': it is '%2', which is being read")
                                  .arg(outputs[i], input));
        for (qsizetype j = 0; j < i; ++j)
            // Two outputs on one device or pipe (/dev/null, /dev/stdout) replace nothing.
            if (sameFile(outputs[i], outputs[j]) && pathKind(outputs[i], true) != PathKind::Stream)
                throw IOError(QStringLiteral("Will not write '%1' and '%2': they are the same file")
                                  .arg(outputs[j], outputs[i]));
    }
}

void syncFile(const QString &path)
{
    syncPath(path, O_RDONLY, "file");
}

void syncFolder(const QString &folder)
{
    syncPath(folder, O_RDONLY | O_DIRECTORY, "folder");
}

QString pidTaggedTemporary(const QString &target)
{
    return QStringLiteral("%1.partial-%2").arg(target).arg(QCoreApplication::applicationPid());
}

int sweepStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QRegularExpression tagged(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                    QStringLiteral("\\.partial-(\\d+)$"));
    int removed = 0;
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = tagged.match(name);
        if (!m.hasMatch() || processExists(m.captured(1).toLongLong()))
            continue;
        const QString path = folder.filePath(name);
        if (pathKind(path, false) == PathKind::Regular && QFile::remove(path))
            ++removed;
    }
    return removed;
}

// ---------------------------------------------------------------------------------------------

namespace {

// What the handler may touch: fixed storage, set before the handler is armed.
char g_cleanupPath[PATH_MAX];
volatile std::sig_atomic_t g_armed = 0;
struct sigaction g_previousInt, g_previousTerm;
bool g_installedInt = false, g_installedTerm = false;

extern "C" void removeThenEndAsAsked(int signal)
{
    if (g_armed)
        ::unlink(g_cleanupPath);
    // Back to what the process did before, and the same signal again once this handler returns.
    ::sigaction(signal, signal == SIGINT ? &g_previousInt : &g_previousTerm, nullptr);
    ::raise(signal);
}

bool install(int signal, struct sigaction &previous)
{
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN)
        return false;
    struct sigaction handler = {};
    handler.sa_handler = removeThenEndAsAsked;
    sigemptyset(&handler.sa_mask);
    sigaddset(&handler.sa_mask, SIGINT);
    sigaddset(&handler.sa_mask, SIGTERM);
    return ::sigaction(signal, &handler, &previous) == 0;
}

} // namespace

InterruptCleanup::InterruptCleanup(const QString &path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (g_armed)
        throw IOError(QStringLiteral("Another file is already being cleaned up on interruption"));
    if (name.size() >= static_cast<qsizetype>(sizeof g_cleanupPath))
        throw IOError(QStringLiteral("The path '%1' is too long").arg(path));
    std::memcpy(g_cleanupPath, name.constData(), static_cast<size_t>(name.size()) + 1);
    g_installedInt = install(SIGINT, g_previousInt);
    g_installedTerm = install(SIGTERM, g_previousTerm);
    g_armed = 1;
}

InterruptCleanup::~InterruptCleanup()
{
    if (g_installedInt)
        ::sigaction(SIGINT, &g_previousInt, nullptr);
    if (g_installedTerm)
        ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_armed = 0;
}

} // namespace r10::data
