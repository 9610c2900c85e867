#pragma once

#include "sqladapter/Ast.h"

namespace r10::data::oracle {

// Reading a query block's WHERE as the AND-chain the planner aids reason about.

// The expression inside any number of parentheses.
const Expr &unwrapped(const Expr &e);
ExprPtr &unwrapped(ExprPtr &e);

// The top-level AND-conjuncts of a condition, left to right, looking through parentheses
// around AND-chains; a conjunct in its own parentheses stays wrapped.
std::vector<const Expr *> conjunctsOf(const Expr &condition);
std::vector<ExprPtr *> conjunctSlots(ExprPtr &condition);

// The conjuncts chained back with AND; null for none.
ExprPtr chainedWithAnd(std::vector<ExprPtr> conjuncts);

// The FROM item of `block` a qualified column names ("Q.C" or "SCHEMA.TABLE.C" for an
// unaliased table), or -1 when the column is unqualified or names none of them.
int fromItemOf(const Block &block, const Expr &column);

} // namespace r10::data::oracle
