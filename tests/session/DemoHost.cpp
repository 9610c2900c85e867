/*
 * Builds one SQLite demo database per suite in a temporary folder and gives tests two ways in:
 * execRaw opens the file directly, while configure and scalar work through a data-layer
 * connection. The path comes from s_dir, so databasePath is usable only between SetUpTestSuite and
 * TearDownTestSuite. Tests of a suite share the file, so what one changes stays for the next;
 * SetUp resets just the clock offset and the role password.
 */
#include "DemoHost.h"

#include "data/Query.h"
#include "gen/DemoGenerator.h"
#include "gen/SqliteUtil.h"

std::unique_ptr<QTemporaryDir> DemoHostTest::s_dir;

void DemoHostTest::SetUpTestSuite()
{
    s_dir = std::make_unique<QTemporaryDir>();
    r10::hostdb::DemoOptions options;
    options.headPerDay = 20;
    options.lastDate = QDate(2025, 1, 23);
    options.credentials = {QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                           QString::fromLatin1(kRolePassword)};
    r10::hostdb::generateDemoDatabase(databasePath(), options);
}

void DemoHostTest::TearDownTestSuite()
{
    // Destroying the QTemporaryDir deletes the folder with the database in it.
    s_dir.reset();
}

void DemoHostTest::SetUp()
{
    m_env.set("R10_ROLE_PASSWORD", kRolePassword);
    setServerClockOffset(0);
}

QString DemoHostTest::databasePath()
{
    return s_dir->filePath(QStringLiteral("host.db"));
}

void DemoHostTest::execRaw(const QString &sql)
{
    r10::hostdb::SqliteDb db = r10::hostdb::openDatabase(databasePath(), SQLITE_OPEN_READWRITE);
    r10::hostdb::exec(db.get(), sql);
}

void DemoHostTest::setServerClockOffset(qint64 seconds)
{
    execRaw(QStringLiteral("INSERT OR REPLACE INTO \"SYS.HOST_SETTING\" (NAME, VALUE) "
                           "VALUES ('SYSDATE_OFFSET_SECONDS', '%1')")
                .arg(seconds));
}

void DemoHostTest::configure(r10::data::Connection &c, const char *company)
{
    c.Params().SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + databasePath());
    c.Params().SetValue(QStringLiteral("User_Name"), QString::fromLatin1(kUser));
    c.Params().SetValue(QStringLiteral("Password"), QString::fromLatin1(kPassword));
    // Removing the entry matters for a connection that was configured with a company before.
    if (company)
        c.Params().SetValue(QStringLiteral("DEFAULT COMPANY"), QString::fromUtf8(company));
    else
        c.Params().Remove(QStringLiteral("DEFAULT COMPANY"));
}

QVariant DemoHostTest::scalar(r10::data::Connection &c, const QString &sql)
{
    r10::data::Query q(&c);
    q.SetText(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}
