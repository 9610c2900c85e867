// Opening a demo host database file that was cut short or has bytes changed, the way
// DBSyncXE opens one (logon, role, session settings, company) and then the first reads a
// window makes: it works or fails with a message, never crashes or hangs.
#include "FuzzSupport.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "gen/DemoGenerator.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"
#include "sqladapter/EmbeddedProtocol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>

namespace {

using r10::fuzz::check;
using r10::fuzz::fail;

// Throwaway credentials of a file that lives as long as this process.
const QString kUser = QStringLiteral("fuzz");
const QString kPassword = QStringLiteral("fuzz-only");
const QString kRolePassword = QStringLiteral("FuzzRole1");

struct Base
{
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/r10fuzz-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/r10fuzz-XXXXXX")};
    QByteArray bytes;
    QString path;

    Base()
    {
        r10::hostdb::DemoOptions options;
        options.headPerDay = 8;
        options.lastDate = QDate(2025, 3, 14);
        options.credentials = {kUser, kPassword, kRolePassword};
        const QString base = dir.filePath(QStringLiteral("base.db"));
        r10::hostdb::generateDemoDatabase(base, options);
        QFile f(base);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read the demo database"));
        bytes = f.readAll();
        path = dir.filePath(QStringLiteral("damaged.db"));
        qputenv(r10::data::embedded::kExtensionSetting, R10_FUZZ_HOSTDB_EXTENSION);
        // Every connection loads the extension and unloads it when it closes; held open here,
        // its coverage counters, which the fuzzing engine keeps, stay mapped.
        if (!dlopen(R10_FUZZ_HOSTDB_EXTENSION, RTLD_NOW))
            fail(QStringLiteral("cannot load the host extension: %1").arg(QString::fromLocal8Bit(dlerror())));
    }
};

Base &base()
{
    static Base b;
    return b;
}

// The input as damage to the file: byte changes (3 bytes of offset, one to xor with), then
// optionally a cut. Offsets with the high bit lean to the first pages, where the header,
// the schema and the accounts are.
QByteArray damaged(const QByteArray &file, r10::fuzz::Input &in)
{
    QByteArray out = file;
    const uint8_t cutChoice = in.byte();
    const QByteArray cutBytes = in.bytes(3);
    while (in.left() >= 4) {
        const QByteArray change = in.bytes(4);
        uint32_t offset = uint8_t(change[0]) | uint32_t(uint8_t(change[1])) << 8 |
                          uint32_t(uint8_t(change[2]) & 0x7f) << 16;
        const uint32_t span = (uint8_t(change[2]) & 0x80) ? std::min<uint32_t>(32768, uint32_t(out.size()))
                                                          : uint32_t(out.size());
        offset %= span;
        out[offset] = char(uint8_t(out[offset]) ^ uint8_t(change[3]));
    }
    if (cutChoice & 1) {
        uint32_t cut = 0;
        for (char c : cutBytes)
            cut = cut << 8 | uint8_t(c);
        out.truncate(cut % uint32_t(out.size()));
    }
    return out;
}

void useSession(r10::data::Connection &connection)
{
    r10::session::RunSessionSetUp(connection, r10::session::SessionSetUpSteps(kRolePassword));
    (void)r10::session::GetDataServidor(connection);
    (void)r10::session::GetLogotipo(&connection);
    r10::data::Query lines(&connection);
    lines.SetText(QStringLiteral("SELECT ID_LINHA_PRODUCAO, DESCRICAO FROM VELTO_PCP.LINHA_PRODUCAO "
                                 "WHERE CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA ORDER BY DESCRICAO"));
    lines.Open();
    r10::session::DeleteClausulaIn(connection, 2);
    r10::session::InsertClausulaIn(connection, 2, QVariant(3));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Base &b = base();
    r10::fuzz::Input in(data, size);
    const QByteArray file = damaged(b.bytes, in);
    {
        QFile f(b.path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size())
            fail(QStringLiteral("cannot write the damaged file"));
    }
    r10::data::Connection connection;
    connection.Params().SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + b.path);
    connection.Params().SetValue(QStringLiteral("User_Name"), kUser);
    connection.Params().SetValue(QStringLiteral("Password"), kPassword);
    connection.Params().SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    try {
        connection.Open();
        useSession(connection);
    } catch (const r10::Error &e) {
        check(!e.message().trimmed().isEmpty(), QStringLiteral("an error without a message"));
    }
    connection.Close();
    return 0;
}
