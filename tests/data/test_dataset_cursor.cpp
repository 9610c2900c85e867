/*
 * Pins down how a dataset's cursor, field lookup, searching and value conversions behave from the
 * caller's side. Two builders supply the data: a run of whole numbers for cursor movement, and a
 * few people with near-equal names for Locate. The cursor tests treat Bof and Eof as flags set by
 * moves, separate from the row number, so the same row can be current with or without them. Field
 * objects belong to the dataset and read whichever row is current, which the last test relies on.
 */
#include "Fixtures.h"
#include "errors/Errors.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace r10::data;
using r10::data::testing::column;
using r10::data::testing::makeDataSet;

namespace {

// The values run from 1 to count, so N equals the row number in each row; a count of 0 gives an
// active dataset without rows.
std::unique_ptr<ClientDataSet> numbers(int count)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({i});
    return makeDataSet({{QStringLiteral("N"), FieldType::Int32}}, rows);
}

TEST(DataSetCursor, WalkForwardAndBack)
{
    auto ds = numbers(3);
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 1);

    // Two moves reach row 3; it takes a third, which cannot move, to set Eof. A loop that tests
    // Eof after Next therefore still handles the last row.
    ds->Next();
    ds->Next();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("N")).AsInteger(), 3);
    EXPECT_FALSE(ds->Eof()) << "reaching the last row is not Eof yet";
    ds->Next();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 3) << "Next on the last row stays there";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("N")).AsInteger(), 3);

    // Row 3 stayed current at Eof, so Prior goes to row 2, not back to 3. Likewise, of the next
    // two calls the first reaches row 1 and the second sets Bof.
    ds->Prior();
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Prior();
    ds->Prior();
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(ds->RecNo(), 1);

    // Unlike arriving by Next, Last sets Eof at once. SetRecNo then clears it by going to a row in
    // the middle.
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    EXPECT_FALSE(ds->Bof());
    EXPECT_EQ(ds->RecNo(), 3);

    ds->SetRecNo(2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("N")).AsInteger(), 2);
    EXPECT_FALSE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(column(*ds, QStringLiteral("N")), QStringList({"1", "2", "3"}));
}

TEST(DataSetCursor, EmptyAndSingleRowEdges)
{
    // With no rows both flags hold, the row number is 0 and moves change nothing. Reading a field
    // is still allowed and gives null, or 0 as an integer.
    auto empty = numbers(0);
    EXPECT_TRUE(empty->Bof());
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(empty->RecNo(), 0);
    empty->Next();
    empty->Last();
    EXPECT_TRUE(empty->Eof() && empty->Bof());
    EXPECT_TRUE(empty->FieldByName(QStringLiteral("N")).IsNull());
    EXPECT_EQ(empty->FieldByName(QStringLiteral("N")).AsInteger(), 0);

    // A single row is first and last at once, yet Next must still swap Bof for Eof, or a loop over
    // one row would never end.
    auto one = numbers(1);
    EXPECT_TRUE(one->Bof());
    EXPECT_FALSE(one->Eof());
    one->Next();
    EXPECT_TRUE(one->Eof());
    EXPECT_FALSE(one->Bof());
    EXPECT_EQ(one->FieldByName(QStringLiteral("N")).AsInteger(), 1);
}

TEST(DataSetCursor, ScrollHookAndSignalFollowMoves)
{
    auto ds = numbers(2);
    int scrolls = 0;
    ds->AfterScroll = [&](DataSet &) { ++scrolls; };
    QSignalSpy moved(ds.get(), &DataSet::cursorMoved);
    ds->Next();
    ds->Next(); // hits Eof without changing row
    ds->Next(); // already Eof: nothing happens
    // The first Next changes the row and fires both. The second only sets Eof, which runs the hook
    // but sends no signal, and the third does neither: two scrolls, one signal.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(scrolls, 2);
}

TEST(DataSetCursor, CloseEmptiesAndReopenShowsRows)
{
    auto ds = numbers(2);
    // The pointer is held across Close and Open on purpose, since callers may keep field
    // references and display settings while a dataset is reopened.
    Field *n = &ds->FieldByName(QStringLiteral("N"));
    n->SetDisplayLabel(QStringLiteral("Número"));
    ds->Close();
    EXPECT_FALSE(ds->Active());
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->Open(); // field definitions and no query: an empty in-memory set again
    EXPECT_TRUE(ds->Active());
    EXPECT_EQ(&ds->FieldByName(QStringLiteral("n")), n) << "a reopened field keeps its object and settings";
    EXPECT_EQ(n->DisplayLabel(), QStringLiteral("Número"));
}

TEST(DataSetFields, LookupByNameIgnoresCaseAndNamesTheMissingField)
{
    auto ds = numbers(1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("n")).FieldName(), QStringLiteral("N"));
    // FindField answers a missing name with null, while FieldByName throws and puts the requested
    // name in the message.
    EXPECT_EQ(ds->FindField(QStringLiteral("X")), nullptr);
    try {
        ds->FieldByName(QStringLiteral("ID_CAMARA"));
        FAIL() << "unknown field found";
    } catch (const r10::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'ID_CAMARA' not found"));
    }
}

// Ana Souza and ana separate whole from partial and case-sensitive matches; the two Brunos differ
// only in PESO, one of them null.
std::unique_ptr<ClientDataSet> people()
{
    return makeDataSet({{QStringLiteral("ID"), FieldType::Int32},
                        {QStringLiteral("NOME"), FieldType::String, 30},
                        {QStringLiteral("PESO"), FieldType::Double}},
                       {{1, QStringLiteral("Ana Souza"), 61.5},
                        {2, QStringLiteral("ana"), 70.0},
                        {3, QStringLiteral("Bruno"), QVariant()},
                        {4, QStringLiteral("Bruno"), 80.25}});
}

// One search: field names joined by semicolons, with one value for each name in the same order.
struct LocateCase
{
    const char *keys;
    QVariantList values;
    LocateOptions options;
    int expectedId; // 0: not found
};

TEST(DataSetLocate, KeysOptionsAndMisses)
{
    // A full match needs the whole text, so ANA without regard to case finds 2, not Ana Souza.
    // With a partial key AN fits rows 1 and 2, and the first wins. Text that is no number, as x
    // for ID, is a miss and not an error.
    const LocateCase cases[] = {
        {"NOME", {QStringLiteral("ana")}, 0, 2},
        {"NOME", {QStringLiteral("ANA")}, 0, 0},
        {"NOME", {QStringLiteral("ANA")}, loCaseInsensitive, 2},
        {"NOME", {QStringLiteral("Ana")}, loPartialKey, 1},
        {"nome", {QStringLiteral("AN")}, loPartialKey | loCaseInsensitive, 1},
        {"NOME;PESO", {QStringLiteral("Bruno"), 80.25}, 0, 4},
        {"NOME;PESO", {QStringLiteral("Bruno"), QVariant()}, 0, 3}, // null matches null
        {"ID", {QStringLiteral("3")}, 0, 3},                        // text key for a number
        {"ID", {QStringLiteral("x")}, 0, 0},
        {"PESO", {70}, 0, 2},
    };
    for (const auto &c : cases) {
        auto ds = people();
        // Starting on the last row shows that the search covers rows before the cursor, and gives
        // a miss a known place to stay: ID 4.
        ds->Last();
        const bool found = ds->Locate(QString::fromUtf8(c.keys), c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0) << c.keys;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), found ? c.expectedId : 4)
            << c.keys << ": a miss leaves the cursor where it was";
        // Last had set Eof, and a hit must clear it even when the match is row 4, where the cursor
        // already stood.
        if (found) {
            EXPECT_FALSE(ds->Eof());
        }
    }
    auto ds = people();
    // An unknown field or a number of values that differs from the number of keys is a caller's
    // mistake, so it throws instead of returning false.
    EXPECT_THROW(ds->Locate(QStringLiteral("NOPE"), {1}), r10::Error);
    EXPECT_THROW(ds->Locate(QStringLiteral("ID;NOME"), {1}), r10::Error);
}

TEST(FieldConversions, TextOfNumbersDatesAndNulls)
{
    auto ds =
        makeDataSet({{QStringLiteral("D"), FieldType::Double},
                     {QStringLiteral("I"), FieldType::Int16},
                     {QStringLiteral("T"), FieldType::DateTime},
                     {QStringLiteral("S"), FieldType::String, 10}},
                    {{5.6, 12, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QStringLiteral("12a")},
                     {12.0, QVariant(), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), QStringLiteral("42")}});
    // These references are taken once and follow the cursor: after Next they read the second row.
    Field &d = ds->FieldByName(QStringLiteral("D"));
    Field &i = ds->FieldByName(QStringLiteral("I"));
    Field &t = ds->FieldByName(QStringLiteral("T"));
    Field &s = ds->FieldByName(QStringLiteral("S"));

    EXPECT_EQ(d.AsString(), QStringLiteral("5,6"));
    EXPECT_EQ(i.AsString(), QStringLiteral("12"));
    // A time of midnight is left out of the text; the second row, at 07:08:09, shows it.
    EXPECT_EQ(t.AsString(), QStringLiteral("05/03/2024"));
    // Conversion to an integer rounds, so 5.6 gives 6. A date as a number counts days from 30
    // December 1899, which makes 5 March 2024 45356.
    EXPECT_EQ(d.AsInteger(), 6);
    EXPECT_DOUBLE_EQ(t.AsFloat(), 45356.0);
    try {
        (void)s.AsInteger();
        FAIL() << "text converted to an integer";
    } catch (const r10::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }

    // A display format affects DisplayText only. The part after the semicolon is for negative
    // numbers, and nn stands for minutes because mm is the month.
    d.SetDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    t.SetDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    EXPECT_EQ(d.DisplayText(), QStringLiteral("5,60"));
    EXPECT_EQ(t.DisplayText(), QStringLiteral("05/03/2024 00:00"));

    ds->Next();
    EXPECT_EQ(d.AsString(), QStringLiteral("12"));
    EXPECT_EQ(t.AsString(), QStringLiteral("05/03/2024 07:08:09"));
    // A null reads as empty text or 0 without an error, so IsNull is the way to tell it from a
    // real zero.
    EXPECT_TRUE(i.IsNull());
    EXPECT_EQ(i.AsString(), QString());
    EXPECT_EQ(i.DisplayText(), QString());
    EXPECT_EQ(i.AsInteger(), 0);
    EXPECT_EQ(s.AsInteger(), 42);
    EXPECT_EQ(d.DisplayText(), QStringLiteral("12,00"));
}

} // namespace
