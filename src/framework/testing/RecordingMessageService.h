/*
 * Stands in for the current message service and keeps what it is told in memory, so that a test
 * can ask afterwards which texts were reported and how often a beep was asked for. The constructor
 * installs the instance and keeps the service it displaced, and the destructor puts that one back,
 * so nested instances must be destroyed in reverse order of creation. Messages of every kind share
 * one list in order of arrival, which the per-kind queries filter.
 */
#pragma once

#include "framework/Messages.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace r10::framework::testing {

// Records every message and beep instead of showing it, and installs itself for its lifetime
// (the previous service comes back on destruction). For tests only.
class RecordingMessageService : public MessageService
{
public:
    enum class Kind
    {
        Error,
        Warning,
        Information
    };
    struct Message
    {
        Kind kind;
        QString text;
    };

    RecordingMessageService() : m_previous(setMessageService(this)) {}
    ~RecordingMessageService() override { setMessageService(m_previous); }
    RecordingMessageService(const RecordingMessageService &) = delete;
    RecordingMessageService &operator=(const RecordingMessageService &) = delete;

    void error(const QString &text) override { m_messages.push_back({Kind::Error, text}); }
    void warning(const QString &text) override { m_messages.push_back({Kind::Warning, text}); }
    void information(const QString &text) override { m_messages.push_back({Kind::Information, text}); }
    void beep() override { ++m_beeps; }

    const std::vector<Message> &all() const { return m_messages; }
    QStringList texts(Kind kind) const
    {
        QStringList result;
        for (const Message &m : m_messages)
            if (m.kind == kind)
                result << m.text;
        return result;
    }
    QStringList errors() const { return texts(Kind::Error); }
    QStringList warnings() const { return texts(Kind::Warning); }
    QStringList informations() const { return texts(Kind::Information); }
    int beeps() const { return m_beeps; }
    // Forgets messages and beeps together; the service stays installed.
    void clear()
    {
        m_messages.clear();
        m_beeps = 0;
    }

private:
    // Not owned, only kept to be reinstalled.
    MessageService *m_previous;
    std::vector<Message> m_messages;
    int m_beeps = 0;
};

} // namespace r10::framework::testing
