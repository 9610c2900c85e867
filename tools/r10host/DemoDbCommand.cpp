/*
 * Implements the demo-db command, which writes a demo host database to the one path given. The
 * options are parsed and checked first, then the dates are tested against the range the report
 * accepts, then the credentials are resolved, and the generator runs last, so input refused by an
 * earlier step never reaches it. Bad usage returns 2, a refused date or an Error returns 1, and
 * success returns 0.
 */
#include "Command.h"
#include "errors/Errors.h"
#include "gen/DemoGenerator.h"
#include "reports/R10DataAbate.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace r10::host {

namespace {

int demoDb(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("database file to create or replace"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption head(QStringLiteral("head"), QStringLiteral("head slaughtered per day"),
                                  QStringLiteral("N"), QStringLiteral("1200"));
    const QCommandLineOption date(QStringLiteral("date"),
                                  QStringLiteral("last slaughter date (default: today)"),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("database user"),
                                  QStringLiteral("U"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("that user's password"),
                                      QStringLiteral("P"));
    const QCommandLineOption rolePassword(QStringLiteral("role-password"),
                                          QStringLiteral("password of the role VELTO_USER"),
                                          QStringLiteral("R"));
    p.addOptions({seed, head, date, user, password, rolePassword});
    // parse() takes the first entry for the program name, and args starts after the command's
    // name, so one is put in front; without it the first real argument would be swallowed. Unlike
    // process(), parse() returns on an error instead of ending the program.
    if (!p.parse(QStringList{QStringLiteral("r10host")} + args)) {
        err << "r10host demo-db: " << p.errorText() << '\n';
        return 2;
    }
    if (p.positionalArguments().size() != 1) {
        err << "r10host demo-db: give exactly one PATH\n";
        return 2;
    }

    bool seedOk = false, headOk = false;
    hostdb::DemoOptions options;
    options.seed = p.value(seed).toULongLong(&seedOk);
    options.headPerDay = p.value(head).toInt(&headOk);
    // Text that does not fit the pattern, or a day that does not exist such as 2023-02-30, gives
    // an invalid QDate, which the check below turns into a usage error.
    options.lastDate =
        p.isSet(date) ? QDate::fromString(p.value(date), QStringLiteral("yyyy-MM-dd")) : QDate::currentDate();
    if (!seedOk || !headOk || !options.lastDate.isValid()) {
        err << "r10host demo-db: --seed and --head take whole numbers, --date YYYY-MM-DD\n";
        return 2;
    }
    // Every day the database holds must be one the report can be run for.
    for (const QDate &day : {options.lastDate.addDays(-hostdb::demo::kDaysWithoutOpenings), options.lastDate})
        if (!reports::DataAbateAceita(day)) {
            // The loop tests the two ends of the span, the earliest day and the last one; the days
            // between follow because the accepted dates form an interval. The arguments were well
            // formed, so this returns 1 and not 2.
            err << "r10host demo-db: Data do Abate " << day.toString(QStringLiteral("dd/MM/yyyy"))
                << " fora do intervalo aceito: " << reports::FaixaDataAbate() << ".\n";
            return 1;
        }
    try {
        // Options not given arrive here as empty strings. This stays inside the try and ahead of
        // the generator, so an Error about the credentials ends the run before
        // generateDemoDatabase() is called.
        options.credentials =
            hostdb::resolveDemoCredentials({p.value(user), p.value(password), p.value(rolePassword)});
        const QString path = p.positionalArguments().front();
        hostdb::generateDemoDatabase(path, options);
        out << "Demo host database written to " << path << " (seed " << options.seed << ", "
            << options.headPerDay << " head per day, last slaughter date "
            << options.lastDate.toString(QStringLiteral("dd/MM/yyyy")) << ", user "
            << options.credentials.user.toUpper() << ")\n";
        return 0;
    } catch (const Error &e) {
        err << "r10host demo-db: " << e.message() << '\n';
        return 1;
    }
}

// Runs during static initialisation and puts demoDb into the commands() map. The map keeps the
// first entry for a name, so a second command called demo-db would be ignored silently.
const CommandRegistration registration{
    "demo-db",
    {"PATH [--seed N] [--head N] [--date YYYY-MM-DD] [--user U --password P --role-password R]", demoDb}};

} // namespace

} // namespace r10::host
