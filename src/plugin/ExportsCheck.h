#pragma once

#include "plugin/Exports.h"

extern "C" {

// Receives one line of the statement check, UTF-8, NUL-terminated, valid during the call.
typedef void (*R10CheckLine)(const char *line, void *context);

// The installation check: runs every statement of the product once on the session that
// DBSyncXE opened, with harmless values and inside a transaction that is rolled back, and
// hands over one line per statement: "ok      <statement>: <rows or ok>" or
// "FAILED  <statement>: <the server's message>", a FAILED line followed by indented lines that
// name the session set-up step that failed, the host's objects the statement names
// ("        objects: ...") and the statement itself ("        statement: ...", one call,
// its lines joined by LF). Without a session, and after a DBSyncXE that failed, it opens
// one with DBSyncXE's parameters and runs the set-up step by step to name the one that fails.
// Returns 0 when every statement ran, 1 when one failed or there is no session. Catches
// everything: nothing leaves it as an exception.
R10PH_EXPORT int Ex_Verifica_RMapaRegistroPHV6(R10CheckLine line, void *context);

} // extern "C"
