#pragma once

#include <QApplication>
#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QCommandLineParser;
class QTextStream;

// What every run of the plug-in starts with (the window, the headless report, the statement
// check): the connection options, the host's application object, the loaded library, and one
// way of ending the run on an error.
namespace r10::host {

class PluginLibrary;

// The values of the connection text (--server, --user, --password, --company) and where the
// library is (--plugin). A command adds them to its parser beside its own options.
struct SessionOptions
{
    SessionOptions(const QString &companyHelp, const QString &pluginHelp);

    const QCommandLineOption server, user, password, company, plugin;

    // The company given as the plug-in's number, 0 when none; *ok is false when it is not a number.
    double companyCode(const QCommandLineParser &p, bool *ok) const;
    // The same into *code; false, with the complaint printed, when it is not a number.
    bool readCompany(const QCommandLineParser &p, QTextStream &err, double *code) const;
    // The text a host passes to DBSyncXE; without --password, R10_DB_PASSWORD's. Throws
    // std::invalid_argument for a value that is not one line.
    QString connectionText(const QCommandLineParser &p, double companyCode) const;
    // --plugin, else the plug-in's own place.
    QString pluginPath(const QCommandLineParser &p) const;
};

// Parses a command's arguments (those after the program name); false, with the parser's
// complaint printed, when they do not parse.
bool parseArguments(QCommandLineParser &p, const QStringList &args, QTextStream &err);

// The host's own application object, which the plug-in reuses. A headless run draws on the
// offscreen platform when there is no display and nobody chose a platform.
class HostApplication
{
public:
    enum Use
    {
        Windows,
        Headless
    };
    explicit HostApplication(Use use);
    HostApplication(const HostApplication &) = delete;
    HostApplication &operator=(const HostApplication &) = delete;

    QApplication &app() { return m_app; }

private:
    struct Platform
    {
        explicit Platform(Use use);
    };
    Platform m_platform; // chosen before the application object exists
    int m_argc = 1;
    char m_arg0[8] = "r10host";
    char *m_argv[2] = {m_arg0, nullptr};
    QApplication m_app;
};

// Prints an error that ends the run, "r10host: <message>"; returns the run's exit code, 1.
int failed(QTextStream &err, const std::exception &e);

// Loads the plug-in from path and runs body with it; the exit code is body's. An error, in the
// loading or out of body, ends the run as failed() does. Leaving calls LibExit and unloads the
// plug-in, after an error too.
int runWithPlugin(const QString &path, QTextStream &err, const std::function<int(PluginLibrary &)> &body);

} // namespace r10::host
