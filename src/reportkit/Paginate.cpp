/*
 * Places measured blocks on pages from top to bottom, turning the page when one doesn't fit and
 * splitting those too tall for a page. Flow holds the position and the limits and turns pages
 * through its hooks; the column functions drive it, either filling a column before the next or
 * filling lines across. A flow that can't turn a page sets its overflow flag instead, and the
 * placing code checks that flag after each break and stops.
 */
#include "reportkit/Paginate.h"

#include "errors/Errors.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace r10::reportkit {

namespace {

// Frames and vertical lines can be drawn in two pieces; texts, images and other lines must stay
// whole.
bool canBreakThrough(const DisplayItem &item)
{
    return item.kind == ItemKind::Rect || (item.kind == ItemKind::Line && item.w == 0);
}

// Moves the cut up until it crosses no unbreakable item. Each move may make it cross another,
// hence the repeated passes. With a cut at 100, an item from 90 to 110 moves it to 90, and one
// from 80 to 95 then moves it to 80. Items starting at the block's top are passed over, as they
// would pull the cut to zero and the split would get nowhere.
Um lowestCut(const Block &block, Um at)
{
    Um cut = at;
    bool moved = true;
    while (moved) {
        moved = false;
        for (const DisplayItem &item : block.items) {
            if (!canBreakThrough(item) && item.y < cut && item.y + item.h > cut && item.y > 0) {
                cut = item.y;
                moved = true;
            }
        }
    }
    return cut > 0 ? cut : at;
}

} // namespace

std::pair<Block, Block> splitBlock(const Block &block, Um at)
{
    const Um cut = lowestCut(block, at);
    Block first;
    Block rest;
    // The first part may be shorter than asked for, so callers must advance by its height and not
    // by the room they had.
    first.height = cut;
    rest.height = std::max(0, block.height - cut);
    for (const DisplayItem &item : block.items) {
        const Um bottom = item.y + item.h;
        // With a cut at 60, a frame from 10 to 110 leaves 50 above, at 10, and 50 below, at 0.
        if (canBreakThrough(item) && item.y < cut && bottom > cut) {
            DisplayItem upper = item;
            upper.h = cut - item.y;
            first.items.push_back(upper);
            DisplayItem lower = item;
            lower.y = 0;
            lower.h = bottom - cut;
            rest.items.push_back(lower);
        } else if (item.y < cut) {
            // An unbreakable item that starts at the block's top goes here whole, even if it
            // reaches below the cut.
            first.items.push_back(item);
        } else {
            DisplayItem moved = item;
            moved.y -= cut;
            rest.items.push_back(moved);
        }
    }
    return {std::move(first), std::move(rest)};
}

// A flow with the same position and limits but no document: placing moves its position and draws
// nothing, and the first page break sets the overflow flag. This tells whether content fits on the
// current page.
Flow Flow::dryRun() const
{
    Flow f;
    f.m_top = m_top;
    f.m_y = m_y;
    f.m_bottom = m_bottom;
    f.m_dry = true;
    return f;
}

Flow Flow::unbounded(Document &scratch)
{
    scratch.pages.assign(1, Page{});
    Flow f;
    f.m_doc = &scratch;
    f.m_top = 0;
    f.m_y = 0;
    // A quarter of the range leaves headroom, so adding heights to positions near the limit
    // doesn't overflow.
    f.m_bottom = std::numeric_limits<Um>::max() / 4;
    return f;
}

void Flow::breakPage()
{
    // The flag is not cleared here, and place does nothing once it is set.
    if (m_dry || !m_hooks.startPage) {
        m_overflow = true;
        return;
    }
    // The old page is closed while it is still the last one. Position and limits are not touched
    // here, so startPage has to set them for the new page.
    if (m_hooks.endPage)
        m_hooks.endPage();
    m_hooks.startPage();
    if (m_bottom <= m_top)
        throw Error(QStringLiteral("The page header and footer leave no room for the report's bands"));
}

// Shifts the block's items from its own coordinates to the page's and adds them to the last page.
// The position stays as it was; moving it is up to the caller.
template <typename Items> void Flow::putItems(Items &&source, Um x, Um y)
{
    if (m_dry || !m_doc || m_doc->pages.empty())
        return;
    // No exact reserve: it would copy the whole page again for every block.
    std::vector<DisplayItem> &items = m_doc->pages.back().items;
    for (auto &item : source) {
        // The elements of a container passed as an rvalue are still lvalues here.
        DisplayItem &placed = [&]() -> DisplayItem & {
            if constexpr (std::is_lvalue_reference_v<Items>)
                return items.emplace_back(item);
            else
                return items.emplace_back(std::move(item));
        }();
        placed.x += x;
        placed.y += y;
    }
    // Moving the items out leaves the container's size as it was, so this test holds for both
    // forms.
    if (m_hooks.placed && !source.empty())
        m_hooks.placed();
}

void Flow::put(const Block &block, Um x, Um y)
{
    putItems(block.items, x, y);
}

void Flow::put(Block &&block, Um x, Um y)
{
    putItems(std::move(block.items), x, y);
}

// Adds to a page by index, so earlier pages can be reached too. The item must already be in page
// coordinates, and the placed hook is not called.
void Flow::putItem(int pageIndex, DisplayItem item)
{
    if (m_dry || !m_doc || pageIndex < 0 || pageIndex >= m_doc->pageCount())
        return;
    m_doc->pages[static_cast<size_t>(pageIndex)].items.push_back(std::move(item));
}

void Flow::place(Block block, Um x)
{
    if (m_overflow)
        return;
    const Um height = block.height;
    if (height <= free()) {
        put(std::move(block), x, m_y);
        m_y += height;
        return;
    }
    // A block that would fit on a fresh page moves there whole; splitting is left for those that
    // don't.
    if (!atTop()) {
        breakPage();
        if (m_overflow)
            return;
        if (height <= free()) {
            put(std::move(block), x, m_y);
            m_y += height;
            return;
        }
    }
    // Taller than a whole page: print what fits on each page and carry the rest over.
    Block rest = std::move(block);
    // With 100 free on each page and no item in the way of a cut, a block of 250 prints as 100,
    // 100 and 50. Every piece is followed by a page break, so the last one starts on a new page.
    while (rest.height > free()) {
        auto [first, remainder] = splitBlock(rest, free());
        const Um firstHeight = first.height;
        put(std::move(first), x, m_y);
        m_y += firstHeight;
        rest = std::move(remainder);
        breakPage();
        if (m_overflow)
            return;
    }
    const Um restHeight = rest.height;
    put(std::move(rest), x, m_y);
    m_y += restHeight;
}

namespace {

// Rows is a const vector (the rows' items are copied) or a vector whose items are taken.
template <typename Rows>
void placeDownThenAcross(Flow &flow, Um x, const ColumnSpec &columns, const Block *header,
                         const Block *footer, Rows &rows, Um keepWithLast)
{
    auto take = [](auto &row) -> decltype(auto) {
        if constexpr (std::is_const_v<Rows>)
            return row;
        else
            return std::move(row);
    };
    const Um headerHeight = header ? header->height : 0;
    const Um footerHeight = footer ? footer->height : 0;
    // A count of zero or less means one column. A column without a listed position starts at x
    // itself.
    const int count = std::max(1, columns.count);
    auto columnX = [&](int col) {
        return x + (col < static_cast<int>(columns.positions.size())
                        ? columns.positions[static_cast<size_t>(col)]
                        : 0);
    };

    // Keep the header with the first row.
    if (headerHeight + rows.front().height + footerHeight > flow.free() && !flow.atTop()) {
        flow.breakPage();
        if (flow.overflowed())
            return;
    }
    int col = 0;
    Um columnTop = flow.y();
    // The bottom of the longest column on this page. What follows the section goes below it,
    // however short the last column is.
    Um lowest = columnTop;
    int rowsInColumn = 0;

    auto startColumn = [&] {
        flow.setY(columnTop);
        if (header) {
            flow.put(*header, columnX(col), flow.y());
            flow.setY(flow.y() + headerHeight);
        }
        rowsInColumn = 0;
    };
    auto endColumn = [&] {
        // A column without rows gets no footer.
        if (footer && rowsInColumn > 0) {
            flow.put(*footer, columnX(col), flow.y());
            flow.setY(flow.y() + footerHeight);
        }
        lowest = std::max(lowest, flow.y());
    };
    auto nextColumn = [&] {
        endColumn();
        // Past the last column the page turns, and the columns start again at the new page's
        // position. On overflow no column is started, so callers must check the flag.
        if (++col >= count) {
            flow.setY(lowest);
            flow.breakPage();
            if (flow.overflowed())
                return;
            col = 0;
            columnTop = flow.y();
            lowest = columnTop;
        }
        startColumn();
    };

    startColumn();
    for (auto &row : rows) {
        // Keeps the footer's height free. With 100 free, a footer of 10 and rows of 40, two rows
        // leave 20 - 10 = 10, so the third goes to the next column.
        auto room = [&] { return flow.free() - footerHeight; };
        // The last row also asks for the space of what must stay with it. If even an empty column
        // at the page top lacks that, the row is placed anyway.
        const Um need = row.height + (&row == &rows.back() ? keepWithLast : 0);
        if (need > room()) {
            if (rowsInColumn > 0) {
                nextColumn();
            } else if (columnTop > flow.top()) {
                // An empty column that started below the page top: every column here is as
                // short, so the section moves on to a fresh page.
                col = count - 1;
                nextColumn();
            }
            if (flow.overflowed())
                return;
        }
        if (row.height > room()) {
            // Taller than an empty column on a fresh page: split it across columns.
            Block rest = take(row);
            while (rest.height > room()) {
                auto [first, remainder] = splitBlock(rest, room());
                flow.put(std::move(first), columnX(col), flow.y());
                // Still valid after the move: put takes the items and leaves the height.
                flow.setY(flow.y() + first.height);
                ++rowsInColumn;
                rest = std::move(remainder);
                nextColumn();
                if (flow.overflowed())
                    return;
            }
            flow.put(std::move(rest), columnX(col), flow.y());
            flow.setY(flow.y() + rest.height);
            ++rowsInColumn;
            continue;
        }
        const Um height = row.height;
        flow.put(take(row), columnX(col), flow.y());
        flow.setY(flow.y() + height);
        ++rowsInColumn;
    }
    endColumn();
    flow.setY(lowest);
}

void placeAcrossThenDown(Flow &flow, Um x, const ColumnSpec &columns, const Block *header,
                         const Block *footer, const std::vector<Block> &rows)
{
    const int count = std::max(1, columns.count);
    auto columnX = [&](int col) {
        return x + (col < static_cast<int>(columns.positions.size())
                        ? columns.positions[static_cast<size_t>(col)]
                        : 0);
    };
    auto putAcross = [&](const Block &band) {
        for (int col = 0; col < count; ++col)
            flow.put(band, columnX(col), flow.y());
        flow.setY(flow.y() + band.height);
    };
    bool needHeader = true;
    // Joins each group of count rows into one block as tall as its tallest row, so a line moves to
    // the next page as a whole. Seven rows in three columns make lines of 3, 3 and 1.
    for (size_t first = 0; first < rows.size(); first += static_cast<size_t>(count)) {
        const size_t last = std::min(rows.size(), first + static_cast<size_t>(count));
        Block line;
        for (size_t i = first; i < last; ++i) {
            line.height = std::max(line.height, rows[i].height);
            for (DisplayItem item : rows[i].items) {
                // Relative to x, because place adds x again.
                item.x += columnX(static_cast<int>(i - first)) - x;
                line.items.push_back(std::move(item));
            }
        }
        const Um headerHeight = needHeader && header ? header->height : 0;
        if (headerHeight + line.height > flow.free() && !flow.atTop()) {
            flow.breakPage();
            if (flow.overflowed())
                return;
            needHeader = true;
        }
        if (needHeader && header)
            putAcross(*header);
        needHeader = false;
        const int pageBefore = flow.pageIndex();
        flow.place(line, x);
        if (flow.overflowed())
            return;
        // A line taller than the page makes place turn pages itself; the next line then gets the
        // header again.
        if (flow.pageIndex() != pageBefore)
            needHeader = true;
    }
    if (footer)
        putAcross(*footer);
}

// Both forms of placeColumns: Rows as placeDownThenAcross takes it.
template <typename Rows>
void placeColumnsOf(Flow &flow, Um x, const ColumnSpec &columns, const Block *header, const Block *footer,
                    Rows &rows, Um keepWithLast)
{
    // The column code reads the first row unasked, so empty input has to stop here; no header or
    // footer is printed then.
    if (rows.empty() || flow.overflowed())
        return;
    // keepWithLast has no effect when filling across.
    if (columns.acrossFirst)
        placeAcrossThenDown(flow, x, columns, header, footer, rows);
    else
        placeDownThenAcross(flow, x, columns, header, footer, rows, keepWithLast);
}

} // namespace

void placeColumns(Flow &flow, Um x, const ColumnSpec &columns, const Block *header, const Block *footer,
                  const std::vector<Block> &rows, Um keepWithLast)
{
    placeColumnsOf(flow, x, columns, header, footer, rows, keepWithLast);
}

void placeColumns(Flow &flow, Um x, const ColumnSpec &columns, const Block *header, const Block *footer,
                  std::vector<Block> &&rows, Um keepWithLast)
{
    // The named parameter is a non-const lvalue, which is what makes the down-then-across form
    // take the items; the caller's rows are spent afterwards.
    placeColumnsOf(flow, x, columns, header, footer, rows, keepWithLast);
}

} // namespace r10::reportkit
