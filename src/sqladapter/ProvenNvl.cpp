#include "sqladapter/Conjuncts.h"
#include "sqladapter/OuterJoin.h"
#include "sqladapter/PlannerAids.h"

namespace r10::data::oracle {

namespace {

bool isComparison(const QString &op)
{
    return op == u"=" || op == u"<>" || op == u"<" || op == u"<=" || op == u">" || op == u">=";
}

bool isColumn(const ExprPtr &operand, const Expr &column)
{
    const Expr &o = unwrapped(*operand);
    return o.kind == ExprKind::Column && o.name.parts == column.name.parts;
}

// Whether the conjunct is never true while `column` is NULL. Only forms whose NULL operand
// makes them NULL or false whatever else they hold; NOT IN is left out on purpose.
bool rejectsNull(const Expr &conjunct, const Expr &column)
{
    const Expr &c = unwrapped(conjunct);
    switch (c.kind) {
    case ExprKind::Binary:
        return isComparison(c.text) && (isColumn(c.args[0], column) || isColumn(c.args[1], column));
    case ExprKind::InList:
    case ExprKind::InQuery:
    case ExprKind::Between:
    case ExprKind::Like:
        return !c.negated && isColumn(c.args[0], column);
    case ExprKind::IsNull:
        return c.negated && isColumn(c.args[0], column);
    default:
        return false;
    }
}

bool marksItem(const Expr &e, const Block &block, size_t item)
{
    if (e.kind == ExprKind::Column && e.outerMark) {
        const int named = fromItemOf(block, e);
        if (named < 0 || size_t(named) == item)
            return true; // an unqualified mark may well be this item's
    }
    for (const ExprPtr &a : e.args) {
        if (a && marksItem(*a, block, item))
            return true;
    }
    return false;
}

// Whether the item's columns can be NULL-filled by an outer join. A block nested below the
// one being emitted still carries its "(+)" marks: they name its outer-joined items.
bool nullFilled(const Block &block, size_t item)
{
    for (const FromItem &f : block.from) {
        if (f.join == JoinKind::Right || f.join == JoinKind::Full)
            return true;
    }
    return block.from[item].join == JoinKind::Left || (block.where && marksItem(*block.where, block, item));
}

QString itemName(const SelectItem &item)
{
    if (!item.alias.isEmpty())
        return item.alias;
    return item.expr->kind == ExprKind::Column ? item.expr->name.parts.last() : item.expr->sourceText;
}

bool provenNonNull(const Expr &e, const Block &block, const Expr *ownConjunct);

// Set operators are positional: the first branch names the column, every branch fills it.
bool everyBranchNonNull(const Query &q, const QString &name)
{
    const std::vector<SelectItem> &first = q.branches.front().items;
    int position = -1;
    for (size_t k = 0; k < first.size(); ++k) {
        if (itemName(first[k]) != name)
            continue;
        if (position >= 0)
            return false; // two columns by that name
        position = int(k);
    }
    if (position < 0)
        return false;
    for (const Block &branch : q.branches) {
        if (branch.items.size() != first.size())
            return false;
        for (const SelectItem &item : branch.items) {
            if (item.expr->kind == ExprKind::Star)
                return false; // positions unknown
        }
        if (!provenNonNull(*branch.items[size_t(position)].expr, branch, nullptr))
            return false;
    }
    return true;
}

// A "(+)"-marked conjunct becomes an ON condition and filters nothing, so it proves nothing;
// neither does the conjunct that holds the NVL being replaced.
bool provenNonNull(const Expr &expr, const Block &block, const Expr *ownConjunct)
{
    const Expr &e = unwrapped(expr);
    const int item = fromItemOf(block, e);
    if (item < 0)
        return false;
    if (block.where) {
        for (const Expr *c : conjunctsOf(*block.where)) {
            if (c != ownConjunct && !hasOuterMark(*c) && rejectsNull(*c, e))
                return true;
        }
    }
    const FromItem &f = block.from[size_t(item)];
    return f.subquery && !nullFilled(block, size_t(item)) &&
           everyBranchNonNull(*f.subquery, e.name.parts.last());
}

// The fallback is dropped from the text; a bind or subquery there would leave the
// translation's parameter list naming what the text no longer holds.
bool droppable(const Expr &e)
{
    if (e.kind == ExprKind::Bind || e.query || e.over)
        return false;
    for (const ExprPtr &a : e.args) {
        if (a && !droppable(*a))
            return false;
    }
    return true;
}

void replaceIn(ExprPtr &slot, const Block &block, const Expr *ownConjunct)
{
    Expr &e = *slot;
    if (e.kind == ExprKind::Call && e.text == u"NVL" && e.args.size() == 2 && !e.over && !e.distinct &&
        droppable(*e.args[1]) && provenNonNull(*e.args[0], block, ownConjunct)) {
        // Unary plus keeps the value and, like IFNULL's result, carries no affinity, so the
        // comparison converts exactly as before. (It keeps the column's collation where
        // IFNULL drops it; the host database declares none.)
        auto plus = std::make_unique<Expr>(ExprKind::Negate, e.offset);
        plus->text = QStringLiteral("+");
        plus->args.push_back(std::move(unwrapped(e.args[0])));
        slot = std::move(plus);
    }
    for (ExprPtr &a : slot->args) {
        if (a)
            replaceIn(a, block, ownConjunct);
    }
}

} // namespace

// Sound together: a row whose proven column is NULL fails the proving conjunct in both
// forms; any other row sees every replaced NVL yield the same value.
void dropProvenNvl(Block &block)
{
    if (!block.where)
        return;
    for (ExprPtr *slot : conjunctSlots(block.where)) {
        const Expr *own = slot->get();
        replaceIn(*slot, block, own);
    }
}

} // namespace r10::data::oracle
