#pragma once

#include <QStringList>
#include <map>

namespace r10::host {

// A subcommand of r10host. Each lives in its own file and registers itself with a
// file-scope CommandRegistration, so adding one touches no other file.
struct Command
{
    const char *usage;                   // one line, after the program name
    int (*run)(const QStringList &args); // args after the command's name; returns the exit code
};

std::map<QString, Command> &commands();

struct CommandRegistration
{
    CommandRegistration(const char *name, Command command)
    {
        commands().emplace(QString::fromLatin1(name), command);
    }
};

} // namespace r10::host
