#pragma once

#include "SqliteApi.h"

#include <array>
#include <cstdint>

namespace r10::hostdb::ext {

// The tables the routines' memos are built from, each with a counter of this session's writes
// to it. A memo stays valid while the counters of the tables it read, and the file's data
// version (another connection's commits), are what they were when it was filled. Writes to
// other tables, such as the key table between a report's statements, leave it alone.
enum class Watched
{
    Items,
    Openings,
    Anomalies,
    Reasons,
    Destinations,
    Count
};

class TableVersions
{
public:
    // The update, commit and rollback hooks and the authorizer of this connection feed the
    // counters; nothing else in the product takes those slots.
    void attach(sqlite3 *db);
    void detach(sqlite3 *db);

    struct Stamp
    {
        std::array<std::uint64_t, static_cast<size_t>(Watched::Count)> writes{};
        unsigned int dataVersion = 0;
        bool set = false;
    };

    // The counters and the file's data version now; call it while a statement has the read
    // transaction open, so the data version is current.
    Stamp stamp(sqlite3 *db) const;
    // Whether the tables in mask still hold what they held at `then`.
    bool unchanged(sqlite3 *db, const Stamp &then, unsigned mask) const;
    // False while this session has uncommitted writes to a watched table: a savepoint or a
    // failed statement may still take them back unseen, so nothing read now may be kept.
    bool settled() const { return !m_uncommitted; }

    static constexpr unsigned bit(Watched table) { return 1u << static_cast<unsigned>(table); }

private:
    static void onUpdate(void *self, int op, const char *database, const char *table, sqlite3_int64 rowid);
    static int onAuthorize(void *self, int action, const char *a, const char *b, const char *database,
                           const char *trigger);
    static int onCommit(void *self);
    static void onRollback(void *self);
    void touch(const char *table);

    std::array<std::uint64_t, static_cast<size_t>(Watched::Count)> m_writes{};
    bool m_uncommitted = false;
};

} // namespace r10::hostdb::ext
