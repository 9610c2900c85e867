/*
 * Looks names up by a linear scan of the NAME=VALUE lines, where the first match wins, so of
 * duplicate names only the first is read, replaced or removed.
 */
#include "data/ConnectionParams.h"

namespace r10::data {

namespace {

QString nameOf(const QString &line)
{
    // The first '=' ends the name, and a line without one is all name: Contains finds it and Value
    // gives an empty string.
    const int eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

int find(const QStringList &lines, const QString &name)
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < lines.size(); ++i)
        if (nameOf(lines.at(i)).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

QString ConnectionParams::Value(const QString &name) const
{
    const int i = find(m_lines, name);
    if (i < 0)
        return QString();
    const QString &line = m_lines.at(i);
    const int eq = line.indexOf(QLatin1Char('='));
    // Not trimmed, unlike the name: "A = b=c" has the name "A" and the value " b=c".
    return eq < 0 ? QString() : line.mid(eq + 1);
}

bool ConnectionParams::Contains(const QString &name) const
{
    return find(m_lines, name) >= 0;
}

void ConnectionParams::SetValue(const QString &name, const QString &value)
{
    const QString line = name + QLatin1Char('=') + value;
    const int i = find(m_lines, name);
    if (i < 0)
        m_lines.append(line);
    else
        m_lines[i] = line;
}

void ConnectionParams::Remove(const QString &name)
{
    const int i = find(m_lines, name);
    if (i >= 0)
        m_lines.removeAt(i);
}

} // namespace r10::data
