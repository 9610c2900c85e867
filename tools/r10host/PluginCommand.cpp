/*
 * Runs the plug-in's exports in the order a session needs: the connection text goes in first, then
 * the company, then the report window if asked for. The text comes from a file or from the session
 * options, and is ready before the plug-in is used. For unattended runs, a timer set before the
 * window opens grabs and closes it from inside the event loop, and passes a failure back through a
 * string, as the window call is still running at that moment.
 */
#include "Command.h"
#include "PluginLibrary.h"
#include "PluginRun.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <stdexcept>

// Drives the plug-in as a host does: r10host --server S --user U --password P [--company N]
// [connect | window [--modeless]]. Errors out of an export end the run with their message.
namespace r10::host {

namespace {

// Must equal the objectName the plug-in gives its report window. With another name the scheduled
// close would not find the window, and a modeless run would end at the first tick of its watch
// timer.
const char *const kWindowName = "F_RMapaRegistroPHV6";

// A connection text is a few NAME=VALUE lines; anything longer is not one (or is /dev/zero).
constexpr qint64 kConnectionFileLimit = 64 * 1024;

// Returns the file's text or throws std::runtime_error naming the file. The order of the checks
// matters: size first, then a failed read, then an empty file, so that each gets its own message.
QString readConnectionFile(const QString &path)
{
    const std::string name = path.toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + name + ": " + file.errorString().toStdString());
    // Asking for one byte more than the limit tells a file of exactly 65,536 bytes, which is
    // accepted, from a longer one, without reading all of an endless device.
    const QByteArray bytes = file.read(kConnectionFileLimit + 1);
    if (bytes.size() > kConnectionFileLimit)
        throw std::runtime_error("the connection file " + name +
                                 " is larger than 64 KiB: a connection text is a few NAME=VALUE lines");
    // read() returns an empty array both at the end of the file and on failure; error() tells the
    // two apart.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        throw std::runtime_error("cannot read " + name + ": " + file.errorString().toStdString());
    // A file of blanks and line ends counts as empty too.
    if (bytes.trimmed().isEmpty())
        throw std::runtime_error("the connection file " + name + " is empty");
    // Plain Latin letters in UTF-16 carry a zero byte each, and a NUL would also cut the text
    // short where it is passed on as a C string.
    if (bytes.contains('\0'))
        throw std::runtime_error("the connection file " + name +
                                 " holds NUL bytes (UTF-16?): write it in the system's 8-bit code page");
    // The counterpart of toLocal8Bit() in PluginLibrary::DBSyncXE, so text in the system's code
    // page reaches the plug-in as it stood in the file.
    return QString::fromLocal8Bit(bytes);
}

// Visibility is part of the test because a closed Qt window is by default hidden, not deleted, and
// would still be listed among the top-level widgets.
QWidget *visibleReportWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(kWindowName))
            return w;
    return nullptr;
}

// Headless runs: after the delay, optionally grab the report window, then close whatever
// window is modal or the report windows themselves so the run can end.
void scheduleClose(int delayMs, const QString &grabPath, QString *grabError)
{
    // A negative delay, the default of --close-after, leaves the window to the user; --grab then
    // has no effect, since the picture is taken by the same timer.
    if (delayMs < 0)
        return;
    // Call this before the window is opened: a modal window blocks its caller, and the timer then
    // fires from the window's own event loop. The lambda keeps the pointer grabError, so that
    // string must still exist when the timer fires.
    QTimer::singleShot(delayMs, qApp, [grabPath, grabError] {
        // The picture comes before any closing, because a closed window is no longer visible and
        // would not be found.
        if (QWidget *w = visibleReportWindow(); w && !grabPath.isEmpty() && !w->grab().save(grabPath))
            *grabError = QStringLiteral("cannot write ") + grabPath;
        // A modal widget, which may be a message box over the report, is closed first, as it
        // blocks input to the others. If it was the report window itself, the loop below finds it
        // hidden and passes over it.
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(kWindowName))
                w->close();
    });
}

int pluginRun(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    QCommandLineParser p;
    const SessionOptions session(
        QStringLiteral("DEFAULT COMPANY, also set with SetEmpresa"),
        QStringLiteral("the plug-in library (default: R10_PLUGIN, else beside r10host)"));
    const QCommandLineOption connection(QStringLiteral("connection"),
                                        QStringLiteral("read the connection text from FILE"),
                                        QStringLiteral("FILE"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("open the window without waiting"));
    const QCommandLineOption closeAfter(QStringLiteral("close-after"),
                                        QStringLiteral("close the window after MS milliseconds"),
                                        QStringLiteral("MS"), QStringLiteral("-1"));
    const QCommandLineOption grab(QStringLiteral("grab"),
                                  QStringLiteral("save the window as PNG before closing"),
                                  QStringLiteral("PNG"));
    p.addOptions({session.server, session.user, session.password, session.company, connection, session.plugin,
                  modeless, closeAfter, grab});
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("connect (default) or window"));
    if (!parseArguments(p, args, err))
        return 2;
    const QStringList positional = p.positionalArguments();
    // With no positional argument the command is connect, which opens the session and shows no
    // window.
    const QString command = positional.value(0, QStringLiteral("connect"));
    if (positional.size() > 1 || (command != u"connect" && command != u"window")) {
        err << "r10host: the plug-in commands are 'connect' and 'window'\n";
        return 2;
    }
    // Both conversions are made before either is judged, so one message covers them: --close-after
    // 5s clears delayOk and ends in exit code 2.
    bool companyOk = true, delayOk = true;
    const double companyCode = session.companyCode(p, &companyOk);
    const int delayMs = p.value(closeAfter).toInt(&delayOk);
    if (!companyOk || !delayOk) {
        err << "r10host: --company and --close-after take numbers\n";
        return 2;
    }
    // The two flags are equal when both or neither are given; exactly one source of the connection
    // text must be named.
    if (p.isSet(connection) == p.isSet(session.server)) {
        err << "r10host: give either --connection FILE or --server with --user and --password\n";
        return 2;
    }

    HostApplication host(HostApplication::Windows);
    // Otherwise Qt could quit the event loop when the last window closes; the watch timer below
    // decides when a modeless run is over.
    QApplication::setQuitOnLastWindowClosed(false);

    QString text;
    try {
        // A file that cannot be used, or a value with a control character, ends the run here,
        // before runWithPlugin() is called.
        text = p.isSet(connection) ? readConnectionFile(p.value(connection))
                                   : session.connectionText(p, companyCode);
    } catch (const std::exception &e) {
        return failed(err, e);
    }
    return runWithPlugin(session.pluginPath(p), err, [&](PluginLibrary &library) {
        try {
            // With --connection the text comes from the file alone, so --company reaches the
            // plug-in just through SetEmpresa.
            library.DBSyncXE(text);
            if (p.isSet(session.company))
                library.SetEmpresa(companyCode);
            if (command == u"window") {
                QString grabError;
                scheduleClose(delayMs, p.value(grab), &grabError);
                if (p.isSet(modeless)) {
                    library.Ex_F_RMapaRegistroPHV6(false);
                    // Runs until the last report window has been closed (hidden).
                    QTimer watch;
                    // The window is polled because the modeless call hands back no object to
                    // connect to. The first look comes 100 ms after the start, by which time the
                    // window must be visible, or the loop ends at once.
                    QObject::connect(&watch, &QTimer::timeout, &host.app(), [] {
                        if (!visibleReportWindow())
                            QApplication::quit();
                    });
                    watch.start(100);
                    QApplication::exec();
                } else {
                    library.Ex_F_RMapaRegistroPHV6(true);
                }
                // The grab error is thrown here and not in the timer's lambda, because Qt does not
                // support exceptions passing through its event loop.
                if (!grabError.isEmpty())
                    throw std::runtime_error(grabError.toStdString());
            }
            out << "r10host: " << command << " done\n";
            return 0;
        } catch (const std::exception &e) {
            // Errors are caught inside the lambda, so the run ends with a message and an exit code
            // while runWithPlugin() returns normally.
            return failed(err, e);
        } catch (...) {
            err << "r10host: the plug-in raised an unknown error\n";
            return 1;
        }
    });
}

const CommandRegistration registration{
    "plugin",
    {"--server S --user U [--password P] [--company N] | --connection FILE  [connect | window "
     "[--modeless] [--close-after MS] [--grab PNG]] [--plugin PATH]",
     pluginRun}};

} // namespace

} // namespace r10::host
