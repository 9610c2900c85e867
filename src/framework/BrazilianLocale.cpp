/*
 * Makes Brazilian Portuguese the default for QLocale objects created afterwards, then loads and
 * installs Qt's matching catalogue from the first folder that has it.
 */
#include "framework/BrazilianLocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace r10::framework {

std::unique_ptr<QTranslator> installBrazilianLocale()
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Comes before the application check, so the default locale is set even when null is returned.
    QLocale::setDefault(brazil);
    if (!QCoreApplication::instance())
        return nullptr;
    auto catalogue = std::make_unique<QTranslator>();
    // Qt's own folder first; a deployed copy keeps the catalogue beside the program.
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString &folder : folders)
        if (catalogue->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            // The application does not own the translator, and destroying it uninstalls it, so the
            // caller must hold on to the result.
            QCoreApplication::installTranslator(catalogue.get());
            return catalogue;
        }
    return nullptr;
}

} // namespace r10::framework
