#include "Command.h"
#include "HeapPolicy.h"

#include <QTextStream>

namespace r10::host {

std::map<QString, Command> &commands()
{
    static std::map<QString, Command> all;
    return all;
}

} // namespace r10::host

namespace {

int usage(QTextStream &out)
{
    out << "Usage:\n";
    for (const auto &[name, command] : r10::host::commands())
        out << "  r10host " << name << ' ' << command.usage << '\n';
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    r10::host::keepFreedMemoryForReuse();
    QTextStream err(stderr);
    if (argc < 2)
        return usage(err);
    const QString name = QString::fromLocal8Bit(argv[1]);
    if (name == u"--help" || name == u"-h" || name == u"help") {
        QTextStream out(stdout);
        usage(out);
        return 0;
    }
    // A plug-in run starts with its connection options: r10host --server S ... window
    const bool pluginRun = name.startsWith(u"--");
    // ... and the headless report and the statement check are plug-in runs with their own
    // command word ("report", "check").
    QString runCommand = pluginRun ? QStringLiteral("plugin") : name;
    for (int i = 1; pluginRun && i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (word == u"report" || word == u"check")
            runCommand = word;
    }
    const auto found = r10::host::commands().find(runCommand);
    if (found == r10::host::commands().end()) {
        err << "r10host: unknown command '" << name << "'\n";
        return usage(err);
    }
    QStringList args;
    for (int i = pluginRun ? 1 : 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return found->second.run(args);
}
