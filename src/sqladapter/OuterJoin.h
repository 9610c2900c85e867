#pragma once

#include "sqladapter/Ast.h"
#include "sqladapter/OracleDialect.h"

namespace r10::data::oracle {

// Turns the "(+)" marks of one query block's WHERE into LEFT JOINs: inner items first in
// FROM order, then each outer-joined item after everything its ON condition names. Refuses
// the shapes Oracle itself refuses or that have no faithful LEFT JOIN form. A block without
// marks is left alone; marks anywhere but in WHERE are refused.
void rewriteOuterJoins(Block &block, const Catalog *catalog);

// True when the expression (not counting its subqueries) holds a "(+)" mark.
bool hasOuterMark(const Expr &e);

} // namespace r10::data::oracle
