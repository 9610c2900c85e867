/*
 * Implements the file calls on POSIX and the removal of temporary files on SIGINT and SIGTERM.
 * Registered paths sit in fixed slots that the signal handler can read without allocating. The
 * first registration installs the handler and the last drop restores what was there before. While
 * interruptions are held, the handler only records the signal, and the release then acts on it.
 */
#include "errors/Errors.h"
#include "output/FileSystem.h"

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
    return PathKind::Other;
}

} // namespace

std::optional<FileStatus> status(const QString &path, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    // lstat describes the link itself, so SymbolicLink can only come from the call that does not
    // follow links.
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return std::nullopt;
    return FileStatus{kindOf(st.st_mode), static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

QString sync(const QString &path, bool folder)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | (folder ? O_DIRECTORY : 0) | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return rc != 0 ? systemReason(error) : QString();
}

QString moveOver(const QString &from, const QString &to)
{
    // rename replaces an existing target in one step but does not cross file systems, so from
    // belongs on the same one as to.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return systemReason(errno);
    return QString();
}

bool processExists(qint64 pid)
{
    // Signal 0 sends nothing and only tests. An error other than ESRCH, such as EPERM for another
    // user's process, still means it exists. Zero and negative ids would address process groups.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

QString hardLink(const QString &existing, const QString &link)
{
    if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) != 0)
        return systemReason(errno);
    return QString();
}

// ---------------------------------------------------------------------------------------------

namespace {

// What the handler may touch: fixed storage, filled before a slot is marked in use.
constexpr int kCleanupSlots = 16;
char g_cleanupPaths[kCleanupSlots][PATH_MAX];
volatile std::sig_atomic_t g_slotUsed[kCleanupSlots] = {};
// Counts registrations for installing and restoring; the handler does not read it.
int g_slotsInUse = 0;
volatile std::sig_atomic_t g_held = 0, g_pending = 0;
struct sigaction g_previousInt, g_previousTerm;
bool g_installedInt = false, g_installedTerm = false;

extern "C" void removeThenEndAsAsked(int signal)
{
    // Any thread may take the signal: one that comes while files are being renamed waits.
    if (g_held) {
        // One signal is remembered: a SIGTERM after a held SIGINT replaces it.
        g_pending = signal;
        return;
    }
    for (int i = 0; i < kCleanupSlots; ++i)
        if (g_slotUsed[i])
            ::unlink(g_cleanupPaths[i]);
    // Back to what the process did before, and the same signal again once this handler returns.
    ::sigaction(signal, signal == SIGINT ? &g_previousInt : &g_previousTerm, nullptr);
    ::raise(signal);
}

bool install(int signal, struct sigaction &previous)
{
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    // An ignored signal keeps being ignored, and the false result tells dropInterruptCleanup that
    // there is nothing to restore.
    if (current.sa_handler == SIG_IGN)
        return false;
    struct sigaction handler = {};
    handler.sa_handler = removeThenEndAsAsked;
    sigemptyset(&handler.sa_mask);
    // Both signals are blocked while the handler runs, so neither interrupts the removal and the
    // raised one is delivered after it returns.
    sigaddset(&handler.sa_mask, SIGINT);
    sigaddset(&handler.sa_mask, SIGTERM);
    return ::sigaction(signal, &handler, &previous) == 0;
}

QByteArray cleanupName(const QString &path)
{
    // Absolute, so that the handler's unlink does not depend on the working directory at that
    // moment.
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

} // namespace

void addInterruptCleanup(const QString &path)
{
    const QByteArray name = cleanupName(path);
    // The terminating zero needs a byte too: with a PATH_MAX of 4096, the longest name accepted
    // has 4095.
    if (name.size() >= PATH_MAX)
        throw IOError(QStringLiteral("The path '%1' is too long").arg(path));
    for (int i = 0; i < kCleanupSlots; ++i) {
        if (g_slotUsed[i])
            continue;
        std::memcpy(g_cleanupPaths[i], name.constData(), static_cast<size_t>(name.size()) + 1);
        g_slotUsed[i] = 1;
        // Installing again for a second path would record this handler as the previous one, and
        // raising the signal would then come back to it endlessly.
        if (g_slotsInUse++ == 0) {
            g_installedInt = install(SIGINT, g_previousInt);
            g_installedTerm = install(SIGTERM, g_previousTerm);
        }
        return;
    }
    throw IOError(QStringLiteral("Too many files are being written at once"));
}

void dropInterruptCleanup(const QString &path)
{
    const QByteArray name = cleanupName(path);
    for (int i = 0; i < kCleanupSlots; ++i) {
        // Frees one matching slot, so a path added twice needs two drops. An unknown path changes
        // nothing.
        if (!g_slotUsed[i] || name != g_cleanupPaths[i])
            continue;
        g_slotUsed[i] = 0;
        if (--g_slotsInUse == 0) {
            if (g_installedInt)
                ::sigaction(SIGINT, &g_previousInt, nullptr);
            if (g_installedTerm)
                ::sigaction(SIGTERM, &g_previousTerm, nullptr);
            g_installedInt = g_installedTerm = false;
        }
        return;
    }
}

void holdInterruptions()
{
    // A flag and not a count: the first release ends the hold, so holds must not be nested.
    g_held = 1;
}

void releaseInterruptions()
{
    // Cleared before g_pending is read. In the other order, a signal arriving in between would be
    // recorded and not acted on.
    g_held = 0;
    if (const int signal = g_pending) {
        g_pending = 0;
        removeThenEndAsAsked(signal);
    }
}

} // namespace r10::data::filesystem
