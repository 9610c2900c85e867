/*
 * Checks that text measured and painted through the glyph tables comes out as Qt alone would give
 * it. One list of texts and one list of fonts feed two parameterized tests: the first compares
 * widths, the second compares finished images, both against direct Qt calls on the same
 * layoutFont. A text also says whether the table should handle it or decline it, so both routes
 * are exercised. A last test takes a font that joins letters.
 */
#include "reportkit/GlyphTable.h"
#include "reportkit/PagePainter.h"
#include "reportkit/TextMeasure.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace r10::reportkit;

namespace {

FontSpec fontOf(const char *family, double size, bool bold, bool italic)
{
    FontSpec font;
    font.family = QString::fromUtf8(family);
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    return font;
}

struct TextCase
{
    const char *why;
    const char *text;
    bool fromTable; // drawn from the table, not shaped
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside TextCase; a
// failing case is then reported by its reason instead of its raw bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.why;
}

const TextCase kTexts[] = {
    {"accented Portuguese", "Câmara 3 - Carcaças MATURAÇÃO ção", true},
    {"digits and punctuation", "0123456789 5,82 (A) 12/12/2026 #%&*+-=/:;<>?@[]_{|}~", true},
    {"Latin-1 and Latin Extended-A", "Ñandú ÿ ß Œuvre Łódź ĳ ŉ ſ ¿¡ «»", true},
    {"a symbol a fallback font draws", "Boi \u2603 \U0001F402 ok", false},
    {"Arabic, shaped and from Amiri", "\u0633\u0644\u0627\u0645 lote 12", false},
    {"a combining mark", "Ce\u0301dula", false},
    {"a soft hyphen, shown only at a break", "Meia\u00adcarcaça", false},
    {"Greek, outside the table's scripts", "Ωmega αβγ", false},
};

// Built before main runs, so fontOf fills in plain fields and the QFont is made later, inside the
// tests, by layoutFont.
const FontSpec kFonts[] = {fontOf("Arial", 8, false, false), fontOf("Arial", 7, true, false),
                           fontOf("Arial", 6, false, true), fontOf("Arial", 14, true, true)};

class GlyphTableText : public ::testing::TestWithParam<TextCase>
{
};

// The width layout uses is the one Qt's own shaping gives, to the micrometre, in every font.
TEST_P(GlyphTableText, MeasuresAsQtShapes)
{
    const QString text = QString::fromUtf8(GetParam().text);
    TextMeasure measure;
    for (const FontSpec &font : kFonts) {
        SCOPED_TRACE(font.size);
        GlyphTable table(layoutFont(font));
        // An empty result means the table declines the text. One unsuitable character is enough:
        // "Boi", the spaces and "ok" do not save a string that also holds a symbol.
        EXPECT_EQ(table.advance(text).has_value(), GetParam().fromTable);
        const double qt = QFontMetricsF(layoutFont(font)).horizontalAdvance(text);
        // Layout widths are whole Um rounded up, so a shaped width of 1234.2 must be reported as
        // 1235.
        EXPECT_EQ(measure.width(font, text), static_cast<Um>(std::ceil(qt)));
        if (const auto advance = table.advance(text)) {
            // The table counts in 64ths of a unit, so 640 means 10.0. Dividing by a power of two
            // loses nothing in a double, which is why exact equality can be asked for.
            EXPECT_EQ(static_cast<double>(*advance) / 64.0, qt);
        }
    }
}

// Painted through the tables or by drawText, every pixel is the same: plain, condensed and cut
// texts, at a screen's, a printer's and the preview's resolutions.
TEST_P(GlyphTableText, PaintsAsDrawText)
{
    const QString text = QString::fromUtf8(GetParam().text);
    Document doc;
    doc.pages.emplace_back();
    for (const FontSpec &font : kFonts) {
        DisplayItem plain;
        plain.text = text;
        plain.font = font;
        // The list grows by two items per font, so x runs 1500, 1574, 1648, 1722 and the texts do
        // not all begin at the same fraction of a pixel.
        plain.x = 1500 + static_cast<Um>(doc.pages[0].items.size()) * 37;
        plain.y = 1000 + static_cast<Um>(doc.pages[0].items.size()) * 7000;
        plain.ascent = 2600;
        doc.pages[0].items.push_back(plain);
        DisplayItem cut = plain;
        cut.x += 80000;
        cut.scale = 0.75;
        cut.clipped = true;
        cut.boxW = 20000;
        cut.boxH = 5000;
        doc.pages[0].items.push_back(cut);
    }
    const auto paint = [&](double dpi, bool tables) {
        // The image stands for 200 by 40 mm; at 96 dpi that is 756 by 152 pixels after rounding
        // up.
        QImage image(static_cast<int>(std::ceil(200 * dpi / 25.4)),
                     static_cast<int>(std::ceil(40 * dpi / 25.4)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scaleToDevice(painter, dpi, dpi);
        if (tables) {
            // New tables for this image, so no glyph made at one resolution is reused at another.
            GlyphTables glyphs;
            paintDisplayPage(doc, doc.pages[0], painter, &glyphs);
            return image;
        }
        // Qt's own path, as the page was painted before the tables.
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        for (const DisplayItem &item : doc.pages[0].items) {
            painter.save();
            painter.setFont(layoutFont(item.font));
            painter.setPen(Qt::black);
            // The box is in page units, so the clip must be set before the translate and scale
            // below; under the 0.75 scale a box 20000 wide would shrink to 15000.
            if (item.clipped)
                painter.setClipRect(QRectF(item.x + item.boxDx, item.y + item.boxDy, item.boxW, item.boxH),
                                    Qt::IntersectClip);
            // drawText places the baseline at the given point, while y is the top of the text,
            // hence the added ascent.
            painter.translate(item.x, item.y + item.ascent);
            painter.scale(item.scale, 1.0);
            painter.drawText(QPointF(0, 0), item.text);
            painter.restore();
        }
        return image;
    };
    for (const double dpi : {96.0, 110.0, 300.0}) {
        SCOPED_TRACE(dpi);
        const QImage ours = paint(dpi, true);
        EXPECT_TRUE(ours == paint(dpi, false));
        // Two blank images would also be equal, so at least one dark pixel is required.
        bool ink = false;
        for (int y = 0; y < ours.height() && !ink; ++y)
            for (int x = 0; x < ours.width() && !ink; ++x)
                ink = qGray(ours.pixel(x, y)) < 128;
        EXPECT_TRUE(ink) << "the text shows";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, GlyphTableText, ::testing::ValuesIn(kTexts));

// A font whose default features join or swap letters keeps those letters for the shaper: DejaVu
// Sans sets "fi" as one glyph.
TEST(GlyphTable, LigatureLettersAreShaped)
{
    const FontSpec dejavu = fontOf("DejaVu Sans", 8, false, false);
    const QFont font = layoutFont(dejavu);
    // Qt quietly substitutes another family when one is not installed, and the checks below would
    // then be about the wrong font.
    ASSERT_EQ(QFontInfo(font).family(), QLatin1String("DejaVu Sans"));
    GlyphTable table(font);
    // The letters that can join make the table decline the whole word, and the width below must
    // then come from shaping.
    EXPECT_FALSE(table.advance(u"office").has_value());
    TextMeasure measure;
    EXPECT_EQ(measure.width(dejavu, QStringLiteral("office")),
              static_cast<Um>(std::ceil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("office")))));
}

} // namespace
