/*
 * Checks how ConnectionText splits the host's text into lines and looks values up by name. A table
 * feeds whole texts through FromAnsi and asks Value for four names; the other tests look at Lines
 * directly and at null and accented input.
 */
#include "plugin/ConnectionText.h"

#include <gtest/gtest.h>

using r10::plugin::ConnectionText;

namespace {

struct TextCase
{
    // Label for the failure trace; text is the input and the other four are the expected values,
    // where "" stands for a missing name as well as an empty value.
    const char *what;
    const char *text;
    const char *server;
    const char *user;
    const char *password;
    const char *company;
};

// A line is cut at its first equals sign, so "PASSWORD=a=b==c" yields "a=b==c". An empty value
// still counts as a match: "SERVER NAME=" hides the "late" line after it.
const TextCase kTextCases[] = {
    {"CR LF, upper case", "SERVER NAME=prod\r\nUSER NAME=joao\r\nPASSWORD=s3\r\nDEFAULT COMPANY=12\r\n",
     "prod", "joao", "s3", "12"},
    {"LF only, lower case names", "server name=prod\nuser name=joao\npassword=s3\ndefault company=12", "prod",
     "joao", "s3", "12"},
    {"CR only, mixed case", "Server Name=prod\rUser Name=joao\rPassword=s3\rDefault Company=12", "prod",
     "joao", "s3", "12"},
    {"value holding an equals sign", "PASSWORD=a=b==c\r\nSERVER NAME=x", "x", "", "a=b==c", ""},
    {"first matching line wins", "SERVER NAME=first\r\nserver name=second", "first", "", "", ""},
    {"leading blank in the name does not match", " SERVER NAME=prod\r\nUSER NAME=u", "", "u", "", ""},
    {"blank before the equals sign does not match", "SERVER NAME =prod", "", "", "", ""},
    {"lines without = and other names are ignored",
     "[Conexao]\r\nSERVER NAMEprod\r\nHOST=h\r\nSERVER NAME=ok\r\n", "ok", "", "", ""},
    {"blank lines in between", "\r\n\r\nUSER NAME=u\r\n\r\n\nPASSWORD=p", "", "u", "p", ""},
    {"empty value", "SERVER NAME=\r\nSERVER NAME=late", "", "", "", ""},
    {"value keeps its blanks", "PASSWORD= com espaço \r\n", "", "", " com espaço ", ""},
    {"empty text", "", "", "", "", ""},
};

TEST(ConnectionText, NamesAndValuesAsTheHostWritesThem)
{
    for (const TextCase &c : kTextCases) {
        SCOPED_TRACE(c.what);
        const ConnectionText text = ConnectionText::FromAnsi(c.text);
        EXPECT_EQ(text.Value(QStringLiteral("SERVER NAME")), QString::fromUtf8(c.server));
        EXPECT_EQ(text.Value(QStringLiteral("USER NAME")), QString::fromUtf8(c.user));
        EXPECT_EQ(text.Value(QStringLiteral("PASSWORD")), QString::fromUtf8(c.password));
        EXPECT_EQ(text.Value(QStringLiteral("DEFAULT COMPANY")), QString::fromUtf8(c.company));
    }
}

TEST(ConnectionText, LineBreaksCountOnceForCRLFAndTwiceForLFCR)
{
    EXPECT_EQ(ConnectionText(QStringLiteral("a\r\nb")).Lines(), QStringList({"a", "b"}));
    // LF ends "a", then CR ends an empty line before "b".
    EXPECT_EQ(ConnectionText(QStringLiteral("a\n\rb")).Lines(), QStringList({"a", "", "b"}));
    // The closing LF ends "b" and adds no empty line after it.
    EXPECT_EQ(ConnectionText(QStringLiteral("a\r\rb\n")).Lines(), QStringList({"a", "", "b"}));
}

TEST(ConnectionText, NullTextReadsAsEmptyAndEightBitTextIsConverted)
{
    EXPECT_TRUE(ConnectionText::FromAnsi(nullptr).Lines().isEmpty());
    const QByteArray ansi = QStringLiteral("USER NAME=joão\r\n").toLocal8Bit();
    // Asked for in lower case although the text has capitals: case is ignored on both sides.
    EXPECT_EQ(ConnectionText::FromAnsi(ansi.constData()).Value(QStringLiteral("user name")),
              QStringLiteral("joão"));
}

} // namespace
