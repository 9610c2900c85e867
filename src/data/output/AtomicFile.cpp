/*
 * Writes output so that an ordinary file is replaced only when commit succeeds, while a stream is
 * written directly. The constructor picks one of two devices by the kind of path, callers write
 * through device(), and commit finishes and releases it. The first failure is remembered inside
 * the device and surfaces as IOError at the next flush or commit. After a commit or a failed flush
 * the object is closed, and further use throws.
 */
#include "AtomicFile.h"

#include "FilePaths.h"
#include "data/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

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
template <typename Base> class FirstErrorKept : public Base
{
public:
    using Base::Base;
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
        // Successful calls do not clear errno; without this an old value could be taken for the
        // reason.
        errno = 0;
        const qint64 written = Base::writeData(data, len);
        // A short write counts as a failure: 100 of 4096 bytes written blocks later writes.
        if (written != len)
            keep(reasonOf(*this, errno));
        return written;
    }

private:
    QString m_firstError;
};

} // namespace

// What AtomicFile needs from either kind of target. finish() ends the writing and returns whether
// all of it succeeded; if not, firstError() holds the reason.
class AtomicFile::Device
{
public:
    virtual ~Device() = default;
    virtual QFileDevice &file() = 0;
    virtual QString firstError() const = 0;
    virtual void keep(const QString &reason) = 0;
    virtual bool finish() = 0;
    bool flush()
    {
        if (!firstError().isEmpty())
            return false;
        errno = 0;
        // Small writes may wait in the device's buffer, so their failure can show up here first.
        if (!file().flush())
            keep(reasonOf(file(), errno));
        return firstError().isEmpty();
    }
};

namespace {

// Collects the output in a temporary file beside the target, which commit() renames over it. Until
// then the target keeps its old content.
class Replacing final : public AtomicFile::Device
{
public:
    explicit Replacing(const QString &path) : m_file(path) {}
    QFileDevice &file() override { return m_file; }
    QString firstError() const override { return m_file.firstError(); }
    void keep(const QString &reason) override { m_file.keep(reason); }
    bool finish() override
    {
        if (!m_file.firstError().isEmpty()) {
            m_file.cancelWriting(); // the temporary file goes with the object
            return false;
        }
        errno = 0;
        if (m_file.commit())
            return true;
        m_file.keep(reasonOf(m_file, errno));
        return false;
    }

private:
    FirstErrorKept<QSaveFile> m_file;
};

// For targets that cannot be swapped by a rename; what has been written stays written, even if a
// later write fails.
class InPlace final : public AtomicFile::Device
{
public:
    explicit InPlace(const QString &path) : m_file(path) {}
    QFileDevice &file() override { return m_file; }
    QString firstError() const override { return m_file.firstError(); }
    void keep(const QString &reason) override { m_file.keep(reason); }
    bool finish() override
    {
        // Flushed before closing, because close() returns no result.
        const bool written = flush();
        m_file.close();
        return written;
    }

private:
    FirstErrorKept<QFile> m_file;
};

} // namespace

AtomicFile::AtomicFile(const QString &path) : m_path(path)
{
    if (path.isEmpty())
        throw IOError(QStringLiteral("Cannot write a file without a name"));
    const PathKind kind = pathKind(path, true);
    if (kind == PathKind::Directory || kind == PathKind::Other)
        fail(QStringLiteral("it is %1").arg(describeKind(kind)));
    if (kind == PathKind::Stream)
        m_device = std::make_unique<InPlace>(path);
    else
        m_device = std::make_unique<Replacing>(path);
    if (!m_device->file().open(QIODevice::WriteOnly)) {
        // Copied before the reset, which destroys the device that holds the text.
        const QString reason = m_device->file().errorString();
        m_device.reset();
        fail(reason);
    }
}

// Defined here, where Device is a complete type. Without a commit, a replacing device discards its
// temporary file and leaves the target untouched.
AtomicFile::~AtomicFile() = default;

QIODevice &AtomicFile::device()
{
    if (!m_device)
        throw IOError(QStringLiteral("'%1' is already closed").arg(m_path));
    return m_device->file();
}

void AtomicFile::flush()
{
    if (!m_device)
        throw IOError(QStringLiteral("'%1' is already closed").arg(m_path));
    if (!m_device->flush()) {
        const QString reason = m_device->firstError();
        m_device.reset();
        fail(reason);
    }
}

void AtomicFile::commit()
{
    if (!m_device)
        throw IOError(QStringLiteral("'%1' is already closed").arg(m_path));
    const bool written = m_device->finish();
    // Read before the reset; the device is released on success and failure alike, so a commit
    // cannot be repeated.
    const QString reason = m_device->firstError();
    m_device.reset();
    if (!written)
        fail(reason);
}

void AtomicFile::fail(const QString &reason)
{
    throw IOError(QStringLiteral("Cannot write '%1': %2").arg(m_path, reason));
}

} // namespace r10::data
