/*
 * Cuts the text of one statement into tokens in a single pass from left to right. Scanner keeps
 * one position, i, which each scan method moves past the token it reads before push records it;
 * run skips blanks and comments between tokens and closes the list with an End token. Whatever has
 * no clear reading is refused with its position instead of being passed on. The only looking back
 * is to the last token pushed, which tells an outer-join mark from an ordinary parenthesis.
 */
#include "sqladapter/Tokenizer.h"

#include "sqladapter/Unsupported.h"

namespace r10::data::oracle {

namespace {

bool identStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// '$' and '#' may continue a name but not start one, so identStart leaves them out.
bool identPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Good for one run: the token list is moved out at the end and the position is not reset.
class Scanner
{
public:
    Scanner(const QString &sql, bool allowAssign) : s(sql), n(int(sql.size())), assign(allowAssign) {}

    std::vector<Token> run()
    {
        while (true) {
            skipBlanksAndComments();
            if (i >= n)
                break;
            // Tested only after blanks and comments are skipped, so "SELECT 1 FROM T; -- done"
            // passes while any further token after the ';' is refused.
            if (terminated)
                refuse(QStringLiteral("text after the terminating ';' (one statement only)"), i);
            scanOne();
        }
        // The End token sits at offset n with length 0, so even an empty statement yields one
        // token.
        out.push_back(Token{TokenKind::End, QString(), QString(), n, 0});
        return std::move(out);
    }

private:
    // Past the end this gives a null character, which matches none of the tests, so the scan
    // methods can look one or two characters ahead without checking bounds.
    QChar at(int k) const { return k < n ? s.at(k) : QChar(); }

    void skipBlanksAndComments()
    {
        while (i < n) {
            const QChar c = s.at(i);
            if (c.isSpace()) {
                ++i;
            } else if (c == u'-' && at(i + 1) == u'-') {
                // Stops at the newline without consuming it; the next turn of the loop skips it as
                // a blank.
                while (i < n && s.at(i) != u'\n')
                    ++i;
            } else if (c == u'/' && at(i + 1) == u'*') {
                const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
                if (end < 0)
                    refuse(QStringLiteral("unterminated comment"), i);
                i = end + 2;
            } else {
                break;
            }
        }
    }

    void push(TokenKind kind, const QString &text, int start)
    {
        // The length is taken from i, so i must already stand behind the token when push is
        // called. For strings, quoted names and binds, offset and length cover the source
        // including quotes or colon, while text holds only the value: 'a''b' has length 6 but the
        // text a'b.
        out.push_back(
            Token{kind, text, kind == TokenKind::Word ? text.toUpper() : QString(), start, i - start});
    }

    // Inside a PL/SQL block the ';' is part of the block; BEGIN x; END; is checked by the caller.
    void scanOne()
    {
        const int start = i;
        const QChar c = s.at(i);
        if (c == u'\'') {
            scanString(start);
        } else if (c == u'"') {
            // A '.' starts a number only when a digit follows: ".5" is one Number, whereas the dot
            // in "T.C" goes on to scanOp.
            scanQuoted(start);
        } else if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            scanNumber(start);
        } else if (identStart(c)) {
            scanWord(start);
        } else if (c == u':') {
            // Must come before scanOp, which would take the '(' alone. isOuterMark has already
            // moved i behind the ")" when it returns true.
            scanColon(start);
        } else if (c == u'(' && isOuterMark()) {
            push(TokenKind::OuterMark, QStringLiteral("(+)"), start);
        } else {
            scanOp(start);
        }
    }

    void scanString(int start)
    {
        QString value;
        ++i;
        while (true) {
            if (i >= n)
                refuse(QStringLiteral("unterminated string literal"), start);
            if (s.at(i) == u'\'') {
                // A doubled quote stands for one quote inside the literal, so it has to be tested
                // before the quote is taken as the end.
                if (at(i + 1) == u'\'') {
                    value += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += s.at(i++);
        }
        push(TokenKind::String, value, start);
    }

    void scanQuoted(int start)
    {
        QString value;
        ++i;
        while (true) {
            if (i >= n)
                refuse(QStringLiteral("unterminated quoted identifier"), start);
            if (s.at(i) == u'"') {
                if (at(i + 1) == u'"') {
                    value += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += s.at(i++);
        }
        // A string literal may be empty, but a name may not.
        if (value.isEmpty())
            refuse(QStringLiteral("empty quoted identifier"), start);
        push(TokenKind::QuotedIdent, value, start);
    }

    void scanNumber(int start)
    {
        while (at(i).isDigit())
            ++i;
        // A dot followed by another dot is left alone, so "1..5" ends the number at 1. For ".5"
        // the loop above reads no digits and the fraction is read here.
        if (at(i) == u'.' && at(i + 1) != u'.') {
            ++i;
            while (at(i).isDigit())
                ++i;
        }
        // An 'e' belongs to the number only if digits follow, with or without a sign: "1e5" and
        // "1E-3" are whole numbers. In "1e" the letter stays unread and the check below refuses
        // it.
        if ((at(i) == u'e' || at(i) == u'E') &&
            (at(i + 1).isDigit() || ((at(i + 1) == u'+' || at(i + 1) == u'-') && at(i + 2).isDigit()))) {
            i += 2;
            while (at(i).isDigit())
                ++i;
        }
        // Without this, "10d" would split into the number 10 and a word d, which a parser could
        // take for an alias.
        if (identStart(at(i)))
            refuse(QStringLiteral("number followed by a name (typed literal suffix)"), start);
        push(TokenKind::Number, s.mid(start, i - start), start);
    }

    void scanWord(int start)
    {
        while (i < n && identPart(s.at(i)))
            ++i;
        const QString word = s.mid(start, i - start);
        // Only a quote directly behind the word makes it a literal prefix; "N 'x'" with a blank
        // gives two separate tokens. Read as a plain word and string, Q'[it's]' would end at the
        // inner quote.
        if (at(i) == u'\'') {
            const QString w = word.toUpper();
            if (w == u"Q" || w == u"NQ" || w == u"N")
                refuse(QStringLiteral("alternative or national string literal %1'...'").arg(word), start);
        }
        push(TokenKind::Word, word, start);
    }

    void scanColon(int start)
    {
        const QChar next = at(i + 1);
        if (next == u'=') {
            if (!assign)
                refuse(QStringLiteral("':=' outside a PL/SQL block"), start);
            i += 2;
            push(TokenKind::Op, QStringLiteral(":="), start);
            return;
        }
        if (next == u':')
            refuse(QStringLiteral("'::'"), start);
        if (next == u'"')
            refuse(QStringLiteral("quoted bind name"), start);
        // This also turns away positional binds such as ":1", since a digit cannot start a name.
        if (!identStart(next) || next.unicode() > 127)
            refuse(QStringLiteral("bind without a name"), start);
        ++i;
        const int nameStart = i;
        while (i < n && (identPart(s.at(i))))
            ++i;
        const QString name = s.mid(nameStart, i - nameStart);
        // identPart accepts '#', so ":A#B" is read whole and refused here as one bind, rather than
        // cut into :A and a stray '#'.
        if (name.contains(u'#'))
            refuse(QStringLiteral("'#' in bind name"), start);
        push(TokenKind::Bind, name, start);
    }

    // "(+)" with only blanks inside, right after a name: Oracle's outer-join mark.
    bool isOuterMark()
    {
        // A mark needs something before it to belong to; at the start of the statement "(+" is
        // just an opening parenthesis and a plus.
        if (out.empty())
            return false;
        // After ")" too, so a mark on a call is refused by name rather than as a syntax error.
        const TokenKind prev = out.back().kind;
        if (prev != TokenKind::Word && prev != TokenKind::QuotedIdent && !out.back().isOp(")"))
            return false;
        int k = i + 1;
        while (k < n && s.at(k).isSpace())
            ++k;
        if (at(k) != u'+')
            return false;
        ++k;
        while (k < n && s.at(k).isSpace())
            ++k;
        if (at(k) != u')')
            return false;
        // i moves only once the whole mark has matched. On every false return it still stands on
        // the '(' for scanOp to read.
        i = k + 1;
        return true;
    }

    void scanOp(int start)
    {
        // Pairs are tried before single characters, otherwise "<=" would come out as '<' and '='.
        // The spellings "!=" and "^=" are kept as written.
        static const char *const twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>"};
        for (const char *op : twoChar) {
            if (s.at(i) == QLatin1Char(op[0]) && at(i + 1) == QLatin1Char(op[1])) {
                i += 2;
                push(TokenKind::Op, QString::fromLatin1(op), start);
                return;
            }
        }
        const QChar c = s.at(i);
        static const QString single = QStringLiteral("(),.*/+-=<>;");
        if (!single.contains(c))
            refuse(QStringLiteral("character '%1'").arg(c), start);
        ++i;
        push(TokenKind::Op, QString(c), start);
        // With allowAssign the flag is never set, so the semicolons inside a block all come
        // through as ordinary tokens.
        if (c == u';' && !assign)
            terminated = true;
    }

    // Held by reference: the caller's string must outlive the Scanner, as it does within tokenize.
    const QString &s;
    const int n;
    const bool assign;
    int i = 0;
    bool terminated = false;
    std::vector<Token> out;
};

} // namespace

std::vector<Token> tokenize(const QString &sql, bool allowAssign)
{
    return Scanner(sql, allowAssign).run();
}

} // namespace r10::data::oracle
