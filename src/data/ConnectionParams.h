#pragma once

#include <QString>
#include <QStringList>

namespace r10::data {

// An ordered NAME=VALUE list; names compare without regard to case. Extra entries
// (such as "DEFAULT COMPANY") live beside the driver's own.
class ConnectionParams
{
public:
    QString Value(const QString &name) const;            // "" when absent
    bool Contains(const QString &name) const;
    void SetValue(const QString &name, const QString &value); // replaces the first match or appends
    void Remove(const QString &name);
    void Clear() { m_lines.clear(); }
    const QStringList &Lines() const { return m_lines; }
    void SetLines(const QStringList &lines) { m_lines = lines; }

private:
    QStringList m_lines;
};

} // namespace r10::data
