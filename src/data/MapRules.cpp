/*
 * Chooses the field type a driver's column gets: the rules are tried in list order, and
 * naturalType answers when none of them fits.
 */
#include "data/MapRules.h"

namespace r10::data {

namespace {

bool within(int v, const std::optional<int> &lo, const std::optional<int> &hi)
{
    // Both bounds are inclusive and a missing one is open: 5 to 9 takes 9 and refuses 10.
    return (!lo || v >= *lo) && (!hi || v <= *hi);
}

// What a column becomes when no rule speaks for it.
FieldType naturalType(const SourceColumnType &col)
{
    switch (col.type) {
    case SourceType::FmtBCD:
    case SourceType::Double:
        return FieldType::Double;
    case SourceType::BCD:
        // BCD of precision 10 and scale 0 becomes Int64; with precision 0, meaning none reported,
        // it becomes Double.
        return col.scale == 0 && col.precision > 0 ? FieldType::Int64 : FieldType::Double;
    case SourceType::Integer:
        return FieldType::Int32;
    case SourceType::String:
        return FieldType::String;
    case SourceType::DateTime:
    case SourceType::Date:
        return FieldType::DateTime;
    case SourceType::Blob:
        return FieldType::Blob;
    case SourceType::Unknown:
        break;
    }
    return FieldType::String;
}

} // namespace

FieldType applyMapRules(const std::vector<MapRule> &rules, const SourceColumnType &col)
{
    for (const MapRule &r : rules)
        if (r.source == col.type && within(col.precision, r.precMin, r.precMax) &&
            within(col.scale, r.scaleMin, r.scaleMax))
            return r.target;
    return naturalType(col);
}

} // namespace r10::data
