#pragma once

// Ways to make a file write fail on purpose, for the writers' fault tests: a file-size limit, a
// folder that may not be written (also as root), and what a failed write must leave behind.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace filefaults {

// Root writes through permission bits; without these capabilities it meets them like anyone.
inline constexpr int kPermissionOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// In this process, while alive: files may not grow past limit bytes, and a write that would
// gets EFBIG instead of the signal that would end the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit lower = m_previous;
        lower.rlim_cur = limit;
        m_set = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_previous = {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_set = false;
};

// In this process, while alive: permission bits hold for root too (its overriding capabilities
// are out of the effective set, and back afterwards).
class PermissionBitsHold
{
public:
    PermissionBitsHold()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int cap : kPermissionOverrides)
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionBitsHold()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionBitsHold(const PermissionBitsHold &) = delete;
    PermissionBitsHold &operator=(const PermissionBitsHold &) = delete;
    // False when root kept its overrides: the caller skips rather than tests nothing.
    bool holds() const { return m_lowered || geteuid() != 0; }

private:
    __user_cap_header_struct m_header = {};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

// For a child process, between fork and exec (QProcess::setChildProcessModifier).
inline void limitFileSizeInChild(rlim_t limit)
{
    std::signal(SIGXFSZ, SIG_IGN); // an ignored signal stays ignored across exec
    rlimit r = {};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
}

// A child whose address space is too small for what the run allocates (ulimit -v).
inline void limitAddressSpaceInChild(rlim_t limit)
{
    rlimit r = {};
    getrlimit(RLIMIT_AS, &r);
    r.rlim_cur = limit;
    setrlimit(RLIMIT_AS, &r);
}

// Out of the bounding set, the overrides do not come back when the child executes a program.
inline void permissionBitsHoldInChild()
{
    for (int cap : kPermissionOverrides)
        prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
}

// Whether a child can be made to meet permission bits (always, unless root may not drop them).
inline bool permissionBitsCanHoldInChild()
{
    if (geteuid() != 0)
        return true;
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_SETPCAP)) != 0;
}

// A regular file's bytes; nothing for a device (/dev/full would read forever).
inline QByteArray contentOf(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QByteArray();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The temporary files that writers of fileName name fileName.partial-PID: dead, of a process
// that has ended (its id just freed, so a sweep may take it), and live, of this process.
struct PartialFiles
{
    pid_t deadPid = -1; // -1 when no process could be started
    QString dead;
    QString live;
};

inline PartialFiles partialFilesOf(const QString &fileName)
{
    PartialFiles files;
    files.deadPid = fork();
    if (files.deadPid == 0)
        _exit(0);
    if (files.deadPid > 0)
        waitpid(files.deadPid, nullptr, 0);
    files.dead = fileName + QStringLiteral(".partial-%1").arg(files.deadPid);
    files.live = fileName + QStringLiteral(".partial-%1").arg(getpid());
    return files;
}

// Every name in the folder, hidden ones too: a temporary file left behind shows here.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace filefaults
