#include "ClockCheck.h"

namespace r10::plugin {

namespace {

// Milliseconds of wall-clock time since the platform's day zero. Whole milliseconds keep
// the 3-hour limit exact where day fractions would round.
qint64 wallClockMsecs(const QDateTime &t)
{
    static const QDate dayZero(1899, 12, 30);
    return dayZero.daysTo(t.date()) * qint64(86'400'000) + t.time().msecsSinceStartOfDay();
}

constexpr qint64 kTolerance = qint64(3) * 3600 * 1000; // 0.125 day

} // namespace

bool ClocksTooFarApart(const QDateTime &server, const QDateTime &local)
{
    const qint64 s = wallClockMsecs(server);
    const qint64 l = wallClockMsecs(local);
    return s - kTolerance > l || s + kTolerance < l;
}

} // namespace r10::plugin
