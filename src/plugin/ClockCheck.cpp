#include "plugin/ClockCheck.h"

namespace r10::plugin {

namespace {

// Whole seconds of wall-clock time since the platform's day zero. The server's clock has no
// fraction of a second; the local one is cut to match, so "exactly 3 hours" is exact whatever
// the milliseconds of the local reading.
qint64 wallClockSecs(const QDateTime &t)
{
    static const QDate dayZero(1899, 12, 30);
    return dayZero.daysTo(t.date()) * qint64(86'400) + t.time().msecsSinceStartOfDay() / 1000;
}

constexpr qint64 kTolerance = qint64(3) * 3600; // 0.125 day

} // namespace

bool ClocksTooFarApart(const QDateTime &server, const QDateTime &local)
{
    const qint64 s = wallClockSecs(server);
    const qint64 l = wallClockSecs(local);
    return s - kTolerance > l || s + kTolerance < l;
}

} // namespace r10::plugin
