/*
 * Turns the WHERE conditions of one query block that carry Oracle's '(+)' into LEFT JOINs with ON
 * conditions. The WHERE tree is split at its ANDs, and each marked part goes to the one FROM item
 * whose columns bear the mark, along with the items it depends on. The FROM list is then rebuilt
 * with the unmarked items first and each outer item after those it depends on; unmarked conditions
 * return to WHERE. Forms that do not fit go to refuse, and the code after such a call relies on it
 * not returning.
 */
#include "sqladapter/OuterJoin.h"

#include "sqladapter/Conjuncts.h"
#include "sqladapter/Unsupported.h"

#include <algorithm>
#include <set>

namespace r10::data::oracle {

bool hasOuterMark(const Expr &e)
{
    if (e.outerMark)
        return true;
    for (const ExprPtr &a : e.args) {
        if (a && hasOuterMark(*a))
            return true;
    }
    return false;
}

namespace {

// The pointers refer to nodes inside the tree and own nothing, so they hold only while the
// expression lives.
void collectColumns(const Expr &e, std::vector<const Expr *> &out)
{
    if (e.kind == ExprKind::Column)
        out.push_back(&e);
    for (const ExprPtr &a : e.args) {
        if (a)
            collectColumns(*a, out);
    }
}

void clearMarks(Expr &e)
{
    e.outerMark = false;
    for (ExprPtr &a : e.args) {
        if (a)
            clearMarks(*a);
    }
}

// Oracle allows a marked column only in plain conjuncts: no OR, NOT, IN or subqueries.
const Expr *forbiddenAround(const Expr &e)
{
    // Walks from the top down and returns the outermost offending node, which gives the message
    // its word and its offset. Other binary operators are searched through their arguments.
    switch (e.kind) {
    case ExprKind::Binary:
        if (e.text == u"OR")
            return &e;
        break;
    case ExprKind::Not:
    case ExprKind::InList:
    case ExprKind::InQuery:
    case ExprKind::Exists:
    case ExprKind::Subquery:
        return &e;
    default:
        break;
    }
    for (const ExprPtr &a : e.args) {
        if (a) {
            if (const Expr *f = forbiddenAround(*a))
                return f;
        }
    }
    return nullptr;
}

// Expects a node returned by forbiddenAround, which is why a Binary here can only be OR.
QString describe(const Expr &e)
{
    switch (e.kind) {
    case ExprKind::Binary:
        return QStringLiteral("OR");
    case ExprKind::Not:
        return QStringLiteral("NOT");
    case ExprKind::InList:
    case ExprKind::InQuery:
        return QStringLiteral("IN");
    default:
        return QStringLiteral("a subquery");
    }
}

void splitConjuncts(ExprPtr e, std::vector<ExprPtr> &out)
{
    // Takes the tree apart by moving its nodes, keeping left-to-right order. Parentheses around an
    // AND are opened too, so (a AND b) AND c gives a, b, c.
    if (e->kind == ExprKind::Binary && e->text == u"AND") {
        splitConjuncts(std::move(e->args[0]), out);
        splitConjuncts(std::move(e->args[1]), out);
    } else if (e->kind == ExprKind::Paren) {
        ExprPtr inner = std::move(e->args[0]);
        if (inner->kind == ExprKind::Binary && inner->text == u"AND")
            splitConjuncts(std::move(inner), out);
        else if (inner->kind == ExprKind::Paren)
            splitConjuncts(std::move(inner), out);
        else
            out.push_back(std::move(inner));
    } else {
        out.push_back(std::move(e));
    }
}

QStringList subqueryColumns(const Query &q)
{
    QStringList names;
    // The first branch names the columns of a compound query. An alias wins over the column's own
    // name: t.id AS k gives k.
    for (const SelectItem &item : q.branches.front().items) {
        if (!item.alias.isEmpty())
            names << item.alias;
        else if (item.expr->kind == ExprKind::Column)
            names << item.expr->name.parts.last();
        else if (item.expr->kind == ExprKind::Star)
            return {}; // unknown: the columns come from further down
        else
            names << item.expr->sourceText;
    }
    return names;
}

// Refers to the block without copying it, so itemOf may be called only while block.from is still
// intact. Its results are positions in that list.
class Resolver
{
public:
    Resolver(const Block &b, const Catalog *c) : block(b), catalog(c) {}

    // The FROM item a column belongs to, or -1 when it is not one of this block's items
    // (a correlated reference to an enclosing query).
    int itemOf(const Expr &col) const
    {
        const QStringList &p = col.name.parts;
        // A.X looks for an item whose qualifier is A. S.A.X looks for table S.A, and only among
        // items without an alias, since an alias hides the table name.
        if (p.size() >= 2) {
            const QString qualifier = p.size() == 2 ? p[0] : QStringList{p[0], p[1]}.join(u'.');
            for (size_t k = 0; k < block.from.size(); ++k) {
                const FromItem &f = block.from[k];
                if (p.size() == 2 && f.qualifier() == qualifier)
                    return int(k);
                if (p.size() == 3 && f.alias.isEmpty() && f.table.joined() == qualifier)
                    return int(k);
            }
            return -1;
        }
        // A bare name is looked up in all items, going on after the first hit so that a second one
        // is noticed.
        int found = -1;
        for (size_t k = 0; k < block.from.size(); ++k) {
            const FromItem &f = block.from[k];
            const QStringList cols = f.subquery ? subqueryColumns(*f.subquery)
                                     : catalog  ? catalog->columnsOf(f.table.joined())
                                                : QStringList();
            if (cols.contains(p[0], Qt::CaseInsensitive)) {
                if (found >= 0)
                    refuse(QStringLiteral("column '%1' beside '(+)' is ambiguous").arg(p[0]), col.offset);
                found = int(k);
            }
        }
        return found;
    }

private:
    const Block &block;
    const Catalog *catalog;
};

} // namespace

void rewriteOuterJoins(Block &block, const Catalog *catalog)
{
    // These checks run before the early return below, so a misplaced mark is refused even when
    // WHERE has none.
    for (const SelectItem &item : block.items) {
        if (hasOuterMark(*item.expr))
            refuse(QStringLiteral("'(+)' in the select list"), item.expr->offset);
    }
    for (const ExprPtr &g : block.groupBy) {
        if (hasOuterMark(*g))
            refuse(QStringLiteral("'(+)' in GROUP BY"), g->offset);
    }
    if (block.having && hasOuterMark(*block.having))
        refuse(QStringLiteral("'(+)' in HAVING"), block.having->offset);
    for (const FromItem &f : block.from) {
        if (f.on && hasOuterMark(*f.on))
            refuse(QStringLiteral("'(+)' in an ON condition"), f.on->offset);
    }
    if (!block.where || !hasOuterMark(*block.where))
        return;
    for (const FromItem &f : block.from) {
        if (f.join != JoinKind::Comma)
            refuse(QStringLiteral("'(+)' together with an ANSI join"), f.offset);
    }

    std::vector<ExprPtr> conjuncts;
    // From here the block is taken apart: a later refusal leaves it without its WHERE.
    splitConjuncts(std::move(block.where), conjuncts);

    const size_t n = block.from.size();
    const Resolver resolver(block, catalog);
    // Both lists run parallel to block.from: the ON conditions of each item, and the positions of
    // the items they mention.
    std::vector<std::vector<ExprPtr>> on(n);
    std::vector<std::set<int>> deps(n);
    std::vector<ExprPtr> remaining;

    for (ExprPtr &c : conjuncts) {
        if (!hasOuterMark(*c)) {
            remaining.push_back(std::move(c));
            continue;
        }
        if (const Expr *f = forbiddenAround(*c))
            refuse(QStringLiteral("'(+)' combined with %1").arg(describe(*f)), f->offset);
        std::vector<const Expr *> cols;
        collectColumns(*c, cols);
        int target = -1;
        for (const Expr *col : cols) {
            if (!col->outerMark)
                continue;
            const int item = resolver.itemOf(*col);
            if (item < 0)
                refuse(QStringLiteral("'(+)' on '%1', which names no table of this FROM")
                           .arg(col->name.joined()),
                       col->offset);
            if (target >= 0 && item != target)
                refuse(QStringLiteral("'(+)' on two tables in one condition"), col->offset);
            target = item;
        }
        // Unmarked columns show what the target hangs on. A column of an enclosing query gives -1
        // and adds no dependency, as it does not affect the join order.
        for (const Expr *col : cols) {
            if (col->outerMark)
                continue;
            const int item = resolver.itemOf(*col);
            if (item == target)
                refuse(QStringLiteral("condition joins '%1' to itself, marked and unmarked")
                           .arg(block.from[size_t(target)].qualifier()),
                       col->offset);
            if (item >= 0)
                deps[size_t(target)].insert(item);
        }
        // The LEFT JOIN now carries the meaning of the marks. A marked test against a constant
        // goes into ON too; in WHERE it would drop the rows without a match.
        clearMarks(*c);
        on[size_t(target)].push_back(std::move(c));
    }

    std::vector<bool> outer(n, false);
    for (size_t k = 0; k < n; ++k) {
        if (on[k].empty())
            continue;
        outer[k] = true;
        // b.kind(+) = 1 alone is refused, but it is accepted beside b.id(+) = a.id, which supplies
        // the dependency.
        if (deps[k].empty())
            refuse(QStringLiteral("'(+)' on '%1' joins it to no other table").arg(block.from[k].qualifier()),
                   block.from[k].offset);
    }
    if (std::all_of(outer.begin(), outer.end(), [](bool o) { return o; }))
        refuse(QStringLiteral("every table of the FROM clause is outer-joined"), block.offset);

    std::vector<FromItem> items;
    for (size_t k = 0; k < n; ++k) {
        if (!outer[k])
            items.push_back(std::move(block.from[k]));
    }
    // Each outer item comes after every outer item its condition names; FROM order breaks ties.
    std::vector<bool> placed(n, false);
    for (size_t k = 0; k < n; ++k)
        placed[k] = !outer[k];
    while (true) {
        // Takes the first waiting item whose dependencies are all placed, then starts again. For
        // FROM a, c, b with b.id(+) = a.id and c.id(+) = b.id, c must wait for b, so the rounds
        // pick b, then c: a LEFT JOIN b LEFT JOIN c. Each ON thus names only tables already
        // joined.
        int pick = -1;
        bool pending = false;
        for (size_t k = 0; k < n && pick < 0; ++k) {
            if (placed[k])
                continue;
            pending = true;
            if (std::all_of(deps[k].begin(), deps[k].end(), [&](int d) { return placed[size_t(d)]; }))
                pick = int(k);
        }
        if (!pending)
            break;
        // Items are waiting but none is ready, so they wait for one another and no order would
        // work.
        if (pick < 0)
            refuse(QStringLiteral("outer joins that depend on each other in a cycle"), block.offset);
        const size_t k = size_t(pick);
        placed[k] = true;
        FromItem item = std::move(block.from[k]);
        item.join = JoinKind::Left;
        item.on = chainedWithAnd(std::move(on[k]));
        items.push_back(std::move(item));
    }
    block.from = std::move(items);
    block.where = chainedWithAnd(std::move(remaining));
}

} // namespace r10::data::oracle
