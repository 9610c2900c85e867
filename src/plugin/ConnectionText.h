#pragma once

#include <QString>
#include <QStringList>

namespace r10::plugin {

// The host's connection text: 8-bit text in the system code page, lines NAME=VALUE.
class ConnectionText
{
public:
    // A null pointer reads as an empty text.
    static ConnectionText FromAnsi(const char *text);
    explicit ConnectionText(const QString &text);

    // Lines split at CR LF, CR or LF.
    const QStringList &Lines() const { return m_lines; }

    // The value of the first line whose text before its first "=" equals name, compared whole
    // and without regard to case; everything after that "=". Empty when no line carries it.
    QString Value(const QString &name) const;

private:
    QStringList m_lines;
};

} // namespace r10::plugin
