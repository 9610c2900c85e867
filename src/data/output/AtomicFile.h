#pragma once

#include <QString>
#include <memory>

class QIODevice;

namespace r10::data {

// A file that is written whole or not at all. A regular file (or a new path) is written to a
// temporary file in its folder, synced and renamed over it by commit(); until then the old file
// is untouched, and one never committed (an error, an exception) leaves no temporary file. A
// symbolic link is followed: the file it names is replaced. A character device or a FIFO
// (/dev/stdout, a pipe) is written in place. Folders and other kinds are refused.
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
    // failed: files replaced together are all checked before the first one is committed.
    void flush();
    // The target now holds everything written; throws when any write, the flush or the rename
    // failed, and the old file is left as it was.
    void commit();

    class Device;

private:
    [[noreturn]] void fail(const QString &reason);

    QString m_path;
    std::unique_ptr<Device> m_device;
};

} // namespace r10::data
