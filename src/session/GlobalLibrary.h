#pragma once

#include "data/Connection.h"

#include <QObject>
#include <QString>
#include <vector>

namespace r10::session {

class LogWriter;

// The session module: holds the library's one working connection, prepares every new
// database session on it (role, national-language settings, company) and writes the log.
// Never shown; a plain QObject owned by the library's application object.
class TGlobal_Library : public QObject
{
    Q_OBJECT
public:
    explicit TGlobal_Library(QObject *owner);
    ~TGlobal_Library() override;

    // Declaration order is creation order: the second connection first, as designed.
    data::Connection *SQLconectionThreads;
    data::Connection *DBXConnection;

    bool ePDVOFFLine() const { return FePDVOFFLine; }
    void SetePDVOFFLine(bool value) { FePDVOFFLine = value; }

    // Makes that company current in the session of DBXConnection.
    void SetEmpresa(double codigo_empresa);
    // Appends msg to the daily log file named after Nome in LogPDV beside the host executable.
    void SaveLog(const QString &msg, const QString &Nome);

    // Handlers, bound to the connections' events by the constructor.
    void FormCreate(QObject *Sender);
    void DBXConnectionAfterConnect(data::Connection &Sender);
    void SQLconectionThreadsBeforeConnect(data::Connection &Sender);
    // The same set-up on the second connection; bound to no event, as designed.
    void SQLconectionThreadsAfterConnect(data::Connection &Sender);

private:
    bool FePDVOFFLine = false;
};

// The library-wide instance, created first at load and freed by LibExit; null outside.
extern TGlobal_Library *Global_Library;

// The statement both the company operation and the session set-up run.
inline constexpr auto kSetEmpresaStatement = "BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;";

// One statement of the session set-up; the company one binds :empresa from the
// connection's "DEFAULT COMPANY".
struct SessionSetUpStep
{
    QString statement;
    bool bindsCompany;
};

// Role, national-language settings, company: each its own statement, in this order. Raises
// r10::Error when the role password is not configured or is not a plain password (letters,
// digits, _ $ #), since it has to go into the statement text.
std::vector<SessionSetUpStep> SessionSetUpSteps(const QString &rolePassword);
// Runs the steps in order on one short-lived query; the first error stops the rest.
void RunSessionSetUp(data::Connection &connection, const std::vector<SessionSetUpStep> &steps);

// "DEFAULT COMPANY" as the session set-up reads it: a number in the library's number
// format, anything else (empty, letters) 0.
double CompanyFromText(const QString &text);

} // namespace r10::session
