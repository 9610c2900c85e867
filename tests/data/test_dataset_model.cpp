/*
 * Checks the table model that sits over a client data set: what it displays, how its current row
 * follows the cursor, how it reacts to changed rows, and how edits are written. The fixture builds
 * a two-row data set with one hidden field and puts a fresh model on it for each test. Tests then
 * act on one side, data set or model, and read the result on the other.
 */
#include "Fixtures.h"
#include "data/DataSetModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace r10::data;
using r10::data::testing::makeDataSet;

namespace {

class ModelOverDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds = makeDataSet({{QStringLiteral("ROWID"), FieldType::String, 18},
                          {QStringLiteral("SEL"), FieldType::SByte},
                          {QStringLiteral("CODIGO"), FieldType::Int32},
                          {QStringLiteral("PH"), FieldType::Double}},
                         {{QStringLiteral("AAA"), 0, 10, 5.5}, {QStringLiteral("AAB"), 0, 20, QVariant()}});
        // Hiding ROWID shifts the model's columns: SEL is column 0, CODIGO 1 and PH 2, although
        // they are fields 1 to 3 of the data set.
        ds->FieldByName(QStringLiteral("ROWID")).SetVisible(false);
        ds->FieldByName(QStringLiteral("PH")).SetDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
        ds->FieldByName(QStringLiteral("CODIGO")).SetDisplayLabel(QStringLiteral("Código"));
        model = std::make_unique<DataSetModel>(ds.get());
    }

    QString cell(int row, int column) const { return model->index(row, column).data().toString(); }

    // Declared before the model so that it is destroyed after it: the model is built on this raw
    // pointer.
    std::unique_ptr<ClientDataSet> ds;
    std::unique_ptr<DataSetModel> model;
};

TEST_F(ModelOverDataSet, ShowsVisibleFieldsWithLabelsAndDisplayText)
{
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("SEL"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("10"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("5,50"));
    EXPECT_EQ(cell(1, 2), QString()) << "null shows empty";
    EXPECT_EQ(model->index(1, 1).data(Qt::EditRole).toInt(), 20);
    // The lookup ignores case, and a hidden field has no column, so ROWID gives -1.
    EXPECT_EQ(model->columnOf(QStringLiteral("ph")), 2);
    EXPECT_EQ(model->columnOf(QStringLiteral("ROWID")), -1);
    EXPECT_TRUE(model->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
}

TEST_F(ModelOverDataSet, CurrentRowFollowsTheCursorBothWays)
{
    QSignalSpy current(model.get(), &DataSetModel::currentRowChanged);
    EXPECT_EQ(model->currentRow(), 0);
    ds->Next();
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    // The opposite direction: choosing row 0 in the model moves the data set back to the record
    // with CODIGO 10.
    model->setCurrentRow(0);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CODIGO")).AsInteger(), 10);
}

TEST_F(ModelOverDataSet, FollowsRowsAddedRemovedAndClosed)
{
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGO")).SetValue(5);
    ds->Post();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(cell(2, 1), QStringLiteral("5"));

    ds->SetIndexFieldNames(QStringLiteral("CODIGO"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("5")) << "a new order repaints in place";

    ds->Close();
    EXPECT_EQ(model->rowCount(), 0);
    // One reset for the added row and one for the close; the change of order in between adds none.
    EXPECT_EQ(reset.count(), 2);
}

TEST_F(ModelOverDataSet, EditsGoThroughTheDataSetWhenEnabled)
{
    const QModelIndex sel = model->index(1, 0);
    EXPECT_FALSE(model->flags(sel) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(sel, 1));

    model->setEditable(true);
    EXPECT_TRUE(model->flags(sel) & Qt::ItemIsEditable);
    // The write moves the cursor to the edited row and posts at once, hence Browse state and RecNo
    // 2, which counts from 1, for model row 1.
    EXPECT_TRUE(model->setData(sel, 1));
    EXPECT_EQ(ds->State(), DataSetState::Browse);
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("SEL")).AsInteger(), 1);

    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("abc"))) << "not a number";
    EXPECT_EQ(ds->State(), DataSetState::Browse);
    EXPECT_EQ(cell(0, 1), QStringLiteral("10"));

    ds->FieldByName(QStringLiteral("PH")).SetReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
}

} // namespace
