#pragma once

#include "sqladapter/OracleDialect.h"
#include "sqladapter/Parser.h"

namespace r10::data::oracle {

// Writes a parsed statement as SQLite text under the conventions shared with the host
// database (tables "SCHEMA.TABLE", routines "S.PKG.F", Oracle-semantics functions), after
// rewriting every query block's outer joins.
Translation emitStatement(Statement &statement, const Catalog *catalog);

// Names of the Oracle-semantics functions the emitted text calls; registered by
// registerOracleFunctions.
inline constexpr const char *kConcatFunction = "ORA_CONCAT";
inline constexpr const char *kDivideFunction = "ORA_DIV";
inline constexpr const char *kToCharFunction = "TO_CHAR";

} // namespace r10::data::oracle
