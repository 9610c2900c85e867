#pragma once

#include "reportkit/DisplayList.h"

#include <functional>
#include <vector>

namespace r10::reportkit {

// A measured piece of content: items relative to its top-left corner.
struct Block
{
    Um height = 0;
    std::vector<DisplayItem> items;
};

// Cuts a block at most `at` below its top without cutting through a text line or an image;
// frames and rules that cross the cut are split in two. When one line alone is taller than
// `at` the cut stays at `at`, so a fresh page always takes something.
std::pair<Block, Block> splitBlock(const Block &block, Um at);

// The vertical cursor over a document's pages. Page starts and ends (headers, footers, events)
// belong to whoever owns the flow; it only asks for them.
class Flow
{
public:
    struct Hooks
    {
        std::function<void()> startPage; // opens a page and calls setBody
        std::function<void()> endPage;
        std::function<void()> placed; // after content went onto the current page
    };

    Flow(Document &doc, Hooks hooks) : m_doc(&doc), m_hooks(std::move(hooks)) {}

    // A flow that only measures: it places nothing and stops at the first page break.
    Flow dryRun() const;
    // A flow onto one page of unlimited height, for content that is measured as a whole.
    static Flow unbounded(Document &scratch);

    void setBody(Um top, Um bottom)
    {
        m_top = top;
        m_y = top;
        m_bottom = bottom;
    }
    void startFirstPage() { m_hooks.startPage(); }
    void breakPage();

    Um y() const { return m_y; }
    void setY(Um y) { m_y = y; }
    Um top() const { return m_top; }
    Um bottom() const { return m_bottom; }
    Um free() const { return m_bottom - m_y; }
    bool atTop() const { return m_y <= m_top; }
    bool isDry() const { return m_dry; }
    bool overflowed() const { return m_overflow; }
    int pageIndex() const { return m_doc ? m_doc->pageCount() - 1 : 0; }
    Document *document() const { return m_doc; }

    // Emits the block's items at x, y on the current page (nothing when measuring).
    void put(const Block &block, Um x, Um y);
    void put(Block &&block, Um x, Um y); // moves the items instead of copying them
    void putItem(int pageIndex, DisplayItem item);
    // Places a whole block at the cursor: here if it fits, else on the next page, and split
    // over pages only when it is taller than a fresh page.
    void place(Block block, Um x);

private:
    Flow() = default;
    template <typename Items> void putItems(Items &&source, Um x, Um y);

    Document *m_doc = nullptr;
    Hooks m_hooks;
    Um m_top = 0;
    Um m_y = 0;
    Um m_bottom = 0;
    bool m_dry = false;
    bool m_overflow = false;
};

struct ColumnSpec
{
    int count = 1;
    std::vector<Um> positions; // offsets of the columns from x
    bool acrossFirst = false;  // rows fill a line of columns left to right, then the next line
};

// Detail rows in columns. Down then across: a column takes rows down to the page bottom, the
// next column starts at the same top, and after the last column the page breaks. The column
// header is repeated at the top of every column that receives rows, on every page. The last row
// goes on only where keepWithLast more fits below it, so what follows (a sum) never stands alone.
void placeColumns(Flow &flow, Um x, const ColumnSpec &columns, const Block *header, const Block *footer,
                  const std::vector<Block> &rows, Um keepWithLast = 0);
// The same, moving the rows' items onto the pages instead of copying them: the rows keep their
// heights and lose their items.
void placeColumns(Flow &flow, Um x, const ColumnSpec &columns, const Block *header, const Block *footer,
                  std::vector<Block> &&rows, Um keepWithLast = 0);

} // namespace r10::reportkit
