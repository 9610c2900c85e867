/*
 * Breaks text into lines once, at construction, and answers every lookup by scanning them in
 * order.
 */
#include "plugin/ConnectionText.h"

namespace r10::plugin {

ConnectionText ConnectionText::FromAnsi(const char *text)
{
    return ConnectionText(text ? QString::fromLocal8Bit(text) : QString());
}

ConnectionText::ConnectionText(const QString &text)
{
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            m_lines << line;
            line.clear();
            // CR LF is one break: without this skip "A=1\r\nB=2" would gain an empty line in the
            // middle.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        m_lines << line;
}

QString ConnectionText::Value(const QString &name) const
{
    for (const QString &line : m_lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Nothing is trimmed here, so "PDF =x" does not match PDF.
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

} // namespace r10::plugin
