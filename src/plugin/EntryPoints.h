#pragma once

// The library's load, unload and the bodies of its four exports, without any Qt type, so the
// per-platform export layers (ExportsElf.cpp, ExportsWin32.cpp) depend on nothing else.
namespace r10::plugin {

// Field maps, the application object, the deferred units, Global_Library, the two lookup
// dialogs and the short date format, in that order. Nothing connects.
void LibraryLoad();
// Frees the field maps and the application object with every window it still owns.
void LibraryUnload();
bool LibraryLoaded();
// Whether the process had no Qt application and the library made its own.
bool LibraryOwnsQtApplication();

// Takes over the connection text (8-bit, system code page) and opens the main connection.
void DBSyncXE(const char *connectionText);
// Makes that company current in the database session.
void SetEmpresa(double codigo_empresa);
// Opens a new report window; modal: checks the clocks first and returns when it closes.
void Ex_F_RMapaRegistroPHV6(bool modal);
// Frees the dialogs and the session module and runs the deferred finalisation.
void LibExit();

} // namespace r10::plugin
