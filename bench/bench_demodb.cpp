// Prints how long the demo host database takes to generate at the typical and the stress
// scale. A figure to watch, not a pass/fail check.
#include "gen/DemoGenerator.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_demodb: no temporary folder\n");
        return 1;
    }
    r10::hostdb::DemoOptions options;
    options.lastDate = QDate(2026, 12, 15);
    // Throwaway credentials for a file deleted at exit; hashing them is part of what is timed.
    options.credentials = {QStringLiteral("bench"), QStringLiteral("bench-only"),
                           QStringLiteral("bench-role")};
    for (const int head : {1200, 10000}) {
        options.headPerDay = head;
        const QString path = dir.filePath(QStringLiteral("demo-%1.db").arg(head));
        QElapsedTimer timer;
        timer.start();
        r10::hostdb::generateDemoDatabase(path, options);
        const qint64 ms = timer.elapsed();
        std::printf("demo-db %5d head/day: %6lld ms, %7.1f MiB\n", head, static_cast<long long>(ms),
                    static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0));
    }
    return 0;
}
