#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace r10::data::oracle {

struct Query;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

// A name as written: unquoted parts are folded to upper case, quoted ones kept exactly.
struct Name
{
    QStringList parts;
    int offset = 0;
    QString joined() const { return parts.join(u'.'); }
};

struct OrderItem
{
    ExprPtr expr;
    bool descending = false;
    QString nulls; // "FIRST", "LAST" or empty when Oracle's default applies
};

struct Window
{
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
};

enum class ExprKind
{
    Number, // text
    String, // text (never empty: '' is Null)
    Null,
    Bind, // text: upper-case name
    Sysdate,
    User,
    Column,   // name (qualifier parts + column); outerMark
    Star,     // name: empty or the qualifier
    Call,     // text: upper-case function name; args; distinct; star (COUNT(*)); over
    Routine,  // text: host routine "S.PKG.F"; args
    Binary,   // text: operator (OR AND = <> < <= > >= + - * / ||); args[0], args[1]
    Not,      // args[0]
    Negate,   // text "-" or "+"; args[0]
    IsNull,   // negated; args[0]
    Like,     // negated; args: value, pattern[, escape]
    InList,   // negated; args[0] value, args[1..] list
    InQuery,  // negated; args[0] value; query
    Between,  // negated; args: value, low, high
    Exists,   // query
    Subquery, // query (scalar)
    Case,     // args: [operand or null], when1, then1, ..., [else]; hasElse, hasOperand
    Paren     // args[0]
};

struct Expr
{
    ExprKind kind;
    int offset = 0;
    QString text;
    Name name;
    std::vector<ExprPtr> args;
    QueryPtr query;
    std::unique_ptr<Window> over;
    bool negated = false;
    bool outerMark = false;
    bool distinct = false;
    bool star = false;
    bool hasOperand = false;
    bool hasElse = false;
    QString sourceText; // the expression as written, for naming unaliased result columns

    Expr(ExprKind k, int off) : kind(k), offset(off) {}
};

struct SelectItem
{
    ExprPtr expr;
    QString alias; // as Oracle names it; empty when SQLite's own name is already Oracle's
};

enum class JoinKind
{
    Comma,
    Inner,
    Left,
    Right,
    Full,
    Cross
};

struct FromItem
{
    Name table; // empty for a subquery
    QueryPtr subquery;
    QString alias; // as written (folded); may be empty
    JoinKind join = JoinKind::Comma;
    ExprPtr on;
    int offset = 0;

    // The name by which columns of this item are qualified.
    QString qualifier() const
    {
        if (!alias.isEmpty())
            return alias;
        return table.parts.isEmpty() ? QString() : table.parts.last();
    }
};

struct Block
{
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    int offset = 0;
};

struct Query
{
    std::vector<Block> branches;
    QStringList setOps; // between branches: "UNION", "UNION ALL", "INTERSECT", "EXCEPT"
    std::vector<OrderItem> orderBy;
};

} // namespace r10::data::oracle
