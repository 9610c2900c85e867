/*
 * Prints reports from an in-memory dataset through pipelineOver and checks the texts that come
 * out. Carcasses fills the dataset, the pipeline walks it during Generate, and the fields are read
 * by name from the row the cursor is on.
 */
#include "ReportFixtures.h"
#include "data/ClientDataSet.h"

#include <gtest/gtest.h>

using namespace r10::reportkit;
using namespace r10::reportkit::testing;
using r10::data::ClientDataSet;
using r10::data::FieldType;

namespace {

// An in-memory dataset of carcass rows, built the way the report window builds its legend.
struct Carcasses
{
    ClientDataSet cds;

    explicit Carcasses(const std::vector<std::pair<QString, double>> &rows)
    {
        // The fields have to be defined before CreateDataSet; after that each row goes in as
        // Append, field values, Post.
        cds.FieldDefs() = {{QStringLiteral("SEQ"), FieldType::String, 10},
                           {QStringLiteral("PH"), FieldType::Double, 0}};
        cds.CreateDataSet();
        for (const auto &[seq, ph] : rows) {
            cds.Append();
            cds.FieldByName(QStringLiteral("SEQ")).SetAsString(seq);
            cds.FieldByName(QStringLiteral("PH")).SetAsFloat(ph);
            cds.Post();
        }
    }
};

TEST(DataSetPipeline, WalksTheVisibleRowsMovingTheDataSetCursor)
{
    // Declared before the report, so the dataset is destroyed after the report whose pipeline
    // reads it.
    Carcasses data(
        {{QStringLiteral("12-A"), 5.8}, {QStringLiteral("12-B"), 6.1}, {QStringLiteral("13-A"), 5.55}});
    TppReport report;
    smallPage(report, false);
    report.DataPipeline = pipelineOver(data.cds);
    report.DetailBand().Height = mm(5);
    addField(report.DetailBand(), QStringLiteral("SEQ"));
    TppDBText &ph = addField(report.DetailBand(), QStringLiteral("PH"), mm(40));
    ph.DisplayFormat = QStringLiteral("#,0.00;-#,0.00");
    QStringList seenByEvents;
    // Reads the dataset and not the pipeline: the three values come out in order only if
    // generation moves the dataset's own cursor before each detail band.
    report.DetailBand().BeforePrint = [&] {
        seenByEvents << data.cds.FieldByName(QStringLiteral("SEQ")).AsString();
    };

    const Document &doc = report.Generate();
    EXPECT_EQ(seenByEvents,
              (QStringList{QStringLiteral("12-A"), QStringLiteral("12-B"), QStringLiteral("13-A")}));
    for (const char *text : {"12-A", "5,80", "12-B", "6,10", "13-A", "5,55"})
        EXPECT_NE(findText(doc, QString::fromLatin1(text)), nullptr) << text;
}

TEST(DataSetPipeline, AClosedDataSetPrintsNoRows)
{
    Carcasses data({{QStringLiteral("1-A"), 6.0}});
    // The row was posted before closing, so this tells a closed dataset from an empty one.
    data.cds.Close();
    TppReport report;
    smallPage(report, false);
    report.DataPipeline = pipelineOver(data.cds);
    report.DetailBand().Height = mm(5);
    addField(report.DetailBand(), QStringLiteral("SEQ"));
    EXPECT_EQ(findText(report.Generate(), QStringLiteral("1-A")), nullptr);
}

} // namespace
