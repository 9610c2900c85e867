#include "TableVersions.h"

#include <cstring>

namespace r10::hostdb::ext {

namespace {

constexpr const char *kNames[] = {
    "VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", "VELTO_PEC.HISTORICO_ABERTURA_CAMARA",
    "VELTO_PEC.HISTORICO_ANOMALIA",             "VELTO_PEC.MOTIVO_DESCLASSIFICACAO",
    "VELTO_PEC.DESTINO_ABATE",
};
static_assert(std::size(kNames) == static_cast<size_t>(Watched::Count));

int watchedIndex(const char *table)
{
    if (!table)
        return -1;
    for (size_t k = 0; k < std::size(kNames); ++k) {
        if (sqlite3_stricmp(table, kNames[k]) == 0)
            return static_cast<int>(k);
    }
    return -1;
}

// The file's data version is brought up to date when a read transaction starts: a routine
// called by a statement that reads no table (SELECT routine(...)) has none open yet.
unsigned int dataVersion(sqlite3 *db)
{
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_NONE)
        sqlite3_exec(db, "PRAGMA main.schema_version", nullptr, nullptr, nullptr);
    unsigned int version = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

} // namespace

void TableVersions::attach(sqlite3 *db)
{
    sqlite3_update_hook(db, onUpdate, this);
    sqlite3_commit_hook(db, onCommit, this);
    sqlite3_rollback_hook(db, onRollback, this);
    sqlite3_set_authorizer(db, onAuthorize, this);
}

void TableVersions::detach(sqlite3 *db)
{
    sqlite3_update_hook(db, nullptr, nullptr);
    sqlite3_commit_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
}

void TableVersions::touch(const char *table)
{
    const int k = watchedIndex(table);
    if (k < 0)
        return;
    ++m_writes[static_cast<size_t>(k)];
    m_uncommitted = true;
}

int TableVersions::onCommit(void *self)
{
    static_cast<TableVersions *>(self)->m_uncommitted = false;
    return 0; // the commit goes ahead
}

// Whatever was kept may have been read from rows the rollback took back.
void TableVersions::onRollback(void *self)
{
    auto *versions = static_cast<TableVersions *>(self);
    for (auto &w : versions->m_writes)
        ++w;
    versions->m_uncommitted = false;
}

void TableVersions::onUpdate(void *self, int, const char *, const char *table, sqlite3_int64)
{
    static_cast<TableVersions *>(self)->touch(table);
}

int TableVersions::onAuthorize(void *self, int action, const char *a, const char *b, const char *, const char *)
{
    auto *versions = static_cast<TableVersions *>(self);
    switch (action) {
    case SQLITE_DELETE:
        // A DELETE without WHERE would empty the table in one step, unseen by the update hook;
        // this keeps it row by row, so every row it removes is counted.
        return watchedIndex(a) >= 0 ? SQLITE_IGNORE : SQLITE_OK;
    case SQLITE_DROP_TABLE:
        versions->touch(a);
        return SQLITE_OK;
    case SQLITE_ALTER_TABLE:
        versions->touch(b);
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

TableVersions::Stamp TableVersions::stamp(sqlite3 *db) const
{
    Stamp s;
    s.writes = m_writes;
    s.dataVersion = dataVersion(db);
    s.set = true;
    return s;
}

bool TableVersions::unchanged(sqlite3 *db, const Stamp &then, unsigned mask) const
{
    if (!then.set || m_uncommitted)
        return false;
    if (dataVersion(db) != then.dataVersion)
        return false;
    for (size_t k = 0; k < m_writes.size(); ++k) {
        if ((mask & (1u << k)) && m_writes[k] != then.writes[k])
            return false;
    }
    return true;
}

} // namespace r10::hostdb::ext
