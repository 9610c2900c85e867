#pragma once

#include <memory>
#include <sqlite3.h>

namespace r10::data::embedded {

// A prepared statement finalised by whoever holds it last.
struct StatementDeleter
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace r10::data::embedded
