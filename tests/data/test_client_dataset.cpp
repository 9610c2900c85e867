/*
 * Builds small in-memory datasets and checks what their rows look like after sorting, linking and
 * editing. Rows come from makeDataSet or, for the editing tests, from an empty two-field set;
 * column then reads one field over the visible rows and the result is compared with a literal
 * list. That walk starts with First and ends at Eof, so checks on the current row have to come
 * before it or reposition the cursor. The master-detail tests share a fixture whose detail shows
 * the rows matching the master's current one; the others build their own data.
 */
#include "Fixtures.h"
#include "errors/Errors.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace r10::data;
using r10::data::testing::column;
using r10::data::testing::makeDataSet;

namespace {

// Covers tie-breaking over two fields, nulls, name case, a refused index and the way back to
// arrival order, all on one dataset so each index replaces the one before.
TEST(IndexFieldNames, SeveralFieldsAscendingStableNullsFirst)
{
    // TAG records the order of arrival so stability can be seen.
    auto ds = makeDataSet({{QStringLiteral("GRUPO"), FieldType::Int32},
                           {QStringLiteral("NOME"), FieldType::String, 10},
                           {QStringLiteral("TAG"), FieldType::String, 5}},
                          {{2, QStringLiteral("b"), QStringLiteral("r1")},
                           {1, QStringLiteral("z"), QStringLiteral("r2")},
                           {2, QStringLiteral("a"), QStringLiteral("r3")},
                           {QVariant(), QStringLiteral("m"), QStringLiteral("r4")},
                           {1, QStringLiteral("z"), QStringLiteral("r5")},
                           {1, QVariant(), QStringLiteral("r6")}});
    EXPECT_EQ(column(*ds, QStringLiteral("TAG")), QStringList({"r1", "r2", "r3", "r4", "r5", "r6"}));

    // The null group r4 leads. Group 1 follows with its null name r6, then r2 and r5, which tie on
    // z and keep arrival order; group 2 ends with a (r3) before b (r1).
    ds->SetIndexFieldNames(QStringLiteral("GRUPO;NOME"));
    EXPECT_EQ(column(*ds, QStringLiteral("TAG")), QStringList({"r4", "r6", "r2", "r5", "r3", "r1"}));

    ds->SetIndexFieldNames(QStringLiteral("nome"));
    EXPECT_EQ(column(*ds, QStringLiteral("TAG")), QStringList({"r6", "r3", "r1", "r4", "r2", "r5"}));

    // GRUPO exists and NOPE does not, so the whole list must be resolved before anything is
    // changed; otherwise a half-applied index would remain after the throw.
    EXPECT_THROW(ds->SetIndexFieldNames(QStringLiteral("GRUPO;NOPE")), r10::Error);
    EXPECT_EQ(ds->IndexFieldNames(), QStringLiteral("nome")) << "a refused index leaves the order as it was";

    // Clearing the index has to restore arrival order, so sorting must not lose the order in which
    // rows were added.
    ds->SetIndexFieldNames(QString());
    EXPECT_EQ(column(*ds, QStringLiteral("TAG")), QStringList({"r1", "r2", "r3", "r4", "r5", "r6"}));
}

TEST(IndexFieldNames, ManyTiesKeepTheirArrivalOrder)
{
    // Enough rows that an unstable sort would shuffle the ties.
    std::vector<QVariantList> rows;
    // As 7 leaves remainder 1 when divided by 3, the keys run 0, 1, 2, 0, 1, 2 and so on: 22 rows
    // with key 0 and 21 each with keys 1 and 2.
    for (int i = 0; i < 64; ++i)
        rows.push_back({(i * 7) % 3, i});
    auto ds = makeDataSet(
        {{QStringLiteral("K"), FieldType::Int32}, {QStringLiteral("ARRIVAL"), FieldType::Int32}}, rows);
    ds->SetIndexFieldNames(QStringLiteral("K"));
    // Both start below the smallest key and arrival, 0, so the first row passes without a special
    // case.
    int lastKey = -1, lastArrival = -1;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int key = ds->FieldByName(QStringLiteral("K")).AsInteger();
        const int arrival = ds->FieldByName(QStringLiteral("ARRIVAL")).AsInteger();
        ASSERT_GE(key, lastKey);
        // Arrival has to rise only within one key. Where the key changes it may fall, as from 63,
        // the last row of key 0, to 1, the first of key 1.
        if (key == lastKey) {
            ASSERT_GT(arrival, lastArrival) << "tie at key " << key;
        }
        lastKey = key;
        lastArrival = arrival;
    }
    // The loop would also pass on an empty dataset; the count shows that sorting kept the rows.
    EXPECT_EQ(ds->RecordCount(), 64);
}

TEST(IndexFieldNames, WholeNumberFieldsOrderAsNumbersFieldByField)
{
    // Wide, negative and tied whole numbers over two fields, as the integer keys read them.
    const qint64 wide = 5'000'000'000;
    // Five thousand million does not fit in 32 bits. B decides only where A ties: r3 (-1) goes
    // before r1 (2), yet r6 stays last despite its -50 because its A is one larger.
    auto ds = makeDataSet({{QStringLiteral("A"), FieldType::Int64},
                           {QStringLiteral("B"), FieldType::Int32},
                           {QStringLiteral("TAG"), FieldType::String, 5}},
                          {{wide, 2, QStringLiteral("r1")},
                           {-3, 9, QStringLiteral("r2")},
                           {wide, -1, QStringLiteral("r3")},
                           {7, 0, QStringLiteral("r4")},
                           {-3, 9, QStringLiteral("r5")},
                           {wide + 1, -50, QStringLiteral("r6")}});
    ds->SetIndexFieldNames(QStringLiteral("A;B"));
    EXPECT_EQ(column(*ds, QStringLiteral("TAG")), QStringList({"r2", "r5", "r4", "r3", "r1", "r6"}));

    // A null among them orders first, as with any other field.
    ds->Last();
    // The last row in index order is r6, so clearing its A must carry it from the end to the front
    // when Post puts the edited row in its place.
    ds->Edit();
    ds->FieldByName(QStringLiteral("A")).Clear();
    ds->Post();
    EXPECT_EQ(column(*ds, QStringLiteral("TAG")), QStringList({"r6", "r2", "r5", "r4", "r3", "r1"}));
}

TEST(IndexFieldNames, DecimalFieldsOrderAsNumbersAndZeroesTie)
{
    // The two zeroes differ in sign but compare equal, so r1 stays before r4 by arrival. The tiny
    // negative r5 arrived after both and must still precede them, which fails if it is rounded to
    // zero. The values of 1e300 cover the far ends in both signs.
    auto ds =
        makeDataSet({{QStringLiteral("D"), FieldType::Double}, {QStringLiteral("TAG"), FieldType::String, 5}},
                    {{0.0, QStringLiteral("r1")},
                     {-2.5, QStringLiteral("r2")},
                     {1e300, QStringLiteral("r3")},
                     {-0.0, QStringLiteral("r4")},
                     {-1e-300, QStringLiteral("r5")},
                     {3.25, QStringLiteral("r6")},
                     {-1e300, QStringLiteral("r7")}});
    ds->SetIndexFieldNames(QStringLiteral("D"));
    EXPECT_EQ(column(*ds, QStringLiteral("TAG")), QStringList({"r7", "r2", "r5", "r1", "r4", "r6", "r3"}));
}

// Checks that posting moves the new row to its sorted position and that the cursor goes with it,
// instead of staying at the position where the row was appended.
TEST(IndexFieldNames, PostedRowTakesItsPlaceAndStaysCurrent)
{
    auto ds = makeDataSet({{QStringLiteral("N"), FieldType::Int32}}, {{30}, {10}});
    ds->SetIndexFieldNames(QStringLiteral("N"));
    ds->Append();
    ds->FieldByName(QStringLiteral("N")).SetValue(20);
    ds->Post();
    // Sorted, the rows are 10, 20, 30 and RecNo counts from 1, so the new row is number 2. This is
    // read before column moves the cursor.
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("N")).AsInteger(), 20);
    EXPECT_EQ(column(*ds, QStringLiteral("N")), QStringList({"10", "20", "30"}));
}

// The report's link: openings (master) and their half carcasses (detail). Openings 100 and
// 101 share chamber 7; opening 102 has no items.
class MasterDetail : public ::testing::Test
{
protected:
    // Leaves the master on opening 100 with the detail linked on both opening and chamber, so each
    // test starts with three visible detail rows.
    void SetUp() override
    {
        master = makeDataSet({{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), FieldType::Double},
                              {QStringLiteral("ID_CAMARA"), FieldType::Double}},
                             {{100.0, 7.0}, {101.0, 7.0}, {102.0, 8.0}});
        // Rows arrive out of order so that only a working index gives the expected lists. Openings
        // 100 and 101 own three rows each in chamber 7; the row for 100 in chamber 8 matches no
        // master row and shows only when unlinked.
        detail = makeDataSet({{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), FieldType::Double},
                              {QStringLiteral("ID_CAMARA"), FieldType::Double},
                              {QStringLiteral("SEQUENCIAL"), FieldType::Int32},
                              {QStringLiteral("BANDA"), FieldType::String, 1},
                              {QStringLiteral("VALOR_PH"), FieldType::Double}},
                             {{101.0, 7.0, 5, QStringLiteral("B"), 5.9},
                              {100.0, 7.0, 2, QStringLiteral("B"), 5.8},
                              {100.0, 7.0, 1, QStringLiteral("A"), 5.5},
                              {101.0, 7.0, 5, QStringLiteral("A"), 6.1},
                              {100.0, 7.0, 2, QStringLiteral("A"), 5.7},
                              {100.0, 8.0, 9, QStringLiteral("A"), 6.6}, // same opening, other chamber
                              {101.0, 7.0, 3, QStringLiteral("A"), 6.0}});
        // The index begins with the two link fields, which puts the rows of one master next to
        // each other; SEQUENCIAL and BANDA then order them within it.
        detail->SetIndexFieldNames(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA;SEQUENCIAL;BANDA"));
        detail->SetMasterSource(master.get());
        detail->SetMasterFields(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA"));
    }

    // Both helpers walk the detail's own cursor and leave it at Eof. Read together they tell apart
    // rows that share a SEQUENCIAL, such as item 2 in bands A and B.
    QStringList items() { return column(*detail, QStringLiteral("SEQUENCIAL")); }
    QStringList bands() { return column(*detail, QStringLiteral("BANDA")); }

    std::unique_ptr<ClientDataSet> master;
    std::unique_ptr<ClientDataSet> detail;
};

TEST_F(MasterDetail, ShowsOnlyTheCurrentOpeningsItemsInIndexOrder)
{
    // RecordCount covers the linked rows only, 3 of the 7 stored. Matching on the opening alone
    // would give 4, on the chamber alone 6.
    EXPECT_EQ(detail->RecordCount(), 3);
    EXPECT_EQ(items(), QStringList({"1", "2", "2"}));
    EXPECT_EQ(bands(), QStringList({"A", "A", "B"}));

    master->Next();
    EXPECT_EQ(items(), QStringList({"3", "5", "5"}));
    EXPECT_EQ(bands(), QStringList({"A", "A", "B"}));

    // Opening 102 is in chamber 8, and the one detail row of that chamber belongs to opening 100,
    // so nothing matches and the detail is empty but still usable.
    master->Next();
    EXPECT_TRUE(detail->IsEmpty());
    EXPECT_TRUE(detail->Eof());
}

TEST_F(MasterDetail, DetailGoesToItsFirstRowOnEveryMasterMove)
{
    // Starting from the last row makes a cursor that merely kept its position visible. The spy is
    // created afterwards, so it counts only signals caused by the master's move.
    detail->Last();
    QSignalSpy changed(detail.get(), &DataSet::rowsChanged);
    master->Next();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(detail->RecNo(), 1);
    EXPECT_TRUE(detail->Bof());
    EXPECT_EQ(detail->FieldByName(QStringLiteral("VALOR_PH")).AsString(), QStringLiteral("6"));

    // Steps off the first row again, so that the return to row 1 comes from the master's Locate
    // and not from the earlier move. Locate must reset the detail just as Next does.
    detail->Next();
    master->Locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {100});
    EXPECT_EQ(detail->RecNo(), 1);
    EXPECT_EQ(detail->FieldByName(QStringLiteral("VALOR_PH")).AsString(), QStringLiteral("5,5"));
}

TEST_F(MasterDetail, ClosedOrEmptyMasterShowsNothingAndUnlinkShowsAll)
{
    // The link survives closing and reopening the master, but with no current master row there is
    // nothing to match. Only removing the link brings back all seven rows.
    master->Close();
    EXPECT_TRUE(detail->IsEmpty());
    master->Open();
    EXPECT_EQ(detail->RecordCount(), 0) << "the reopened in-memory master is empty";

    detail->SetMasterSource(nullptr);
    EXPECT_EQ(detail->RecordCount(), 7);
}

// The test sets no link fields: the new row must take opening 101 and chamber 7 from the master's
// current row, or it would not appear in this list. It sorts between items 3 and 5.
TEST_F(MasterDetail, AppendedDetailRowBelongsToTheCurrentMaster)
{
    master->Next(); // opening 101
    detail->Append();
    detail->FieldByName(QStringLiteral("SEQUENCIAL")).SetValue(4);
    detail->FieldByName(QStringLiteral("BANDA")).SetValue(QStringLiteral("A"));
    detail->Post();
    EXPECT_EQ(items(), QStringList({"3", "4", "5", "5"}));
    master->First();
    EXPECT_EQ(items(), QStringList({"1", "2", "2"}));
}

// The detail keeps its rows in index order between master moves; an edit that moves a row to
// another master, or a deletion, must show on the next move.
TEST_F(MasterDetail, EditedAndDeletedRowsShowWhenTheMasterMoves)
{
    detail->Edit(); // opening 100, item 1
    detail->FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).SetValue(101.0);
    // Post gives the row a key that no longer matches opening 100, so it leaves the view at once
    // and turns up under 101, where item 1 sorts before item 3.
    detail->Post();
    EXPECT_EQ(items(), QStringList({"2", "2"}));
    master->Next();
    EXPECT_EQ(items(), QStringList({"1", "3", "5", "5"}));
    // The last row of opening 101 is item 5 in band B. After its deletion the master goes away and
    // comes back, so the detail has to select its rows afresh.
    detail->Last();
    detail->Delete();
    master->First();
    EXPECT_EQ(items(), QStringList({"2", "2"}));
    master->Next();
    EXPECT_EQ(items(), QStringList({"1", "3", "5"}));
    EXPECT_EQ(bands(), QStringList({"A", "A", "A"}));
}

TEST_F(MasterDetail, MasterDestroyedUnlinksTheDetail)
{
    // The detail outlives its master here and must let go of the pointer when the master is
    // destroyed; a later read through it would touch freed memory.
    master.reset();
    EXPECT_EQ(detail->MasterSource(), nullptr);
    EXPECT_EQ(detail->RecordCount(), 7);
}

// An active dataset without rows. The text sizes 12 and 5 matter to the editing test, which
// assigns longer values.
std::unique_ptr<ClientDataSet> legend()
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->FieldDefs() = {{QStringLiteral("descricao"), FieldType::String, 12},
                       {QStringLiteral("ph"), FieldType::String, 5}};
    ds->CreateDataSet();
    return ds;
}

// Follows one dataset through its states, each step building on the rows the previous one left, so
// the order of the blocks matters.
TEST(InMemoryDataSet, AppendEditPostCancelDelete)
{
    auto ds = legend();
    EXPECT_TRUE(ds->Active());
    EXPECT_TRUE(ds->IsEmpty());

    ds->Append();
    EXPECT_EQ(ds->State(), DataSetState::Insert);
    ds->FieldByName(QStringLiteral("descricao")).SetValue(QStringLiteral("UE com Maturação"));
    ds->FieldByName(QStringLiteral("ph")).SetValue(QStringLiteral("<= 5,8"));
    ds->Post();
    EXPECT_EQ(ds->State(), DataSetState::Browse);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("UE com Matur"))
        << "text is cut to the field's size";
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ph")).AsString(), QStringLiteral("<= 5,"));

    // Cancelling an insert drops the new row and returns to the existing one, which the Edit below
    // then changes.
    ds->Append();
    ds->FieldByName(QStringLiteral("descricao")).SetValue(QStringLiteral("China"));
    ds->Cancel();
    EXPECT_EQ(ds->RecordCount(), 1);

    ds->Edit();
    ds->FieldByName(QStringLiteral("ph")).SetValue(QStringLiteral("6"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ph")).AsString(), QStringLiteral("6")) << "reads see the edit";
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ph")).AsString(), QStringLiteral("<= 5,"));

    ds->Edit();
    ds->FieldByName(QStringLiteral("ph")).SetValue(QStringLiteral("6"));
    ds->Append(); // posts the pending edit first
    ds->FieldByName(QStringLiteral("descricao")).SetValue(QStringLiteral("Chile"));
    ds->First(); // moving posts the pending insert
    EXPECT_EQ(ds->RecordCount(), 2);
    // Chile was posted without a ph, and a null reads as empty text. The 6 shows that Append
    // posted the pending edit instead of dropping it.
    EXPECT_EQ(column(*ds, QStringLiteral("ph")), QStringList({"6", ""}));

    EXPECT_TRUE(ds->Locate(QStringLiteral("descricao"), {QStringLiteral("Chile")}));
    // Chile is the last row, so after the deletion the cursor must fall back to the row before it.
    ds->Delete();
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("UE com Matur"));

    ds->EmptyDataSet();
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Active());
}

TEST(InMemoryDataSet, WritesNeedEditModeAndRespectFieldRules)
{
    auto ds = legend();
    ds->Append();
    ds->FieldByName(QStringLiteral("descricao")).SetValue(QStringLiteral("x"));
    ds->Post();

    // Post returned the dataset to browsing, where assigning to a field is refused until Edit or
    // Append.
    EXPECT_THROW(ds->FieldByName(QStringLiteral("ph")).SetValue(QStringLiteral("1")), r10::Error);

    ds->FieldByName(QStringLiteral("ph")).SetRequired(true);
    ds->Append();
    try {
        // The required value is checked at Post, not at Append, so the row can be filled in
        // between. The message is compared too, as it must name the field.
        ds->Post();
        FAIL() << "posted without a required value";
    } catch (const r10::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'ph' must have a value"));
    }
    // Discards the refused insert, so the Edit below works on the row posted earlier.
    ds->Cancel();

    // A read-only field refuses the assignment itself, even in edit mode.
    ds->FieldByName(QStringLiteral("ph")).SetReadOnly(true);
    ds->Edit();
    EXPECT_THROW(ds->FieldByName(QStringLiteral("ph")).SetValue(QStringLiteral("1")), r10::Error);
    ds->Cancel();
}

TEST(InMemoryDataSet, ConvertsAssignedTextLikeThePlatform)
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->FieldDefs() = {{QStringLiteral("N"), FieldType::Int32},
                       {QStringLiteral("F"), FieldType::Double},
                       {QStringLiteral("D"), FieldType::DateTime}};
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("N")).SetAsString(QStringLiteral("15"));
    ds->FieldByName(QStringLiteral("F")).SetAsString(QStringLiteral("5,75"));
    ds->FieldByName(QStringLiteral("D")).SetAsString(QStringLiteral("23/01/2025 10:00:00"));
    // Text with a fraction is refused for a whole-number field, and the failed assignment must
    // leave the 15 already there, as the check after Post shows.
    EXPECT_THROW(ds->FieldByName(QStringLiteral("N")).SetAsString(QStringLiteral("1,5")),
                 r10::ConversionError);
    ds->Post();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("N")).AsInteger(), 15);
    EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("F")).AsFloat(), 5.75);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("D")).AsDateTime(), QDateTime(QDate(2025, 1, 23), QTime(10, 0)));
}

TEST(InMemoryDataSet, RebuildingWithNewDefinitions)
{
    auto ds = legend();
    // Closed first, then emptied: creating a set without any field definitions is an error. After
    // the rebuild the former fields must be gone, not kept beside the new one.
    ds->Close();
    ds->FieldDefs().clear();
    EXPECT_THROW(ds->CreateDataSet(), r10::Error);
    ds->FieldDefs().push_back({QStringLiteral("codigo"), FieldType::Int32});
    ds->CreateDataSet();
    EXPECT_EQ(ds->FieldNames(), QStringList({"codigo"}));
    EXPECT_EQ(ds->FindField(QStringLiteral("ph")), nullptr);
}

TEST(InMemoryDataSet, OpenWithoutQueryOrDefinitionsIsRefused)
{
    // With neither a query nor field definitions there is nothing to open, and the failed Open
    // must not leave the dataset marked active.
    ClientDataSet ds;
    EXPECT_THROW(ds.Open(), r10::Error);
    EXPECT_FALSE(ds.Active());
}

} // namespace
