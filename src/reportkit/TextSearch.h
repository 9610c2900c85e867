#pragma once

#include "reportkit/DisplayList.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace r10::reportkit {

class TextMeasure;

// Text as a Portuguese reader compares it: letters without their accents, case folded
// ("Câmara" and "CAMARA" both become "camara"). When origin is given it receives, for every
// character of the result and one past its end, the index of the source character it came
// from, so a match found in folded text can be mapped back onto what the page prints.
QString foldForSearch(const QString &text, std::vector<int> *origin = nullptr);

// One occurrence on a page: the text item that holds it and the characters of that item's
// printed text it covers.
struct TextMatch
{
    int page = 0; // 1-based
    int item = 0; // index into the page's display items
    int start = 0;
    int length = 0;

    bool operator==(const TextMatch &) const = default;
};

// Every occurrence of a text in a generated report, read from the pages' display lists so no
// page has to be painted. The pages' texts are folded once, when the first search runs.
class TextSearchIndex
{
public:
    explicit TextSearchIndex(const Document &document) : m_document(document) {}

    // Occurrences in page order, and within a page in the order the page prints its texts;
    // occurrences inside one text do not overlap. A blank needle finds nothing. With wholeCell
    // a text matches only a printed text that is the needle and nothing else (blanks around
    // either do not count): "97" finds the pH 97 and not 1997.
    std::vector<TextMatch> find(const QString &needle, bool wholeCell = false) const;

    // Folds every page's texts now, so the first search costs no more than the next ones.
    void prepare() const
    {
        if (!m_built)
            build();
    }

private:
    struct FoldedPage
    {
        QString text;             // the page's folded texts, each followed by a line break
        std::vector<int> offsets; // where each text item's folded text starts
        std::vector<int> items;   // its index into the page's display items
    };
    void build() const;

    const Document &m_document;
    mutable std::vector<FoldedPage> m_pages;
    mutable bool m_built = false;
};

// The texts printed on the same line as the page's text item `item` (their middles inside its
// height), itself included, left to right: the printed row an occurrence belongs to.
std::vector<int> printedLine(const Page &page, int item);

// Where the occurrence prints on its page, in micrometres.
QRectF matchArea(const Document &document, const TextMatch &match, TextMeasure &measure);

// Walks the occurrences of one search: which one is current, forwards and backwards with
// wrap-around. Knows nothing of windows.
class TextSearchCursor
{
public:
    // A new search from a page (see seek). False when the text does not occur.
    bool start(const TextSearchIndex &index, const QString &needle, int fromPage, bool forward = true,
               bool wholeCell = false);
    void clear();

    // Forwards: the first occurrence on the page or after it; backwards: the last one on the
    // page or before it; wrapping around the report either way.
    void seek(int page, bool forward);

    void next();
    void previous();

    const QString &needle() const { return m_needle; }
    bool wholeCell() const { return m_wholeCell; }
    const std::vector<TextMatch> &matches() const { return m_matches; }
    // Makes the occurrence at that index (0-based) the current one; out of range changes nothing.
    void select(int index)
    {
        if (index >= 0 && index < count())
            m_current = index;
    }
    bool empty() const { return m_matches.empty(); }
    int count() const { return static_cast<int>(m_matches.size()); }
    int currentIndex() const { return m_current; } // 0-based; -1 without occurrences
    const TextMatch &current() const { return m_matches.at(static_cast<size_t>(m_current)); }
    std::vector<TextMatch> onPage(int page) const;

private:
    QString m_needle;
    bool m_wholeCell = false;
    std::vector<TextMatch> m_matches;
    int m_current = -1;
};

} // namespace r10::reportkit
