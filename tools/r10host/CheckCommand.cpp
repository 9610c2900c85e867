#include "Command.h"
#include "PluginLibrary.h"
#include "PluginRun.h"

#include <QCommandLineParser>
#include <QTextStream>

// r10host --server S --user U [--password P] [--company N] check: the installation check. The
// plug-in opens the session as it always does, then runs every statement of the product once
// with harmless values and prints one line per statement. Exit 0 when the server took them
// all, 1 otherwise. Nothing is written: the check rolls its key-table rows back.
namespace r10::host {

namespace {

using CheckLineFn = void (*)(const char *, void *);
using CheckFn = int (*)(CheckLineFn, void *);

void printLine(const char *line, void *context)
{
    auto *out = static_cast<QTextStream *>(context);
    *out << QString::fromUtf8(line) << '\n';
    out->flush();
}

int checkRun(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    QCommandLineParser p;
    const SessionOptions session(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("the plug-in library"));
    p.addOptions({session.server, session.user, session.password, session.company, session.plugin});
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
        library.DBSyncXE(session.connectionText(p, companyCode));
        out << "r10host: session open on " << p.value(session.server) << '\n';
        out.flush();
        const int rc =
            library.extraExport<CheckFn>("Ex_Verifica_RMapaRegistroPHV6", "check")(&printLine, &out);
        out << (rc == 0 ? "r10host: check passed\n" : "");
        if (rc != 0)
            err << "r10host: check failed: the server refused a statement (lines marked FAILED)\n";
        return rc;
    });
}

const CommandRegistration registration{
    "check", {"--server S --user U [--password P] [--company N] check [--plugin PATH]", checkRun}};

} // namespace

} // namespace r10::host
