#include "plugin/ClockCheck.h"

#include <gtest/gtest.h>

using r10::plugin::ClocksTooFarApart;

namespace {

struct ClockCase
{
    const char *what;
    qint64 serverAheadSecs; // server minus local
    bool tooFar;
};

TEST(ClockCheck, ThreeHoursEitherWayIsTheLimit)
{
    const ClockCase cases[] = {
        {"same time", 0, false},
        {"exactly 3 hours ahead", 3 * 3600, false},
        {"exactly 3 hours behind", -3 * 3600, false},
        {"3 hours and a second ahead", 3 * 3600 + 1, true},
        {"3 hours and a second behind", -3 * 3600 - 1, true},
        {"5 hours ahead", 5 * 3600, true},
        {"a day behind", -86400, true},
    };
    // Local instants at awkward times of day: just after midnight, an inexact day fraction.
    const QDateTime locals[] = {
        QDateTime(QDate(2025, 1, 23), QTime(0, 30, 0)),
        QDateTime(QDate(2025, 1, 23), QTime(13, 7, 41)),
        QDateTime(QDate(2024, 12, 31), QTime(22, 0, 0)),
    };
    for (const QDateTime &local : locals) {
        for (const ClockCase &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " from " + local.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(ClocksTooFarApart(local.addSecs(c.serverAheadSecs), local), c.tooFar);
        }
    }
}

TEST(ClockCheck, FractionsOfTheLocalSecondDoNotCount)
{
    // The server's clock has whole seconds; the local clock is read with milliseconds.
    const QDateTime local(QDate(2025, 1, 23), QTime(13, 7, 41, 999));
    const QDateTime wholeLocal(QDate(2025, 1, 23), QTime(13, 7, 41));
    EXPECT_FALSE(ClocksTooFarApart(wholeLocal.addSecs(-3 * 3600), local));
    EXPECT_FALSE(ClocksTooFarApart(wholeLocal.addSecs(3 * 3600), local));
    EXPECT_TRUE(ClocksTooFarApart(wholeLocal.addSecs(-3 * 3600 - 1), local));
    EXPECT_TRUE(ClocksTooFarApart(wholeLocal.addSecs(3 * 3600 + 1), local));
}

TEST(ClockCheck, WallClockIsComparedNotTheUtcInstant)
{
    // Both clocks read wall-clock time; a zone label must not move either of them.
    const QDateTime server(QDate(2025, 1, 23), QTime(12, 0, 0), Qt::UTC);
    const QDateTime local(QDate(2025, 1, 23), QTime(9, 0, 0), Qt::LocalTime);
    EXPECT_FALSE(ClocksTooFarApart(server, local));
    EXPECT_TRUE(ClocksTooFarApart(server.addSecs(1), local));
}

} // namespace
