#include "Command.h"
#include "PluginLibrary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>
#include <dlfcn.h>
#include <exception>

// r10host --server S --user U [--password P] [--company N] check: the installation check. The
// plug-in opens the session as it always does, then runs every statement of the product once
// with harmless values and prints one line per statement. Exit 0 when the server took them
// all, 1 otherwise. Nothing is written: the check rolls its key-table rows back.
namespace r10::host {

namespace {

using CheckLineFn = void (*)(const char *, void *);
using CheckFn = int (*)(CheckLineFn, void *);

QString companyText(double company)
{
    return QString::number(company, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The export of the plug-in that PluginLibrary has already loaded from that path.
CheckFn checkExport(const QString &path)
{
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        throw std::runtime_error("the plug-in is not loaded: " + path.toStdString());
    auto fn = reinterpret_cast<CheckFn>(dlsym(handle, "Ex_Verifica_RMapaRegistroPHV6"));
    dlclose(handle); // only drops the reference taken just now
    if (!fn)
        throw std::runtime_error("the plug-in has no check export Ex_Verifica_RMapaRegistroPHV6");
    return fn;
}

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
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("SERVER NAME"),
                                    QStringLiteral("S"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("USER NAME"), QStringLiteral("U"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("PASSWORD (else R10_DB_PASSWORD)"), QStringLiteral("P"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("DEFAULT COMPANY"),
                                     QStringLiteral("N"));
    const QCommandLineOption plugin(QStringLiteral("plugin"), QStringLiteral("the plug-in library"),
                                    QStringLiteral("PATH"));
    p.addOptions({server, user, password, company, plugin});
    p.addPositionalArgument(QStringLiteral("check"), QStringLiteral("the word check"));
    if (!p.parse(QStringList{QStringLiteral("r10host")} + args)) {
        err << "r10host: " << p.errorText() << '\n';
        return 2;
    }
    if (p.positionalArguments() != QStringList{QStringLiteral("check")} || !p.isSet(server)) {
        err << "r10host: check needs --server and --user\n";
        return 2;
    }
    bool companyOk = true;
    const double companyCode = p.isSet(company) ? p.value(company).toDouble(&companyOk) : 0;
    if (!companyOk) {
        err << "r10host: --company takes a number\n";
        return 2;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char arg0[] = "r10host";
    char *argv[] = {arg0, nullptr};
    QApplication app(argc, argv);

    int rc = 1;
    try {
        const QString path = p.isSet(plugin) ? p.value(plugin) : PluginLibrary::DefaultPath();
        PluginLibrary library(path);
        try {
            library.DBSyncXE(connectionText(p.value(server), p.value(user),
                                            p.isSet(password) ? p.value(password)
                                                              : qEnvironmentVariable("R10_DB_PASSWORD"),
                                            p.isSet(company) ? companyText(companyCode) : QString()));
            out << "r10host: session open on " << p.value(server) << '\n';
            out.flush();
            rc = checkExport(path)(&printLine, &out);
            out << (rc == 0 ? "r10host: check passed\n" : "");
            if (rc != 0)
                err << "r10host: check failed: the server refused a statement (lines marked FAILED)\n";
        } catch (const std::exception &e) {
            err << "r10host: " << QString::fromUtf8(e.what()) << '\n';
            rc = 1;
        }
    } catch (const std::exception &e) {
        err << "r10host: " << QString::fromUtf8(e.what()) << '\n';
        rc = 1;
    }
    return rc;
}

const CommandRegistration registration{
    "check", {"--server S --user U [--password P] [--company N] check [--plugin PATH]", checkRun}};

} // namespace

} // namespace r10::host
