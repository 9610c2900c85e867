#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace r10::hostdb {

// DATE values live in the file as text 'YYYY-MM-DD HH:MM:SS'. Arithmetic on them is done on
// whole seconds from 1970-01-01 in a zone-less calendar, so no daylight-saving jump or local
// time zone can bend a difference between two moments.
std::optional<qint64> parseHostDate(QStringView text); // also 'YYYY-MM-DD' and 'YYYY-MM-DD HH:MM'
QString formatHostDate(qint64 seconds);

inline constexpr qint64 kSecondsPerDay = 86400;

} // namespace r10::hostdb
