#include "reportkit/GlyphTable.h"

#include "reportkit/TextMeasure.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <stdexcept>

namespace r10::reportkit {

namespace {

// Reads an OpenType layout table (GSUB or GPOS); any offset outside it throws, and the font's
// table is then not used at all.
class LayoutTable
{
public:
    explicit LayoutTable(const QByteArray &data) : m_data(data.begin(), data.end()) {}

    quint16 u16(qsizetype at) const
    {
        check(at, 2);
        const auto i = static_cast<size_t>(at);
        return static_cast<quint16>(m_data[i] << 8 | m_data[i + 1]);
    }
    quint32 u32(qsizetype at) const { return quint32(u16(at)) << 16 | u16(at + 2); }
    QByteArray tag(qsizetype at) const
    {
        check(at, 4);
        return QByteArray(reinterpret_cast<const char *>(m_data.data()) + at, 4);
    }
    bool isEmpty() const { return m_data.empty(); }

    // Marks every glyph a coverage table lists.
    void markCoverage(qsizetype at, std::vector<bool> &marked) const
    {
        const auto mark = [&](quint32 g) {
            if (g >= marked.size())
                marked.resize(g + 1, false);
            marked[g] = true;
        };
        const quint16 format = u16(at), count = u16(at + 2);
        for (quint16 i = 0; i < count; ++i) {
            if (format == 1) {
                mark(u16(at + 4 + 2 * i));
            } else if (format == 2) {
                const qsizetype r = at + 4 + 6 * i;
                for (quint32 g = u16(r), end = u16(r + 2); g <= end; ++g)
                    mark(g);
            } else {
                throw std::out_of_range("coverage format");
            }
        }
    }

private:
    void check(qsizetype at, qsizetype n) const
    {
        if (at < 0 || at + n > static_cast<qsizetype>(m_data.size()))
            throw std::out_of_range("layout table");
    }
    std::vector<uchar> m_data;
};

// Features HarfBuzz applies to left-to-right text unasked (kerning is switched off for our
// fonts), and the mark placements; those that only act around characters outside the table
// (fractions, vertical forms) are left out.
bool appliedByDefault(const QByteArray &tag)
{
    static const QList<QByteArray> tags{"ccmp", "locl", "rlig", "rclt", "calt", "clig", "liga", "rvrn",
                                        "ltra", "ltrm", "mark", "mkmk", "curs", "dist", "abvm", "blwm"};
    return tags.contains(tag);
}

// The glyphs a lookup subtable reads: its coverage, and for the contextual forms that list one
// coverage per position, each of those.
void markSubtable(const LayoutTable &t, qsizetype at, int type, bool gsub, std::vector<bool> &marked)
{
    const int extension = gsub ? 7 : 9;
    if (type == extension) {
        markSubtable(t, at + t.u32(at + 4), t.u16(at + 2), gsub, marked);
        return;
    }
    const int context = gsub ? 5 : 7, chained = gsub ? 6 : 8;
    const quint16 format = t.u16(at);
    if (type == context && format == 3) {
        for (quint16 i = 0, n = t.u16(at + 2); i < n; ++i)
            t.markCoverage(at + t.u16(at + 6 + 2 * i), marked);
        return;
    }
    if (type == chained && format == 3) {
        qsizetype p = at + 2;
        for (int part = 0; part < 3; ++part) {
            const quint16 n = t.u16(p);
            for (quint16 i = 0; i < n; ++i)
                t.markCoverage(at + t.u16(p + 2 + 2 * i), marked);
            p += 2 + 2 * n;
        }
        return;
    }
    t.markCoverage(at + t.u16(at + 2), marked);
    const bool markPlacement = !gsub && type >= 4 && type <= 6; // a second coverage: the bases
    if (markPlacement)
        t.markCoverage(at + t.u16(at + 4), marked);
}

// Marks the glyphs the default features of a GSUB or GPOS table may change or move. A feature
// with a contextual lookup may call any lookup, so then every lookup counts.
void markContextual(const LayoutTable &t, bool gsub, std::vector<bool> &marked)
{
    if (t.isEmpty())
        return;
    const qsizetype features = t.u16(6), lookups = t.u16(8); // past the script list
    std::vector<bool> used(t.u16(lookups), false);
    for (quint16 f = 0, n = t.u16(features); f < n; ++f) {
        const qsizetype record = features + 2 + 6 * f;
        if (!appliedByDefault(t.tag(record)))
            continue;
        const qsizetype feature = features + t.u16(record + 4);
        for (quint16 i = 0, m = t.u16(feature + 2); i < m; ++i) {
            const quint16 index = t.u16(feature + 4 + 2 * i);
            if (index < used.size())
                used[index] = true;
        }
    }
    const auto typeOf = [&](quint16 index) {
        const qsizetype lookup = lookups + t.u16(lookups + 2 + 2 * index);
        int type = t.u16(lookup);
        if (type == (gsub ? 7 : 9) && t.u16(lookup + 4) > 0)
            type = t.u16(lookup + t.u16(lookup + 6) + 2);
        return type;
    };
    bool callsOthers = false;
    for (quint16 i = 0; i < used.size(); ++i)
        if (used[i] && (typeOf(i) == (gsub ? 5 : 7) || typeOf(i) == (gsub ? 6 : 8)))
            callsOthers = true;
    for (quint16 i = 0; i < used.size(); ++i) {
        if (!used[i] && !callsOthers)
            continue;
        const qsizetype lookup = lookups + t.u16(lookups + 2 + 2 * i);
        const int type = t.u16(lookup);
        for (quint16 s = 0, n = t.u16(lookup + 4); s < n; ++s)
            markSubtable(t, lookup + t.u16(lookup + 6 + 2 * s), type, gsub, marked);
    }
}

bool inTableScripts(char16_t c)
{
    // Printable ASCII, Latin-1 but its soft hyphen (shown only at a break), Latin Extended-A.
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c < 0x180 && c != 0xad);
}

} // namespace

GlyphTable::GlyphTable(const QFont &font) : m_font(font), m_raw(QRawFont::fromFont(font))
{
    if (!m_raw.isValid())
        return;
    // Apple's layout tables are read by no rule here: such a font is shaped throughout.
    if (!m_raw.fontTable("morx").isEmpty() || !m_raw.fontTable("mort").isEmpty())
        return;
    try {
        markContextual(LayoutTable(m_raw.fontTable("GSUB")), true, m_contextual);
        markContextual(LayoutTable(m_raw.fontTable("GPOS")), false, m_contextual);
        m_tableUsable = true;
    } catch (const std::out_of_range &) {
        // A table that does not read as the format says: leave the font to the shaper.
    }
}

GlyphTable::Glyph GlyphTable::learn(char16_t c) const
{
    Glyph g;
    g.state = Glyph::Shaped;
    if (!m_tableUsable || !inTableScripts(c))
        return g;
    const QString text(QChar{c});
    const QList<quint32> indexes = m_raw.glyphIndexesForString(text);
    if (indexes.size() != 1 || indexes[0] == 0)
        return g; // the font lacks it: a fallback font draws it
    const quint32 index = indexes[0];
    if (index < m_contextual.size() && m_contextual[index])
        return g;
    // The character alone, shaped by Qt: one glyph of this very font, or the shaper knows better.
    QTextLayout layout(text, m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].rawFont() != m_raw || runs[0].glyphIndexes() != QList<quint32>{index})
        return g;
    const double advance = QFontMetricsF(m_font).horizontalAdvance(text) * 64.0;
    if (advance != std::floor(advance) || advance < 0 || advance > 1e9)
        return g;
    g.index = index;
    g.advance = static_cast<qint32>(advance);
    g.state = Glyph::Table;
    return g;
}

const GlyphTable::Glyph &GlyphTable::glyph(char16_t c)
{
    static const Glyph shaped{0, 0, Glyph::Shaped};
    if (c >= kTableEnd)
        return shaped;
    Glyph &g = m_glyphs[c];
    if (g.state == Glyph::Unknown)
        g = learn(c);
    return g;
}

std::optional<qint64> GlyphTable::advance(QStringView text)
{
    qint64 sum = 0;
    for (const QChar c : text) {
        const Glyph &g = glyph(c.unicode());
        if (g.state != Glyph::Table)
            return std::nullopt;
        sum += g.advance;
    }
    return sum;
}

bool GlyphTable::prepare(QStringView text, std::vector<quint32> &glyphs, std::vector<QPointF> &positions)
{
    glyphs.clear();
    positions.clear();
    qint64 pen = 0;
    for (const QChar c : text) {
        const Glyph &g = glyph(c.unicode());
        if (g.state != Glyph::Table)
            return false;
        glyphs.push_back(g.index);
        positions.emplace_back(static_cast<double>(pen) / 64.0, 0.0);
        pen += g.advance;
    }
    return true;
}

struct GlyphTables::Entry
{
    explicit Entry(const FontSpec &s) : font(s), layout(layoutFont(s)), table(layout)
    {
        run.setRawFont(table.rawFont());
    }
    FontSpec font;
    QFont layout;
    GlyphTable table;
    QGlyphRun run;
};

GlyphTables::GlyphTables() = default;
GlyphTables::~GlyphTables() = default;

GlyphTable &GlyphTables::forFont(const FontSpec &font)
{
    if (m_last && m_last->font == font)
        return m_last->table;
    for (auto &e : m_entries) {
        if (e->font == font) {
            m_last = e.get();
            return e->table;
        }
    }
    m_entries.push_back(std::make_unique<Entry>(font));
    m_last = m_entries.back().get();
    return m_last->table;
}

const QFont &GlyphTables::layoutFontOf(const FontSpec &font)
{
    forFont(font);
    return m_last->layout;
}

bool GlyphTables::draw(QPainter &painter, const FontSpec &font, const QPointF &origin, const QString &text)
{
    GlyphTable &table = forFont(font);
    if (!table.prepare(text, m_glyphs, m_positions))
        return false;
    if (m_glyphs.empty())
        return true;
    // Positions are added to the origin the way drawText adds its pen, so every device puts each
    // glyph where drawText would.
    QGlyphRun &run = m_last->run;
    run.setRawData(m_glyphs.data(), m_positions.data(), static_cast<int>(m_glyphs.size()));
    painter.drawGlyphRun(origin, run);
    return true;
}

} // namespace r10::reportkit
