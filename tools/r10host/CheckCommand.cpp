#include "Command.h"
#include "PluginLibrary.h"
#include "PluginRun.h"

#include <QCommandLineParser>
#include <QTextStream>

// r10host --server S --user U [--password P] [--company N] check [--verbose]: the installation
// check. The plug-in opens the session as it always does, then runs every statement of the
// product once with harmless values and prints one line per statement; after a FAILED line,
// the objects the statement names (and, with --verbose, the statement). When the session does
// not open, the plug-in runs its set-up step by step to name the step that fails. Exit 0 when
// the server took them all, 1 otherwise. Nothing is written: the check rolls its key-table
// rows back.
namespace r10::host {

namespace {

using CheckLineFn = void (*)(const char *, void *);
using CheckFn = int (*)(CheckLineFn, void *);

struct Printer
{
    QTextStream &out;
    bool verbose;
    QString failedStep; // the first session set-up step that failed
};

void printLine(const char *line, void *context)
{
    static const QLatin1String statement("        statement: ");
    static const QLatin1String step("        session set-up failed at the step: ");
    auto *printer = static_cast<Printer *>(context);
    const QString text = QString::fromUtf8(line);
    if (text.startsWith(statement) && !printer->verbose)
        return;
    if (text.startsWith(step) && printer->failedStep.isEmpty())
        printer->failedStep = text.mid(step.size());
    printer->out << text << '\n';
    printer->out.flush();
}

int checkRun(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    QCommandLineParser p;
    const SessionOptions session(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("the plug-in library"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("After a FAILED line, print the statement too."));
    p.addOptions({session.server, session.user, session.password, session.company, session.plugin, verbose});
    p.addPositionalArgument(QStringLiteral("check"), QStringLiteral("the word check"));
    if (!parseArguments(p, args, err))
        return 2;
    if (p.positionalArguments() != QStringList{QStringLiteral("check")} || !p.isSet(session.server)) {
        err << "r10host: check needs --server and --user\n";
        return 2;
    }
    double companyCode = 0;
    if (!session.readCompany(p, err, &companyCode))
        return 2;

    HostApplication host(HostApplication::Headless);
    return runWithPlugin(session.pluginPath(p), err, [&](PluginLibrary &library) {
        const auto check = library.extraExport<CheckFn>("Ex_Verifica_RMapaRegistroPHV6", "check");
        Printer printer{out, p.isSet(verbose), {}};
        const auto setUpFailure = [&] {
            if (!printer.failedStep.isEmpty())
                err << "r10host: check failed: the session set-up failed at the step: " << printer.failedStep
                    << '\n';
        };
        const QString connectionText = session.connectionText(p, companyCode);
        try {
            library.DBSyncXE(connectionText);
        } catch (const std::exception &e) {
            failed(err, e);
            err.flush();
            out << "r10host: the session did not open; its set-up, step by step:\n";
            out.flush();
            check(&printLine, &printer);
            setUpFailure();
            return 1;
        }
        out << "r10host: session open on " << p.value(session.server) << '\n';
        out.flush();
        const int rc = check(&printLine, &printer);
        out << (rc == 0 ? "r10host: check passed\n" : "");
        if (rc != 0 && printer.failedStep.isEmpty())
            err << "r10host: check failed: the server refused a statement (lines marked FAILED)\n";
        setUpFailure();
        return rc;
    });
}

const CommandRegistration registration{
    "check",
    {"--server S --user U [--password P] [--company N] check [--verbose] [--plugin PATH]", checkRun}};

} // namespace

} // namespace r10::host
