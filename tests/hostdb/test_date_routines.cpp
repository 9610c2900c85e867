/*
 * Checks the date routines from SQL and the C++ parser and formatter directly. In SQL,
 * VELTO.DIFERENCA_DATA_HORA gives the days between two moments and VELTO.HORAS turns days into
 * hours, so the main test nests the two. The SQL tests need a logged-on session on the fixture
 * database; the parser test needs none.
 */
#include "HostDbFixture.h"
#include "common/HostDate.h"

namespace r10::hostdb::test {
namespace {

class DateRoutinesTest : public HostDbTest
{
};

struct HoursCase
{
    const char *why;
    // The two arguments as SQL text, the later moment first for a positive result.
    const char *expression;
    double hours;
};

TEST_F(DateRoutinesTest, HorasOfDiferencaGivesTheHoursBetweenTwoMoments)
{
    // 36 seconds are 0.01 h. In 2028 February has a 29th, so the 28th to 1 March is 48 h. The last
    // row must give 24 even where local clocks skipped an hour that night.
    const HoursCase cases[] = {
        {"chamber cycle of 26 h 30 min", "'2026-12-14 19:30:00', '2026-12-13 17:00:00'", 26.5},
        {"closing after opening is negative", "'2026-12-13 17:00:00', '2026-12-14 19:30:00'", -26.5},
        {"seconds count", "'2026-12-14 00:00:36', '2026-12-14 00:00:00'", 0.01},
        {"a date alone is midnight", "'2026-12-15', '2026-12-14 12:00:00'", 12.0},
        {"month and leap-year boundaries", "'2028-03-01 00:00:00', '2028-02-28 00:00:00'", 48.0},
        {"no daylight-saving jump", "'2018-11-05 00:00:00', '2018-11-04 00:00:00'", 24.0},
    };
    SqliteDb db = anaSession();
    for (const HoursCase &c : cases) {
        SCOPED_TRACE(c.why);
        const QVariant v =
            scalar(db.get(), QStringLiteral("SELECT \"VELTO.HORAS\"(\"VELTO.DIFERENCA_DATA_HORA\"(%1))")
                                 .arg(QLatin1String(c.expression)));
        // 26.5 h is 1.104166... days, which has no exact binary form, hence the tolerance.
        EXPECT_NEAR(v.toDouble(), c.hours, 1e-9);
    }
}

TEST_F(DateRoutinesTest, NullsPassThroughAndBadTextIsRefused)
{
    SqliteDb db = anaSession();
    // 1.5 days times 24.
    EXPECT_EQ(scalar(db.get(), QStringLiteral("SELECT \"VELTO.HORAS\"(1.5)")), QVariant(36.0));
    // A NULL on either side gives NULL. A failing call could not pass for one, since scalar then
    // returns a valid text.
    for (const char *call :
         {"\"VELTO.HORAS\"(NULL)", "\"VELTO.DIFERENCA_DATA_HORA\"(NULL, '2026-12-14 00:00:00')",
          "\"VELTO.DIFERENCA_DATA_HORA\"('2026-12-14 00:00:00', NULL)"})
        EXPECT_FALSE(scalar(db.get(), QStringLiteral("SELECT %1").arg(QLatin1String(call))).isValid())
            << call;
    // The messages are compared in full, Oracle code included, so rewording one breaks this test.
    EXPECT_EQ(
        errorOf(db.get(), QStringLiteral("SELECT \"VELTO.DIFERENCA_DATA_HORA\"('14/12/2026', '2026-12-14')")),
        QStringLiteral("ORA-01861: literal does not match format string"));
    EXPECT_EQ(errorOf(db.get(), QStringLiteral("SELECT \"VELTO.HORAS\"('x')")),
              QStringLiteral("ORA-01722: invalid number"));
}

struct ParseCase
{
    const char *text;
    bool valid;
    const char *canonical; // formatHostDate of the parsed value
};

TEST(HostDateTest, ParsesTheStoredFormsAndRejectsTheRest)
{
    // Missing time parts read as zero and a T may replace the blank. One-digit fields, fractions,
    // hour 24 and dates that do not exist are refused, not rounded or rolled over.
    const ParseCase cases[] = {
        {"2026-12-15 08:05:09", true, "2026-12-15 08:05:09"},
        {"2026-12-15", true, "2026-12-15 00:00:00"},
        {"2026-12-15 08:05", true, "2026-12-15 08:05:00"},
        {"2026-12-15T08:05:09", true, "2026-12-15 08:05:09"},
        {"2024-02-29 23:59:59", true, "2024-02-29 23:59:59"},
        {"1899-12-30 00:00:00", true, "1899-12-30 00:00:00"},
        {"2023-02-29 00:00:00", false, ""},
        {"2026-13-01", false, ""},
        {"2026-12-15 24:00:00", false, ""},
        {"2026-12-15 08:05:9", false, ""},
        {"15/12/2026", false, ""},
        {"2026-12-15 08:05:09.5", false, ""},
        {"", false, ""},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseHostDate(QString::fromLatin1(c.text));
        // Stops here on a mismatch, so the dereference below never meets an empty optional.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(formatHostDate(*parsed), QLatin1String(c.canonical));
        }
    }
    // The value counts seconds from 1970-01-01, so the next day is exactly one day's worth.
    EXPECT_EQ(*parseHostDate(u"1970-01-02"), kSecondsPerDay);
    // Negative values must round down to the day before, not towards zero.
    EXPECT_EQ(formatHostDate(-1), QStringLiteral("1969-12-31 23:59:59"));
}

} // namespace
} // namespace r10::hostdb::test
