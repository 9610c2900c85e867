#pragma once

#include "framework/testing/ModalDialogAnswerer.h"

#include <QApplication>
#include <QTimer>
#include <ostream>

// Readable strings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Watches for a modal dialog that must not appear; closes it if it does so the test ends.
class NoDialogWatch
{
public:
    NoDialogWatch()
    {
        QTimer::singleShot(0, &m_context, [this] { poll(); });
    }
    bool appeared() const { return m_appeared; }

private:
    void poll()
    {
        if (QWidget *w = QApplication::activeModalWidget()) {
            m_appeared = true;
            w->close();
            return;
        }
        if (--m_attempts > 0)
            QTimer::singleShot(5, &m_context, [this] { poll(); });
    }
    QObject m_context;
    bool m_appeared = false;
    int m_attempts = 40;
};
