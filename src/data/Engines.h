#pragma once

#include "data/Connection.h"

#include <memory>

// The engines a connection can run on; chosen by the Database parameter.
namespace r10::data {

// Selects an engine for a Database parameter.
std::unique_ptr<Engine> makeEngineFor(const QString &database);

std::unique_ptr<Engine> makeEmbeddedEngine(); // "sqlite:<path>"
std::unique_ptr<Engine> makeQtSqliteEngine(); // "qtsql-sqlite:<path>": the same file through Qt SQL
std::unique_ptr<Engine> makeOracleEngine();   // anything else, through Qt SQL

} // namespace r10::data
