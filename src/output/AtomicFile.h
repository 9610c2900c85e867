#pragma once

#include <QString>
#include <memory>
#include <vector>

class QIODevice;

namespace r10::data {

// A file that is written whole or not at all. A regular file (or a new path) is written to a
// hidden temporary file in its folder (".r10-PID-N.tmp", short whatever the target's name),
// synced and renamed over it by commit(); until then the old file is untouched, and one never
// committed (an error, an exception, SIGINT or SIGTERM) leaves no temporary file; one left by a
// process that was killed is swept by the next writer in that folder. A symbolic link is followed
// to the file it names, a dangling one to the file it would create. A name of one of the process's
// own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written through it in place, as is
// a character device or a FIFO. Folders and other kinds are refused.
// Every failure throws IOError "Cannot write 'PATH': reason", the reason the system gave for the
// first write that failed: a full disk, a file-size limit.
class AtomicFile
{
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Open for writing; painters and writers may ignore its return values: commit() does not.
    QIODevice &device();
    const QString &path() const { return m_path; }
    // Pushes buffered writes to the system and throws (leaving the old file) if any write so far
    // failed.
    void flush();
    // The target now holds everything written; throws when any write, the flush, the sync or the
    // rename failed, and the old file is left as it was.
    void commit();
    // The files of one run replaced as a set: every one written and synced first; then each
    // existing target kept under a hidden second name in its folder (a hard link, else a
    // rename), all renamed into place, and on any failure the old files put back, so every
    // target is as it was; then the second names removed. SIGINT and SIGTERM wait meanwhile.
    static void commitTogether(const std::vector<AtomicFile *> &files);

    class Device;

private:
    void prepare();
    [[noreturn]] void fail(const QString &reason);

    QString m_path;
    std::unique_ptr<Device> m_device;
};

} // namespace r10::data
