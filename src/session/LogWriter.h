#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace r10::session {

// Appends caller-given messages to a daily text file in one folder. The clock is injected
// so the day change and the time stamps can be tested.
class LogWriter
{
public:
    using Clock = std::function<QDateTime()>;

    // folder: where the files go, created on first write when missing.
    LogWriter(QString folder, Clock clock);

    // The folder "LogPDV" beside the executable of the process (the host, not this library),
    // with a separator at the end.
    static QString DefaultFolder();

    // The file that a message under Nome goes to today (a name only, no folder).
    QString FileName(const QString &Nome) const;

    // Writes msg under Nome. A Nome that could leave the folder (a path separator or "..")
    // is refused with IOError; a folder that cannot be created ends the call silently;
    // a file that cannot be created, opened or written raises IOError.
    void Write(const QString &msg, const QString &Nome) const;

private:
    QString m_folder;
    Clock m_clock;
};

} // namespace r10::session
