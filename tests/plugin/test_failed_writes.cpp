// Every output the product writes × every way a write can fail: the failure says why (the
// system's reason and the file), the old file stays byte for byte as it was, and no temporary
// file is left beside it. One table; each output is driven where it runs: the bare AtomicFile
// in this process, r10host's outputs in a process of their own, the window's in a window.

#include "HostRun.h"
#include "errors/Errors.h"
#include "framework/testing/RecordingMessageService.h"
#include "output/AtomicFile.h"
#include "reports/R10RelatorioArquivo.h"
#include "reports/RMapaRegistroPHV6.h"
#include "tests/FileFaults.h"
#include "tests/reports/CorpusFixture.h"
#include "tests/reports/ReportWindowFixture.h"
#include "tests/session/DemoHost.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

using namespace filefaults;

namespace {

const QByteArray kOld = QByteArrayLiteral("the good old file\n");

enum class Output
{
    AtomicFile,
    HostPdf,
    HostDump,
    HostPng,
    HostCsv,
    HostXlsx,
    DemoDb,
    WindowPrint,
    WindowCsv
};

struct OutputRow
{
    Output id;
    const char *what;
    const char *name;           // of the old file in the test's folder
    bool namesTheTarget = true; // in its message
};

const OutputRow kOutputs[] = {
    {Output::AtomicFile, "the bare AtomicFile", "out.bin"},
    {Output::HostPdf, "r10host report --pdf", "r.pdf"},
    {Output::HostDump, "r10host report --dump", "r.json"},
    {Output::HostPng, "r10host report --png", "r.png"},
    {Output::HostCsv, "r10host report --csv", "r.csv"},
    {Output::HostXlsx, "r10host report --xlsx", "r.xlsx"},
    // Its failure names the file it could not write (the temporary one) or none (a failed commit).
    {Output::DemoDb, "r10host demo-db", "demo.db", false},
    {Output::WindowPrint, "the window printing to a file", "impresso.pdf"},
    {Output::WindowCsv, "the headless run's CSV", "anterior.csv"},
};

enum class FaultId
{
    FullDevice,
    FileSizeLimit512,
    FileSizeLimit4K,
    FileSizeLimit64K,
    ReadOnlyFolder,
    FolderThatIsAFile,
    MissingFolder,
    TheFolderItself,
    DatabaseBeingRead,
    DatabaseJournal,
    DatabaseWal,
    DatabaseSharedMemory,
    DanglingLinkToTheWal,
    BusyTarget,
    AddressSpaceLimit,
    NeverCommitted,
};

// Where a fault is made: the folder holding the old file, the old file's name, and the database
// the writer reads (the target some faults name).
struct Place
{
    QString folder;
    QString name;
    QString database;
    QString file() const { return folder + QLatin1Char('/') + name; }
};

struct FaultColumn
{
    FaultId id;
    const char *what;
    // Makes the fault beside the old file (already written); returns the path to give the writer.
    std::function<QString(const Place &)> target;
    bool targetIsTheOldFile;
    // What the writing process meets while it runs.
    rlim_t fileSizeLimit = 0;
    bool permissionBitsHold = false;
    rlim_t addressSpaceLimit = 0;
    bool busyTarget = false; // renaming onto the old file fails (the LD_PRELOAD fault shim)
};

const std::vector<FaultColumn> &faults()
{
    static const std::vector<FaultColumn> columns = {
        {FaultId::FullDevice, "full device",
         [](const Place &) -> QString { return QStringLiteral("/dev/full"); }, false},
        {FaultId::FileSizeLimit512, "a file-size limit of 512 bytes",
         [](const Place &p) -> QString { return p.file(); }, true, 512},
        {FaultId::FileSizeLimit4K, "a file-size limit of 4 KiB",
         [](const Place &p) -> QString { return p.file(); }, true, 4096},
        {FaultId::FileSizeLimit64K, "a file-size limit of 64 KiB",
         [](const Place &p) -> QString { return p.file(); }, true, 64 * 1024},
        {FaultId::ReadOnlyFolder, "read-only folder",
         [](const Place &p) -> QString {
             chmod(QFile::encodeName(p.folder).constData(), 0555);
             return p.file();
         },
         true, 0, true},
        {FaultId::FolderThatIsAFile, "a folder that is a file",
         [](const Place &p) -> QString { return p.file() + QStringLiteral("/out.bin"); }, false},
        {FaultId::MissingFolder, "a missing folder",
         [](const Place &p) -> QString { return p.folder + QStringLiteral("/missing/") + p.name; }, false},
        {FaultId::TheFolderItself, "a folder, not a file", [](const Place &p) -> QString { return p.folder; },
         false},
        {FaultId::DatabaseBeingRead, "the database being read",
         [](const Place &p) -> QString { return p.database; }, true},
        {FaultId::DatabaseJournal, "the database's rollback journal",
         [](const Place &p) -> QString { return p.database + QStringLiteral("-journal"); }, true},
        {FaultId::DatabaseWal, "the database's WAL",
         [](const Place &p) -> QString { return p.database + QStringLiteral("-wal"); }, true},
        {FaultId::DatabaseSharedMemory, "the database's shared memory",
         [](const Place &p) -> QString { return p.database + QStringLiteral("-shm"); }, true},
        {FaultId::DanglingLinkToTheWal, "a dangling link to the database's WAL",
         [](const Place &p) -> QString {
             const QString link = p.folder + QStringLiteral("/link-to-wal");
             QFile::link(p.database + QStringLiteral("-wal"), link);
             return link;
         },
         true},
        {FaultId::BusyTarget, "a target that cannot be replaced (busy, as a bind-mounted file)",
         [](const Place &p) -> QString { return p.file(); }, true, 0, false, 0, true},
        // An address space too small for the page's image: no empty PNG, no hang in Qt's threads.
        {FaultId::AddressSpaceLimit, "an address-space limit",
         [](const Place &p) -> QString { return p.file(); }, true, 0, false, 100000 * 1024},
        // The run fails before its commit (an exception leaving the writer's scope).
        {FaultId::NeverCommitted, "never committed", [](const Place &p) -> QString { return p.file(); },
         true},
    };
    return columns;
}

const FaultColumn &fault(FaultId id)
{
    for (const FaultColumn &f : faults())
        if (f.id == id)
            return f;
    throw std::logic_error("no such fault");
}

// One cell of the table: what the failure must say besides the target's name ("%1" stands for
// the target, "%2" for the database). No reasons: there is no message (never committed), or the
// message names the file only.
struct Cell
{
    Output output;
    FaultId fault;
    QStringList reasons;
};

const QString kDatabaseRead = QStringLiteral("%2', which is being read");
const QString kJournal = QStringLiteral("the journal of the database '%2");
const QString kWal = QStringLiteral("the WAL of the database '%2");
const QString kShm = QStringLiteral("the shared memory of the database '%2");

std::vector<Cell> table()
{
    std::vector<Cell> cells = {
        {Output::AtomicFile, FaultId::FullDevice, {"No space left on device"}},
        {Output::AtomicFile, FaultId::FileSizeLimit64K, {"File too large"}},
        {Output::AtomicFile, FaultId::ReadOnlyFolder, {"Permission denied"}},
        {Output::AtomicFile, FaultId::FolderThatIsAFile, {"Not a directory"}},
        {Output::AtomicFile, FaultId::MissingFolder, {"No such file or directory"}},
        {Output::AtomicFile, FaultId::NeverCommitted, {}},

        {Output::HostCsv, FaultId::FileSizeLimit512, {"Cannot write '%1'"}},
        {Output::DemoDb, FaultId::FileSizeLimit64K, {"File too large"}},
        {Output::DemoDb, FaultId::ReadOnlyFolder, {"Permission denied"}},

        {Output::WindowPrint, FaultId::FullDevice, {"No space left on device"}},
        {Output::WindowPrint, FaultId::FileSizeLimit4K, {"File too large"}},
        {Output::WindowPrint, FaultId::ReadOnlyFolder, {"Permission denied"}},
        {Output::WindowPrint, FaultId::DatabaseBeingRead, {"which is being read"}},

        {Output::WindowCsv, FaultId::FullDevice, {}},
        {Output::WindowCsv, FaultId::MissingFolder, {}},
        {Output::WindowCsv, FaultId::TheFolderItself, {}},
        {Output::WindowCsv, FaultId::FileSizeLimit512, {"File too large"}},
        {Output::WindowCsv, FaultId::ReadOnlyFolder, {"Permission denied"}},
        {Output::WindowCsv, FaultId::DatabaseBeingRead, {"which is being read"}},
    };
    // r10host's report outputs meet every fault alike.
    for (const Output o :
         {Output::HostPdf, Output::HostDump, Output::HostPng, Output::HostCsv, Output::HostXlsx}) {
        cells.push_back({o, FaultId::FullDevice, {"No space left on device"}});
        cells.push_back({o, FaultId::FileSizeLimit4K, {"File too large"}});
        // Qt's own wording of this reason, in the library's Portuguese.
        cells.push_back({o, FaultId::ReadOnlyFolder, {"Permissão negada"}});
        cells.push_back({o, FaultId::DatabaseBeingRead, {kDatabaseRead}});
        cells.push_back({o, FaultId::DatabaseJournal, {kJournal}});
        cells.push_back({o, FaultId::DatabaseWal, {kWal}});
        cells.push_back({o, FaultId::DatabaseSharedMemory, {kShm}});
        cells.push_back({o, FaultId::DanglingLinkToTheWal, {kWal}});
        cells.push_back({o, FaultId::BusyTarget, {"Device or resource busy"}});
    }
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizers' shadow memory needs more address space than the limit leaves.
    cells.push_back({Output::HostPng, FaultId::AddressSpaceLimit, {"not enough memory"}});
#endif
    return cells;
}

const OutputRow &row(Output id)
{
    for (const OutputRow &o : kOutputs)
        if (o.id == id)
            return o;
    throw std::logic_error("no such output");
}

// Every name in the folder with its bytes: an old file changed or a temporary file left shows here.
std::map<QString, QByteArray> snapshotOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : entriesOf(folder))
        files[name] = contentOf(folder + QLatin1Char('/') + name);
    return files;
}

// What a failed write said (empty: nothing).
struct Failure
{
    QString message;
};

// Runs one output over the cells of the table that are its own: lays the old file, makes the
// fault, writes, and checks what is left and said.
void runCells(
    std::initializer_list<Output> outputs, const QString &database, const QByteArray &oldContent,
    const std::function<Failure(const OutputRow &, const FaultColumn &, const QString &target)> &write,
    Qt::CaseSensitivity reasonCase = Qt::CaseSensitive)
{
    int ran = 0;
    for (const Cell &cell : table()) {
        if (std::find(outputs.begin(), outputs.end(), cell.output) == outputs.end())
            continue;
        const OutputRow &out = row(cell.output);
        const FaultColumn &f = fault(cell.fault);
        SCOPED_TRACE(std::string(out.what) + " × " + f.what);
        QTemporaryDir dir;
        const Place place{dir.path(), QString::fromLatin1(out.name), database};
        filefaults::write(place.file(), oldContent);
        const QString target = f.target(place);
        const QByteArray before = contentOf(target);
        const std::map<QString, QByteArray> folderBefore = snapshotOf(dir.path());
        const Failure failure = write(out, f, target);
        chmod(QFile::encodeName(dir.path()).constData(), 0700);
        if (f.id == FaultId::NeverCommitted) {
            EXPECT_TRUE(failure.message.isEmpty()) << failure.message.toStdString();
        } else if (out.namesTheTarget) {
            EXPECT_TRUE(failure.message.contains(target)) << failure.message.toStdString();
        }
        for (const QString &reason : cell.reasons) {
            const QString expected =
                QString(reason).replace(QStringLiteral("%1"), target).replace(QStringLiteral("%2"), database);
            EXPECT_TRUE(failure.message.contains(expected, reasonCase))
                << "\"" << expected.toStdString() << "\" in: " << failure.message.toStdString();
        }
        if (f.targetIsTheOldFile) {
            EXPECT_EQ(contentOf(target), before) << "the old file is byte for byte as it was";
        }
        EXPECT_EQ(contentOf(place.file()), oldContent) << "the old file in the folder";
        EXPECT_EQ(snapshotOf(dir.path()), folderBefore) << "no file changed, no temporary file left";
        ++ran;
    }
    EXPECT_GT(ran, 0);
}

QByteArray bigContent()
{
    return QByteArray(1 << 20, 'x'); // well past the write buffer and any limit above
}

QString errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const r10::IOError &e) {
        return e.message();
    }
    return QString();
}

// The fault, as it holds in this process while alive.
class FaultInThisProcess
{
public:
    explicit FaultInThisProcess(const FaultColumn &f)
    {
        if (f.fileSizeLimit > 0) {
            m_limit.emplace(f.fileSizeLimit);
            EXPECT_TRUE(m_limit->set());
        }
        if (f.permissionBitsHold) {
            m_bits.emplace();
            EXPECT_TRUE(m_bits->holds()) << "root could not give up its permission overrides";
        }
    }

private:
    std::optional<FileSizeLimit> m_limit;
    std::optional<PermissionBitsHold> m_bits;
};

TEST(FailedWrites, OfTheBareAtomicFile)
{
    using r10::data::AtomicFile;
    runCells({Output::AtomicFile}, QString(), kOld,
             [](const OutputRow &, const FaultColumn &f, const QString &target) {
                 const FaultInThisProcess fault(f);
                 if (f.id == FaultId::NeverCommitted) {
                     AtomicFile out(target);
                     out.device().write(bigContent());
                     EXPECT_EQ(contentOf(target), kOld) << "nothing reaches the target before the commit";
                     return Failure{}; // leaves the scope as an exception would
                 }
                 return Failure{errorOf([&] {
                     AtomicFile out(target);
                     // Small pieces, as the PDF and JSON writers send them; their results are not checked.
                     const QByteArray bytes = bigContent();
                     for (qsizetype at = 0; at < bytes.size(); at += 1000)
                         out.device().write(bytes.constData() + at,
                                            std::min<qsizetype>(1000, bytes.size() - at));
                     out.commit();
                 })};
             });
}

class FailedWritesOfR10host : public DemoHostTest
{
protected:
    HostRun run(const QStringList &args, const FaultColumn &f) const
    {
        QProcessEnvironment env = hostEnvironment(kRolePassword);
        if (f.busyTarget) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(R10_FAULT_SHIM));
            env.insert(QStringLiteral("R10_FAIL_RENAME_ONTO"), QStringLiteral("/r."));
#if defined(__SANITIZE_ADDRESS__)
            // The fault shim is preloaded ahead of the sanitizers' runtime, which r10host also links.
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":verify_asan_link_order=0"));
#endif
        }
        const rlim_t fileSize = f.fileSizeLimit, addressSpace = f.addressSpaceLimit;
        const bool bits = f.permissionBitsHold;
        return runHost(args, env, [fileSize, addressSpace, bits] {
            if (fileSize > 0)
                limitFileSizeInChild(fileSize);
            if (addressSpace > 0)
                limitAddressSpaceInChild(addressSpace);
            if (bits)
                permissionBitsHoldInChild();
        });
    }

    static QString optionOf(Output o)
    {
        switch (o) {
        case Output::HostPdf:
            return QStringLiteral("--pdf");
        case Output::HostDump:
            return QStringLiteral("--dump");
        case Output::HostPng:
            return QStringLiteral("--png");
        case Output::HostXlsx:
            return QStringLiteral("--xlsx");
        default:
            return QStringLiteral("--csv");
        }
    }

    QStringList report(Output o, const QString &target) const
    {
        return {QStringLiteral("--server"),
                QStringLiteral("sqlite:") + databasePath(),
                QStringLiteral("--user"),
                QString::fromLatin1(kUser),
                QStringLiteral("--password"),
                QString::fromLatin1(kPassword),
                QStringLiteral("--company"),
                QStringLiteral("1"),
                QStringLiteral("report"),
                QStringLiteral("--date"),
                QStringLiteral("23/01/2025"),
                optionOf(o),
                target};
    }

    static QStringList demoDb(const QString &path, const char *head)
    {
        return {QStringLiteral("demo-db"),         path,
                QStringLiteral("--head"),          QString::fromLatin1(head),
                QStringLiteral("--date"),          QStringLiteral("2025-01-23"),
                QStringLiteral("--user"),          QStringLiteral("ana"),
                QStringLiteral("--password"),      QStringLiteral("ana-senha"),
                QStringLiteral("--role-password"), QStringLiteral("Papel_2024")};
    }

    // One failed run: exits 1 with one message and no page count.
    static Failure failureOf(const HostRun &r, const QString &prefix)
    {
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_EQ(r.err.count(prefix), 1) << "one message: " << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("pages:"))) << r.out.toStdString();
        return Failure{r.err};
    }
};

TEST_F(FailedWritesOfR10host, ReportOutputsExitOneSayWhyAndLeaveTheOldFile)
{
    if (!permissionBitsCanHoldInChild())
        GTEST_SKIP() << "running as root without the capability to give up permission overrides";
    const QString database = databasePath();
    const QByteArray databaseBefore = contentOf(database);
    runCells({Output::HostPdf, Output::HostDump, Output::HostPng, Output::HostCsv, Output::HostXlsx},
             database, kOld, [this](const OutputRow &out, const FaultColumn &f, const QString &target) {
                 return failureOf(run(report(out.id, target), f), QStringLiteral("r10host: "));
             });
    EXPECT_EQ(contentOf(database), databaseBefore);
}

TEST_F(FailedWritesOfR10host, DemoDbExitsOneAndLeavesTheOldDatabase)
{
    if (!permissionBitsCanHoldInChild())
        GTEST_SKIP() << "running as root without the capability to give up permission overrides";
    // A database made once, to stand as the good old file the faults must leave alone.
    QByteArray oldDatabase;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.db"));
        const HostRun r = runHost(demoDb(path, "1"), hostEnvironment("Papel_2024"));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        oldDatabase = contentOf(path);
    }
    ASSERT_FALSE(oldDatabase.isEmpty());
    runCells(
        {Output::DemoDb}, QString(), oldDatabase,
        [this](const OutputRow &, const FaultColumn &f, const QString &target) {
            return failureOf(run(demoDb(target, "200"), f), QStringLiteral("r10host demo-db: "));
        },
        Qt::CaseInsensitive);
}

class FailedWritesOfTheWindow : public reportwin::ReportWindowTest
{
};

TEST_F(FailedWritesOfTheWindow, PrintingToAFileSaysWhyAndKeepsTheOldFile)
{
    using r10::framework::testing::RecordingMessageService;
    filtra(2);
    const QString database = dbPath();
    const QByteArray databaseBefore = contentOf(database);
    runCells({Output::WindowPrint}, database, kOld,
             [this](const OutputRow &, const FaultColumn &f, const QString &target) {
                 RecordingMessageService mensagens;
                 janela->OpcoesImpressao.outputFile = target;
                 {
                     const FaultInThisProcess fault(f);
                     janela->B_Imprime->click();
                 }
                 EXPECT_EQ(mensagens.errors().size(), 1);
                 return Failure{mensagens.errors().value(0)};
             });
    EXPECT_EQ(contentOf(database), databaseBefore);

    // The next print works and replaces the old file whole.
    QTemporaryDir dir;
    RecordingMessageService mensagens;
    janela->OpcoesImpressao.outputFile = dir.filePath(QStringLiteral("impresso.pdf"));
    filefaults::write(janela->OpcoesImpressao.outputFile, kOld);
    janela->B_Imprime->click();
    EXPECT_TRUE(mensagens.errors().isEmpty());
    EXPECT_TRUE(contentOf(janela->OpcoesImpressao.outputFile).startsWith("%PDF-"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("impresso.pdf")});
}

TEST_F(FailedWritesOfTheWindow, TheHeadlessRunsCsvSaysWhichFileAndKeepsTheOldFile)
{
    runCells({Output::WindowCsv}, dbPath(), kOld,
             [](const OutputRow &, const FaultColumn &f, const QString &target) {
                 r10::reports::PedidoRelatorio pedido;
                 pedido.dataAbate = corpus::kDia;
                 pedido.arquivoCsv = target;
                 const FaultInThisProcess fault(f);
                 try {
                     r10::reports::GeraRelatorioArquivo(pedido, &conexao());
                     ADD_FAILURE() << "no error";
                 } catch (const r10::IOError &e) {
                     return Failure{e.message()};
                 }
                 return Failure{};
             });
}

} // namespace
