#include "sqladapter/Parser.h"

#include "sqladapter/EmbeddedProtocol.h"
#include "sqladapter/Unsupported.h"

#include <QRegularExpression>
#include <QSet>

namespace r10::data::oracle {

bool isKnownSchema(const QString &upperName)
{
    static const QSet<QString> schemas = {QStringLiteral("VELTO"),     QStringLiteral("VELTO_PEC"),
                                          QStringLiteral("VELTO_PCP"), QStringLiteral("VELTO_MAT"),
                                          QStringLiteral("VELTO_FIS"), QStringLiteral("VELTO_VEN"),
                                          QStringLiteral("SYS")};
    return schemas.contains(upperName);
}

namespace {

// Words that end an expression or a FROM item, so they are never taken as aliases.
bool isReserved(const Token &t)
{
    static const QSet<QString> words = {
        QStringLiteral("FROM"),      QStringLiteral("WHERE"),     QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),     QStringLiteral("HAVING"),    QStringLiteral("UNION"),
        QStringLiteral("MINUS"),     QStringLiteral("INTERSECT"), QStringLiteral("ON"),
        QStringLiteral("JOIN"),      QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),
        QStringLiteral("FULL"),      QStringLiteral("INNER"),     QStringLiteral("CROSS"),
        QStringLiteral("CONNECT"),   QStringLiteral("START"),     QStringLiteral("AND"),
        QStringLiteral("OR"),        QStringLiteral("NOT"),       QStringLiteral("AS"),
        QStringLiteral("WHEN"),      QStringLiteral("THEN"),      QStringLiteral("ELSE"),
        QStringLiteral("END"),       QStringLiteral("IS"),        QStringLiteral("IN"),
        QStringLiteral("LIKE"),      QStringLiteral("BETWEEN"),   QStringLiteral("NULLS"),
        QStringLiteral("ASC"),       QStringLiteral("DESC"),      QStringLiteral("FOR"),
        QStringLiteral("SELECT"),    QStringLiteral("DISTINCT"),  QStringLiteral("OVER"),
        QStringLiteral("PARTITION"), QStringLiteral("BY"),        QStringLiteral("SET"),
        QStringLiteral("VALUES"),    QStringLiteral("INTO"),      QStringLiteral("CASE"),
        QStringLiteral("EXISTS"),    QStringLiteral("NULL"),      QStringLiteral("PRIOR"),
        QStringLiteral("WITH"),      QStringLiteral("RETURNING"), QStringLiteral("FETCH"),
        QStringLiteral("OFFSET"),    QStringLiteral("ESCAPE"),    QStringLiteral("USING"),
        QStringLiteral("NATURAL"),   QStringLiteral("OUTER"),     QStringLiteral("MODEL"),
        QStringLiteral("PIVOT"),     QStringLiteral("UNPIVOT"),   QStringLiteral("SAMPLE"),
        QStringLiteral("ALL"),       QStringLiteral("ANY"),       QStringLiteral("SOME")};
    return t.kind == TokenKind::Word && words.contains(t.upper);
}

// Deeper than this, a statement is refused: Oracle itself stops well before (255 nested
// subqueries), and the parser and every pass over its tree recurse once a level.
constexpr int kMaxDepth = 200;

class Parser
{
public:
    Parser(const QString &sql, std::vector<Token> tokens) : src(sql), toks(std::move(tokens)) {}

    Statement statement()
    {
        Statement st;
        if (peek().isWord("SELECT") || peek().isOp("(")) {
            st.kind = Statement::Kind::Select;
            st.query = query();
        } else if (peek().isWord("INSERT")) {
            insert(st);
        } else if (peek().isWord("DELETE")) {
            remove(st);
        } else if (peek().isWord("UPDATE")) {
            update(st);
        } else if (peek().isWord("BEGIN")) {
            block(st);
        } else if (peek().isWord("WITH")) {
            refuse(QStringLiteral("WITH clause"), peek().offset);
        } else {
            refuse(QStringLiteral("statement kind '%1'").arg(peek().text), peek().offset);
        }
        if (st.kind != Statement::Kind::Call && peek().isOp(";"))
            ++pos;
        if (peek().kind != TokenKind::End)
            unexpected("end of statement");
        return st;
    }

private:
    // One level more while a construct is being read.
    struct Deeper
    {
        explicit Deeper(Parser &parser) : p(parser) { p.descend(p.peek().offset); }
        ~Deeper() { --p.depth; }
        Deeper(const Deeper &) = delete;
        Deeper &operator=(const Deeper &) = delete;
        Parser &p;
    };
    // A run of one operator builds its tree one level deeper per operator, without the parser
    // recursing: each counts as a level until the run ends.
    struct Chain
    {
        explicit Chain(Parser &parser) : p(parser) {}
        ~Chain() { p.depth -= links; }
        void link(int offset) const
        {
            p.descend(offset);
            ++links;
        }
        Chain(const Chain &) = delete;
        Chain &operator=(const Chain &) = delete;
        Parser &p;
        mutable int links = 0;
    };
    void descend(int offset)
    {
        if (++depth > kMaxDepth)
            refuse(QStringLiteral("nesting deeper than %1 levels").arg(kMaxDepth), offset);
    }

    const Token &peek(int ahead = 0) const
    {
        const size_t k = std::min(pos + size_t(ahead), toks.size() - 1);
        return toks[k];
    }
    const Token &next() { return toks[std::min(pos++, toks.size() - 1)]; }

    [[noreturn]] void unexpected(const char *expected) const
    {
        const Token &t = peek();
        const QString seen =
            t.kind == TokenKind::End ? QStringLiteral("end of text") : QStringLiteral("'%1'").arg(t.text);
        refuse(QStringLiteral("%1 where %2 was expected").arg(seen, QLatin1String(expected)), t.offset);
    }

    bool acceptWord(const char *w)
    {
        if (peek().isWord(w)) {
            ++pos;
            return true;
        }
        return false;
    }
    bool acceptOp(const char *op)
    {
        if (peek().isOp(op)) {
            ++pos;
            return true;
        }
        return false;
    }
    void expectWord(const char *w)
    {
        if (!acceptWord(w))
            unexpected(w);
    }
    void expectOp(const char *op)
    {
        if (!acceptOp(op))
            unexpected(op);
    }

    bool isNameToken(const Token &t) const
    {
        return t.kind == TokenKind::QuotedIdent || (t.kind == TokenKind::Word && !isReserved(t));
    }

    static QString fold(const Token &t) { return t.kind == TokenKind::QuotedIdent ? t.text : t.upper; }

    Name dottedName()
    {
        Name n;
        n.offset = peek().offset;
        if (!isNameToken(peek()))
            unexpected("a name");
        n.parts << fold(next());
        while (peek().isOp(".") &&
               (peek(1).kind == TokenKind::Word || peek(1).kind == TokenKind::QuotedIdent)) {
            ++pos;
            n.parts << fold(next());
        }
        return n;
    }

    QString optionalAlias(bool allowAs)
    {
        if (allowAs && acceptWord("AS")) {
            if (!isNameToken(peek()))
                unexpected("an alias");
            return fold(next());
        }
        if (isNameToken(peek()))
            return fold(next());
        return {};
    }

    // ---- queries ----------------------------------------------------------------------

    QueryPtr query()
    {
        const Deeper level(*this);
        auto q = std::make_unique<Query>();
        q->branches.push_back(selectBlock());
        while (true) {
            if (acceptWord("UNION")) {
                q->setOps << (acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
            } else if (acceptWord("MINUS")) {
                q->setOps << QStringLiteral("EXCEPT");
            } else if (acceptWord("INTERSECT")) {
                q->setOps << QStringLiteral("INTERSECT");
            } else {
                break;
            }
            q->branches.push_back(selectBlock());
        }
        if (peek().isWord("ORDER")) {
            ++pos;
            expectWord("BY");
            q->orderBy = orderList();
        }
        if (peek().isWord("FOR"))
            refuse(QStringLiteral("FOR UPDATE"), peek().offset);
        if (peek().isWord("FETCH") || peek().isWord("OFFSET"))
            refuse(QStringLiteral("row limiting clause"), peek().offset);
        return q;
    }

    Block selectBlock()
    {
        if (peek().isOp("("))
            refuse(QStringLiteral("parenthesised query as a set operand"), peek().offset);
        Block b;
        b.offset = peek().offset;
        expectWord("SELECT");
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            b.distinct = true;
        else
            acceptWord("ALL");
        do {
            b.items.push_back(selectItem());
        } while (acceptOp(","));
        expectWord("FROM");
        fromList(b);
        if (acceptWord("WHERE"))
            b.where = expr();
        if (peek().isWord("CONNECT") || peek().isWord("START"))
            refuse(QStringLiteral("hierarchical query"), peek().offset);
        if (peek().isWord("GROUP")) {
            ++pos;
            expectWord("BY");
            do {
                b.groupBy.push_back(expr());
            } while (acceptOp(","));
        }
        if (acceptWord("HAVING"))
            b.having = expr();
        return b;
    }

    SelectItem selectItem()
    {
        SelectItem item;
        const int start = peek().offset;
        if (peek().isOp("*")) {
            item.expr = std::make_unique<Expr>(ExprKind::Star, next().offset);
            return item;
        }
        item.expr = expr();
        item.expr->sourceText = sourceText(start, toks[pos - 1]);
        item.alias = optionalAlias(true);
        return item;
    }

    // Oracle names an unaliased expression after its text: blanks dropped, unquoted text in
    // upper case.
    QString sourceText(int start, const Token &last) const
    {
        const QString raw = src.mid(start, last.offset + last.length - start);
        QString out;
        QChar quote;
        for (const QChar c : raw) {
            if (!quote.isNull()) {
                out += c;
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
                out += c;
            } else if (!c.isSpace()) {
                out += c.toUpper();
            }
        }
        return out;
    }

    void fromList(Block &b)
    {
        b.from.push_back(fromItem(JoinKind::Comma));
        while (true) {
            if (acceptOp(",")) {
                b.from.push_back(fromItem(JoinKind::Comma));
                continue;
            }
            JoinKind kind;
            if (acceptWord("JOIN")) {
                kind = JoinKind::Inner;
            } else if (acceptWord("INNER")) {
                expectWord("JOIN");
                kind = JoinKind::Inner;
            } else if (peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) {
                const Token &t = next();
                kind = t.isWord("LEFT")    ? JoinKind::Left
                       : t.isWord("RIGHT") ? JoinKind::Right
                                           : JoinKind::Full;
                acceptWord("OUTER");
                expectWord("JOIN");
            } else if (acceptWord("CROSS")) {
                expectWord("JOIN");
                kind = JoinKind::Cross;
            } else if (peek().isWord("NATURAL") || peek().isWord("USING")) {
                refuse(QStringLiteral("%1 join").arg(peek().text.toUpper()), peek().offset);
            } else {
                break;
            }
            FromItem item = fromItem(kind);
            if (kind != JoinKind::Cross) {
                expectWord("ON");
                item.on = expr();
            }
            b.from.push_back(std::move(item));
        }
    }

    FromItem fromItem(JoinKind join)
    {
        FromItem item;
        item.join = join;
        item.offset = peek().offset;
        if (acceptOp("(")) {
            if (!peek().isWord("SELECT"))
                unexpected("a subquery");
            item.subquery = query();
            expectOp(")");
        } else {
            if (peek().isWord("TABLE") || peek().isWord("LATERAL"))
                refuse(QStringLiteral("%1 expression in FROM").arg(peek().text.toUpper()), peek().offset);
            item.table = dottedName();
            if (item.table.parts.size() > 2)
                refuse(QStringLiteral("table name with more than two parts"), item.table.offset);
            if (peek().isOp("@") || peek().isWord("PARTITION") || peek().isWord("SAMPLE"))
                refuse(QStringLiteral("table option"), peek().offset);
        }
        if (peek().isWord("AS"))
            refuse(QStringLiteral("AS before a table alias"), peek().offset);
        item.alias = optionalAlias(false);
        return item;
    }

    std::vector<OrderItem> orderList()
    {
        std::vector<OrderItem> list;
        do {
            OrderItem o;
            o.expr = expr();
            if (acceptWord("DESC"))
                o.descending = true;
            else
                acceptWord("ASC");
            if (acceptWord("NULLS")) {
                if (acceptWord("FIRST"))
                    o.nulls = QStringLiteral("FIRST");
                else if (acceptWord("LAST"))
                    o.nulls = QStringLiteral("LAST");
                else
                    unexpected("FIRST or LAST");
            }
            list.push_back(std::move(o));
        } while (acceptOp(","));
        return list;
    }

    // ---- expressions (Oracle precedence: OR < AND < NOT < comparison < + - || < * /) -----

    ExprPtr binary(const QString &op, ExprPtr l, ExprPtr r, int offset)
    {
        auto e = std::make_unique<Expr>(ExprKind::Binary, offset);
        e->text = op;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return e;
    }

    ExprPtr expr() { return orExpr(); }

    ExprPtr orExpr()
    {
        ExprPtr l = andExpr();
        const Chain chain(*this);
        while (peek().isWord("OR")) {
            const int off = next().offset;
            chain.link(off);
            l = binary(QStringLiteral("OR"), std::move(l), andExpr(), off);
        }
        return l;
    }

    ExprPtr andExpr()
    {
        ExprPtr l = notExpr();
        const Chain chain(*this);
        while (peek().isWord("AND")) {
            const int off = next().offset;
            chain.link(off);
            l = binary(QStringLiteral("AND"), std::move(l), notExpr(), off);
        }
        return l;
    }

    ExprPtr notExpr()
    {
        const Deeper level(*this);
        if (peek().isWord("NOT")) {
            auto e = std::make_unique<Expr>(ExprKind::Not, next().offset);
            e->args.push_back(notExpr());
            return e;
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        ExprPtr l = additive();
        const Token &t = peek();
        const int off = t.offset;
        if (t.isWord("IS")) {
            ++pos;
            auto e = std::make_unique<Expr>(ExprKind::IsNull, off);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(l));
            return e;
        }
        bool negated = false;
        if (t.isWord("NOT") &&
            (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"))) {
            ++pos;
            negated = true;
        }
        if (acceptWord("LIKE")) {
            auto e = std::make_unique<Expr>(ExprKind::Like, off);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(additive());
            if (acceptWord("ESCAPE"))
                e->args.push_back(additive());
            return e;
        }
        if (peek().isWord("LIKEC") || peek().isWord("LIKE2") || peek().isWord("LIKE4"))
            refuse(QStringLiteral("%1").arg(peek().text.toUpper()), peek().offset);
        if (acceptWord("IN")) {
            expectOp("(");
            if (peek().isWord("SELECT")) {
                auto e = std::make_unique<Expr>(ExprKind::InQuery, off);
                e->negated = negated;
                e->args.push_back(std::move(l));
                e->query = query();
                expectOp(")");
                return e;
            }
            auto e = std::make_unique<Expr>(ExprKind::InList, off);
            e->negated = negated;
            e->args.push_back(std::move(l));
            do {
                e->args.push_back(expr());
            } while (acceptOp(","));
            expectOp(")");
            return e;
        }
        if (acceptWord("BETWEEN")) {
            auto e = std::make_unique<Expr>(ExprKind::Between, off);
            e->negated = negated;
            e->args.push_back(std::move(l));
            e->args.push_back(additive());
            expectWord("AND");
            e->args.push_back(additive());
            return e;
        }
        static const char *const ops[] = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
        for (const char *op : ops) {
            if (t.isOp(op)) {
                ++pos;
                if (peek().isWord("ANY") || peek().isWord("ALL") || peek().isWord("SOME"))
                    refuse(QStringLiteral("quantified comparison"), peek().offset);
                QString o = t.text;
                if (o == u"!=" || o == u"^=")
                    o = QStringLiteral("<>");
                return binary(o, std::move(l), additive(), off);
            }
        }
        return l;
    }

    ExprPtr additive()
    {
        ExprPtr l = multiplicative();
        const Chain chain(*this);
        while (peek().isOp("+") || peek().isOp("-") || peek().isOp("||")) {
            const Token &t = next();
            chain.link(t.offset);
            l = binary(t.text, std::move(l), multiplicative(), t.offset);
        }
        return l;
    }

    ExprPtr multiplicative()
    {
        ExprPtr l = unary();
        const Chain chain(*this);
        while (peek().isOp("*") || peek().isOp("/")) {
            const Token &t = next();
            chain.link(t.offset);
            l = binary(t.text, std::move(l), unary(), t.offset);
        }
        return l;
    }

    ExprPtr unary()
    {
        const Deeper level(*this);
        if (peek().isOp("-") || peek().isOp("+")) {
            const Token &t = next();
            auto e = std::make_unique<Expr>(ExprKind::Negate, t.offset);
            e->text = t.text;
            e->args.push_back(unary());
            return e;
        }
        return primary();
    }

    ExprPtr primary()
    {
        const Token &t = peek();
        const int off = t.offset;
        switch (t.kind) {
        case TokenKind::Number: {
            auto e = std::make_unique<Expr>(ExprKind::Number, off);
            e->text = next().text;
            return e;
        }
        case TokenKind::String: {
            // Oracle stores no empty text: the empty literal is NULL.
            const QString value = next().text;
            auto e = std::make_unique<Expr>(value.isEmpty() ? ExprKind::Null : ExprKind::String, off);
            e->text = value;
            return e;
        }
        case TokenKind::Bind: {
            auto e = std::make_unique<Expr>(ExprKind::Bind, off);
            e->text = next().text.toUpper();
            if (e->text == QLatin1String(embedded::kSysdateParam))
                refuse(QStringLiteral("bind named like the engine's own clock parameter"), off);
            if (!binds.contains(e->text))
                binds << e->text;
            return e;
        }
        case TokenKind::OuterMark:
            refuse(QStringLiteral("'(+)' not after a column"), off);
        case TokenKind::Op:
            if (t.isOp("(")) {
                ++pos;
                if (peek().isWord("SELECT")) {
                    auto e = std::make_unique<Expr>(ExprKind::Subquery, off);
                    e->query = query();
                    expectOp(")");
                    return e;
                }
                auto e = std::make_unique<Expr>(ExprKind::Paren, off);
                e->args.push_back(expr());
                if (peek().isOp(","))
                    refuse(QStringLiteral("expression list"), peek().offset);
                expectOp(")");
                if (peek().kind == TokenKind::OuterMark)
                    refuse(QStringLiteral("'(+)' not after a column"), peek().offset);
                return e;
            }
            unexpected("an expression");
        case TokenKind::End:
            unexpected("an expression");
        case TokenKind::Word:
        case TokenKind::QuotedIdent:
            break;
        }
        if (t.kind == TokenKind::Word) {
            if (acceptWord("NULL"))
                return std::make_unique<Expr>(ExprKind::Null, off);
            if (acceptWord("SYSDATE"))
                return std::make_unique<Expr>(ExprKind::Sysdate, off);
            if (acceptWord("USER"))
                return std::make_unique<Expr>(ExprKind::User, off);
            if (t.isWord("CASE"))
                return caseExpr();
            if (acceptWord("EXISTS")) {
                auto e = std::make_unique<Expr>(ExprKind::Exists, off);
                expectOp("(");
                e->query = query();
                expectOp(")");
                return e;
            }
            static const char *const refused[] = {"ROWNUM",       "LEVEL",           "PRIOR",
                                                  "SYSTIMESTAMP", "CURRENT_DATE",    "TIMESTAMP",
                                                  "INTERVAL",     "CONNECT_BY_ROOT", "ROWID"};
            for (const char *w : refused) {
                if (t.isWord(w) && !(t.isWord("ROWID") && !peek(1).isOp("(")))
                    refuse(QStringLiteral("%1").arg(t.text.toUpper()), off);
            }
            if (t.isWord("DATE") && peek(1).kind == TokenKind::String)
                refuse(QStringLiteral("DATE literal"), off);
            if (isReserved(t))
                unexpected("an expression");
        }
        Name name = dottedName();
        if (peek().isOp(".") && peek(1).isOp("*")) {
            pos += 2;
            auto e = std::make_unique<Expr>(ExprKind::Star, off);
            e->name = std::move(name);
            return e;
        }
        if (peek().isOp("(")) {
            ExprPtr c = call(std::move(name));
            if (peek().kind == TokenKind::OuterMark)
                refuse(QStringLiteral("'(+)' not after a column"), peek().offset);
            return c;
        }
        auto e = std::make_unique<Expr>(ExprKind::Column, off);
        e->name = std::move(name);
        if (peek().kind == TokenKind::OuterMark) {
            ++pos;
            e->outerMark = true;
        }
        return e;
    }

    ExprPtr call(Name name)
    {
        const int off = name.offset;
        const bool routine = name.parts.size() > 1;
        if (routine && !isKnownSchema(name.parts.first()))
            refuse(QStringLiteral("call of '%1' outside the host's schemas").arg(name.joined()), off);
        auto e = std::make_unique<Expr>(routine ? ExprKind::Routine : ExprKind::Call, off);
        e->text = name.joined();
        expectOp("(");
        if (!routine && peek().isOp("*") && peek(1).isOp(")")) {
            ++pos;
            e->star = true;
        } else if (!peek().isOp(")")) {
            if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
                e->distinct = true;
            else
                acceptWord("ALL");
            do {
                if (peek(1).isOp("=>"))
                    refuse(QStringLiteral("named argument"), peek().offset);
                e->args.push_back(expr());
            } while (acceptOp(","));
        }
        expectOp(")");
        if (peek().isWord("KEEP") || peek().isWord("WITHIN"))
            refuse(QStringLiteral("%1 clause").arg(peek().text.toUpper()), peek().offset);
        if (acceptWord("OVER")) {
            if (routine)
                refuse(QStringLiteral("OVER on a routine"), off);
            e->over = std::make_unique<Window>();
            expectOp("(");
            if (acceptWord("PARTITION")) {
                expectWord("BY");
                do {
                    e->over->partitionBy.push_back(expr());
                } while (acceptOp(","));
            }
            if (acceptWord("ORDER")) {
                expectWord("BY");
                e->over->orderBy = orderList();
            }
            if (peek().isWord("ROWS") || peek().isWord("RANGE"))
                refuse(QStringLiteral("window frame"), peek().offset);
            expectOp(")");
        }
        return e;
    }

    ExprPtr caseExpr()
    {
        auto e = std::make_unique<Expr>(ExprKind::Case, next().offset);
        if (!peek().isWord("WHEN")) {
            e->hasOperand = true;
            e->args.push_back(expr());
        }
        if (!peek().isWord("WHEN"))
            unexpected("WHEN");
        while (acceptWord("WHEN")) {
            e->args.push_back(expr());
            expectWord("THEN");
            e->args.push_back(expr());
        }
        if (acceptWord("ELSE")) {
            e->hasElse = true;
            e->args.push_back(expr());
        }
        expectWord("END");
        return e;
    }

    // ---- DML and blocks ---------------------------------------------------------------

    void insert(Statement &st)
    {
        st.kind = Statement::Kind::Insert;
        ++pos;
        expectWord("INTO");
        st.table = dottedName();
        if (st.table.parts.size() > 2)
            refuse(QStringLiteral("table name with more than two parts"), st.table.offset);
        if (acceptOp("(")) {
            do {
                const Name col = dottedName();
                st.columns << col.parts.last();
            } while (acceptOp(","));
            expectOp(")");
        }
        if (acceptWord("VALUES")) {
            expectOp("(");
            do {
                st.values.push_back(expr());
            } while (acceptOp(","));
            expectOp(")");
            if (!st.columns.isEmpty() && st.columns.size() != qsizetype(st.values.size()))
                refuse(QStringLiteral("VALUES count differs from the column list"), st.table.offset);
        } else if (peek().isWord("SELECT")) {
            st.query = query();
        } else {
            unexpected("VALUES or SELECT");
        }
        if (peek().isWord("RETURNING") || peek().isWord("LOG"))
            refuse(QStringLiteral("%1 clause").arg(peek().text.toUpper()), peek().offset);
    }

    void remove(Statement &st)
    {
        st.kind = Statement::Kind::Delete;
        ++pos;
        acceptWord("FROM");
        st.table = dottedName();
        if (st.table.parts.size() > 2)
            refuse(QStringLiteral("table name with more than two parts"), st.table.offset);
        st.alias = optionalAlias(false);
        if (acceptWord("WHERE"))
            st.where = expr();
        if (peek().isWord("RETURNING"))
            refuse(QStringLiteral("RETURNING clause"), peek().offset);
    }

    void update(Statement &st)
    {
        st.kind = Statement::Kind::Update;
        ++pos;
        st.table = dottedName();
        if (st.table.parts.size() > 2)
            refuse(QStringLiteral("table name with more than two parts"), st.table.offset);
        if (!peek().isWord("SET"))
            st.alias = optionalAlias(false);
        expectWord("SET");
        do {
            if (peek().isOp("("))
                refuse(QStringLiteral("column list in SET"), peek().offset);
            const Name col = dottedName();
            expectOp("=");
            st.sets.emplace_back(col.parts.last(), expr());
        } while (acceptOp(","));
        if (acceptWord("WHERE"))
            st.where = expr();
        if (peek().isWord("RETURNING"))
            refuse(QStringLiteral("RETURNING clause"), peek().offset);
    }

    // Only "BEGIN routine[(args)]; END;": a block is one call of a host routine.
    void block(Statement &st)
    {
        st.kind = Statement::Kind::Call;
        ++pos;
        st.table = dottedName();
        if (st.table.parts.size() > 1 && !isKnownSchema(st.table.parts.first()))
            refuse(QStringLiteral("call of '%1' outside the host's schemas").arg(st.table.joined()),
                   st.table.offset);
        if (peek().isOp(":="))
            refuse(QStringLiteral("assignment in a PL/SQL block"), peek().offset);
        if (acceptOp("(")) {
            if (!peek().isOp(")")) {
                do {
                    if (peek(1).isOp("=>"))
                        refuse(QStringLiteral("named argument"), peek().offset);
                    st.values.push_back(expr());
                } while (acceptOp(","));
            }
            expectOp(")");
        }
        if (!acceptOp(";"))
            refuse(QStringLiteral("PL/SQL block with more than one routine call"), peek().offset);
        if (!peek().isWord("END"))
            refuse(QStringLiteral("PL/SQL block with more than one routine call"), peek().offset);
        ++pos;
        expectOp(";");
    }

public:
    QStringList binds;

private:
    const QString &src;
    std::vector<Token> toks;
    size_t pos = 0;
    int depth = 0;
};

} // namespace

Statement parseStatement(const QString &sql)
{
    // Outside a block, ';' ends the statement and ':=' means nothing.
    static const QRegularExpression blockStart(QStringLiteral("^\\s*BEGIN\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    const bool plsql = blockStart.match(sql).hasMatch();
    Parser parser(sql, tokenize(sql, plsql));
    Statement st = parser.statement();
    st.binds = parser.binds;
    return st;
}

} // namespace r10::data::oracle
