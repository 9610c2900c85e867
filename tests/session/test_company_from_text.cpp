#include "session/GlobalLibrary.h"

#include <gtest/gtest.h>

using r10::session::CompanyFromText;

namespace {

struct CompanyCase
{
    const char *text;
    double company;
};

TEST(CompanyFromText, NumbersInTheLibraryFormatElseZero)
{
    const CompanyCase cases[] = {
        {"12", 12},  {"0", 0},   {"", 0},
        {"abc", 0},  {"12a", 0}, {"12,5", 12.5}, // the library's decimal separator is the comma
        {"12.5", 0},                             // a point is not a decimal separator here
        {"-3", -3},  {" 7 ", 7},                 // blanks around the number are allowed
    };
    for (const CompanyCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(CompanyFromText(QString::fromUtf8(c.text)), c.company);
    }
}

} // namespace
