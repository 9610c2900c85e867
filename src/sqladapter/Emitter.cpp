/*
 * Turns a parsed Oracle statement into SQLite text by walking its tree recursively. Each query
 * block is first rewritten in place for outer joins and planner aids, then its FROM items are
 * pushed on a stack of scopes, through which column names are resolved until the block is
 * finished. Alongside the text, the walk records in the Translation whether rows come back and
 * whether SYSDATE is needed. Constructs without a known equivalent are refused with their position
 * in the source.
 */
#include "sqladapter/Emitter.h"

#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/OracleFormat.h"
#include "sqladapter/OuterJoin.h"
#include "sqladapter/PlannerAids.h"
#include "sqladapter/Unsupported.h"

#include <limits>

namespace r10::data::oracle {

namespace {

// Callers pass dotted names already joined, so SCHEMA.TABLE becomes the single SQLite identifier
// "SCHEMA.TABLE", not a schema and a table.
QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString quoteString(const QString &text)
{
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// For FROM items emitAs equals the qualifier; it differs for an unaliased DML target, which has to
// be addressed by its full table name.
struct ScopeEntry
{
    QString qualifier; // how Oracle text names the item
    QString table;     // "SCHEMA.TABLE" or bare name; empty for a subquery
    QString emitAs;    // how the SQLite text names it
};

// Unknown is handled like a possible date: operand leaves a literal alone just when the answer is
// No.
enum class DateSide
{
    Yes,
    No,
    Unknown
};

// How an Oracle function may be used: aggregates take DISTINCT and OVER, ranking functions
// need OVER, the rest take neither.
enum class FunctionUse
{
    Aggregate,
    Ranking,
    Scalar
};

// What SQLite is given: the call under its SQLite name, or a form of its own.
enum class FunctionShape
{
    Plain,
    Nvl2,   // CASE WHEN a IS NOT NULL THEN b ELSE c END
    Decode, // CASE WHEN s IS k1 THEN v1 ... ELSE d END
    ToChar  // the engine's TO_CHAR, its format checked here
};

// Both argument limits are inclusive. A function is described fully by its row, so call needs new
// code only when a new shape is added.
struct FunctionForm
{
    QStringView oracle;
    size_t minArgs;
    size_t maxArgs;
    const char *sqlite = nullptr; // none: the Oracle name
    FunctionUse use = FunctionUse::Scalar;
    FunctionShape shape = FunctionShape::Plain;
    bool countsRows = false; // takes "*" in place of its argument
};

constexpr size_t kManyArgs = 255;

// The Oracle functions the adapter knows; any other is refused by name.
const FunctionForm kFunctionForms[] = {
    {u"COUNT", 1, 1, nullptr, FunctionUse::Aggregate, FunctionShape::Plain, true},
    {u"SUM", 1, 1, nullptr, FunctionUse::Aggregate},
    {u"AVG", 1, 1, nullptr, FunctionUse::Aggregate},
    {u"MAX", 1, 1, nullptr, FunctionUse::Aggregate},
    {u"MIN", 1, 1, nullptr, FunctionUse::Aggregate},
    {u"ROW_NUMBER", 0, 0, nullptr, FunctionUse::Ranking},
    {u"RANK", 0, 0, nullptr, FunctionUse::Ranking},
    {u"DENSE_RANK", 0, 0, nullptr, FunctionUse::Ranking},
    {u"NVL", 2, 2, "IFNULL"},
    {u"NVL2", 3, 3, nullptr, FunctionUse::Scalar, FunctionShape::Nvl2},
    {u"DECODE", 3, std::numeric_limits<size_t>::max(), nullptr, FunctionUse::Scalar, FunctionShape::Decode},
    {u"COALESCE", 2, kManyArgs},
    {u"GREATEST", 2, kManyArgs, "MAX"},
    {u"LEAST", 2, kManyArgs, "MIN"},
    {u"SUBSTR", 2, 3},
    {u"REPLACE", 2, 3},
    {u"UPPER", 1, 1},
    {u"LOWER", 1, 1},
    {u"TRIM", 1, 1},
    {u"LENGTH", 1, 1},
    {u"ABS", 1, 1},
    {u"LTRIM", 1, 2},
    {u"RTRIM", 1, 2},
    {u"INSTR", 2, 2},
    {u"TO_CHAR", 1, 2, kToCharFunction, FunctionUse::Scalar, FunctionShape::ToChar},
};

// The comparison is exact and relies on the tree holding function names in upper case. Null means
// unknown, which call turns into a refusal.
const FunctionForm *functionForm(const QString &name)
{
    for (const FunctionForm &form : kFunctionForms)
        if (name == form.oracle)
            return &form;
    return nullptr;
}

// One instance serves one statement. The methods take non-const nodes because block rewrites the
// tree while emitting, and they report findings through tr as a side effect of producing text.
class Emitter
{
public:
    Emitter(const Catalog *c, Translation &t) : catalog(c), tr(t) {}

    QString statement(Statement &st)
    {
        switch (st.kind) {
        case Statement::Kind::Select:
            tr.returnsRows = true;
            return query(*st.query);
        case Statement::Kind::Insert:
            return insert(st);
        case Statement::Kind::Delete:
            return remove(st);
        case Statement::Kind::Update:
            return update(st);
        case Statement::Kind::Call:
            // A routine call becomes a SELECT of one function, yet returnsRows is not set here as
            // it is for a real query.
            return QStringLiteral("SELECT ") + quoteIdent(st.table.joined()) + u'(' + list(st.values) + u')';
        }
        return {};
    }

private:
    // ---- statements -------------------------------------------------------------------

    QString insert(Statement &st)
    {
        QString out = QStringLiteral("INSERT INTO ") + quoteIdent(st.table.joined());
        if (!st.columns.isEmpty()) {
            QStringList cols;
            for (const QString &c : st.columns)
                cols << quoteIdent(c);
            out += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
        }
        // A source query takes the place of the VALUES list. The target is not pushed as a scope,
        // since neither form can refer to its columns.
        if (st.query)
            return out + u' ' + query(*st.query);
        return out + QStringLiteral(" VALUES (") + list(st.values) + u')';
    }

    // DML targets keep their table name; an unaliased target is qualified by its full name.
    void pushTarget(const Statement &st)
    {
        // With no alias, DELETE FROM S.ITEM WHERE ITEM.ID = 1 resolves ITEM to the full name and
        // emits "S.ITEM"."ID", because the DML text gives the table no short name.
        const QString table = st.table.joined();
        const QString qualifier = st.alias.isEmpty() ? st.table.parts.last() : st.alias;
        scopes.push_back({ScopeEntry{qualifier, table, st.alias.isEmpty() ? table : st.alias}});
    }

    QString target(const Statement &st) const
    {
        QString out = quoteIdent(st.table.joined());
        if (!st.alias.isEmpty())
            out += QStringLiteral(" AS ") + quoteIdent(st.alias);
        return out;
    }

    QString remove(Statement &st)
    {
        pushTarget(st);
        QString out = QStringLiteral("DELETE FROM ") + target(st);
        if (st.where)
            out += QStringLiteral(" WHERE ") + expr(*st.where);
        scopes.pop_back();
        return out;
    }

    QString update(Statement &st)
    {
        // The scope must be in place before the SET values are emitted, as they may name the
        // target's columns. The assigned column itself is written without a qualifier.
        pushTarget(st);
        QStringList sets;
        for (auto &[col, value] : st.sets)
            sets << quoteIdent(col) + QStringLiteral(" = ") + expr(*value);
        QString out = QStringLiteral("UPDATE ") + target(st) + QStringLiteral(" SET ") +
                      sets.join(QStringLiteral(", "));
        if (st.where)
            out += QStringLiteral(" WHERE ") + expr(*st.where);
        scopes.pop_back();
        return out;
    }

    // ---- queries ----------------------------------------------------------------------

    QString query(Query &q)
    {
        // Operator k stands between branches k and k + 1, so a query needs at least one branch and
        // exactly one more branch than operators.
        QString out = block(q.branches[0]);
        for (qsizetype k = 0; k < q.setOps.size(); ++k)
            out += u' ' + q.setOps[k] + u' ' + block(q.branches[size_t(k) + 1]);
        // The blocks have popped their scopes by now, so a one-part qualifier in this ORDER BY,
        // unless an enclosing block knows it, is written as it stands by the fallback in
        // qualifierFor.
        if (!q.orderBy.empty())
            out += QStringLiteral(" ORDER BY ") + orderList(q.orderBy);
        return out;
    }

    QString block(Block &b)
    {
        // Both passes receive the block itself and may change it, so the scope is built after
        // them. Outer joins must be rewritten before any expression is emitted, because column
        // refuses a "(+)" mark that is still there.
        rewriteOuterJoins(b, catalog);
        addPlannerAids(b, catalog);
        std::vector<ScopeEntry> scope;
        for (const FromItem &f : b.from) {
            const QString table = f.subquery ? QString() : f.table.joined();
            scope.push_back(ScopeEntry{f.qualifier(), table, f.qualifier()});
        }
        // The scope is pushed before any text is made: select items, ON, WHERE, GROUP BY and
        // HAVING all resolve names through it, and nested queries see it as their enclosing scope.
        scopes.push_back(std::move(scope));

        QString out = QStringLiteral("SELECT ");
        if (b.distinct)
            out += QStringLiteral("DISTINCT ");
        QStringList items;
        for (SelectItem &item : b.items)
            items << selectItem(item);
        out += items.join(QStringLiteral(", "));
        out += QStringLiteral(" FROM ");
        for (size_t k = 0; k < b.from.size(); ++k)
            out += fromItem(b.from[k], k == 0);
        if (b.where)
            out += QStringLiteral(" WHERE ") + expr(*b.where);
        if (!b.groupBy.empty())
            out += QStringLiteral(" GROUP BY ") + list(b.groupBy);
        if (b.having)
            out += QStringLiteral(" HAVING ") + expr(*b.having);
        scopes.pop_back();
        return out;
    }

    // Result columns are named as Oracle names them: the alias, the column name, or the
    // expression text in upper case without blanks.
    QString selectItem(SelectItem &item)
    {
        Expr &e = *item.expr;
        // A star expands to several columns and therefore gets no AS name.
        if (e.kind == ExprKind::Star) {
            if (e.name.parts.isEmpty())
                return QStringLiteral("*");
            return qualifierFor(e.name.parts, e.offset) + QStringLiteral(".*");
        }
        // T.NOME is emitted as "T"."NOME" AS "NOME". A routine written without parentheses looks
        // like a column in the tree but is named by its source text, like other expressions.
        QString name = item.alias;
        const QString text = expr(e);
        if (name.isEmpty())
            name = (e.kind == ExprKind::Column && !routineColumn(e)) ? e.name.parts.last() : e.sourceText;
        return text + QStringLiteral(" AS ") + quoteIdent(name);
    }

    QString fromItem(FromItem &f, bool first)
    {
        QString out;
        // The first item has nothing to its left, so its join kind is ignored.
        if (!first) {
            switch (f.join) {
            case JoinKind::Comma:
                out = QStringLiteral(", ");
                break;
            case JoinKind::Inner:
                out = QStringLiteral(" JOIN ");
                break;
            case JoinKind::Left:
                out = QStringLiteral(" LEFT JOIN ");
                break;
            case JoinKind::Right:
                out = QStringLiteral(" RIGHT JOIN ");
                break;
            case JoinKind::Full:
                out = QStringLiteral(" FULL JOIN ");
                break;
            case JoinKind::Cross:
                out = QStringLiteral(" CROSS JOIN ");
                break;
            }
        }
        if (f.subquery) {
            out += u'(' + query(*f.subquery) + u')';
            if (!f.alias.isEmpty())
                out += u' ' + quoteIdent(f.alias);
        } else {
            // An unaliased S.ITEM is written as "S.ITEM" "ITEM". The added short name is what
            // block registered as emitAs, so qualified columns would not resolve in SQLite without
            // it.
            out += quoteIdent(f.table.joined());
            if (!f.alias.isEmpty())
                out += u' ' + quoteIdent(f.alias);
            else if (f.table.parts.size() > 1)
                out += u' ' + quoteIdent(f.table.parts.last());
        }
        if (f.on)
            out += QStringLiteral(" ON ") + expr(*f.on);
        return out;
    }

    QString orderList(std::vector<OrderItem> &items)
    {
        QStringList parts;
        for (OrderItem &o : items) {
            QString p = expr(*o.expr);
            if (o.descending)
                p += QStringLiteral(" DESC");
            // Oracle puts NULLs last ascending and first descending; SQLite the other way round.
            const QString nulls = !o.nulls.isEmpty() ? o.nulls
                                  : o.descending     ? QStringLiteral("FIRST")
                                                     : QStringLiteral("LAST");
            // The NULLS clause is written out even when the source has none: X DESC becomes "X"
            // DESC NULLS FIRST.
            parts << p + QStringLiteral(" NULLS ") + nulls;
        }
        return parts.join(QStringLiteral(", "));
    }

    // ---- names ------------------------------------------------------------------------

    const ScopeEntry *findQualifier(const QStringList &qualifierParts) const
    {
        // Searching from the innermost scope outwards lets an inner alias hide an outer one of the
        // same name, while correlated subqueries still reach the enclosing blocks.
        for (auto s = scopes.rbegin(); s != scopes.rend(); ++s) {
            for (const ScopeEntry &e : *s) {
                if (qualifierParts.size() == 1 && e.qualifier == qualifierParts[0])
                    return &e;
                // A schema-qualified name is compared with the table, not the alias, so it also
                // finds an aliased item; the caller then emits that alias.
                if (qualifierParts.size() == 2 && e.table == qualifierParts.join(u'.'))
                    return &e;
            }
        }
        return nullptr;
    }

    QString qualifierFor(const QStringList &parts, int offset) const
    {
        if (const ScopeEntry *e = findQualifier(parts))
            return quoteIdent(e->emitAs);
        // A two-part qualifier must be in scope, since quoting it could not yield a usable name.
        // An unknown single part is passed on quoted and left for SQLite to resolve.
        if (parts.size() > 1)
            refuse(QStringLiteral("'%1' names no table of the FROM clause").arg(parts.join(u'.')), offset);
        return quoteIdent(parts[0]);
    }

    // SCHEMA.F or SCHEMA.PKG.F written without parentheses is a routine call, unless the
    // first part is a table alias in scope.
    bool routineColumn(const Expr &e) const
    {
        const QStringList &p = e.name.parts;
        // With S a known schema, S.PKG.F is a call when no table S.PKG is in scope, whereas
        // S.ITEM.ID stays a column while S.ITEM is in the FROM clause.
        if (p.size() < 2 || !isKnownSchema(p[0]))
            return false;
        return !findQualifier(p.mid(0, p.size() - 1));
    }

    QString column(const Expr &e)
    {
        const QStringList &p = e.name.parts;
        if (e.outerMark)
            refuse(QStringLiteral("'(+)' outside a WHERE clause"), e.offset);
        if (p.size() > 3)
            refuse(QStringLiteral("name with more than three parts"), e.offset);
        // This test has to come before the qualifier checks, which would refuse a three-part
        // routine name as an unknown table.
        if (routineColumn(e))
            return quoteIdent(p.join(u'.')) + QStringLiteral("()");
        // An unqualified column is not looked up; SQLite finds its table.
        if (p.size() == 1)
            return quoteIdent(p[0]);
        const QStringList qualifier = p.mid(0, p.size() - 1);
        // Refusing here rather than in qualifierFor lets the message show the whole name including
        // the column.
        if (p.size() == 3 && !findQualifier(qualifier))
            refuse(QStringLiteral("'%1' names no table of the FROM clause").arg(e.name.joined()), e.offset);
        return qualifierFor(qualifier, e.offset) + u'.' + quoteIdent(p.last());
    }

    // Whether a column holds dates, as far as the catalog tells.
    DateSide dateColumn(const Expr &e) const
    {
        if (e.kind == ExprKind::Sysdate)
            return DateSide::Yes;
        // Other expressions, such as binds or function calls, count as no date, so a literal
        // compared with them stays as written.
        if (e.kind != ExprKind::Column || routineColumn(e))
            return DateSide::No;
        if (!catalog)
            return DateSide::Unknown;
        const QStringList &p = e.name.parts;
        QString table;
        if (p.size() > 1) {
            const ScopeEntry *s = findQualifier(p.mid(0, p.size() - 1));
            // A subquery has an empty table name, so the type of its columns cannot be looked up.
            if (!s || s->table.isEmpty())
                return DateSide::Unknown;
            table = s->table;
        } else {
            // The first table that has the column wins, innermost scope first. The break ends the
            // inner loop, and the filled table name ends the outer one.
            for (auto s = scopes.rbegin(); s != scopes.rend() && table.isEmpty(); ++s) {
                for (const ScopeEntry &entry : *s) {
                    if (!entry.table.isEmpty() &&
                        catalog->columnsOf(entry.table).contains(p[0], Qt::CaseInsensitive)) {
                        table = entry.table;
                        break;
                    }
                }
            }
            if (table.isEmpty())
                return DateSide::Unknown;
        }
        const QString type = catalog->columnType(table, p.last()).toUpper();
        if (type.isEmpty())
            return DateSide::Unknown;
        // Testing the prefix also accepts types with a precision, such as TIMESTAMP(6).
        return (type.startsWith(u"DATE") || type.startsWith(u"TIMESTAMP")) ? DateSide::Yes : DateSide::No;
    }

    // A 'dd/mm/yyyy' literal compared with a date is read with the session's date format.
    QString operand(Expr &e, const Expr &other)
    {
        // Text that sessionDateLiteral does not recognise falls through and is quoted unchanged.
        // Without a catalog a column's type is Unknown, so a date-like literal is converted even
        // beside a text column.
        if (e.kind == ExprKind::String && dateColumn(other) != DateSide::No) {
            if (const auto stored = sessionDateLiteral(e.text))
                return quoteString(*stored);
        }
        return expr(e);
    }

    // ---- expressions ------------------------------------------------------------------

    QString list(std::vector<ExprPtr> &items)
    {
        QStringList parts;
        for (ExprPtr &a : items)
            parts << expr(*a);
        return parts.join(QStringLiteral(", "));
    }

    static bool needsParens(const Expr &child)
    {
        // Concatenation and division are emitted as function calls and so need no parentheses of
        // their own. The kinds under default already print as closed units.
        switch (child.kind) {
        case ExprKind::Binary:
            return child.text != u"||" && child.text != u"/";
        case ExprKind::Not:
        case ExprKind::IsNull:
        case ExprKind::Like:
        case ExprKind::InList:
        case ExprKind::InQuery:
        case ExprKind::Between:
        case ExprKind::Negate:
            return true;
        default:
            return false;
        }
    }

    QString sub(Expr &child, const QString &parentOp = {})
    {
        // Chains of one logical operator stay flat, so A AND B AND C gains no parentheses.
        // Arithmetic keeps them, because regrouping could change the result: A - (B - C) is not A
        // - B - C.
        const QString text = expr(child);
        const bool sameChain = child.kind == ExprKind::Binary && !parentOp.isEmpty() &&
                               child.text == parentOp && (parentOp == u"AND" || parentOp == u"OR");
        return needsParens(child) && !sameChain ? u'(' + text + u')' : text;
    }

    void flattenConcat(Expr &e, std::vector<Expr *> &out)
    {
        // A || B || C is a nested pair in the tree and becomes one call with three arguments. An
        // operand in its own parentheses is a Paren node and stays a single argument.
        for (ExprPtr &a : e.args) {
            if (a->kind == ExprKind::Binary && a->text == u"||")
                flattenConcat(*a, out);
            else
                out.push_back(a.get());
        }
    }

    QString binary(Expr &e)
    {
        const QString &op = e.text;
        if (op == u"||") {
            std::vector<Expr *> parts;
            flattenConcat(e, parts);
            QStringList texts;
            for (Expr *p : parts)
                texts << expr(*p);
            return QLatin1String(kConcatFunction) + u'(' + texts.join(QStringLiteral(", ")) + u')';
        }
        // SQLite's own operator would truncate integers, giving 0 for 1 / 2 where Oracle gives
        // 0.5, so division goes through a function.
        if (op == u"/")
            return QLatin1String(kDivideFunction) + u'(' + expr(*e.args[0]) + QStringLiteral(", ") +
                   expr(*e.args[1]) + u')';
        static const QStringList comparisons = {QStringLiteral("="), QStringLiteral("<>"),
                                                QStringLiteral("<"), QStringLiteral("<="),
                                                QStringLiteral(">"), QStringLiteral(">=")};
        if (comparisons.contains(op)) {
            // A signed column binds tighter than the comparison: "K = +X.K" reads as written.
            const auto side = [&](Expr &x, const Expr &other) {
                const bool signedColumn = x.kind == ExprKind::Negate && x.args[0]->kind == ExprKind::Column;
                const QString text = operand(x, other);
                return needsParens(x) && !signedColumn ? u'(' + text + u')' : text;
            };
            // Each side is emitted with the other as its reference, so a date literal is
            // recognised on the left as well as on the right.
            const QString l = side(*e.args[0], *e.args[1]);
            const QString r = side(*e.args[1], *e.args[0]);
            return l + u' ' + op + u' ' + r;
        }
        return sub(*e.args[0], op) + u' ' + op + u' ' + sub(*e.args[1], op);
    }

    QString call(Expr &e)
    {
        const QString &f = e.text;
        const FunctionForm *form = functionForm(f);
        if (e.over && (!form || form->use == FunctionUse::Scalar))
            refuse(QStringLiteral("%1 as a window function").arg(f), e.offset);
        if (e.distinct && (!form || form->use == FunctionUse::Scalar))
            refuse(QStringLiteral("DISTINCT in %1").arg(f), e.offset);
        // The code below dereferences form and so counts on refuse not returning. The OVER and
        // DISTINCT checks come earlier and test for null themselves.
        if (!form)
            refuse(QStringLiteral("function %1").arg(f), e.offset);
        // COUNT(*) skips the argument count, as the star is a flag and not an argument. A star in
        // another function, such as SUM(*), is refused.
        if (!(form->countsRows && e.star) &&
            (e.args.size() < form->minArgs || e.args.size() > form->maxArgs || e.star))
            refuse(QStringLiteral("%1 with %2 arguments").arg(f).arg(e.args.size()), e.offset);
        if (form->use == FunctionUse::Ranking && !e.over)
            refuse(QStringLiteral("%1 without OVER").arg(f), e.offset);
        switch (form->shape) {
        case FunctionShape::Nvl2:
            return QStringLiteral("CASE WHEN ") + sub(*e.args[0]) + QStringLiteral(" IS NOT NULL THEN ") +
                   expr(*e.args[1]) + QStringLiteral(" ELSE ") + expr(*e.args[2]) + QStringLiteral(" END");
        case FunctionShape::Decode:
            return decode(e);
        case FunctionShape::ToChar:
            // This just validates; the call itself is then emitted like a plain one under the
            // engine's function name.
            checkToCharFormat(e);
            break;
        case FunctionShape::Plain:
            break;
        }
        return plainCall(e, form->sqlite ? QString::fromLatin1(form->sqlite) : f);
    }

    // NAME(args), with DISTINCT, "*" and the window as written.
    QString plainCall(Expr &e, const QString &name)
    {
        QString out = name + u'(';
        if (e.distinct)
            out += QStringLiteral("DISTINCT ");
        out += e.star ? QStringLiteral("*") : list(e.args);
        out += u')';
        if (e.over)
            out += window(*e.over);
        return out;
    }

    // Compared in order with IS, so two NULLs match and later arguments are not evaluated.
    QString decode(Expr &e)
    {
        // The subject's text is repeated in each WHEN, because CASE with an operand compares with
        // = and would never match NULL.
        const QString subject = sub(*e.args[0]);
        QString out = QStringLiteral("CASE");
        size_t k = 1;
        // For DECODE(S, 1, 'A', 2, 'B', 'C') the pairs start at 1 and 3, and index 5 is left over
        // as the default. With an even number of arguments after S nothing is left, and an
        // unmatched subject yields NULL.
        for (; k + 1 < e.args.size(); k += 2)
            out += QStringLiteral(" WHEN ") + subject + QStringLiteral(" IS ") + sub(*e.args[k]) +
                   QStringLiteral(" THEN ") + expr(*e.args[k + 1]);
        if (k < e.args.size())
            out += QStringLiteral(" ELSE ") + expr(*e.args[k]);
        return out + QStringLiteral(" END");
    }

    static void checkToCharFormat(const Expr &e)
    {
        if (e.args.size() < 2)
            return;
        // The format is checked while translating, when the value of a bind or expression is not
        // yet known, so just a literal can be accepted.
        const Expr &fmt = *e.args[1];
        if (fmt.kind != ExprKind::String)
            refuse(QStringLiteral("TO_CHAR with a format that is not a literal"), fmt.offset);
        if (classifyFormat(fmt.text) == FormatKind::Unsupported)
            refuse(QStringLiteral("TO_CHAR format '%1'").arg(fmt.text), fmt.offset);
    }

    QString window(Window &w)
    {
        // With neither part present the result is OVER (), which covers the whole result set.
        QStringList parts;
        if (!w.partitionBy.empty())
            parts << QStringLiteral("PARTITION BY ") + list(w.partitionBy);
        if (!w.orderBy.empty())
            parts << QStringLiteral("ORDER BY ") + orderList(w.orderBy);
        return QStringLiteral(" OVER (") + parts.join(u' ') + u')';
    }

    QString expr(Expr &e)
    {
        switch (e.kind) {
        case ExprKind::Number:
            return e.text;
        case ExprKind::String:
            return quoteString(e.text);
        case ExprKind::Null:
            return QStringLiteral("NULL");
        case ExprKind::Bind:
            return u':' + e.text;
        case ExprKind::Sysdate:
            // The flag tells the engine to bind the hidden parameter. All uses of SYSDATE share
            // it, so they see the same time within one execution.
            tr.usesSysdate = true;
            return u':' + QLatin1String(embedded::kSysdateParam);
        case ExprKind::User:
            return quoteIdent(QLatin1String(embedded::kUserFunction)) + QStringLiteral("()");
        case ExprKind::Column:
            return column(e);
        case ExprKind::Star:
            // This counts on refuse not returning; control would otherwise run on into the Call
            // case.
            refuse(QStringLiteral("'*' inside an expression"), e.offset);
        case ExprKind::Call:
            return call(e);
        case ExprKind::Routine:
            return quoteIdent(e.text) + u'(' + list(e.args) + u')';
        case ExprKind::Binary:
            return binary(e);
        case ExprKind::Not:
            return QStringLiteral("NOT ") + u'(' + expr(*e.args[0]) + u')';
        case ExprKind::Negate:
            // A nested sign needs the parentheses: two adjacent minus signs would start an SQL
            // comment, so minus minus X is emitted as -(-"X").
            return e.text + (needsParens(*e.args[0]) ? u'(' + expr(*e.args[0]) + u')' : expr(*e.args[0]));
        case ExprKind::IsNull:
            return sub(*e.args[0]) +
                   (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        case ExprKind::Like: {
            QString out = sub(*e.args[0]) +
                          (e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
                          sub(*e.args[1]);
            if (e.args.size() > 2)
                out += QStringLiteral(" ESCAPE ") + sub(*e.args[2]);
            return out;
        }
        case ExprKind::InList: {
            QStringList items;
            // Index 0 is the tested value, so the list starts at 1. Each entry is read as a date
            // literal where the value may be a date, just as in a comparison.
            for (size_t k = 1; k < e.args.size(); ++k)
                items << operand(*e.args[k], *e.args[0]);
            return sub(*e.args[0]) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                   items.join(QStringLiteral(", ")) + u')';
        }
        case ExprKind::InQuery:
            return sub(*e.args[0]) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                   query(*e.query) + u')';
        case ExprKind::Between: {
            // The bounds are converted like comparison operands. A compound bound is put in
            // parentheses so that an AND inside it cannot be taken for the one between the bounds.
            const QString lo = operand(*e.args[1], *e.args[0]);
            const QString hi = operand(*e.args[2], *e.args[0]);
            return sub(*e.args[0]) +
                   (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
                   (needsParens(*e.args[1]) ? u'(' + lo + u')' : lo) + QStringLiteral(" AND ") +
                   (needsParens(*e.args[2]) ? u'(' + hi + u')' : hi);
        }
        case ExprKind::Exists:
            return QStringLiteral("EXISTS (") + query(*e.query) + u')';
        case ExprKind::Subquery:
            return u'(' + query(*e.query) + u')';
        case ExprKind::Case: {
            QString out = QStringLiteral("CASE");
            size_t k = 0;
            if (e.hasOperand)
                out += u' ' + expr(*e.args[k++]);
            // For CASE X WHEN 1 THEN 'A' ELSE 'B' END there are four arguments: k starts at 1
            // after the operand, end is 3, and the loop runs once, leaving the last argument for
            // ELSE.
            const size_t end = e.args.size() - (e.hasElse ? 1 : 0);
            for (; k + 1 < end + 1 && k < end; k += 2)
                out += QStringLiteral(" WHEN ") + expr(*e.args[k]) + QStringLiteral(" THEN ") +
                       expr(*e.args[k + 1]);
            if (e.hasElse)
                out += QStringLiteral(" ELSE ") + expr(*e.args.back());
            return out + QStringLiteral(" END");
        }
        case ExprKind::Paren:
            return u'(' + expr(*e.args[0]) + u')';
        }
        return {};
    }

    // May be null; column types are then unknown, and the rewriting passes are handed the null as
    // well.
    const Catalog *catalog;
    Translation &tr;
    // A stack with the innermost block or DML target at the back. Each push is matched by a pop at
    // the end of the same method, so sibling blocks do not see each other's names.
    std::vector<std::vector<ScopeEntry>> scopes;
};

} // namespace

Translation emitStatement(Statement &statement, const Catalog *catalog)
{
    Translation tr;
    // The tree may be rewritten on the way, so afterwards the caller's statement need not match
    // its source text.
    tr.sql = Emitter(catalog, tr).statement(statement);
    // These are the statement's own binds; the hidden SYSDATE parameter is signalled through
    // usesSysdate instead.
    tr.paramNames = statement.binds;
    return tr;
}

} // namespace r10::data::oracle
