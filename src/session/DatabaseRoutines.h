#pragma once

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace r10::data {
class Connection;
}

namespace r10::session {

// Small database tasks on the main connection (Global_Library's DBXConnection). Each runs a
// short-lived query that is released on every path. The overloads taking a connection are
// the same routines on another connection.

// The current company's logo (a BMP in VELTO_FIS.EMPRESA.LOGOTIPO), or nothing: a missing
// row, a null logo, an unreadable image and every database error all give nothing.
std::optional<QImage> GetLogotipo();
std::optional<QImage> GetLogotipo(data::Connection *connection);

// The statement GetLogotipo runs.
QStringList GetLogotipoStatement();

// The database server's clock (local wall-clock time, one-second resolution). Raises.
QDateTime GetDataServidor();
QDateTime GetDataServidor(data::Connection &connection);

// Empties one key of VELTO.CLAUSULA_IN; a key without rows is no error. Raises.
void DeleteClausulaIn(int Chave);
void DeleteClausulaIn(data::Connection &connection, int Chave);

// Adds one member to a key: numbers (short, int, float, double, unsigned char) go to NUMERO,
// dates and date-times to DATA, text (QString, or 8-bit QByteArray in the system code page)
// to CARACTER. Any other kind raises "Tipo de dado inválido!" before anything is sent.
void InsertClausulaIn(int Chave, const QVariant &Dados);
void InsertClausulaIn(data::Connection &connection, int Chave, const QVariant &Dados);

} // namespace r10::session
