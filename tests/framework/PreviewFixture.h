#pragma once

#include "framework/Preview7.h"
#include "reportkit/Report.h"

#include <QString>
#include <functional>
#include <map>

// What the preview window's tests share: a report of numbered rows, and the modal showing that
// a test's body runs inside.
namespace previewfixture {

// 150 rows of the field N, "Linha 1" to "Linha 150" unless respelt gives a row another text, one
// 6 mm detail band each: five A4 landscape pages.
void numberedRows(r10::reportkit::TppReport &report, const std::map<int, QString> &respelt = {});

// Shows report in the window modally, runs body once the page box has the focus and ready()
// holds, then closes the window. The test fails, saying notReady, when that never happens.
void whileShown(r10::framework::TCF_Preview7 &window, r10::reportkit::TppReport &report,
                const std::function<bool()> &ready, const char *notReady, const std::function<void()> &body);

} // namespace previewfixture
