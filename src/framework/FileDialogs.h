#pragma once

#include <QString>

class QWidget;

namespace r10::framework {

// The file dialogs the library shows go through here, so tests can answer them as they answer
// message boxes.
class SaveFileService
{
public:
    virtual ~SaveFileService() = default;
    // The file the user chose to write, or an empty text when the dialog was cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filter) = 0;
};

// QFileDialog's own save dialog, which asks before replacing a file.
class QtSaveFileService : public SaveFileService
{
public:
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override;
};

// The service in use: the one installed last, or a QtSaveFileService.
SaveFileService &saveFiles();

// Installs a service (not owned; it must outlive its installation) and returns the previous
// one; nullptr goes back to the QtSaveFileService.
SaveFileService *setSaveFileService(SaveFileService *service);

} // namespace r10::framework
