// Prints how long the host's logon takes to refuse a user it does not know and a known user
// with a wrong password (medians). The two must be alike, or the time tells which users exist.
#include "data/embedded/EmbeddedEngine.h"
#include "gen/HostAccounts.h"
#include "gen/Schema.h"
#include "gen/SqliteUtil.h"
#include "sqladapter/EmbeddedProtocol.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Microseconds of one refused logon on an open session.
double refusedLogon(sqlite3 *db, const char *user)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"SYS.LOGON\"(?1, 'wrong')", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, user, -1, SQLITE_STATIC);
    QElapsedTimer timer;
    timer.start();
    const int rc = sqlite3_step(stmt);
    const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW)
        std::fprintf(stderr, "bench_logon: the wrong password was accepted\n");
    return us;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_logon: no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("host.db"));
    r10::hostdb::SqliteDb db = r10::hostdb::openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    r10::hostdb::createHostSchema(db.get());
    r10::hostdb::addHostUser(db.get(), QStringLiteral("bench"), QStringLiteral("bench-only"));
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    const QByteArray extension = r10::data::embedded::EmbeddedEngine::defaultExtensionPath().toUtf8();
    char *error = nullptr;
    if (sqlite3_load_extension(db.get(), extension.constData(), r10::data::embedded::kExtensionEntry,
                               &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_logon: cannot load %s: %s\n", extension.constData(), error ? error : "");
        sqlite3_free(error);
        return 1;
    }
    // Interleaved, so that a busy machine weighs on both alike.
    constexpr int kRounds = 300;
    std::vector<double> known, unknown;
    for (int i = 0; i < kRounds; ++i) {
        known.push_back(refusedLogon(db.get(), "bench"));
        unknown.push_back(refusedLogon(db.get(), "nobody"));
    }
    std::printf("refused logon, known user, wrong password: %8.0f us\n", median(known));
    std::printf("refused logon, unknown user:               %8.0f us\n", median(unknown));
    std::printf("unknown / known: %.2f\n", median(unknown) / median(known));
    return 0;
}
