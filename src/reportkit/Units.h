#pragma once

#include <cmath>

namespace r10::reportkit {

// Layout unit: integer micrometres, so thousands of rows add up without drift.
using Um = int;

inline Um mm(double millimetres)
{
    return static_cast<Um>(std::lround(millimetres * 1000.0));
}

constexpr double kUmPerPoint = 25400.0 / 72.0;

inline Um points(double pt)
{
    return static_cast<Um>(std::lround(pt * kUmPerPoint));
}

} // namespace r10::reportkit
