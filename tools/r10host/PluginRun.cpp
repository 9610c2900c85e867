/*
 * Turns command-line options into the values a plug-in run needs, sets up the Qt application and
 * runs a body against the loaded library. Arguments are parsed first, since the option readers
 * query the parser. connectionText can throw, so it belongs inside the body given to
 * runWithPlugin, which turns exceptions derived from std::exception into a printed line and exit
 * code 1.
 */
#include "PluginRun.h"

#include "PluginLibrary.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace r10::host {

namespace {

// The company as the plug-in reads numbers: decimal comma, no thousands separator.
QString companyText(double company)
{
    // Fifteen significant digits without trailing zeros: 12 gives "12" and 1.5 gives "1,5".
    return QString::number(company, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

SessionOptions::SessionOptions(const QString &companyHelp, const QString &pluginHelp)
    : server(QStringLiteral("server"), QStringLiteral("SERVER NAME"), QStringLiteral("S")),
      user(QStringLiteral("user"), QStringLiteral("USER NAME"), QStringLiteral("U")),
      password(QStringLiteral("password"), QStringLiteral("PASSWORD (else R10_DB_PASSWORD)"),
               QStringLiteral("P")),
      company(QStringLiteral("company"), companyHelp, QStringLiteral("N")),
      plugin(QStringLiteral("plugin"), pluginHelp, QStringLiteral("PATH"))
{
}

double SessionOptions::companyCode(const QCommandLineParser &p, bool *ok) const
{
    *ok = true;
    return p.isSet(company) ? p.value(company).toDouble(ok) : 0;
}

bool SessionOptions::readCompany(const QCommandLineParser &p, QTextStream &err, double *code) const
{
    bool ok = true;
    *code = companyCode(p, &ok);
    if (!ok)
        err << "r10host: --company takes a number\n";
    return ok;
}

QString SessionOptions::connectionText(const QCommandLineParser &p, double companyCode) const
{
    // Qualified because the member of the same name hides the free function. An empty --password
    // still counts as set and keeps the environment variable out.
    return r10::host::connectionText(p.value(server), p.value(user),
                                     p.isSet(password) ? p.value(password)
                                                       : qEnvironmentVariable("R10_DB_PASSWORD"),
                                     p.isSet(company) ? companyText(companyCode) : QString());
}

QString SessionOptions::pluginPath(const QCommandLineParser &p) const
{
    return p.isSet(plugin) ? p.value(plugin) : PluginLibrary::DefaultPath();
}

bool parseArguments(QCommandLineParser &p, const QStringList &args, QTextStream &err)
{
    // parse() skips the first entry as the program name, so one is put in front of the arguments.
    if (p.parse(QStringList{QStringLiteral("r10host")} + args))
        return true;
    err << "r10host: " << p.errorText() << '\n';
    return false;
}

HostApplication::Platform::Platform(Use use)
{
    if (use == Headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Members initialise in declaration order: the platform variable is set before QApplication reads
// it, and m_argc and m_argv, which QApplication keeps referring to, outlive it.
HostApplication::HostApplication(Use use) : m_platform(use), m_app(m_argc, m_argv) {}

int failed(QTextStream &err, const std::exception &e)
{
    err << "r10host: " << QString::fromUtf8(e.what()) << '\n';
    return 1;
}

int runWithPlugin(const QString &path, QTextStream &err, const std::function<int(PluginLibrary &)> &body)
{
    try {
        PluginLibrary library(path);
        // Caught while the plug-in is still loaded: what() of an exception it threw is its code.
        try {
            return body(library);
        } catch (const std::exception &e) {
            return failed(err, e);
        }
    } catch (const std::exception &e) {
        return failed(err, e);
    }
}

} // namespace r10::host
