/*
 * Checks how tokenize() splits SQL text into tokens and how translateUncached() reports binds,
 * SYSDATE and NUL characters. Two tables drive most of the checks: one pairs accepted SQL with its
 * tokens flattened to a single string by kinds(), the other pairs refused SQL with a part of the
 * UnsupportedStatement message. The single tests after them cover what a flattened string cannot
 * show, namely offsets, the closing End token, exact messages and parameter names.
 */
#include "sqladapter/Tokenizer.h"
#include "test_oracle_db.h"

#include <gtest/gtest.h>

using namespace r10::data::oracle;

namespace {

// Flattens the tokens to one line so that a case is a plain string comparison: f(+1) becomes "W:f
// ( + N:1 )". The joining space is not escaped, so a string token that holds spaces runs on in the
// expected text, as in "S:(+) and :p W:x".
QString kinds(const QString &sql)
{
    QStringList out;
    for (const Token &t : tokenize(sql)) {
        switch (t.kind) {
        case TokenKind::Word:
            out << QStringLiteral("W:") + t.text;
            break;
        case TokenKind::QuotedIdent:
            out << QStringLiteral("Q:") + t.text;
            break;
        case TokenKind::String:
            out << QStringLiteral("S:") + t.text;
            break;
        case TokenKind::Number:
            out << QStringLiteral("N:") + t.text;
            break;
        case TokenKind::Bind:
            out << QStringLiteral("B:") + t.text;
            break;
        case TokenKind::OuterMark:
            out << QStringLiteral("(+)");
            break;
        case TokenKind::Op:
            out << t.text;
            break;
        // End adds nothing to the line, so the table cannot tell whether it is there;
        // OffsetsPointIntoTheText checks it.
        case TokenKind::End:
            break;
        }
    }
    return out.join(u' ');
}

struct TokenCase
{
    const char *sql;
    const char *tokens;
};

class TokenizerTable : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenizerTable, SplitsAsOracleReadsIt)
{
    // Both sides are read as UTF-8 because one case holds the identifier Descri"ção; read as
    // Latin-1, each accented letter would become two characters.
    EXPECT_EQ(kinds(QString::fromUtf8(GetParam().sql)), QString::fromUtf8(GetParam().tokens));
}

// The pairs that matter sit close together. An outer mark is one token even with blanks inside it,
// while the plus in f(+1) stays an operator. Quoted text and comments, hints included, yield no
// marks or binds. Doubled quotes collapse to one, '' still gives a string token with empty text, a
// bind loses its colon, and a closing semicolon is kept as a token.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTable,
    ::testing::Values(TokenCase{"a.b(+) = c", "W:a . W:b (+) = W:c"},
                      TokenCase{"a.b ( + ) = c", "W:a . W:b (+) = W:c"}, TokenCase{"f(+1)", "W:f ( + N:1 )"},
                      TokenCase{"'(+) and :p' x", "S:(+) and :p W:x"},
                      TokenCase{"x -- (+) :p\n y", "W:x W:y"},
                      TokenCase{"x /* (+) :p */ y /*+ hint */", "W:x W:y"},
                      TokenCase{"'it''s' \"Descri\"\"ção\"", "S:it's Q:Descri\"ção"},
                      TokenCase{"TO_CHAR(d,'HH24:MI') = :HORA", "W:TO_CHAR ( W:d , S:HH24:MI ) = B:HORA"},
                      TokenCase{"a||b <> c != d <= e >= f", "W:a || W:b <> W:c != W:d <= W:e >= W:f"},
                      TokenCase{"1.5 .5 10e3 2", "N:1.5 N:.5 N:10e3 N:2"}, TokenCase{"''", "S:"},
                      TokenCase{"select 1 from dual;", "W:select N:1 W:from W:dual ;"},
                      TokenCase{":SYS_x$1", "B:SYS_x$1"}));

struct RefusedCase
{
    const char *sql;
    const char *construct; // a part of the message
};

class TokenizerRefuses : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(TokenizerRefuses, NamesTheConstructAndOffset)
{
    try {
        tokenize(QString::fromUtf8(GetParam().sql));
        // FAIL() records the failure and returns from the test; without it, SQL that is wrongly
        // accepted would pass unnoticed. An exception of another type is not caught below, so it
        // fails the test too.
        FAIL() << "accepted " << GetParam().sql;
    } catch (const UnsupportedStatement &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().construct)))
            << e.message().toStdString();
        // The table asks just for the word "offset"; the NUL test below compares the number
        // itself.
        EXPECT_TRUE(e.message().contains(QStringLiteral("offset"))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerRefuses,
    ::testing::Values(RefusedCase{"select a::b from t", "'::'"},
                      RefusedCase{"select q'[a]' from dual", "q'...'"},
                      RefusedCase{"select N'a' from dual", "N'...'"},
                      RefusedCase{"select :\"n\" from dual", "quoted bind"},
                      RefusedCase{"select :1 from dual", "bind without a name"},
                      RefusedCase{"select 1 from dual; select 2 from dual", "one statement"},
                      RefusedCase{"select 'abc from dual", "unterminated string"},
                      RefusedCase{"select 1 /* x from dual", "unterminated comment"},
                      RefusedCase{"x := 1", "':='"}, RefusedCase{"select a@b from t", "character '@'"}));

// The NUL is tried in a quoted name, a string, both kinds of comment, a role password and at the
// very end, because each place could be scanned by a different path that skips over its content.
TEST(Tokenizer, ANulAnywhereIsRefusedWhereItIs)
{
    // Each text gets a NUL at its '#'.
    for (const char *sql :
         {"SELECT SYSDATE \"D#\" FROM DUAL", "SELECT 'a#b' FROM DUAL", "SELECT 1 FROM DUAL -- #",
          "SELECT 1 /* # */ FROM DUAL", "SET ROLE R IDENTIFIED BY \"p#w\"", "SELECT 1 FROM DUAL#"}) {
        // The NUL goes in after the conversion, since one inside the C literal would end the text
        // there. In "SELECT 1 FROM DUAL#" the mark is at 18, the last character, so the message
        // must end in "offset 18".
        QString text = QString::fromLatin1(sql);
        const qsizetype at = text.indexOf(u'#');
        text[at] = QChar(u'\0');
        try {
            translateUncached(text);
            // ADD_FAILURE() lets the loop go on to the remaining texts, where FAIL() would leave
            // the test at the first one accepted.
            ADD_FAILURE() << "accepted " << sql;
        } catch (const UnsupportedStatement &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Embedded engine cannot run this statement: NUL character at offset %1")
                          .arg(at))
                << sql;
        }
    }
}

TEST(Tokenizer, OffsetsPointIntoTheText)
{
    // The double blank and the comment make offsets differ from a count over tokens: x is at 8 and
    // FROM at 18, after the comment at 10 to 16.
    const QString sql = QStringLiteral("SELECT  x /* c */ FROM t");
    const std::vector<Token> t = tokenize(sql);
    // Four words and End make five. ASSERT stops the test here on a wrong count, before the
    // indexing below could run past the vector.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(sql.mid(t[1].offset, t[1].length), QStringLiteral("x"));
    EXPECT_EQ(sql.mid(t[2].offset, t[2].length), QStringLiteral("FROM"));
    EXPECT_EQ(t[4].kind, TokenKind::End);
}

TEST(Tokenizer, BindNamesAreOneParameterWhateverTheirCase)
{
    // The three spellings must fold into one parameter, listed once in upper case. The check on
    // the SQL is case-sensitive, so it shows that the first spelling was rewritten.
    const Translation t =
        translateUncached(QStringLiteral("select 1 from dual where :Chave = 1 or :CHAVE = 2 or :chave = 3"));
    EXPECT_EQ(t.paramNames, QStringList{QStringLiteral("CHAVE")});
    EXPECT_FALSE(t.sql.contains(QStringLiteral(":Chave")));
}

TEST(Tokenizer, OneBindBesideAFormatWithAColon)
{
    // The colon in 'HH24:MI' belongs to a string; taken for a bind, it would add a second
    // parameter, MI, next to HORA.
    const Translation t =
        translateUncached(QStringLiteral("select 1 from dual where TO_CHAR(SYSDATE,'HH24:MI') = :HORA"));
    EXPECT_EQ(t.paramNames, QStringList{QStringLiteral("HORA")});
    EXPECT_TRUE(t.usesSysdate);
}

} // namespace
