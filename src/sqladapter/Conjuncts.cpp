/*
 * Splits a condition tree into its AND-conjuncts, joins conjuncts back into a tree, and matches
 * qualified columns to FROM items. The const functions only read; the ExprPtr versions hand out
 * the owning slots inside the tree, so a caller can replace a conjunct where it stands.
 */
#include "sqladapter/Conjuncts.h"

namespace r10::data::oracle {

namespace {

bool isAnd(const Expr &e)
{
    return e.kind == ExprKind::Binary && e.text == u"AND";
}

void collect(const Expr &e, std::vector<const Expr *> &out)
{
    const Expr &inner = unwrapped(e);
    if (!isAnd(inner)) {
        // The outer node is stored, not the unwrapped one, so A AND (B AND (C OR D)) yields A, B
        // and (C OR D) with its parentheses.
        out.push_back(&e);
        return;
    }
    collect(*inner.args[0], out);
    collect(*inner.args[1], out);
}

void collect(ExprPtr &e, std::vector<ExprPtr *> &out)
{
    ExprPtr &inner = unwrapped(e);
    if (!isAnd(*inner)) {
        // The slot belongs to the tree and is valid only as long as the node holding it.
        out.push_back(&e);
        return;
    }
    collect(inner->args[0], out);
    collect(inner->args[1], out);
}

} // namespace

const Expr &unwrapped(const Expr &e)
{
    return e.kind == ExprKind::Paren ? unwrapped(*e.args[0]) : e;
}

ExprPtr &unwrapped(ExprPtr &e)
{
    return e->kind == ExprKind::Paren ? unwrapped(e->args[0]) : e;
}

std::vector<const Expr *> conjunctsOf(const Expr &condition)
{
    std::vector<const Expr *> out;
    collect(condition, out);
    return out;
}

std::vector<ExprPtr *> conjunctSlots(ExprPtr &condition)
{
    std::vector<ExprPtr *> out;
    collect(condition, out);
    return out;
}

ExprPtr chainedWithAnd(std::vector<ExprPtr> conjuncts)
{
    ExprPtr result;
    for (ExprPtr &c : conjuncts) {
        if (!result) {
            result = std::move(c);
            continue;
        }
        // The chain leans left: a, b, c become (a AND b) AND c. The offset is read before c is
        // moved from.
        auto e = std::make_unique<Expr>(ExprKind::Binary, c->offset);
        e->text = QStringLiteral("AND");
        e->args.push_back(std::move(result));
        e->args.push_back(std::move(c));
        result = std::move(e);
    }
    return result;
}

int fromItemOf(const Block &block, const Expr &column)
{
    const QStringList &p = column.name.parts;
    if (column.kind != ExprKind::Column || p.size() < 2 || p.size() > 3)
        return -1;
    for (size_t k = 0; k < block.from.size(); ++k) {
        const FromItem &f = block.from[k];
        // An alias hides the table name, and the first match wins.
        if (p.size() == 2 && f.qualifier() == p[0])
            return int(k);
        if (p.size() == 3 && f.alias.isEmpty() && f.table.parts == p.mid(0, 2))
            return int(k);
    }
    return -1;
}

} // namespace r10::data::oracle
