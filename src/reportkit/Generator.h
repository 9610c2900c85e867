#pragma once

#include "reportkit/DisplayList.h"

#include <QDateTime>
#include <functional>

namespace r10::reportkit {

class TppReport;

// One generation of a report into pages: walks the pipelines, runs the events in print order
// and hands measured bands to the flow.
void generateReport(TppReport &report, Document &doc, const QDateTime &printTime,
                    const std::function<void(int)> &pageDone);

// The wording of the page-number variable.
QString pageNoText(int page, int count);

} // namespace r10::reportkit
