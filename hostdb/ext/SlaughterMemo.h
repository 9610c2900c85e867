#pragma once

#include "TableVersions.h"
#include "common/DestinationRule.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace r10::hostdb::ext {

// A report asks CONCATENA_DESTINO and CONCATENA_ANOMALIAS once per half carcass in several
// statements; asking the tables each time was most of a long day's statement time. Each keeps
// what it read here, filled by one query over its tables and dropped when one of them changes.
// Record ids that are not whole numbers leave a memo unusable: the routine then asks per call,
// as SQLite's comparison rules would.

struct DestinationMemo
{
    static constexpr unsigned kTables =
        TableVersions::bit(Watched::Items) | TableVersions::bit(Watched::Openings) |
        TableVersions::bit(Watched::Anomalies) | TableVersions::bit(Watched::Reasons) |
        TableVersions::bit(Watched::Destinations);

    // Kept small: a plant's file holds every half carcass it ever read.
    struct Record
    {
        sqlite3_int64 id = 0;
        double ph[2] = {0, 0};
        std::uint8_t flags = 0;                // per half (A in bits 0-2, B in 3-5): read, matured, disqualified
        std::int16_t answers[3] = {-1, -1, -1}; // per band A, B, AB: index into texts, -1 until asked

        BandReading half(int b) const
        {
            const int f = flags >> (3 * b);
            return {(f & 1) ? std::optional<double>(ph[b]) : std::nullopt, (f & 2) != 0, (f & 4) != 0};
        }
        void setHalf(int b, const BandReading &r)
        {
            ph[b] = r.ph.value_or(0);
            const int f = (r.ph ? 1 : 0) | (r.matured ? 2 : 0) | (r.disqualified ? 4 : 0);
            flags = static_cast<std::uint8_t>((flags & ~(7 << (3 * b))) | (f << (3 * b)));
        }
    };

    TableVersions::Stamp stamp;
    bool usable = false;
    std::vector<Record> records; // by id
    std::vector<QByteArray> texts; // each distinct answer once

    Record *find(sqlite3_int64 id)
    {
        const auto it = std::lower_bound(records.begin(), records.end(), id,
                                         [](const Record &r, sqlite3_int64 key) { return r.id < key; });
        return it != records.end() && it->id == id ? &*it : nullptr;
    }
};

struct AnomalyMemo
{
    static constexpr unsigned kTables = TableVersions::bit(Watched::Anomalies);

    // A code as SQLite holds it: equal codes compare equal here exactly when they do there.
    struct Code
    {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        std::string text; // as SQLite writes it out

        bool sameAs(const Code &o) const
        {
            if (type != o.type)
                return false;
            if (type == SQLITE_INTEGER)
                return integer == o.integer;
            if (type == SQLITE_FLOAT)
                return real == o.real;
            return text == o.text;
        }
    };

    // Distinct (record, point, band, code), by record, then point, then code; the texts and
    // codes once each in the pools.
    struct Entry
    {
        sqlite3_int64 id = 0;
        std::uint32_t point = 0, band = 0, code = 0;
    };

    TableVersions::Stamp stamp;
    bool usable = false;
    std::vector<Entry> entries;
    std::vector<std::string> texts; // points and bands
    std::vector<Code> codes;
};

} // namespace r10::hostdb::ext
