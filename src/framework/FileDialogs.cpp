/*
 * Routes save dialogs through one replaceable service, with Qt's own as the fallback.
 */
#include "framework/FileDialogs.h"

#include <QFileDialog>

namespace r10::framework {

namespace {

SaveFileService *g_service = nullptr;

} // namespace

QString QtSaveFileService::saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                        const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// The choice is made on each call, so a reference kept from earlier misses a later
// setSaveFileService().
SaveFileService &saveFiles()
{
    static QtSaveFileService qt;
    return g_service ? *g_service : qt;
}

// Hand the returned value back, null included, to restore the earlier state.
SaveFileService *setSaveFileService(SaveFileService *service)
{
    SaveFileService *previous = g_service;
    g_service = service;
    return previous;
}

} // namespace r10::framework
