#pragma once

#include "data/Field.h"

#include <optional>
#include <vector>

namespace r10::data {

// The column types a driver reports, before mapping (the source side of a rule).
enum class SourceType { FmtBCD, BCD, Integer, Double, String, DateTime, Date, Blob, Unknown };

struct SourceColumnType
{
    SourceType type = SourceType::Unknown;
    int precision = 0; // 0 when the driver reports none
    int scale = 0;
};

// One data-type map rule: a bound that is std::nullopt matches any value.
struct MapRule
{
    SourceType source;
    std::optional<int> precMin, precMax, scaleMin, scaleMax;
    FieldType target;
};

// First matching rule wins; without a match the natural type of the source is used.
FieldType applyMapRules(const std::vector<MapRule> &rules, const SourceColumnType &col);

} // namespace r10::data
