#include "Conjuncts.h"
#include "OuterJoin.h"
#include "PlannerAids.h"

namespace r10::data::oracle {

namespace {

bool isAggregate(const Expr &e)
{
    static const QStringList names = {QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("AVG"),
                                      QStringLiteral("MAX"), QStringLiteral("MIN")};
    return e.kind == ExprKind::Call && (e.over || names.contains(e.text));
}

// Select items are dropped: nothing there may change how many rows the subquery has (an
// aggregate makes it one) or hold a bind the parameter list names.
bool droppableItem(const Expr &e)
{
    if (isAggregate(e) || e.kind == ExprKind::Bind || e.query || e.outerMark)
        return false;
    for (const ExprPtr &a : e.args) {
        if (a && !droppableItem(*a))
            return false;
    }
    return true;
}

class Subquery
{
public:
    Subquery(const FromItem &t, const Block &outer, const Catalog *catalog)
        : t(t), outer(outer), catalog(catalog)
    {
    }

    // A column of t, the subquery's only table.
    bool ownColumn(const Expr &e) const
    {
        if (e.kind != ExprKind::Column)
            return false;
        const QStringList &p = e.name.parts;
        if (p.size() == 1)
            return catalog && catalog->columnsOf(t.table.joined()).contains(p[0], Qt::CaseInsensitive);
        if (p.size() == 2)
            return p[0] == t.qualifier();
        return p.size() == 3 && t.alias.isEmpty() && t.table.parts == p.mid(0, 2);
    }

    // A column of one of the enclosing block's own FROM items.
    bool outerColumn(const Expr &e) const
    {
        return e.kind == ExprKind::Column && e.name.parts.size() > 1 && !ownColumn(e) &&
               fromItemOf(outer, e) >= 0;
    }

    // Refers to nothing but t's columns, constants and binds: the same on every outer row.
    bool local(const Expr &e) const
    {
        switch (e.kind) {
        case ExprKind::Column:
            return ownColumn(e);
        case ExprKind::Star:
        case ExprKind::Routine:
        case ExprKind::Exists:
        case ExprKind::InQuery:
        case ExprKind::Subquery:
            return false;
        case ExprKind::Call:
            if (isAggregate(e))
                return false;
            break;
        default:
            break;
        }
        for (const ExprPtr &a : e.args) {
            if (a && !local(*a))
                return false;
        }
        return true;
    }

    // "t.c = outer.col" or "outer.col = t.c"; the operand index of t.c, or -1.
    int correlation(const Expr &conjunct) const
    {
        const Expr &c = unwrapped(conjunct);
        if (c.kind != ExprKind::Binary || c.text != u"=")
            return -1;
        const Expr &l = unwrapped(*c.args[0]);
        const Expr &r = unwrapped(*c.args[1]);
        if (ownColumn(l) && outerColumn(r))
            return 0;
        if (outerColumn(l) && ownColumn(r))
            return 1;
        return -1;
    }

private:
    const FromItem &t;
    const Block &outer;
    const Catalog *catalog;
};

// The single-table, single-block shape without aggregates or "(+)" marks.
bool plainShape(const Query &q)
{
    if (q.branches.size() != 1 || !q.orderBy.empty())
        return false;
    const Block &s = q.branches.front();
    if (s.from.size() != 1 || s.from[0].subquery || !s.groupBy.empty() || s.having || !s.where ||
        hasOuterMark(*s.where))
        return false;
    for (const SelectItem &item : s.items) {
        if (!droppableItem(*item.expr))
            return false;
    }
    return true;
}

// Rewrites one EXISTS in place when it qualifies.
void rewrite(ExprPtr &slot, const Block &outer, const Catalog *catalog)
{
    Expr &exists = *unwrapped(slot);
    if (exists.kind != ExprKind::Exists || !plainShape(*exists.query))
        return;
    Block &s = exists.query->branches.front();
    const Subquery sub(s.from[0], outer, catalog);
    const std::vector<ExprPtr *> conjuncts = conjunctSlots(s.where);
    int found = -1;
    int ownSide = -1;
    for (size_t k = 0; k < conjuncts.size(); ++k) {
        const int side = sub.correlation(**conjuncts[k]);
        if (side >= 0 && found < 0) {
            found = int(k);
            ownSide = side;
        } else if (!sub.local(**conjuncts[k])) {
            return; // a second correlation, or one SQLite could not evaluate once
        }
    }
    if (found < 0)
        return;

    Expr &eq = *unwrapped(*conjuncts[size_t(found)]);
    ExprPtr ownColumn = std::move(unwrapped(eq.args[size_t(ownSide)]));
    ExprPtr outerColumn = std::move(unwrapped(eq.args[size_t(1 - ownSide)]));
    std::vector<ExprPtr> rest;
    for (size_t k = 0; k < conjuncts.size(); ++k) {
        if (int(k) != found)
            rest.push_back(std::move(*conjuncts[k]));
    }
    s.where = chainedWithAnd(std::move(rest));
    s.items.clear();
    s.items.push_back(SelectItem{std::move(ownColumn), QString()});

    // In SQLite "x IN (SELECT y ...)" converts affinities as "x = y" does, and in a WHERE it
    // is true exactly when the EXISTS was: a NULL on either side makes both not true. (Text
    // compares under x's collation first where "y = x" tried y's; the host database declares
    // none.)
    auto in = std::make_unique<Expr>(ExprKind::InQuery, exists.offset);
    in->args.push_back(std::move(outerColumn));
    in->query = std::move(exists.query);
    slot = std::move(in);
}

} // namespace

void existsToIn(Block &block, const Catalog *catalog)
{
    if (!block.where)
        return;
    for (ExprPtr *slot : conjunctSlots(block.where))
        rewrite(*slot, block, catalog);
}

} // namespace r10::data::oracle
