/*
 * Turns the page list into compact JSON text, appended straight to a byte array with no object
 * tree in between. writeJson walks the pages and has writePage fill one reused buffer, which goes
 * to the device before the next page starts; dumpJson runs the same path into memory. The small
 * writer class knows only values and escapes, so commas, braces and key order are up to the
 * functions that call it.
 */
#include "reportkit/JsonDump.h"

#include <QBuffer>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace r10::reportkit {

namespace {

// Written by hand, field by field, in the bytes QJsonDocument's compact form has always given
// the tools that read the dump (keys in sorted order, numbers and escapes as Qt writes them):
// building a JSON object per item cost more than painting the PDF.
class JsonOut
{
public:
    explicit JsonOut(QByteArray &out) : m_out(out) {}

    void raw(const char *text) { m_out.append(text); }
    // The name goes out unescaped, so it must be plain ASCII without quotes or backslashes.
    void key(const char *name)
    {
        m_out.append('"');
        m_out.append(name);
        m_out.append("\":");
    }
    void integer(long long value)
    {
        // The longest long long takes 20 characters with its sign, so the conversion can't run out
        // of room.
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, value);
        m_out.append(buf, static_cast<qsizetype>(res.ptr - buf));
    }
    // A whole number that a 64-bit integer holds exactly goes out as one, as QJsonValue keeps it.
    void number(double value)
    {
        // JSON has no form for infinity or NaN.
        if (!std::isfinite(value)) {
            m_out.append("null");
            return;
        }
        // Below 2^53 a double still holds every whole number, so the cast loses nothing: 3.0 goes
        // out as 3. Fractions and larger values take the shortest form that reads back as the same
        // double.
        if (std::floor(value) == value && std::fabs(value) < 9007199254740992.0) {
            integer(static_cast<long long>(value));
            return;
        }
        m_out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    }
    void boolean(bool value) { m_out.append(value ? "true" : "false"); }
    void color(const ItemColor &c)
    {
        // An unset colour is written as null, so the key is present either way; a set one becomes
        // "#rrggbb", without its alpha.
        if (!c) {
            m_out.append("null");
            return;
        }
        string((*c).name(QColor::HexRgb));
    }
    // Escapes and converts UTF-16 to UTF-8 in a single pass. Characters from 0x80 up are written
    // as raw UTF-8 bytes, not as escapes, with lone surrogates the exception.
    void string(const QString &s)
    {
        static const char hex[] = "0123456789abcdef";
        m_out.append('"');
        const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
        const char16_t *const end = p + s.size();
        while (p != end) {
            const char16_t u = *p++;
            if (u < 0x80) {
                if (u >= 0x20 && u != u'"' && u != u'\\') {
                    m_out.append(static_cast<char>(u));
                    continue;
                }
                m_out.append('\\');
                switch (u) {
                case u'"':
                    m_out.append('"');
                    break;
                case u'\\':
                    m_out.append('\\');
                    break;
                case 0x8:
                    m_out.append('b');
                    break;
                case 0xc:
                    m_out.append('f');
                    break;
                case 0xa:
                    m_out.append('n');
                    break;
                case 0xd:
                    m_out.append('r');
                    break;
                case 0x9:
                    m_out.append('t');
                    break;
                default:
                    m_out.append("u00");
                    m_out.append(hex[u >> 4]);
                    m_out.append(hex[u & 0xf]);
                }
                continue;
            }
            // Two bytes, five bits and six: U+00E9 gives 0xc3 0xa9.
            if (u < 0x800) {
                m_out.append(static_cast<char>(0xc0 | (u >> 6)));
                m_out.append(static_cast<char>(0x80 | (u & 0x3f)));
                continue;
            }
            if (u < 0xd800 || u > 0xdfff) {
                m_out.append(static_cast<char>(0xe0 | (u >> 12)));
                m_out.append(static_cast<char>(0x80 | ((u >> 6) & 0x3f)));
                m_out.append(static_cast<char>(0x80 | (u & 0x3f)));
                continue;
            }
            // A high half counts only with a low half right behind it, which is consumed here too.
            // 0xd83d 0xde00 gives 0x10000 + 0xf400 + 0x200 = U+1F600, in four bytes.
            if (u < 0xdc00 && p != end && *p >= 0xdc00 && *p <= 0xdfff) {
                const char32_t c = 0x10000 + ((char32_t(u) - 0xd800) << 10) + (char32_t(*p++) - 0xdc00);
                m_out.append(static_cast<char>(0xf0 | (c >> 18)));
                m_out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
                m_out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
                m_out.append(static_cast<char>(0x80 | (c & 0x3f)));
                continue;
            }
            // A lone surrogate has no UTF-8 form: Qt writes it as an escape.
            m_out.append("\\u");
            m_out.append(hex[(u >> 12) & 0xf]);
            m_out.append(hex[(u >> 8) & 0xf]);
            m_out.append(hex[(u >> 4) & 0xf]);
            m_out.append(hex[u & 0xf]);
        }
        m_out.append('"');
    }

private:
    QByteArray &m_out;
};

// The names carry their own quotes because they are written raw. A value outside the enum gives an
// empty string, which keeps the output valid JSON.
const char *kindName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Text:
        return "\"text\"";
    case ItemKind::Rect:
        return "\"rect\"";
    case ItemKind::Line:
        return "\"line\"";
    case ItemKind::Image:
        return "\"image\"";
    }
    return "\"\"";
}

// Keys in the order QJsonObject sorts them: box, clipped, color, fill, font, h, kind, pen,
// scale, text, w, x, y.
void writeItem(JsonOut &j, const DisplayItem &item)
{
    const bool text = item.kind == ItemKind::Text;
    j.raw("{");
    if (text) {
        j.key("box");
        j.raw("{");
        j.key("h");
        j.integer(item.boxH);
        j.raw(",");
        j.key("w");
        j.integer(item.boxW);
        j.raw(",");
        j.key("x");
        // The box is stored as an offset from the item and dumped as a page position; widening
        // first keeps the sum from overflowing.
        j.integer(static_cast<long long>(item.x) + item.boxDx);
        j.raw(",");
        j.key("y");
        j.integer(static_cast<long long>(item.y) + item.boxDy);
        j.raw("},");
        // Written only when true, so a missing key means not clipped.
        if (item.clipped) {
            j.key("clipped");
            j.boolean(true);
            j.raw(",");
        }
    }
    j.key("color");
    j.color(item.color);
    j.raw(",");
    j.key("fill");
    j.color(item.fill);
    j.raw(",");
    if (text) {
        // The font is dereferenced for texts alone; other kinds needn't have one.
        j.key("font");
        j.raw("{");
        j.key("bold");
        j.boolean(item.font->bold);
        j.raw(",");
        j.key("family");
        j.string(item.font->family);
        j.raw(",");
        j.key("italic");
        j.boolean(item.font->italic);
        j.raw(",");
        j.key("size");
        j.number(item.font->size);
        j.raw("},");
    }
    j.key("h");
    j.integer(item.h);
    j.raw(",");
    j.key("kind");
    j.raw(kindName(item.kind));
    j.raw(",");
    if (item.kind == ItemKind::Rect || item.kind == ItemKind::Line) {
        j.key("pen");
        j.integer(item.penWidth);
        j.raw(",");
    }
    if (text) {
        // Left out at exactly 1. Otherwise rounded to three decimals, so 0.87654 becomes 0.877,
        // while 0.9996 is still written, as 1.
        if (item.scale != 1.0) {
            j.key("scale");
            j.number(std::round(item.scale * 1000.0) / 1000.0);
            j.raw(",");
        }
        j.key("text");
        j.string(item.text);
        j.raw(",");
    }
    j.key("w");
    j.integer(item.w);
    j.raw(",");
    j.key("x");
    j.integer(item.x);
    j.raw(",");
    j.key("y");
    j.integer(item.y);
    j.raw("}");
}

void writePage(QByteArray &out, const Page &page)
{
    JsonOut j(out);
    j.raw("{");
    j.key("items");
    j.raw("[");
    bool first = true;
    for (const DisplayItem &item : page.items) {
        if (!first)
            j.raw(",");
        first = false;
        writeItem(j, item);
    }
    j.raw("],");
    j.key("number");
    j.integer(page.number);
    j.raw("}");
}

} // namespace

bool writeJson(const Document &doc, QIODevice &out)
{
    if (out.write(R"({"pages":[)") < 0)
        return false;
    QByteArray text;
    bool first = true;
    for (const Page &page : doc.pages) {
        text.clear(); // keeps its capacity: one page's buffer serves them all
        if (!first)
            text.append(',');
        first = false;
        writePage(text, page);
        // A short write counts as a failure too, and what was already written stays on the device.
        if (out.write(text) != text.size())
            return false;
    }
    return out.write("]}") >= 0;
}

// Holds the whole dump in memory, so writeJson suits long reports better.
QByteArray dumpJson(const Document &doc)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    writeJson(doc, buffer);
    return text;
}

} // namespace r10::reportkit
