#include "reportkit/TextMeasure.h"

#include "reportkit/GlyphTable.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <cmath>

namespace r10::reportkit {

QFont layoutFont(const FontSpec &fontSpec)
{
    // A plant's data may hold any script: what the house font lacks comes from families that
    // cover it, tried in this order before the system's own fallback (DejaVu Sans for most
    // scripts, Amiri for Arabic in italic too, Symbola for symbols and emoji). Arial's metric twin
    // comes first, so a machine without Arial still lays every line out as Arial would.
    static const QStringList fallbacks{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                       QStringLiteral("Amiri"), QStringLiteral("Symbola")};
    QFont font(fontSpec.family);
    font.setFamilies(QStringList{fontSpec.family} + fallbacks);
    font.setPixelSize(std::max(1, points(fontSpec.size)));
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool hasLineBreak(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

struct TextMeasure::Entry
{
    explicit Entry(const FontSpec &s)
        : fontSpec(s), font(layoutFont(s)), fm(font), rounded{static_cast<Um>(std::lround(fm.ascent())),
                                                              static_cast<Um>(std::lround(fm.height())),
                                                              static_cast<Um>(std::lround(fm.lineSpacing()))},
          glyphs(font)
    {
    }
    FontSpec fontSpec;
    QFont font;
    QFontMetricsF fm;
    FontMetrics rounded;
    GlyphTable glyphs; // the advances painting uses, for the texts it draws from them
    QHash<QString, Um> widths;
};

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

TextMeasure::Entry &TextMeasure::entry(const FontSpec &font)
{
    if (m_last && m_last->fontSpec == font)
        return *m_last;
    for (auto &e : m_entries) {
        if (e->fontSpec == font)
            return *(m_last = e.get());
    }
    m_entries.push_back(std::make_unique<Entry>(font));
    return *(m_last = m_entries.back().get());
}

FontMetrics TextMeasure::metrics(const FontSpec &font)
{
    return entry(font).rounded;
}

Um TextMeasure::width(const FontSpec &font, const QString &text)
{
    Entry &e = entry(font);
    if (const std::optional<qint64> advance = e.glyphs.advance(text))
        return static_cast<Um>(std::min(std::ceil(static_cast<double>(*advance) / 64.0), 2e9));
    const auto it = e.widths.constFind(text);
    if (it != e.widths.constEnd())
        return *it;
    // Qt's fixed-point advance overflows past some 30 m of text (a list of thousands of values):
    // long texts are measured in pieces, which add up as kerning is off.
    constexpr qsizetype piece = 1024;
    double advance = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype n = std::min(piece, text.size() - at);
        if (at + n < text.size() && text.at(at + n - 1).isHighSurrogate())
            ++n;
        advance += e.fm.horizontalAdvance(text.mid(at, n));
        at += n;
    }
    const Um w = static_cast<Um>(std::min(std::ceil(advance), 2e9));
    if (e.widths.size() < 20000)
        e.widths.insert(text, w);
    return w;
}

qsizetype TextMeasure::fittingLength(const FontSpec &font, const QString &text, Um boxWidth)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype fit = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        if (width(font, text.left(at)) > boxWidth)
            break;
        fit = at;
    }
    return fit;
}

QStringList TextMeasure::wrap(const FontSpec &font, const QString &text, Um boxWidth)
{
    QStringList lines;
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    const bool breaks = hasLineBreak(text);
    if (!breaks && width(font, text) <= boxWidth)
        return {text};
    const QStringList paragraphs = breaks ? text.split(lineBreak) : QStringList{text};
    for (const QString &paragraph : paragraphs) {
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (width(font, candidate) <= boxWidth) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
            // A word wider than the box is cut where it stops fitting: after its last comma (or
            // other separator) that fits, so codes of a list stay whole, else at the box's edge.
            while (line.size() > 1 && width(font, line) > boxWidth) {
                qsizetype fit = line.size() - 1;
                while (fit > 1 && width(font, line.left(fit)) > boxWidth)
                    --fit;
                for (qsizetype at = fit; at > 1; --at) {
                    const QChar c = line.at(at - 1);
                    if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('/') ||
                        c == QLatin1Char('-')) {
                        fit = at;
                        break;
                    }
                }
                lines << line.left(fit);
                line = line.mid(fit);
            }
        }
        lines << line;
    }
    return lines;
}

} // namespace r10::reportkit
