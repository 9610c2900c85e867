#include "output/AtomicFile.h"

#include "errors/Errors.h"
#include "output/FilePaths.h"
#include "output/FileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

namespace r10::data {

namespace {

// The reason of a call that failed: the system's own words when it set errno (a short write of
// a full disk leaves the device with "Unknown error"), else the device's.
QString reasonOf(const QIODevice &device, int error)
{
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : device.errorString();
}

// Keeps the reason of the first write that failed. Later writes are refused at once: a device
// reports its last error only, and the next successful call would wipe it ("Unknown error").
class FirstErrorKept : public QFile
{
public:
    const QString &firstError() const { return m_firstError; }
    void keep(const QString &reason)
    {
        if (m_firstError.isEmpty())
            m_firstError = reason.isEmpty() ? QStringLiteral("write failed") : reason;
    }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (!m_firstError.isEmpty())
            return -1;
        errno = 0;
        const qint64 written = QFile::writeData(data, len);
        if (written != len)
            keep(reasonOf(*this, errno));
        return written;
    }

private:
    QString m_firstError;
};

std::atomic<int> g_serial{0};

} // namespace

class AtomicFile::Device
{
public:
    FirstErrorKept file;
    QString target;    // the file replaced, its links followed; empty when written in place
    QString temporary; // while it exists under this name
    QString cleanup;   // removed on SIGINT or SIGTERM while registered

    ~Device()
    {
        file.close();
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        if (!cleanup.isEmpty())
            filesystem::dropInterruptCleanup(cleanup);
    }

    bool flush()
    {
        if (!file.firstError().isEmpty())
            return false;
        errno = 0;
        if (!file.flush())
            file.keep(reasonOf(file, errno));
        return file.firstError().isEmpty();
    }
};

AtomicFile::AtomicFile(const QString &path) : m_path(path)
{
    if (path.isEmpty())
        throw IOError(QStringLiteral("Cannot write a file without a name"));
    m_device = std::make_unique<Device>();
    Device &d = *m_device;
    if (const std::optional<int> descriptor = descriptorNamed(path)) {
        // The process's own output, wherever it goes (a file opened for appending, a pipe).
        if (!d.file.open(*descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            fail(d.file.errorString());
        return;
    }
    const QString target = resolvedTarget(path);
    const PathKind kind = pathKind(target, true);
    if (kind == PathKind::Directory || kind == PathKind::Other)
        fail(QStringLiteral("it is %1").arg(describeKind(kind)));
    if (kind == PathKind::Stream) {
        d.file.setFileName(target);
        if (!d.file.open(QIODevice::WriteOnly))
            fail(d.file.errorString());
        return;
    }
    const QString folder = QFileInfo(target).absolutePath();
    sweepStaleOutputs(folder);
    d.target = target;
    const QString temporary = hiddenOutputName(folder, g_serial.fetch_add(1) + 1, "tmp");
    filesystem::addInterruptCleanup(temporary);
    d.cleanup = temporary;
    d.file.setFileName(temporary);
    if (!d.file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(d.file.errorString());
    d.temporary = temporary;
}

AtomicFile::~AtomicFile() = default;

QIODevice &AtomicFile::device()
{
    if (!m_device)
        throw IOError(QStringLiteral("'%1' is already closed").arg(m_path));
    return m_device->file;
}

void AtomicFile::flush()
{
    if (!m_device)
        throw IOError(QStringLiteral("'%1' is already closed").arg(m_path));
    if (!m_device->flush())
        fail(m_device->file.firstError());
}

void AtomicFile::commit()
{
    commitTogether({this});
}

void AtomicFile::prepare()
{
    flush();
    Device &d = *m_device;
    if (d.temporary.isEmpty())
        return;
    d.file.close();
    // The replaced file's permissions stay (a 0600 file is not made world-readable).
    if (pathKind(d.target, true) == PathKind::Regular &&
        !QFile::setPermissions(d.temporary, QFile::permissions(d.target)))
        fail(QStringLiteral("cannot give the new file the old one's permissions"));
    const QString reason = filesystem::sync(d.temporary, false);
    if (!reason.isEmpty())
        fail(reason);
}

void AtomicFile::commitTogether(const std::vector<AtomicFile *> &files)
{
    const auto closeAll = [&files] {
        for (AtomicFile *f : files)
            f->m_device.reset();
    };
    for (AtomicFile *f : files)
        if (!f->m_device)
            throw IOError(QStringLiteral("'%1' is already closed").arg(f->m_path));
    try {
        for (AtomicFile *f : files)
            f->prepare();
    } catch (...) {
        closeAll();
        throw;
    }

    struct Step
    {
        AtomicFile *file;
        QString backup;         // the old file's second name; empty when there was no old file
        bool movedAway = false; // the old file itself renamed there: no hard link could be made
        bool replaced = false;
    };
    std::vector<Step> steps;
    std::set<QString> folders;
    for (AtomicFile *f : files)
        if (!f->m_device->temporary.isEmpty()) {
            steps.push_back({f, {}, false, false});
            folders.insert(QFileInfo(f->m_device->target).absolutePath());
        }

    const filesystem::InterruptionsHeld held;
    const AtomicFile *failed = nullptr;
    QString failure;
    for (Step &s : steps) {
        const Device &d = *s.file->m_device;
        if (pathKind(d.target, false) == PathKind::Missing)
            continue;
        const QString folder = QFileInfo(d.target).absolutePath();
        const int serial = g_serial.fetch_add(1) + 1;
        s.backup = hiddenOutputName(folder, serial, "bak");
        if (filesystem::hardLink(d.target, s.backup).isEmpty())
            continue;
        // No hard links on this file system (FAT, some shares): the old file moves aside.
        s.backup = hiddenOutputName(folder, serial, "old");
        failure = filesystem::moveOver(d.target, s.backup);
        if (!failure.isEmpty()) {
            s.backup.clear();
            failed = s.file;
            break;
        }
        s.movedAway = true;
    }
    for (Step &s : steps) {
        if (failed)
            break;
        Device &d = *s.file->m_device;
        failure = filesystem::moveOver(d.temporary, d.target);
        if (!failure.isEmpty()) {
            failed = s.file;
            break;
        }
        d.temporary.clear();
        s.replaced = true;
    }

    // On a failure every target goes back to what it was: its old file, or no file.
    QString notRestored;
    for (const Step &s : steps) {
        const QString &target = s.file->m_device->target;
        if (!failed) {
            if (!s.backup.isEmpty())
                QFile::remove(s.backup);
            continue;
        }
        QString reason;
        if (!s.backup.isEmpty() && (s.replaced || s.movedAway))
            reason = filesystem::moveOver(s.backup, target);
        else if (s.replaced && !QFile::remove(target))
            reason = QStringLiteral("the new file could not be removed");
        else if (!s.backup.isEmpty())
            QFile::remove(s.backup); // a second name only: the target was not touched
        if (!reason.isEmpty() && notRestored.isEmpty())
            notRestored = QStringLiteral("; '%1' could not be put back (%2): its old file is '%3'")
                              .arg(target, reason, s.backup);
    }
    if (failed) {
        const QString message =
            QStringLiteral("Cannot write '%1': %2%3").arg(failed->m_path, failure, notRestored);
        closeAll();
        throw IOError(message);
    }
    closeAll();
    for (const QString &folder : folders)
        syncFolder(folder);
}

void AtomicFile::fail(const QString &reason)
{
    // The reason may live in the device about to be closed: the message is made first.
    const QString message = QStringLiteral("Cannot write '%1': %2").arg(m_path, reason);
    m_device.reset();
    throw IOError(message);
}

} // namespace r10::data
