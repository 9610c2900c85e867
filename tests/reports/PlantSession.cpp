/*
 * Writes a generated plant and opens a session on a test database. Both functions take the account
 * and its secrets from CorpusFixture.h, so openPlantSession can log on to this plant or to the
 * hand-made one.
 */
#include "PlantSession.h"

#include "CorpusFixture.h"
#include "gen/DemoGenerator.h"

#include <QFile>

namespace corpus {

void writeDemoPlant(const QString &path, quint64 seed, int headPerDay, const QDate &lastDate)
{
    r10::hostdb::DemoOptions options;
    options.seed = seed;
    options.headPerDay = headPerDay;
    options.lastDate = lastDate;
    options.credentials = {kUser, kPassword, kRolePassword};
    r10::hostdb::generateDemoDatabase(path, options);
}

std::unique_ptr<r10::session::TGlobal_Library> openPlantSession(const QTemporaryDir &dir,
                                                                const QString &database)
{
    // Both variables are set before the session is built and stay until Open has returned, so
    // either step can read them.
    qputenv("R10_SETTINGS", QFile::encodeName(dir.filePath(QStringLiteral("absent.ini"))));
    qputenv("R10_ROLE_PASSWORD", kRolePassword.toUtf8());
    auto session = std::make_unique<r10::session::TGlobal_Library>(nullptr);
    auto &p = session->DBXConnection->Params();
    p.SetValue(QStringLiteral("Database"), database);
    p.SetValue(QStringLiteral("User_Name"), kUser);
    p.SetValue(QStringLiteral("Password"), kPassword);
    p.SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    session->DBXConnection->Open();
    qunsetenv("R10_ROLE_PASSWORD");
    qunsetenv("R10_SETTINGS");
    return session;
}

} // namespace corpus
