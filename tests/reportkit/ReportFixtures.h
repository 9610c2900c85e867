/*
 * Builds small reports and row sources for the report tests and reads the generated documents
 * back. Tests size the page with smallPage, fill bands with addLabel and addField, give the report
 * a pipeline where it needs rows and call Generate, then look texts up by page. The 100 mm page
 * keeps page breaks easy to work out by hand.
 */
#pragma once

#include "reportkit/MemoryPipeline.h"
#include "reportkit/Report.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace r10::reportkit::testing {

// A 100 x 100 mm portrait page without margins: header and footer 10 mm each, body 80 mm.
inline void smallPage(TppReport &report, bool withHeaderFooter = true)
{
    report.PaperWidth = mm(100);
    report.PaperHeight = mm(100);
    report.Landscape = false;
    report.MarginLeft = report.MarginTop = report.MarginRight = report.MarginBottom = 0;
    // Without the two bands the body is the full 100 mm and the page shows nothing but what the
    // test adds.
    if (withHeaderFooter) {
        report.HeaderBand().Height = mm(10);
        auto &title = report.HeaderBand().Add<TppLabel>();
        title.Caption = QStringLiteral("HEADER");
        title.Width = mm(50);
        title.Height = mm(5);
        report.FooterBand().Height = mm(10);
        auto &page = report.FooterBand().Add<TppSystemVariable>();
        page.Type = TppSystemVariable::VarType::PageNoDesc;
        page.Left = mm(50);
        page.Width = mm(50);
        page.Height = mm(4);
        page.Alignment = TextAlign::Right;
    }
}

// Returns the new control so that the caller can go on changing it. The 30 mm width leaves room
// for a second control at 40 mm in the same band.
inline TppLabel &addLabel(TppBand &band, const QString &caption, Um left = 0, Um top = 0)
{
    auto &label = band.Add<TppLabel>();
    label.Caption = caption;
    label.Left = left;
    label.Top = top;
    label.Width = mm(30);
    label.Height = mm(4);
    return label;
}

inline TppDBText &addField(TppBand &band, const QString &field, Um left = 0, Um top = 0)
{
    auto &text = band.Add<TppDBText>();
    text.DataField = field;
    text.Left = left;
    text.Top = top;
    text.Width = mm(30);
    text.Height = mm(4);
    return text;
}

// Rows "R1".."Rn" in a one-field pipeline.
inline std::shared_ptr<MemoryPipeline> numberedRows(int n, const QString &prefix = QStringLiteral("R"))
{
    // With n of 0 the loop adds nothing and the pipeline has its field but no rows.
    auto pipeline = std::make_shared<MemoryPipeline>(QStringList{QStringLiteral("NAME")});
    for (int i = 1; i <= n; ++i)
        pipeline->AddRow(QVariantList{QVariant(prefix + QString::number(i))});
    return pipeline;
}

// Page numbers (1-based) on which each text appears.
// Rows a1, a2 (group A), b1 (B) and c1 (C) in fields GRP and NAME.
inline std::shared_ptr<MemoryPipeline> groupedRows()
{
    return std::make_shared<MemoryPipeline>(
        QStringList{QStringLiteral("GRP"), QStringLiteral("NAME")},
        std::vector<QVariantList>{{QStringLiteral("A"), QStringLiteral("a1")},
                                  {QStringLiteral("A"), QStringLiteral("a2")},
                                  {QStringLiteral("B"), QStringLiteral("b1")},
                                  {QStringLiteral("C"), QStringLiteral("c1")}});
}

// A text printed twice on a page lists that page twice, as in {1, 1, 2}, and a text not printed
// has no entry.
inline std::map<QString, std::vector<int>> pagesOfTexts(const Document &doc)
{
    std::map<QString, std::vector<int>> where;
    for (const Page &page : doc.pages) {
        for (const DisplayItem &item : page.items) {
            if (item.kind == ItemKind::Text)
                where[item.text].push_back(page.number);
        }
    }
    return where;
}

// Gives the first match in page order, or nullptr with pageOut left as it was. The pointer leads
// into doc, so it is good only while that document exists unchanged.
inline const DisplayItem *findText(const Document &doc, const QString &text, int *pageOut = nullptr)
{
    for (const Page &page : doc.pages) {
        for (const DisplayItem &item : page.items) {
            if (item.kind == ItemKind::Text && item.text == text) {
                if (pageOut)
                    *pageOut = page.number;
                return &item;
            }
        }
    }
    return nullptr;
}

} // namespace r10::reportkit::testing
