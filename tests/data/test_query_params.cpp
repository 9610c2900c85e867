/*
 * Checks how parameter markers are found in SQL text, how a Query keeps its parameter list in step
 * with that text, and how a Param takes its type from the value it is given. The scanning tests
 * call the free functions directly; the Query test then edits one object through SetText, SetSQL,
 * AddLine and ClearSQL, and looks at the parameters after each edit. Values belong to names, so an
 * edit that keeps a name must keep what was bound to it.
 */
#include "data/Query.h"
#include "data/SqlParams.h"
#include "errors/Errors.h"

#include <gtest/gtest.h>

using namespace r10::data;

namespace {

struct ScanCase
{
    const char *sql;
    QStringList names;
};

TEST(ParamScanning, MarkersOutsideLiteralsIdentifiersAndComments)
{
    // Names compare without regard to case and the first spelling wins: :Chave, :CHAVE and :chave
    // give the single name Chave. A colon before a space or a digit starts no marker, neither does
    // a double colon, and an unterminated literal swallows the rest of the text.
    const ScanCase cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", {"A", "b"}},
        {"WHERE CHAVE = :Chave OR CHAVE = :CHAVE OR X = :chave", {"Chave"}},
        {"WHERE TO_CHAR(D,'HH24:MI') = :HORA", {"HORA"}},
        {"WHERE S = 'it''s :NOT' AND T = :YES", {"YES"}},
        {"SELECT \"a:B\" FROM T WHERE X = :X", {"X"}},
        {"SELECT 1 -- :IN_COMMENT\n FROM T WHERE X = :AFTER", {"AFTER"}},
        {"SELECT /* :C1 \n :C2 */ :P FROM DUAL", {"P"}},
        {"BEGIN X := :V; END;", {"V"}},
        {"SELECT A::INT, :p_1$#x FROM T", {"p_1$#x"}},
        {"WHERE A = : B AND C = :1", {}},
        {"WHERE ID IN (:ID_A,:ID_B) AND Y=:ID_A", {"ID_A", "ID_B"}},
        {"SELECT ':'||:Sep FROM DUAL", {"Sep"}},
        {"WHERE X = 'unterminated :Q", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scanParamNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}

TEST(ParamScanning, MarkerPositionsCoverColonAndName)
{
    const QString sql = QStringLiteral("X = :Id AND Y = :id");
    const auto markers = scanParamMarkers(sql);
    // Repeats are not merged here as they are in the name list: the markers lie at offsets 4 and
    // 16, both 3 characters long with the colon.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(sql.mid(markers[0].offset, markers[0].length), QStringLiteral(":Id"));
    EXPECT_EQ(sql.mid(markers[1].offset, markers[1].length), QStringLiteral(":id"));
}

TEST(QueryParams, TextChangesKeepValuesOfNamesThatStay)
{
    Query q;
    // CRLF and LF both end a line, so this text counts as three lines.
    q.SetText(QStringLiteral("SELECT * FROM T\r\nWHERE A = :A\nAND B = :B"));
    EXPECT_EQ(q.SQL().size(), 3);
    ASSERT_EQ(q.ParamCount(), 2);
    q.ParamByName(QStringLiteral("a")).SetAsInteger(5);
    q.ParamByName(QStringLiteral("B")).SetAsString(QStringLiteral("x"));

    // A keeps its type and its 5, B goes away with its marker, and C arrives as null.
    q.SetSQL({QStringLiteral("SELECT * FROM T WHERE A = :A AND C = :C")});
    ASSERT_EQ(q.ParamCount(), 2);
    EXPECT_EQ(q.Params(0).DataType(), ParamType::Integer);
    EXPECT_EQ(q.Params(0).Value().toLongLong(), 5);
    EXPECT_EQ(q.Params(1).Name(), QStringLiteral("C"));
    EXPECT_TRUE(q.Params(1).IsNull());
    EXPECT_EQ(q.FindParam(QStringLiteral("B")), nullptr);

    q.AddLine(QStringLiteral("AND D = :D"));
    EXPECT_EQ(q.ParamCount(), 3);
    EXPECT_EQ(q.Text(), QStringLiteral("SELECT * FROM T WHERE A = :A AND C = :C\nAND D = :D"));

    try {
        q.ParamByName(QStringLiteral("NOPE"));
        FAIL() << "unknown parameter found";
    } catch (const r10::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter 'NOPE' not found"));
    }
    q.ClearSQL();
    EXPECT_EQ(q.ParamCount(), 0);
}

struct KindCase
{
    QVariant value;
    ParamType kind;
};

TEST(ParamValues, KindFollowsTheVariant)
{
    const KindCase cases[] = {
        {QVariant(7), ParamType::Integer},
        {QVariant::fromValue(qint64(1) << 40), ParamType::Integer},
        {QVariant(12.0), ParamType::Float},
        {QVariant(QDate(2025, 1, 2)), ParamType::Date},
        {QVariant(QDateTime(QDate(2025, 1, 2), QTime(3, 4))), ParamType::DateTime},
        {QVariant(QStringLiteral("abc")), ParamType::String},
        {QVariant(QByteArray("\x01\x02", 2)), ParamType::Blob},
    };
    for (const auto &c : cases) {
        // A new Param per case, so that no type is carried over from the value before.
        Param p(QStringLiteral("P"));
        p.SetValue(c.value);
        EXPECT_EQ(p.DataType(), c.kind) << c.value.typeName();
        EXPECT_EQ(p.Value(), c.value) << c.value.typeName();
    }
    Param p(QStringLiteral("P"));
    EXPECT_THROW(p.SetValue(QVariant(true)), r10::Error);
    p.SetAsFloat(12);
    EXPECT_EQ(p.DataType(), ParamType::Float) << "a whole number bound as float stays a float";
    // Clearing drops the value but not the type.
    p.Clear();
    EXPECT_TRUE(p.IsNull());
    EXPECT_EQ(p.DataType(), ParamType::Float);
}

} // namespace
