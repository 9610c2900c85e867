#include "sqladapter/Conjuncts.h"
#include "sqladapter/PlannerAids.h"
#include "sqladapter/SingleTableSubquery.h"

namespace r10::data::oracle {

namespace {

// Rewrites one EXISTS in place when it qualifies.
void rewrite(ExprPtr &slot, const Block &outer, const Catalog *catalog)
{
    Expr &exists = *unwrapped(slot);
    if (exists.kind != ExprKind::Exists || !singleTableShape(*exists.query))
        return;
    Block &s = exists.query->branches.front();
    const SingleTableSubquery sub(s.from[0], outer, catalog);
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
    // The IN pays off where its list drives an index of the outer column; elsewhere the
    // EXISTS, sought by the subquery's own index, is the cheaper form (see inToExists).
    const Expr &outerSide = unwrapped(*eq.args[size_t(1 - ownSide)]);
    if (leadsAnIndex(outer.from[size_t(fromItemOf(outer, outerSide))], outerSide.name.parts.last(),
                     catalog) == false)
        return;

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
