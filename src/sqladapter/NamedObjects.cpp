/*
 * Parses one Oracle statement and walks its tree, recording which schema objects it touches and
 * how. namedObjects hands the parsed statement to a Collector, whose statement() notes the target
 * and then descends through query() and expr(). Those two call each other, so a subquery nested in
 * an expression is reached as well. Names found on the way go through add(), which filters and
 * stores them, and result() then flattens the store.
 */
#include "sqladapter/NamedObjects.h"

#include "sqladapter/Parser.h"

#include <QRegularExpression>
#include <map>
#include <set>

namespace r10::data::oracle {

namespace {

class Collector
{
public:
    void statement(const Statement &st)
    {
        switch (st.kind) {
        case Statement::Kind::Select:
            break;
        case Statement::Kind::Insert:
            add(st.table, ObjectUse::Insert);
            break;
        case Statement::Kind::Delete:
            add(st.table, ObjectUse::Delete);
            break;
        case Statement::Kind::Update:
            add(st.table, ObjectUse::Update);
            break;
        case Statement::Kind::Call:
            add(st.table, ObjectUse::Execute);
            break;
        }
        // These parts are walked whatever the kind; query() and expr() return on null, so a part
        // the statement lacks adds nothing.
        query(st.query.get());
        for (const ExprPtr &e : st.values)
            expr(e.get());
        for (const auto &set : st.sets)
            expr(set.second.get());
        expr(st.where.get());
    }

    std::vector<NamedObject> result() const
    {
        std::vector<NamedObject> out;
        for (const auto &[name, uses] : m_found)
            for (ObjectUse use : uses)
                out.push_back({name, use});
        return out;
    }

private:
    // Callers pass names unchecked, even an empty one. The size test must come first, since
    // first() needs a non-empty list.
    void add(const Name &name, ObjectUse use)
    {
        // DUAL and other bare names belong to no host schema.
        if (name.parts.size() < 2 || !isKnownSchema(name.parts.first()) || name.parts.first() == u"SYS")
            return;
        m_found[name.joined()].insert(use);
    }

    void query(const Query *q)
    {
        if (!q)
            return;
        for (const Block &b : q->branches) {
            for (const SelectItem &item : b.items)
                expr(item.expr.get());
            for (const FromItem &from : b.from) {
                add(from.table, ObjectUse::Read);
                query(from.subquery.get());
                expr(from.on.get());
            }
            expr(b.where.get());
            for (const ExprPtr &e : b.groupBy)
                expr(e.get());
            expr(b.having.get());
        }
        for (const OrderItem &o : q->orderBy)
            expr(o.expr.get());
    }

    void expr(const Expr *e)
    {
        if (!e)
            return;
        // A routine's name is held as dotted text. A built-in without a dot splits into one part,
        // which add() drops.
        if (e->kind == ExprKind::Routine) {
            Name routine;
            routine.parts = e->text.split(u'.');
            add(routine, ObjectUse::Execute);
        } else if (e->kind == ExprKind::Column && e->name.parts.size() > 1) {
            // A schema-qualified name that is no alias's column: a routine called without
            // arguments, such as VELTO.PKG_VELTO.GET_EMPRESA.
            add(e->name, ObjectUse::Execute);
        }
        for (const ExprPtr &a : e->args)
            expr(a.get());
        query(e->query.get());
        if (e->over) {
            for (const ExprPtr &p : e->over->partitionBy)
                expr(p.get());
            for (const OrderItem &o : e->over->orderBy)
                expr(o.expr.get());
        }
    }

    // Keyed by the joined name. The set drops repeats and orders one name's uses as ObjectUse
    // declares them, Read first.
    std::map<QString, std::set<ObjectUse>> m_found;
};

} // namespace

std::vector<NamedObject> namedObjects(const QString &oracleSql)
{
    static const QRegularExpression setRole(QStringLiteral("^\\s*SET\\s+ROLE\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (setRole.match(oracleSql).hasMatch())
        return {};
    Collector collector;
    collector.statement(parseStatement(oracleSql));
    return collector.result();
}

QString grantedObject(const QString &name)
{
    // "S.F" has only two parts and comes back unchanged.
    const QStringList parts = name.split(u'.');
    return parts.size() > 2 ? parts.mid(0, 2).join(u'.') : name;
}

} // namespace r10::data::oracle
