/*
 * Finds text in a report's display lists, ignoring case and accents. Needle and printed texts pass
 * through the same folding; the index joins a page's folded texts into one string and remembers
 * where each starts, so a hit leads back to its display item and printed characters. The cursor
 * keeps the resulting list and walks it by index, which relies on the matches being in page order.
 * matchArea turns a match into a rectangle by measuring the text before and inside it.
 */
#include "reportkit/TextSearch.h"

#include "reportkit/TextMeasure.h"

#include <algorithm>
#include <array>

namespace r10::reportkit {

namespace {

constexpr char16_t kDropped = 0; // a combining mark: the letter before it already stands for it

// Turns one code unit into one code unit or kDropped, so folded text is never longer than its
// source; foldForSearch sizes its buffer on that. Surrogate halves have no decomposition or case
// of their own and come back unchanged.
char16_t foldSlow(char16_t c)
{
    QChar ch(c);
    if (ch.category() == QChar::Mark_NonSpacing)
        return kDropped;
    if (c == 0x00A0)
        return u' '; // a non-breaking blank is a blank to the reader
    // "Ç" decomposes to "C" and a cedilla, "ǖ" to "ü" and a macron: keep the base letter.
    while (ch.decompositionTag() == QChar::Canonical) {
        const QString parts = ch.decomposition();
        if (parts.isEmpty())
            break;
        ch = parts.at(0);
    }
    // Case is folded after the accents are gone, so "Ç" goes through "C" to "c".
    return ch.toCaseFolded().unicode();
}

// The letters of Portuguese texts live below U+0250; they are folded once into a table.
constexpr char16_t kTableEnd = 0x0250;

char16_t foldChar(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (c >= kTableEnd)
        return foldSlow(c);
    // A static local is initialised once, on first use, also when several threads arrive together.
    // Its entries below 0x80 are not read, because ASCII has returned by then.
    static const std::array<char16_t, kTableEnd> table = [] {
        std::array<char16_t, kTableEnd> t{};
        for (char16_t i = 0; i < kTableEnd; ++i)
            t[i] = i < 0x80 ? i : foldSlow(i);
        return t;
    }();
    return table[c];
}

// Gives the needle the form the index holds. Control characters go first, among them the line
// break that separates texts in the index; then outer blanks, then case and accents. " Câmara"
// followed by a line break becomes "camara", and a needle of blanks becomes empty.
QString searchable(const QString &needle)
{
    QString cleaned;
    cleaned.reserve(needle.size());
    for (QChar c : needle)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            cleaned += c;
    return foldForSearch(cleaned.trimmed());
}

} // namespace

// With origin, "e" plus a combining acute plus "x" gives "ex" and the map {0, 2, 3}. A match on
// "e" then covers 2 - 0 = 2 printed characters, so the mark stays with its letter.
QString foldForSearch(const QString &text, std::vector<int> *origin)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype n = 0;
    if (origin) {
        origin->clear();
        origin->reserve(static_cast<size_t>(text.size()) + 1);
    }
    const QChar *src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t f = foldChar(src[i].unicode());
        if (f == kDropped)
            continue;
        dst[n++] = QChar(f);
        if (origin)
            origin->push_back(static_cast<int>(i));
    }
    out.truncate(n);
    // The entry past the end lets a match that reaches the last character look up its end like the
    // others.
    if (origin)
        origin->push_back(static_cast<int>(text.size()));
    return out;
}

// Offsets and items run in parallel, one slot per text item. The closing line break makes the
// offsets strictly ascending even when a text folds to nothing, which the binary search in find
// needs. The result is kept once built, so the document must be complete by then and must outlive
// the index.
void TextSearchIndex::build() const
{
    m_pages.clear();
    m_pages.reserve(m_document.pages.size());
    for (const Page &page : m_document.pages) {
        FoldedPage folded;
        for (size_t i = 0; i < page.items.size(); ++i) {
            const DisplayItem &item = page.items[i];
            if (item.kind != ItemKind::Text || item.text.isEmpty())
                continue;
            folded.offsets.push_back(static_cast<int>(folded.text.size()));
            folded.items.push_back(static_cast<int>(i));
            folded.text += foldForSearch(item.text);
            folded.text += QLatin1Char('\n'); // no needle holds one, so no match spans two texts
        }
        m_pages.push_back(std::move(folded));
    }
    m_built = true;
}

std::vector<TextMatch> TextSearchIndex::find(const QString &needle, bool wholeCell) const
{
    std::vector<TextMatch> matches;
    const QString folded = searchable(needle);
    if (folded.isEmpty())
        return matches;
    if (!m_built)
        build();
    std::vector<int> origin;
    for (size_t p = 0; p < m_pages.size(); ++p) {
        const FoldedPage &page = m_pages[p];
        if (wholeCell) {
            for (size_t slot = 0; slot < page.offsets.size(); ++slot) {
                const qsizetype begin = page.offsets[slot];
                // The -1 leaves out the closing line break. For "camara", "97" and their breaks
                // the offsets are 0 and 7 and the size is 10, so the cells span 0 to 6 and 7 to 9.
                const qsizetype end =
                    (slot + 1 < page.offsets.size() ? page.offsets[slot + 1] : page.text.size()) - 1;
                const QStringView cell = QStringView(page.text).mid(begin, end - begin);
                qsizetype lead = 0;
                while (lead < cell.size() && cell[lead].isSpace())
                    ++lead;
                qsizetype trail = cell.size();
                while (trail > lead && cell[trail - 1].isSpace())
                    --trail;
                if (trail - lead != folded.size() || cell.mid(lead, trail - lead) != folded)
                    continue;
                const int item = page.items[slot];
                const QString &printed = m_document.pages[p].items[static_cast<size_t>(item)].text;
                if (cell.size() == printed.size()) { // nothing dropped by folding
                    matches.push_back({static_cast<int>(p) + 1, item, static_cast<int>(lead),
                                       static_cast<int>(trail - lead)});
                    continue;
                }
                // The index holds no origin maps; one is made again here for a matching cell whose
                // folding dropped characters.
                foldForSearch(printed, &origin);
                const int start = origin[static_cast<size_t>(lead)];
                matches.push_back(
                    {static_cast<int>(p) + 1, item, start, origin[static_cast<size_t>(trail)] - start});
            }
            continue;
        }
        int originOf = -1; // the slot whose origin map is in `origin`
        bool sameLength = false; // folding dropped nothing there: positions map one to one
        // Stepping by the needle's length keeps matches apart: "aa" in "aaaa" is found at 0 and 2,
        // not at 1.
        for (qsizetype at = page.text.indexOf(folded); at >= 0;
             at = page.text.indexOf(folded, at + folded.size())) {
            // The last offset not beyond the hit names its slot: with offsets 0 and 7, a hit at 8
            // lies in slot 1, at local position 1.
            const auto slot = static_cast<size_t>(
                std::upper_bound(page.offsets.begin(), page.offsets.end(), static_cast<int>(at)) -
                page.offsets.begin() - 1);
            const int item = page.items[slot];
            // Hits come in ascending order, so those of one text follow each other and share its
            // map.
            if (originOf != static_cast<int>(slot)) {
                const QString &printed = m_document.pages[p].items[static_cast<size_t>(item)].text;
                const qsizetype foldedLength =
                    (slot + 1 < page.offsets.size() ? page.offsets[slot + 1] : page.text.size()) - 1 -
                    page.offsets[slot];
                sameLength = foldedLength == printed.size();
                if (!sameLength)
                    foldForSearch(printed, &origin);
                originOf = static_cast<int>(slot);
            }
            const auto local = static_cast<size_t>(at - page.offsets[slot]);
            const int start = sameLength ? static_cast<int>(local) : origin[local];
            const int end = sameLength ? static_cast<int>(local + static_cast<size_t>(folded.size()))
                                       : origin[local + static_cast<size_t>(folded.size())];
            matches.push_back({static_cast<int>(p) + 1, item, start, end - start});
        }
    }
    return matches;
}

// Compares middles, not top edges, so texts of different heights can share a row. For an item at y
// 1000 with height 400, a text at 1100 with height 200 belongs (middle 1200), while one at 1300
// with height 400 does not (middle 1500).
std::vector<int> printedLine(const Page &page, int item)
{
    const DisplayItem &of = page.items.at(static_cast<size_t>(item));
    std::vector<int> line;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const DisplayItem &other = page.items[i];
        if (other.kind != ItemKind::Text || other.text.trimmed().isEmpty())
            continue;
        const Um middle = other.y + other.h / 2;
        if (middle >= of.y && middle <= of.y + of.h)
            line.push_back(static_cast<int>(i));
    }
    // Texts starting at the same x keep their order on the page.
    std::stable_sort(line.begin(), line.end(),
                     [&page](int a, int b) { return page.items[size_t(a)].x < page.items[size_t(b)].x; });
    return line;
}

// Kerning is off in the layout font, so the width of the text before the match gives its left
// edge. A box without width or height sets no limit; otherwise a match in the clipped part of a
// text can yield an empty rectangle.
QRectF matchArea(const Document &document, const TextMatch &match, TextMeasure &measure)
{
    const DisplayItem &item =
        document.pages.at(static_cast<size_t>(match.page - 1)).items.at(static_cast<size_t>(match.item));
    // The run is drawn condensed by its scale and never leaves its box: nor does its highlight.
    const qreal before = measure.width(item.font, item.text.left(match.start)) * item.scale;
    const qreal width = measure.width(item.font, item.text.mid(match.start, match.length)) * item.scale;
    const QRectF area(item.x + before, item.y, width, item.h);
    if (item.boxW <= 0 || item.boxH <= 0)
        return area;
    return area.intersected(QRectF(item.x + item.boxDx, item.y + item.boxDy, item.boxW, item.boxH));
}

// The needle is remembered even when nothing is found; the current index is then -1, and current()
// must not be called.
bool TextSearchCursor::start(const TextSearchIndex &index, const QString &needle, int fromPage, bool forward,
                             bool wholeCell)
{
    m_needle = needle;
    m_wholeCell = wholeCell;
    m_matches = index.find(needle, wholeCell);
    m_current = -1;
    if (m_matches.empty())
        return false;
    seek(fromPage, forward);
    return true;
}

// With matches on pages 2, 2 and 5, forwards from 3 gives index 2 and from 6 wraps to 0; backwards
// from 4 gives index 1 and from 1 wraps to 2.
void TextSearchCursor::seek(int page, bool forward)
{
    if (m_matches.empty())
        return;
    if (forward) {
        const auto first = std::find_if(m_matches.begin(), m_matches.end(),
                                        [page](const TextMatch &m) { return m.page >= page; });
        m_current = first == m_matches.end() ? 0 : static_cast<int>(first - m_matches.begin());
    } else {
        const auto last = std::find_if(m_matches.rbegin(), m_matches.rend(),
                                       [page](const TextMatch &m) { return m.page <= page; });
        m_current = last == m_matches.rend() ? count() - 1 : static_cast<int>(m_matches.rend() - last) - 1;
    }
}

void TextSearchCursor::clear()
{
    m_needle.clear();
    m_wholeCell = false;
    m_matches.clear();
    m_current = -1;
}

void TextSearchCursor::next()
{
    if (!m_matches.empty())
        m_current = (m_current + 1) % count();
}

void TextSearchCursor::previous()
{
    // Adding the count before the remainder keeps it from going negative: from 0 of 3, (0 + 3 - 1)
    // % 3 is 2.
    if (!m_matches.empty())
        m_current = (m_current + count() - 1) % count();
}

std::vector<TextMatch> TextSearchCursor::onPage(int page) const
{
    std::vector<TextMatch> found;
    for (const TextMatch &m : m_matches)
        if (m.page == page)
            found.push_back(m);
    return found;
}

} // namespace r10::reportkit
