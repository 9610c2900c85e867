#pragma once

#include "output/FilePaths.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The system calls under FilePaths, one implementation per platform (FileSystemPosix.cpp,
// FileSystemWin.cpp). A returned reason is in the system's own words; empty means it worked.
namespace r10::data::filesystem {

struct FileStatus
{
    PathKind kind = PathKind::Missing;
    // Together the file's identity: equal for two names of one file.
    quint64 device = 0;
    quint64 file = 0;
};

// Nothing when the path does not exist (or cannot be looked at).
std::optional<FileStatus> status(const QString &path, bool followLinks);

// Pushes a file's data, or a folder's entries, to the disk.
QString sync(const QString &path, bool folder);

// Renames from over to, which may exist. Where the system can (Windows), the new entry is on
// the disk when it returns; elsewhere a sync of the folder follows.
QString moveOver(const QString &from, const QString &to);

bool processExists(qint64 pid);

// Gives the file at existing a second name, link (a hard link). Empty when it worked; file systems
// without hard links (FAT, some shares) say why not.
QString hardLink(const QString &existing, const QString &link);

// While added, an interruption (SIGINT or SIGTERM; a console's Ctrl+C, Ctrl+Break or close)
// removes the file at path before the process ends as it was asked; several at once (the outputs
// of one run). An interruption the process ignores stays ignored. Throws IOError.
void addInterruptCleanup(const QString &path);
void dropInterruptCleanup(const QString &path);

// While held, an interruption waits (whichever thread takes it): files being renamed as a set
// are all replaced or all put back first.
void holdInterruptions();
void releaseInterruptions();

class InterruptionsHeld
{
public:
    InterruptionsHeld() { holdInterruptions(); }
    ~InterruptionsHeld() { releaseInterruptions(); }
    InterruptionsHeld(const InterruptionsHeld &) = delete;
    InterruptionsHeld &operator=(const InterruptionsHeld &) = delete;
};

} // namespace r10::data::filesystem
