/*
 * Owns the session's two database connections and prepares them around connecting. When
 * DBXConnection has connected, it runs the set-up steps in order: role, NLS settings, company.
 * SQLconectionThreads gets its parameters just before it connects, taken from the main connection
 * or, with FePDVOFFLine set, put together from fixed values, the settings and two of the main
 * connection's values. The main connection's parameters must therefore be filled in before either
 * one connects. With the same flag set, the set-up steps are skipped.
 */
#include "session/GlobalLibrary.h"

#include "data/Formatting.h"
#include "data/Query.h"
#include "data/RolePassword.h"
#include "errors/Errors.h"
#include "session/LogWriter.h"
#include "session/Settings.h"

namespace r10::session {

TGlobal_Library *Global_Library = nullptr;

namespace {

using data::FieldType;
using data::MapRule;
using data::SourceType;

// The name of a connection parameter, not of a company: its value holds the company code as text.
const char *const kDefaultCompany = "DEFAULT COMPANY";

// The three BCD rules cover ranges that meet without overlapping, 0 to 2, 3 to 4 and 5 to 8, so
// their order among themselves does not matter. A new rule should keep them apart.
std::vector<MapRule> mapRules()
{
    return {
        {SourceType::FmtBCD, 0, 38, 1, 38, FieldType::Double},
        {SourceType::BCD, 0, 2, 0, 0, FieldType::SByte},
        {SourceType::BCD, 3, 4, 0, 0, FieldType::Int16},
        {SourceType::BCD, 5, 8, 0, 0, FieldType::Int32},
        {SourceType::DateTime, std::nullopt, std::nullopt, std::nullopt, std::nullopt, FieldType::DateTime},
    };
}

// Runs the same statement as the last set-up step, so a later change of company works on the
// session just as connecting does.
void setEmpresa(data::Connection &connection, double codigo)
{
    data::Query query(&connection);
    query.SetText(QString::fromLatin1(kSetEmpresaStatement));
    query.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigo);
    query.ExecSQL();
}

void sessionSetUp(data::Connection &connection)
{
    // The whole list is built before any step runs, so a missing or refused password throws while
    // the session is still untouched.
    RunSessionSetUp(connection, SessionSetUpSteps(ReadSessionSettings().RolePassword));
}

} // namespace

std::vector<SessionSetUpStep> SessionSetUpSteps(const QString &rolePassword)
{
    if (rolePassword.isEmpty())
        throw Error(QStringLiteral("A senha do papel VELTO_USER não está configurada "
                                   "(RolePassword em [Session] de %1, ou R10_ROLE_PASSWORD).")
                        .arg(SettingsFilePath()));
    // The password becomes part of the SET ROLE text, as Oracle takes no bind variables there. Any
    // problem found therefore stops the set-up before that statement is built.
    if (const QString problem = data::rolePasswordProblem(rolePassword); !problem.isEmpty())
        throw Error(problem);
    // The steps run in this order. The role comes first because the later ones may need the rights
    // it brings. The flag marks a statement with an :empresa parameter to bind.
    return {
        {data::setRoleStatement(QStringLiteral("VELTO_USER"), rolePassword), false},
        {QStringLiteral("BEGIN VELTO.SET_NLS_PARAMETERS; END;"), false},
        {QString::fromLatin1(kSetEmpresaStatement), true},
    };
}

// One query serves all the steps. The parameter is looked up after SetText because it belongs to
// the new statement, and a step that throws keeps the remaining ones from running.
void RunSessionSetUp(data::Connection &connection, const std::vector<SessionSetUpStep> &steps)
{
    data::Query query(&connection);
    for (const SessionSetUpStep &step : steps) {
        query.SetText(step.statement);
        if (step.bindsCompany)
            query.ParamByName(QStringLiteral("empresa"))
                .SetAsFloat(CompanyFromText(connection.Params().Value(QString::fromLatin1(kDefaultCompany))));
        query.ExecSQL();
    }
}

// Text that is not a number gives company 0 and no error, so "12" gives 12 and "abc" gives 0. The
// flag is tested so that nothing left in value by a failed conversion is used.
double CompanyFromText(const QString &text)
{
    double value = 0;
    return data::tryStrToFloat(text, &value) ? value : 0;
}

TGlobal_Library::TGlobal_Library(QObject *owner)
    : QObject(owner), SQLconectionThreads(new data::Connection(this)),
      DBXConnection(new data::Connection(this))
{
    setObjectName(QStringLiteral("Global_Library"));

    SQLconectionThreads->setObjectName(QStringLiteral("SQLconectionThreads"));
    SQLconectionThreads->ConnectionName = QStringLiteral("OracleConnection");
    SQLconectionThreads->LoginPrompt = false;
    // No stored credentials: the host's are copied in before any connect.
    SQLconectionThreads->Params().SetLines({
        QStringLiteral("DriverName=Oracle"),
        QStringLiteral("DataBase="),
        QStringLiteral("User_Name="),
        QStringLiteral("Password="),
        QStringLiteral("RowsetSize=20"),
        QStringLiteral("BlobSize=-1"),
        QStringLiteral("ErrorResourceFile="),
        QStringLiteral("Oracle TransIsolation=ReadCommited"),
        QStringLiteral("OS Authentication=False"),
        QStringLiteral("Multiple Transaction=False"),
        QStringLiteral("Trim Char=False"),
    });
    // Capturing this is possible because the connection is a child of this object, whose
    // destructor closes it first.
    SQLconectionThreads->BeforeConnect = [this](data::Connection &c) { SQLconectionThreadsBeforeConnect(c); };

    DBXConnection->setObjectName(QStringLiteral("DBXConnection"));
    DBXConnection->ConnectionName = QStringLiteral("OracleConnection");
    DBXConnection->DriverID = QStringLiteral("Ora");
    DBXConnection->LoginPrompt = false;
    // Left empty for the host to fill in. Outside offline mode the second connection copies these
    // lines too, so they serve both.
    DBXConnection->Params().SetLines(
        {QStringLiteral("Database="), QStringLiteral("User_Name="), QStringLiteral("Password=")});
    // Set on the main connection only, so a column read through SQLconectionThreads may arrive as
    // another field type.
    DBXConnection->MapRules() = mapRules();
    DBXConnection->AfterConnect = [this](data::Connection &c) { DBXConnectionAfterConnect(c); };

    FormCreate(this);
}

// Closes both connections while this object is still whole, since their event handlers refer to
// it; QObject deletes them afterwards as children. The global is cleared only if it still points
// here.
TGlobal_Library::~TGlobal_Library()
{
    DBXConnection->Close();
    SQLconectionThreads->Close();
    if (Global_Library == this)
        Global_Library = nullptr;
}

void TGlobal_Library::FormCreate(QObject *)
{
    SQLconectionThreads->Close();
}

void TGlobal_Library::DBXConnectionAfterConnect(data::Connection &Sender)
{
    // Offline, the session gets no role, NLS settings or company from here, so statements run then
    // have to manage without them.
    if (FePDVOFFLine)
        return;
    sessionSetUp(Sender);
}

void TGlobal_Library::SQLconectionThreadsAfterConnect(data::Connection &Sender)
{
    if (FePDVOFFLine)
        return;
    sessionSetUp(Sender);
}

// Runs before each connect, so changes to the main connection's parameters take effect the next
// time. Offline, single values are set over the existing lines, and only the database and the
// company come from the main connection.
void TGlobal_Library::SQLconectionThreadsBeforeConnect(data::Connection &Sender)
{
    data::ConnectionParams &params = Sender.Params();
    if (FePDVOFFLine) {
        const data::ConnectionParams &main = DBXConnection->Params();
        params.SetValue(QStringLiteral("DriverName"), QStringLiteral("Oracle (Core Lab)"));
        params.SetValue(QStringLiteral("ConnectionName"), QStringLiteral("Oracle (Core Lab)"));
        params.SetValue(QStringLiteral("LibraryName"), QStringLiteral("dbexpoda.dll"));
        params.SetValue(QStringLiteral("GetDriverFunc"), QStringLiteral("getSQLDriverORA"));
        params.SetValue(QStringLiteral("DATABASE"), main.Value(QStringLiteral("Database")));
        params.SetValue(QStringLiteral("USER_NAME"), QStringLiteral("VELTO$PDV"));
        params.SetValue(QStringLiteral("PASSWORD"), ReadSessionSettings().OfflineUserPassword);
        params.SetValue(QString::fromLatin1(kDefaultCompany),
                        main.Value(QString::fromLatin1(kDefaultCompany)));
    } else {
        // Puts the main connection's lines in place of those set in the constructor, RowsetSize
        // and BlobSize included.
        params.SetLines(DBXConnection->Params().Lines());
    }
    // Has to follow both branches, because SetLines above would discard it.
    params.SetValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

// Affects the main connection's session only. The DEFAULT COMPANY parameter keeps its value, so
// connecting again returns to that company.
void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    setEmpresa(*DBXConnection, codigo_empresa);
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    // A writer is made for each call, so this object keeps no log state between messages. The
    // clock goes in as a function for the writer to call.
    LogWriter(LogWriter::DefaultFolder(), [] { return QDateTime::currentDateTime(); }).Write(msg, Nome);
}

} // namespace r10::session
