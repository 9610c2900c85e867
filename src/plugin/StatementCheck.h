#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace r10::data {
class Connection;
class ConnectionParams;
} // namespace r10::data

namespace r10::plugin {

// One statement of the product and how the server took it.
struct StatementOutcome
{
    QString name;
    bool ok = false;
    QString result; // "ok", "N rows", or the server's message
    // The session set-up step this is ("connect", "role", "NLS", "company"), empty for the
    // product's statements.
    QString setUpStep;
    // Every statement text the step sent, in order (a role password shown as "…"), and the
    // host's objects those texts name ("VELTO_PEC.LOTE_ABATE", "VELTO.PKG_VELTO.GET_EMPRESA").
    QStringList statements;
    QStringList objects;
};

// Runs every statement the product sends, once, on an open session: the session set-up, a
// check that the session's company is one its user may see, the shared routines, the report's
// statements, the pickers' statements as the lookup dialog wraps them. Values are harmless (a
// slaughter date far in the past, line and openings 0, empty keys), and everything runs in
// one transaction that is rolled back, so nothing stays written. each (may be empty) sees
// every outcome as it comes; the whole list is returned.
std::vector<StatementOutcome> CheckStatements(data::Connection &connection,
                                              const std::function<void(const StatementOutcome &)> &each);

// For a session that did not open: opens one with these parameters without the set-up, then
// runs the set-up's steps one at a time (role, NLS, company, the company's visibility) and
// stops at the first that fails, so the failing step is named. The session is closed again.
std::vector<StatementOutcome> DiagnoseSessionSetUp(const data::ConnectionParams &params,
                                                   const std::function<void(const StatementOutcome &)> &each);

// The grants the role needs for what the outcomes' statements name: one GRANT per object
// (a packaged routine's package), SELECT for what is read, INSERT / DELETE / UPDATE for what
// is written, EXECUTE for routines; ordered by object.
QStringList RequiredGrants(const std::vector<StatementOutcome> &outcomes, const QString &role);

// The lines a check prints for one outcome: "ok      name: result" or "FAILED  name: result",
// and after a failure the objects and the statement it sent (each its own line, indented).
QStringList CheckLines(const StatementOutcome &outcome);

} // namespace r10::plugin
