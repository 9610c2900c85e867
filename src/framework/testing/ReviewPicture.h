#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace r10::framework::testing {

// Saves what the widget shows as <name>.png in the test's picture folder under the build tree,
// for a person to review; returns the file written, or an empty string when it could not be.
inline QString saveReviewPicture(QWidget *widget, const QString &name)
{
#ifdef R10_TEST_OUTPUT_DIR
    const QString folder = QStringLiteral(R10_TEST_OUTPUT_DIR);
#else
    const QString folder = QDir::currentPath() + QStringLiteral("/pictures");
#endif
    if (!QDir().mkpath(folder))
        return {};
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(file) ? file : QString();
}

} // namespace r10::framework::testing
