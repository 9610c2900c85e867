/*
 * Carries out the file-system calls on POSIX and looks after one file to be deleted if SIGINT or
 * SIGTERM ends the process. Paths are encoded with QFile::encodeName() before each call, and
 * failures come back as values: no status, or the system's reason as text. The interruption part
 * keeps its state in globals, since a signal handler gets no other context; arming fills them, and
 * disarming puts the earlier signal actions back.
 */
#include "FileSystem.h"
#include "data/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r10::data::filesystem {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

PathKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::Regular;
    if (S_ISDIR(mode))
        return PathKind::Directory;
    if (S_ISLNK(mode))
        return PathKind::SymbolicLink;
    if (S_ISCHR(mode) || S_ISFIFO(mode))
        return PathKind::Stream;
    // Block devices and sockets end up here.
    return PathKind::Other;
}

} // namespace

std::optional<FileStatus> status(const QString &path, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return std::nullopt;
    return FileStatus{kindOf(st.st_mode), static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

QString sync(const QString &path, bool folder)
{
    // O_DIRECTORY makes the open fail if the path is not a folder. Read-only access is enough for
    // fsync().
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | (folder ? O_DIRECTORY : 0) | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const int rc = ::fsync(fd);
    // Saved before close(), which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return rc != 0 ? systemReason(error) : QString();
}

QString moveOver(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return systemReason(errno);
    return QString();
}

// Signal 0 delivers nothing and only checks the target. A refusal such as EPERM still means the
// process exists; only ESRCH says it does not. Zero and negative numbers are ruled out first
// because kill() takes them as process groups.
bool processExists(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// ---------------------------------------------------------------------------------------------

namespace {

// What the handler may touch: fixed storage, set before the handler is armed.
char g_cleanupPath[PATH_MAX];
volatile std::sig_atomic_t g_armed = 0;
struct sigaction g_previousInt, g_previousTerm;
// Tell disarmInterruptCleanup() which of the saved actions were really filled in.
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
    // A signal the process was started to ignore, as under nohup, stays ignored.
    if (current.sa_handler == SIG_IGN)
        return false;
    struct sigaction handler = {};
    handler.sa_handler = removeThenEndAsAsked;
    sigemptyset(&handler.sa_mask);
    // Both signals are blocked while the handler runs, so one cannot break into the clean-up begun
    // by the other.
    sigaddset(&handler.sa_mask, SIGINT);
    sigaddset(&handler.sa_mask, SIGTERM);
    return ::sigaction(signal, &handler, &previous) == 0;
}

} // namespace

void armInterruptCleanup(const QString &path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (g_armed)
        throw IOError(QStringLiteral("Another file is already being cleaned up on interruption"));
    // A length equal to the buffer is refused as well, because the copy below includes the
    // terminating zero.
    if (name.size() >= static_cast<qsizetype>(sizeof g_cleanupPath))
        throw IOError(QStringLiteral("The path '%1' is too long").arg(path));
    std::memcpy(g_cleanupPath, name.constData(), static_cast<size_t>(name.size()) + 1);
    g_installedInt = install(SIGINT, g_previousInt);
    g_installedTerm = install(SIGTERM, g_previousTerm);
    // Set last, once the path is complete, because the handler deletes whatever the buffer names
    // as soon as this is non-zero.
    g_armed = 1;
}

void disarmInterruptCleanup()
{
    if (g_installedInt)
        ::sigaction(SIGINT, &g_previousInt, nullptr);
    if (g_installedTerm)
        ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_armed = 0;
}

} // namespace r10::data::filesystem
