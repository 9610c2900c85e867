#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace r10::data {
class Connection;
}

namespace r10::plugin {

// One statement of the product and how the server took it.
struct StatementOutcome
{
    QString name;
    bool ok = false;
    QString result; // "ok", "N rows", or the server's message
};

// Runs every statement the product sends, once, on an open session: the session set-up, the
// shared routines, the report's statements, the pickers' statements as the lookup dialog wraps
// them. Values are harmless (a slaughter date far in the past, line and openings 0, empty
// keys), and everything runs in one transaction that is rolled back, so nothing stays written.
// each (may be empty) sees every outcome as it comes; the whole list is returned.
std::vector<StatementOutcome> CheckStatements(data::Connection &connection,
                                              const std::function<void(const StatementOutcome &)> &each);

} // namespace r10::plugin
