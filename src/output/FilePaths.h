#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the product's writers need to know about a path before they write to it, and the few
// system steps that make a replaced file survive a crash or an interruption.
namespace r10::data {

enum class PathKind
{
    Missing,
    Regular,
    Directory,
    SymbolicLink, // only when links are not followed
    Stream,       // a character device or a FIFO: written in place, nothing to replace
    Other         // block device, socket
};

PathKind pathKind(const QString &path, bool followLinks);
// "a folder", "a symbolic link", "a device or pipe"... for messages.
QString describeKind(PathKind kind);

// True when both paths name the same file: the same device and inode when both exist, else the
// same absolute path once their links are followed (a dangling link to the file it would
// create) and the folder's links resolved.
bool sameFile(const QString &a, const QString &b);

// Refuses, before anything is written, an output that names another output, a file being read,
// or the journal, WAL or shared memory SQLite keeps beside a database being read. Throws IOError
// naming both.
void checkOutputs(const QStringList &outputs, const QStringList &inputs);

// The file a name stands for once its links are followed: for a dangling link, the file it would
// create. Throws IOError on a loop.
QString resolvedTarget(const QString &path);

// The descriptor of this process a name reaches through its links (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N), if any: such an output is written through it, in place.
std::optional<int> descriptorNamed(const QString &path);

// Hidden names of this process beside the outputs it replaces: ".r10-PID-N.tmp" (a new file being
// written), ".r10-PID-N.bak" (a hard link to the old file while the set is renamed) and
// ".r10-PID-N.old" (the old file itself where no hard link can be made). Short whatever the
// target's name. sweepStaleOutputs removes the .tmp and .bak of processes that are gone; an .old
// may be the only copy of a file and is left.
QString hiddenOutputName(const QString &folder, int serial, const char *kind);
int sweepStaleOutputs(const QString &folder); // how many were removed

// fsync (on Windows FlushFileBuffers) of a file's data, and of a folder's entries after a rename
// into it. Throw IOError with the system's reason.
void syncFile(const QString &path);
void syncFolder(const QString &folder);
// Renames from over to (which may exist) and syncs the folder: once it returns, a crash leaves
// the new file under that name. Throws IOError with the system's reason.
void replaceFile(const QString &from, const QString &to);

// Writers that cannot hand a device to QSaveFile (a database engine writes its own file) work on
// "TARGET.partial-PID" beside the target. A run that died leaves one behind: sweepStaleTemporaries
// removes those whose process no longer exists, never another live run's.
QString pidTaggedTemporary(const QString &target);
int sweepStaleTemporaries(const QString &target); // how many were removed

// While alive, SIGINT and SIGTERM (on Windows a console's Ctrl+C, Ctrl+Break or close) remove the
// file at path before the process ends as it was asked. A signal already ignored stays ignored.
class InterruptCleanup
{
public:
    explicit InterruptCleanup(const QString &path);
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup &) = delete;
    InterruptCleanup &operator=(const InterruptCleanup &) = delete;

private:
    QString m_path;
};

} // namespace r10::data
