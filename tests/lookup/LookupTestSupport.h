#pragma once

#include "data/DataSet.h"
#include "framework/testing/ModalDialogAnswerer.h"

#include <QApplication>
#include <QTimer>
#include <ostream>

// Readable strings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// The values of one column in the order the grid shows them; the current row stays current.
inline QStringList columnValues(r10::data::DataSet &ds, const QString &name)
{
    QStringList values;
    if (!ds.Active())
        return values;
    const int keep = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        values << ds.FieldByName(name).AsString();
    ds.SetRecNo(keep);
    return values;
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
