#include "data/Formatting.h"
#include "data/ValueConversion.h"
#include "errors/Errors.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace r10::data;

namespace {

struct FloatCase
{
    double value;
    const char *text;
};

TEST(FloatToStr, FifteenSignificantDigitsWithTheLibraryDecimalSeparator)
{
    const FloatCase cases[] = {
        {5.6, "5,6"},
        {12.0, "12"},
        {0.0, "0"},
        {-3.25, "-3,25"},
        {0.1 + 0.2, "0,3"},           // binary noise below 15 digits disappears
        {1234567.891, "1234567,891"}, // no thousands separator
        {0.00001, "0,00001"},         // still fixed
        {0.0000015, "1,5E-6"},        // below 0.00001: scientific
        {1e15, "1E15"},               // more than 15 integer digits: scientific
        {123456789012345.0, "123456789012345"},
        {-1.7976931348623155e308, "-1,79769313486231E308"}, // rounding up would pass the largest double
        {1.7976931348623157e308, "1,79769313486231E308"},
        {1.79769313486231e308, "1,79769313486231E308"},
        {1.7976931348622e308, "1,7976931348622E308"},       // rounds as any other
    };
    for (const auto &c : cases) {
        EXPECT_EQ(floatToStr(c.value), QString::fromUtf8(c.text)) << c.value;
        double back = 0;
        EXPECT_TRUE(tryStrToFloat(floatToStr(c.value), &back)) << c.text;
    }
}

struct PatternCase
{
    const char *pattern;
    double value;
    const char *text;
};

TEST(FormatFloat, PlatformPatterns)
{
    const PatternCase cases[] = {
        {"#,0.00;-#,0.00", 5.6, "5,60"},
        {"#,0.00;-#,0.00", -5.6, "-5,60"},
        {"#,0.00;-#,0.00", 1234567.5, "1.234.567,50"},
        {"#,0.00;-#,0.00", 0.0, "0,00"},
        {"0.00", 2.675, "2,68"},   // decimal rounding, half away from zero
        {"0.00", -2.675, "-2,68"}, // no negative section: a minus in front
        {"0.00", -0.001, "0,00"},  // rounds to zero: no sign
        {"0.00;(0.00)", -4.5, "(4,50)"},
        {"0.00;-0.00;'zero'", 0.0, "zero"},
        {"0", 7.5, "8"},
        {"000", 7.0, "007"},
        {"#.##", 0.5, ",5"},
        {"0.0#", 1.5, "1,5"},
        {"0.0#", 1.256, "1,26"},
        {"'pH' 0.0", 6.25, "pH 6,3"},
        {"0.0 'kg'", 3.0, "3,0 kg"},
        {"#,##0", 999.6, "1.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
}

struct DateCase
{
    const char *pattern;
    const char *text;
};

TEST(FormatDateTime, PatternLetters)
{
    const QDateTime when(QDate(2025, 1, 23), QTime(8, 5, 9, 7));
    const DateCase cases[] = {
        {"dd/mm/yyyy", "23/01/2025"},
        {"dd/mm/yyyy hh:nn:ss", "23/01/2025 08:05:09"},
        {"dd/mm/yyyy hh:mm:ss", "23/01/2025 08:05:09"}, // mm after hh is minutes
        {"yymmdd", "250123"},
        {"d/m/yy", "23/1/25"},
        {"h:n:s.zzz", "8:5:9.007"},
        {"'Dia' dd", "Dia 23"},
        {"DD/MM/YYYY", "23/01/2025"}, // letters are case-insensitive
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.pattern), when), QString::fromUtf8(c.text)) << c.pattern;
}

TEST(DateTimeToStr, TimeShownOnlyWhenThereIsOne)
{
    EXPECT_EQ(dateTimeToStr(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), QStringLiteral("31/12/2024"));
    EXPECT_EQ(dateTimeToStr(QDateTime(QDate(2024, 12, 31), QTime(13, 4, 0))),
              QStringLiteral("31/12/2024 13:04:00"));
    EXPECT_EQ(dateTimeToStr(QDateTime()), QString());
}

TEST(TextToNumber, LibraryFormatAndRefusals)
{
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral(" 12,5 ")), 12.5);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("-3")), -3.0);
    for (const char *bad : {"12.5", "", "abc", "1,2,3", "12a"})
        EXPECT_THROW(strToFloat(QString::fromUtf8(bad)), r10::ConversionError) << bad;

    EXPECT_EQ(strToInt(QStringLiteral(" 42")), 42);
    EXPECT_EQ(strToInt(QStringLiteral("-7")), -7);
    try {
        strToInt(QStringLiteral("12a"));
        FAIL() << "12a converted";
    } catch (const r10::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    for (const char *bad : {"1,5", "", "4 2"})
        EXPECT_THROW(strToInt(QString::fromUtf8(bad)), r10::ConversionError) << bad;
}

TEST(TextToDate, ShortDateFormatWithOptionalTime)
{
    EXPECT_EQ(strToDateTime(QStringLiteral("05/03/2024")), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(strToDateTime(QStringLiteral("05/03/2024 14:30")), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(strToDateTime(QStringLiteral("05/03/2024 14:30:15")),
              QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    // Years outside 1 to 9999 gave a date no date-time could hold (found by fuzzing).
    EXPECT_EQ(strToDateTime(QStringLiteral("31/12/9999")), QDateTime(QDate(9999, 12, 31), QTime(0, 0)));
    EXPECT_EQ(strToDateTime(QStringLiteral("01/01/0001")), QDateTime(QDate(1, 1, 1), QTime(0, 0)));
    for (const char *bad : {"31/02/2024", "2024-03-05", "05/03", "aa/bb/cccc", "14/3/2002233507",
                            "01/01/10000", "01/01/-5", "01/01/-2024"})
        EXPECT_THROW(strToDateTime(QString::fromUtf8(bad)), r10::ConversionError) << bad;
}

TEST(DayCount, PlatformEpochAndFraction)
{
    EXPECT_DOUBLE_EQ(dateTimeToDays(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(dateTimeToDays(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    const QDateTime t(QDate(2025, 1, 23), QTime(10, 20, 30));
    EXPECT_EQ(daysToDateTime(dateTimeToDays(t)), t);
}

// A day count far outside any calendar was cast to a 64-bit day number, which is undefined
// (found by fuzzing the conversions): years 1 to 9999 convert, the rest is no date.
TEST(DayCount, OnlyYearsOneToNineThousandNineHundredNinetyNine)
{
    EXPECT_EQ(daysToDateTime(-693593.0), QDateTime(QDate(1, 1, 1), QTime(0, 0)));
    EXPECT_EQ(daysToDateTime(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
    for (double outside : {-693593.5, 2958466.0, 1e300, -1e300, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(daysToDateTime(outside).isValid()) << outside;
    try {
        storageFromUser(FieldType::DateTime, 0, QVariant(-3.4e269));
        ADD_FAILURE() << "a day count beyond the calendar was stored";
    } catch (const r10::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'-3,4E269' is not a valid date and time"));
    }
}

struct WidthCase
{
    const char *why;
    FieldType type;
    QVariant given;
    QVariant stored; // invalid: refused with the integer conversion error
    const char *shown;
};

// A number too wide for the field used to be cut to 32 bits and read back as another number
// (found by fuzzing the conversions): it is refused, as the platform refuses it.
TEST(ValueConversion, IntegerFieldsRefuseWhatTheirStorageCannotHold)
{
    const WidthCase cases[] = {
        {"largest 32-bit", FieldType::Int32, QStringLiteral("2147483647"), 2147483647, ""},
        {"one more", FieldType::Int32, QStringLiteral("2147483648"), QVariant(), "2147483648"},
        {"below 32 bits", FieldType::Int16, QStringLiteral(" -2147483649"), QVariant(), " -2147483649"},
        {"64 bits where they fit", FieldType::Int64, QStringLiteral("9223372036854775807"),
         QVariant::fromValue(Q_INT64_C(9223372036854775807)), ""},
        {"a wide float", FieldType::Int32, 1e10, QVariant(), "10000000000"},
        {"beyond 64 bits", FieldType::Int64, 1e19, QVariant(), "1E19"},
        {"not a number", FieldType::SByte, std::nan(""), QVariant(), "NAN"},
        {"rounded half away from zero", FieldType::Int32, -2.5, -3, ""},
    };
    for (const WidthCase &c : cases) {
        SCOPED_TRACE(c.why);
        try {
            const QVariant stored = storageFromUser(c.type, 0, c.given);
            EXPECT_TRUE(c.stored.isValid()) << "stored " << stored.toString().toStdString();
            EXPECT_EQ(stored, c.stored);
        } catch (const r10::ConversionError &e) {
            EXPECT_FALSE(c.stored.isValid());
            EXPECT_EQ(e.message(),
                      QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(c.shown)));
        }
    }
    // What an engine hands over and a field cannot hold stays as it came.
    const QVariant wide = QVariant::fromValue(Q_INT64_C(1) << 40);
    EXPECT_EQ(storageFromEngine(FieldType::Int32, wide), wide);
    EXPECT_EQ(storageFromEngine(FieldType::Int32, QVariant(1e300)), QVariant(1e300));
}

} // namespace
