/*
 * Answers the questions that decide whether a subquery may change between EXISTS and IN.
 * singleTableShape judges the form of the whole subquery, while SingleTableSubquery sorts the
 * names in it into the table's own columns and those of the enclosing block; correlation and local
 * both build on that split. A name that cannot be placed counts as neither, which makes the answer
 * a refusal.
 */
#include "sqladapter/SingleTableSubquery.h"

#include "sqladapter/Conjuncts.h"
#include "sqladapter/OuterJoin.h"

namespace r10::data::oracle {

namespace {

bool isAggregate(const Expr &e)
{
    // Compared case-sensitively, so the call's name must already be in upper case; a call with an
    // OVER clause counts whatever its name.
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

} // namespace

bool SingleTableSubquery::ownColumn(const Expr &e) const
{
    if (e.kind != ExprKind::Column)
        return false;
    const QStringList &p = e.name.parts;
    // An unqualified name could belong to either block, so without a catalog that lists it for t
    // it is not claimed.
    if (p.size() == 1)
        return catalog && catalog->columnsOf(t.table.joined()).contains(p[0], Qt::CaseInsensitive);
    if (p.size() == 2)
        return p[0] == t.qualifier();
    // SCHEMA.T.C names t only while t has no alias, because an alias hides the table's own name.
    return p.size() == 3 && t.alias.isEmpty() && t.table.parts == p.mid(0, 2);
}

bool SingleTableSubquery::outerColumn(const Expr &e) const
{
    return e.kind == ExprKind::Column && e.name.parts.size() > 1 && !ownColumn(e) &&
           fromItemOf(outer, e) >= 0;
}

bool SingleTableSubquery::local(const Expr &e) const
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
        // An aggregate's value depends on the whole set of rows, not on one row of t.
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

int SingleTableSubquery::correlation(const Expr &conjunct) const
{
    const Expr &c = unwrapped(conjunct);
    if (c.kind != ExprKind::Binary || c.text != u"=")
        return -1;
    const Expr &l = unwrapped(*c.args[0]);
    const Expr &r = unwrapped(*c.args[1]);
    // "t.ID = o.ID" gives 0 and "o.ID = t.ID" gives 1, so 1 minus the result is the index of the
    // outer operand.
    if (ownColumn(l) && outerColumn(r))
        return 0;
    if (outerColumn(l) && ownColumn(r))
        return 1;
    return -1;
}

bool singleTableShape(const Query &q)
{
    if (q.branches.size() != 1 || !q.orderBy.empty())
        return false;
    const Block &s = q.branches.front();
    // After a true result, callers may use from[0] and dereference where without a check.
    if (s.from.size() != 1 || s.from[0].subquery || !s.groupBy.empty() || s.having || !s.where ||
        hasOuterMark(*s.where))
        return false;
    for (const SelectItem &item : s.items) {
        if (!droppableItem(*item.expr))
            return false;
    }
    return true;
}

std::optional<bool> leadsAnIndex(const FromItem &item, const QString &column, const Catalog *catalog)
{
    if (item.subquery || !catalog)
        return std::nullopt;
    const auto indexes = catalog->indexesOf(item.table.joined());
    if (!indexes)
        return std::nullopt;
    // Only the first column counts: an index on (A, B) answers true for A and false for B.
    for (const QStringList &index : *indexes) {
        if (!index.isEmpty() && index.front().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace r10::data::oracle
