#pragma once

#include <QString>
#include <vector>

namespace r10::data::oracle {

enum class TokenKind
{
    Word,        // unquoted identifier or keyword, as written
    QuotedIdent, // "..." with "" already folded to one quote
    String,      // '...' with '' folded; an empty value is the empty literal
    Number,
    Bind,      // :NAME, text holds the name as written (without the colon)
    OuterMark, // (+)
    Op,        // punctuation and operators
    End
};

struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;
    QString upper;  // Word only: the text in upper case, folded once for keyword tests
    int offset = 0; // position of the first character in the statement
    int length = 0;

    bool isWord(const char *keyword) const
    {
        return kind == TokenKind::Word && upper == QLatin1String(keyword);
    }
    bool isOp(const char *op) const { return kind == TokenKind::Op && text == QLatin1String(op); }
};

// Splits one Oracle statement into tokens, dropping comments and blanks. Refuses what the
// embedded engine could misread (alternative quoting, positional or quoted binds, "::",
// a second statement after ';'). allowAssign accepts ":=" (only inside a PL/SQL block).
std::vector<Token> tokenize(const QString &sql, bool allowAssign = false);

} // namespace r10::data::oracle
