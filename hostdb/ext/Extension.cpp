#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "SessionState.h"

#include <cstring>

namespace r10::hostdb::ext {

namespace {

void releaseState(void *p)
{
    auto *s = static_cast<SessionState *>(p);
    if (--s->references == 0)
        delete s;
}

// Session-private objects: the key table lives in TEMP, so two sessions on one file never
// see each other's lists, and writing it never touches the file.
const char *const kSessionObjects =
    "PRAGMA temp_store = MEMORY;"
    "CREATE TEMP TABLE IF NOT EXISTS \"VELTO.CLAUSULA_IN\" ("
    " CHAVE NUMBER(3), NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(100));"
    // A key holds a value per half carcass of a day: statements look one value up by key.
    "CREATE INDEX IF NOT EXISTS temp.\"VELTO.CLAUSULA_IN_NUMERO\" ON \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO);"
    "CREATE INDEX IF NOT EXISTS temp.\"VELTO.CLAUSULA_IN_CARACTER\" ON \"VELTO.CLAUSULA_IN\" (CHAVE, "
    "CARACTER);"
    "CREATE TEMP TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1));"
    "INSERT INTO temp.DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM temp.DUAL);"
    "CREATE TEMP TRIGGER IF NOT EXISTS DUAL_NO_INSERT BEFORE INSERT ON DUAL"
    " BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges'); END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS DUAL_NO_DELETE BEFORE DELETE ON DUAL"
    " BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges'); END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS DUAL_NO_UPDATE BEFORE UPDATE ON DUAL"
    " BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges'); END;";

// SQLite reports a connection's close before it checks for open statements: the routines'
// kept statements go now, or they would hold the connection open (sqlite3_close would refuse,
// sqlite3_close_v2 would leave it a zombie). The hook takes the connection's trace slot,
// which nothing else in the product uses; it lets go of it and of its reference here.
int onClose(unsigned type, void *context, void *connection, void *)
{
    if (type != SQLITE_TRACE_CLOSE)
        return 0;
    auto *s = static_cast<SessionState *>(context);
    s->statements.closeStarted();
    auto *db = static_cast<sqlite3 *>(connection);
    s->tables.detach(db);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    releaseState(s);
    return 0;
}

int fail(char **errMsg, const char *message)
{
    if (errMsg) {
        *errMsg = static_cast<char *>(sqlite3_malloc(static_cast<int>(std::strlen(message)) + 1));
        if (*errMsg)
            std::strcpy(*errMsg, message);
    }
    return SQLITE_ERROR;
}

} // namespace

} // namespace r10::hostdb::ext

// The one exported name (on Windows the .def exports it).
#ifdef _WIN32
#define R10_EXTENSION_ENTRY
#else
#define R10_EXTENSION_ENTRY __attribute__((visibility("default")))
#endif

extern "C" R10_EXTENSION_ENTRY int sqlite3_r10hostdb_init(sqlite3 *db, char **errMsg,
                                                          const sqlite3_api_routines *api)
{
    using namespace r10::hostdb::ext;
    SQLITE_EXTENSION_INIT2(api);

    auto *state = new SessionState;
    state->references = 1; // held by this function until every routine holds it
    std::vector<Routine> all = sessionRoutines();
    for (auto &list : {dateRoutines(), slaughterRoutines()})
        all.insert(all.end(), list.begin(), list.end());
    for (const Routine &r : all) {
        ++state->references; // SQLite calls releaseState even when registering fails
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, r.name, r.argCount, flags, state, r.fn, nullptr, nullptr,
                                       releaseState) != SQLITE_OK) {
            releaseState(state);
            return fail(errMsg, "r10hostdb: could not register the host routines");
        }
    }
    ++state->references;
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, onClose, state);
    state->tables.attach(db);
    releaseState(state);

    char *execError = nullptr;
    if (sqlite3_exec(db, kSessionObjects, nullptr, nullptr, &execError) != SQLITE_OK) {
        const int rc =
            fail(errMsg, execError ? execError : "r10hostdb: could not create the session objects");
        sqlite3_free(execError);
        return rc;
    }
    return SQLITE_OK;
}
