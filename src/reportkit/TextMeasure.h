#pragma once

#include "reportkit/DisplayList.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <memory>

namespace r10::reportkit {

// Fonts are set by pixel size in micrometres, so the same metrics hold on every device and the
// lines measured here are the lines every device draws.
QFont layoutFont(const FontSpec &fontSpec);

// Whether the text holds a line break of any kind (CR, LF, line or paragraph separator).
bool hasLineBreak(QStringView text);

struct FontMetrics
{
    Um ascent = 0;
    Um height = 0;      // one line
    Um lineSpacing = 0; // from one wrapped line to the next
};

class TextMeasure
{
public:
    TextMeasure();
    ~TextMeasure();

    FontMetrics metrics(const FontSpec &font);
    Um width(const FontSpec &font, const QString &text);
    // Lines of text within width: breaks at blanks, and inside a word only when the word alone
    // is wider than the box; explicit line breaks are kept.
    QStringList wrap(const FontSpec &font, const QString &text, Um width);
    // How many leading characters of text fit within width, never splitting a character that
    // takes several code units.
    qsizetype fittingLength(const FontSpec &font, const QString &text, Um width);

private:
    struct Entry;
    Entry &entry(const FontSpec &font);

    std::vector<std::unique_ptr<Entry>> m_entries;
    Entry *m_last = nullptr; // texts come in runs of the same font
};

} // namespace r10::reportkit
