#pragma once

#include <QDateTime>
#include <functional>

namespace r10::lookup {
class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
} // namespace r10::lookup

namespace r10::plugin {

// What the library does when it is loaded and unloaded, and the bodies of its four exports.
// The exports raise r10::Error (and its kinds) to the host unchanged.

// Field maps, the application object, the deferred units, Global_Library, the two lookup
// dialogs and the short date format, in that order. Nothing connects.
void LibraryLoad();
// Frees the field maps and the application object with every window it still owns.
void LibraryUnload();
bool LibraryLoaded();

// Takes over the connection text (8-bit, system code page) and opens the main connection.
void DBSyncXE(const char *connectionText);
// Makes that company current in the database session.
void SetEmpresa(double codigo_empresa);
// Opens a new report window; modal: checks the clocks first and returns when it closes.
void Ex_F_RMapaRegistroPHV6(bool modal);
// Frees the dialogs and the session module and runs the deferred finalisation.
void LibExit();

// The local clock the report request compares the server's with; empty: the system clock.
void SetLocalClock(std::function<QDateTime()> clock);

// The library-wide lookup dialogs, created at load and freed by LibExit.
extern lookup::TF_PesquisaGlobal7 *F_PesquisaGlobal7;
extern lookup::TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report;

} // namespace r10::plugin
