#pragma once

#include "sqladapter/Ast.h"
#include "sqladapter/OracleDialect.h"

namespace r10::data::oracle {

// Oracle's optimizer sees through shapes of the product's statements that SQLite's
// planner cannot use an index for. These rewrites of one query block (after its outer
// joins became LEFT JOINs) keep every result and only hand SQLite a usable index.
void addPlannerAids(Block &block, const Catalog *catalog);

// In the block's WHERE (its subqueries aside), NVL(e, f) becomes +e where the WHERE itself
// proves e non-NULL for every row it lets through; with IFNULL the comparison
// "H.K = IFNULL(X.K, H.K)" names H on both sides and H cannot be sought by key.
void dropProvenNvl(Block &block);

// A top-level "EXISTS (SELECT ... FROM t WHERE t.c = outer.col AND <t only>)" becomes
// "outer.col IN (SELECT t.c FROM t WHERE <t only>)": SQLite runs a correlated EXISTS once
// per row of a full scan but drives an index by the IN list. Unqualified names inside
// count as t's only when the catalog lists them for t.
void existsToIn(Block &block, const Catalog *catalog);

// The reverse where the outer column leads no index but the subquery's table has one to seek
// by: "o IN (SELECT t.c FROM t WHERE <t only>)", in the WHERE through AND and OR only,
// becomes "EXISTS (SELECT 1 FROM t WHERE <t only> AND o = t.c)". SQLite builds the IN's list
// anew on every execution, which costs the whole list for a few outer rows.
void inToExists(Block &block, const Catalog *catalog);

} // namespace r10::data::oracle
