/*
 * Builds the numbered report and runs a test body while the preview window is open. The body is
 * queued before the blocking Execute call, so it runs from the window's own event loop.
 */
#include "PreviewFixture.h"

#include "framework/NumEdit.h"
#include "reportkit/MemoryPipeline.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace previewfixture {

using namespace r10::reportkit;

void numberedRows(TppReport &report, const std::map<int, QString> &respelt)
{
    // The pipeline is shared with the report, which keeps it alive after this function returns.
    auto rows = std::make_shared<MemoryPipeline>(QStringList{QStringLiteral("N")});
    for (int i = 1; i <= 150; ++i) {
        const auto other = respelt.find(i);
        rows->AddRow(
            QVariantList{other != respelt.end() ? other->second : QStringLiteral("Linha %1").arg(i)});
    }
    report.DataPipeline = rows;
    report.DetailBand().Height = mm(6);
    auto &text = report.DetailBand().Add<TppDBText>();
    text.DataField = QStringLiteral("N");
    text.Width = mm(60);
    text.Height = mm(5);
}

void whileShown(r10::framework::TCF_Preview7 &window, TppReport &report, const std::function<bool()> &ready,
                const char *notReady, const std::function<void()> &body)
{
    bool ran = false;
    // The captured references stay valid because Execute does not return before the window closes.
    QTimer::singleShot(0, &window, [&] {
        // A timeout is recorded as a failure but does not stop the run: the body and the close
        // still follow, so Execute can return.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.NumEdit1->hasFocus() && ready(); }, 5000))
            << notReady;
        body();
        ran = true;
        if (window.isVisible())
            window.close();
    });
    window.Execute(&report);
    EXPECT_TRUE(ran);
}

} // namespace previewfixture
