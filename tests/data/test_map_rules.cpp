/*
 * Checks how a source column's type, precision and scale are turned into a field type. The first
 * table runs the shared session rules over the edges of their ranges; the second test uses its own
 * lists to show that order decides and what happens with no rules at all.
 */
#include "Fixtures.h"
#include "data/MapRules.h"

#include <gtest/gtest.h>

using namespace r10::data;
using r10::data::testing::sessionRules;

namespace {

struct RuleCase
{
    SourceColumnType column;
    FieldType expected;
    const char *why;
};

// The rules match on precision and scale together. BCD 4,0 falls in the range 3 to 4 and gives
// Int16, while BCD 4,1 has the same precision but fails on scale and falls back to Double.
TEST(MapRules, FirstMatchWinsOtherwiseTheNaturalType)
{
    const RuleCase cases[] = {
        {{SourceType::FmtBCD, 10, 2}, FieldType::Double, "NUMBER(10,2)"},
        {{SourceType::FmtBCD, 38, 38}, FieldType::Double, "NUMBER without precision"},
        {{SourceType::FmtBCD, 38, 0}, FieldType::Double, "no rule for scale 0: natural type"},
        {{SourceType::BCD, 1, 0}, FieldType::SByte, "NUMBER(1)"},
        {{SourceType::BCD, 2, 0}, FieldType::SByte, "upper bound of rule 2"},
        {{SourceType::BCD, 3, 0}, FieldType::Int16, "lower bound of rule 3"},
        {{SourceType::BCD, 4, 0}, FieldType::Int16, "NUMBER(4)"},
        {{SourceType::BCD, 5, 0}, FieldType::Int32, "lower bound of rule 4"},
        {{SourceType::BCD, 8, 0}, FieldType::Int32, "upper bound of rule 4"},
        {{SourceType::BCD, 9, 0}, FieldType::Int64, "wider than any rule: natural"},
        {{SourceType::BCD, 4, 1}, FieldType::Double, "BCD with a scale matches no rule"},
        {{SourceType::DateTime, 0, 0}, FieldType::DateTime, "any precision and scale"},
        {{SourceType::DateTime, 19, 6}, FieldType::DateTime, "any precision and scale"},
        {{SourceType::String, 30, 0}, FieldType::String, "no rule"},
        {{SourceType::Blob, 0, 0}, FieldType::Blob, "no rule"},
    };
    const auto rules = sessionRules();
    for (const auto &c : cases)
        EXPECT_EQ(applyMapRules(rules, c.column), c.expected) << c.why;
}

TEST(MapRules, EarlierRuleShadowsALaterOne)
{
    // BCD 2,0 fits both rules. The first leaves the scale open and takes precision up to 10, so
    // the narrower SByte rule is never reached.
    std::vector<MapRule> rules = {
        {SourceType::BCD, 0, 10, std::nullopt, std::nullopt, FieldType::Int64},
        {SourceType::BCD, 0, 2, 0, 0, FieldType::SByte},
    };
    EXPECT_EQ(applyMapRules(rules, {SourceType::BCD, 2, 0}), FieldType::Int64);
    // With an empty list the natural type remains: Int64 for BCD with scale 0, Double for FmtBCD
    // with decimals.
    EXPECT_EQ(applyMapRules({}, {SourceType::BCD, 2, 0}), FieldType::Int64);
    EXPECT_EQ(applyMapRules({}, {SourceType::FmtBCD, 10, 2}), FieldType::Double);
}

} // namespace
