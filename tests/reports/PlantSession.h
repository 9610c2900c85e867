#pragma once

#include "session/GlobalLibrary.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace corpus {

// A generated demo plant at path for the test accounts, its last slaughter day lastDate.
void writeDemoPlant(const QString &path, quint64 seed, int headPerDay, const QDate &lastDate);

// The plug-in's session on the test database that the connection names database ("sqlite:"
// and a path), opened as the product opens it, by the test user with company 1. While it
// opens, the settings file is one that dir does not hold and the role password is in the
// environment; neither is left there.
std::unique_ptr<r10::session::TGlobal_Library> openPlantSession(const QTemporaryDir &dir,
                                                                const QString &database);

} // namespace corpus
