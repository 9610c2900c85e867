/*
 * Prints a summary of one SQLite database to standard output. Exit code 2 means a wrong argument
 * count, 1 a reported Error or failed output.
 */
#include "Command.h"
#include "errors/Errors.h"
#include "gen/DemoSummary.h"
#include "gen/SqliteUtil.h"

#include <QTextStream>
#include <cstdio>

namespace r10::host {

namespace {

int summary(const QStringList &args)
{
    QTextStream out(stdout), err(stderr);
    if (args.size() != 1) {
        err << "r10host summary: give exactly one PATH\n";
        return 2;
    }
    try {
        // Read-only and without CREATE: a mistyped path must not leave an empty database behind.
        hostdb::SqliteDb db = hostdb::openDatabase(args.front(), SQLITE_OPEN_READONLY);
        out << hostdb::summarizeHostDatabase(db.get());
        out.flush();
        // The text passes through two buffers, QTextStream's and stdio's. Both are flushed and
        // checked, so a full disk ends in 1 instead of 0.
        if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
            err << "r10host summary: cannot write to standard output\n";
            return 1;
        }
        return 0;
    } catch (const Error &e) {
        err << "r10host summary: " << e.message() << '\n';
        return 1;
    }
}

const CommandRegistration registration{"summary", {"PATH", summary}};

} // namespace

} // namespace r10::host
