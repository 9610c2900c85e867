#include "sqladapter/Conjuncts.h"
#include "sqladapter/PlannerAids.h"
#include "sqladapter/SingleTableSubquery.h"

#include <QSet>

namespace r10::data::oracle {

namespace {

// Columns of t that a conjunct holds equal to something the same on every outer row.
QSet<QString> equalToConstant(const std::vector<ExprPtr *> &conjuncts, const SingleTableSubquery &sub)
{
    QSet<QString> columns;
    for (const ExprPtr *slot : conjuncts) {
        const Expr &c = unwrapped(**slot);
        if (c.kind != ExprKind::Binary || c.text != u"=")
            continue;
        for (int side = 0; side < 2; ++side) {
            const Expr &column = unwrapped(*c.args[size_t(side)]);
            if (sub.ownColumn(column) && sub.local(unwrapped(*c.args[size_t(1 - side)])))
                columns.insert(column.name.parts.last().toUpper());
        }
    }
    return columns;
}

// An index of t seeks the subquery's rows for one value of `column`: its leading columns
// are held to constants by the WHERE, the next one is `column`.
bool seekable(const FromItem &t, const QString &column, const QSet<QString> &constants,
              const Catalog *catalog)
{
    const auto indexes = catalog ? catalog->indexesOf(t.table.joined()) : std::nullopt;
    if (!indexes)
        return false;
    for (const QStringList &index : *indexes) {
        for (const QString &c : index) {
            if (c.compare(column, Qt::CaseInsensitive) == 0)
                return true;
            if (!constants.contains(c.toUpper()))
                break;
        }
    }
    return false;
}

// Rewrites one "o IN (SELECT t.c FROM t WHERE ...)" in place when it qualifies.
void rewrite(ExprPtr &slot, const Block &outer, const Catalog *catalog)
{
    Expr &in = *unwrapped(slot);
    const Expr &o = unwrapped(*in.args[0]);
    if (o.kind != ExprKind::Column || o.name.parts.size() != 2 || !singleTableShape(*in.query))
        return;
    const int item = fromItemOf(outer, o);
    // Where the outer column leads an index, SQLite drives it by the IN list: keep that.
    if (item < 0 || leadsAnIndex(outer.from[size_t(item)], o.name.parts.last(), catalog) != false)
        return;
    Block &s = in.query->branches.front();
    const FromItem &t = s.from[0];
    // Inside the subquery an outer name that t's own name shadows would read as t's.
    if (t.qualifier() == o.name.parts[0] || s.items.size() != 1)
        return;
    const SingleTableSubquery sub(t, outer, catalog);
    const Expr &selected = unwrapped(*s.items[0].expr);
    if (!sub.ownColumn(selected))
        return;
    const std::vector<ExprPtr *> conjuncts = conjunctSlots(s.where);
    for (const ExprPtr *c : conjuncts) {
        if (!sub.local(**c))
            return;
    }
    if (!seekable(t, selected.name.parts.last(), equalToConstant(conjuncts, sub), catalog))
        return;

    // "o = t.c" compares as the IN did: the same affinities, o's side first. In a WHERE,
    // through AND and OR only, the EXISTS's false where the IN gave NULL decides nothing.
    auto eq = std::make_unique<Expr>(ExprKind::Binary, in.offset);
    eq->text = QStringLiteral("=");
    eq->args.push_back(std::move(unwrapped(in.args[0])));
    eq->args.push_back(std::move(unwrapped(s.items[0].expr)));
    std::vector<ExprPtr> all;
    for (ExprPtr *c : conjuncts)
        all.push_back(std::move(*c));
    all.push_back(std::move(eq));
    s.where = chainedWithAnd(std::move(all));
    auto one = std::make_unique<Expr>(ExprKind::Number, in.offset);
    one->text = QStringLiteral("1");
    one->sourceText = QStringLiteral("1");
    s.items.clear();
    s.items.push_back(SelectItem{std::move(one), QString()});

    auto exists = std::make_unique<Expr>(ExprKind::Exists, in.offset);
    exists->query = std::move(in.query);
    slot = std::move(exists);
}

// Through AND, OR and parentheses only: there NULL and false decide alike.
void visit(ExprPtr &slot, const Block &outer, const Catalog *catalog)
{
    Expr &e = *unwrapped(slot);
    if (e.kind == ExprKind::Binary && (e.text == u"AND" || e.text == u"OR")) {
        visit(e.args[0], outer, catalog);
        visit(e.args[1], outer, catalog);
    } else if (e.kind == ExprKind::InQuery && !e.negated) {
        rewrite(unwrapped(slot), outer, catalog);
    }
}

} // namespace

void inToExists(Block &block, const Catalog *catalog)
{
    if (block.where)
        visit(block.where, block, catalog);
}

} // namespace r10::data::oracle
