#pragma once

#include "reportkit/DisplayList.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace r10::reportkit {

// One font's glyphs for the characters it draws the same wherever they stand: Latin, digits,
// punctuation, Latin-1 and Latin Extended-A that the font itself has and that none of its default
// substitutions or placements touch. A text made only of those is laid out and drawn from the
// table; any other text (another script, a mark, a character a fallback font supplies, a
// ligature's first letter) goes through Qt's shaping, so both give the same glyphs and advances.
class GlyphTable
{
public:
    explicit GlyphTable(const QFont &font);

    // The text's advance in 1/64 units (Qt's fixed point), or none when it needs shaping.
    std::optional<qint64> advance(QStringView text);
    // The text as glyph indexes with their pen positions from the start of the line; false when
    // it needs shaping.
    bool prepare(QStringView text, std::vector<quint32> &glyphs, std::vector<QPointF> &positions);
    const QRawFont &rawFont() const { return m_raw; }

private:
    struct Glyph
    {
        quint32 index = 0;
        qint32 advance = 0; // 1/64 units
        enum : quint8
        {
            Unknown,
            Table,
            Shaped
        } state = Unknown;
    };
    static constexpr char16_t kTableEnd = 0x180; // end of Latin Extended-A
    const Glyph &glyph(char16_t c);
    Glyph learn(char16_t c) const;

    QFont m_font;
    QRawFont m_raw;
    std::vector<bool> m_contextual; // by glyph index: a default substitution or placement reads it
    bool m_tableUsable = false;
    std::array<Glyph, kTableEnd> m_glyphs{};
};

// The tables of every font a painting meets, and the glyph runs drawn from them.
class GlyphTables
{
public:
    GlyphTables();
    ~GlyphTables();

    GlyphTable &forFont(const FontSpec &font);
    // layoutFont(font), made once.
    const QFont &layoutFontOf(const FontSpec &font);

    // Draws text with its baseline's start at origin, from the table when it can; false when
    // the text needs drawText.
    bool draw(QPainter &painter, const FontSpec &font, const QPointF &origin, const QString &text);

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> m_entries;
    Entry *m_last = nullptr;
    std::vector<quint32> m_glyphs;
    std::vector<QPointF> m_positions;
};

} // namespace r10::reportkit
