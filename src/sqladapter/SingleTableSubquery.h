#pragma once

#include "sqladapter/Ast.h"
#include "sqladapter/OracleDialect.h"

namespace r10::data::oracle {

// A subquery over one base table, as the EXISTS and IN rewrites reason about it.
class SingleTableSubquery
{
public:
    SingleTableSubquery(const FromItem &t, const Block &outer, const Catalog *catalog)
        : t(t), outer(outer), catalog(catalog)
    {
    }

    // A column of t, the subquery's only table.
    bool ownColumn(const Expr &e) const;
    // A column of one of the enclosing block's own FROM items.
    bool outerColumn(const Expr &e) const;
    // Refers to nothing but t's columns, constants and binds: the same on every outer row.
    bool local(const Expr &e) const;
    // "t.c = outer.col" or "outer.col = t.c"; the operand index of t.c, or -1.
    int correlation(const Expr &conjunct) const;

private:
    const FromItem &t;
    const Block &outer;
    const Catalog *catalog;
};

// The single-table, single-block shape with a WHERE and without aggregates, grouping,
// ordering or "(+)" marks, whose select items may be dropped.
bool singleTableShape(const Query &q);

// Whether some index of the table behind a FROM item starts with the column: nullopt when
// the item is a subquery or the catalog does not know the table's indexes.
std::optional<bool> leadsAnIndex(const FromItem &item, const QString &column, const Catalog *catalog);

} // namespace r10::data::oracle
