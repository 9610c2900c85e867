/*
 * Checks LogWriter with a scripted clock and temporary folders: how the words of a message shape
 * its line, how name and day form the file name, and what an unusable name, folder or file leads
 * to. A test passes the function from ScriptedClock::fn to a writer, writes, and compares the
 * file's raw bytes through readAll, so line ends and encoding count too. The scripted instants
 * have to follow the order in which the writer reads its clock.
 */
#include "session/LogWriter.h"

#include "errors/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

using namespace r10::session;

namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// A clock that hands out the given instants one call after the other, then repeats the last.
class ScriptedClock
{
public:
    explicit ScriptedClock(std::deque<QDateTime> instants) : m_instants(std::move(instants)) {}
    LogWriter::Clock fn()
    {
        // The function keeps a pointer to this object, so the ScriptedClock must outlive the
        // writer's use of it. At least one instant is needed, since front() on an empty deque is
        // undefined.
        return [this] {
            // Copied before the pop, which destroys the front element.
            const QDateTime t = m_instants.front();
            if (m_instants.size() > 1)
                m_instants.pop_front();
            return t;
        };
    }

private:
    std::deque<QDateTime> m_instants;
};

QByteArray readAll(const QString &path)
{
    // Opened without QIODevice::Text, so the \r\n line ends reach the comparison unchanged on
    // Windows too.
    QFile f(path);
    // The marker tells a file that was never created from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class LogWriterTest : public ::testing::Test
{
protected:
    // Only m_dir exists at the start; a test that writes here relies on the writer to create
    // LogPDV.
    QString folder() const { return m_dir.filePath(QStringLiteral("LogPDV")); }
    QTemporaryDir m_dir;
};

struct MessageCase
{
    const char *msg;
    const char *written;
};

TEST_F(LogWriterTest, MessageRulesDecideTheLineShape)
{
    // INICIO and FIM suppress the time stamp, and FIM also adds an empty line. The case xINICIOx
    // shows that the word may stand inside other text.
    const MessageCase cases[] = {
        {"INICIO do fechamento", "INICIO do fechamento\r\n"},
        {"FIM do fechamento", "FIM do fechamento\r\n\r\n"},
        {"xINICIOx", "xINICIOx\r\n"},
        // Both words: the INICIO rule comes first.
        {"FIM e INICIO", "FIM e INICIO\r\n"},
        // The words are matched with their case; lower case gets the time stamp.
        {"inicio do turno", "23/01/2025 09:05:07 - inicio do turno\r\n"},
        {"fim do turno", "23/01/2025 09:05:07 - fim do turno\r\n"},
        {"Venda 12 gravada", "23/01/2025 09:05:07 - Venda 12 gravada\r\n"},
    };
    for (const MessageCase &c : cases) {
        SCOPED_TRACE(c.msg);
        // The cases share a name and a day, so in one folder they would append to the same file.
        QTemporaryDir dir;
        ScriptedClock clock({at(2025, 1, 23, 9, 5, 7)});
        LogWriter(dir.path(), clock.fn()).Write(QString::fromUtf8(c.msg), QStringLiteral("Caixa"));
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Caixa250123.txt"))), QByteArray(c.written));
    }
}

TEST_F(LogWriterTest, FileNameCarriesNomeOrTheDefaultAndTheDay)
{
    ScriptedClock clock({at(2025, 1, 23, 10, 0, 0)});
    LogWriter writer(folder(), clock.fn());
    EXPECT_EQ(writer.FileName(QStringLiteral("Caixa")), QLatin1String("Caixa250123.txt"));
    // The default name brings its own underscore, while a given name is joined directly to the
    // day.
    EXPECT_EQ(writer.FileName(QString()), QLatin1String("Notificacoes_250123.txt"));
}

TEST_F(LogWriterTest, CreatesTheMissingFolderAndAppendsToTheDaysFile)
{
    ASSERT_FALSE(QDir(folder()).exists());
    // A stamped write reads the clock twice, for the file's day and then for the stamp. The first
    // message uses up two instants; the second takes the third for its day and, as the last one
    // repeats, for its stamp 08:00:01 as well.
    ScriptedClock clock({at(2025, 1, 23, 8, 0, 0), at(2025, 1, 23, 8, 0, 0), at(2025, 1, 23, 8, 0, 1)});
    // LogPDV, sub and dir are all missing, so creating only the last level would not be enough.
    LogWriter writer(folder() + QStringLiteral("/sub/dir"), clock.fn());
    writer.Write(QStringLiteral("um"), QString());
    writer.Write(QStringLiteral("dois"), QString());
    EXPECT_EQ(readAll(folder() + QStringLiteral("/sub/dir/Notificacoes_250123.txt")),
              QByteArray("23/01/2025 08:00:00 - um\r\n23/01/2025 08:00:01 - dois\r\n"));
}

TEST_F(LogWriterTest, TheNextDayStartsANewFile)
{
    // Neither message takes a time stamp, so each write reads the clock once.
    ScriptedClock clock({at(2025, 1, 23, 23, 0, 0), at(2025, 1, 24, 1, 0, 0)});
    LogWriter writer(folder(), clock.fn());
    writer.Write(QStringLiteral("INICIO"), QStringLiteral("Turno"));
    writer.Write(QStringLiteral("FIM"), QStringLiteral("Turno"));
    EXPECT_EQ(readAll(folder() + QStringLiteral("/Turno250123.txt")), QByteArray("INICIO\r\n"));
    EXPECT_EQ(readAll(folder() + QStringLiteral("/Turno250124.txt")), QByteArray("FIM\r\n\r\n"));
}

TEST_F(LogWriterTest, FileDayAndTimeStampAreReadFromTheClockSeparately)
{
    // The write straddles midnight: the file is the old day's, the stamp the new day's.
    ScriptedClock clock({at(2025, 1, 23, 23, 59, 59), at(2025, 1, 24, 0, 0, 0)});
    LogWriter(folder(), clock.fn()).Write(QStringLiteral("virada"), QStringLiteral("X"));
    EXPECT_EQ(readAll(folder() + QStringLiteral("/X250123.txt")),
              QByteArray("24/01/2025 00:00:00 - virada\r\n"));
}

TEST_F(LogWriterTest, TextIsWrittenInTheSystemCodePage)
{
    ScriptedClock clock({at(2025, 1, 23, 8, 0, 0)});
    // INICIO keeps the time stamp out, so the file holds just the message and its line end.
    const QString msg = QStringLiteral("INICIO Pesagem concluída");
    LogWriter(folder(), clock.fn()).Write(msg, QStringLiteral("Acentos"));
    // toLocal8Bit uses the encoding of the machine that runs the test, so no particular code page
    // is assumed.
    EXPECT_EQ(readAll(folder() + QStringLiteral("/Acentos250123.txt")), msg.toLocal8Bit() + "\r\n");
}

TEST_F(LogWriterTest, NomeThatCouldLeaveTheFolderIsRefusedAndWritesNothing)
{
    // Even a..b, which names no parent folder, is refused, and a backslash is treated like a
    // slash.
    for (const char *nome : {"../fora", "sub/nome", "sub\\nome", "..", "a..b"}) {
        SCOPED_TRACE(nome);
        ScriptedClock clock({at(2025, 1, 23, 8, 0, 0)});
        EXPECT_THROW(LogWriter(folder(), clock.fn()).Write(QStringLiteral("x"), QString::fromUtf8(nome)),
                     r10::IOError);
    }
    // Listing the parent folder also shows that the refusal came before LogPDV was created.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(LogWriterTest, FolderThatCannotBeCreatedEndsSilently)
{
    // A plain file in the parent's place makes it impossible to create LogPDV below it.
    QFile blocker(m_dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedClock clock({at(2025, 1, 23, 8, 0, 0)});
    EXPECT_NO_THROW(LogWriter(blocker.fileName() + QStringLiteral("/LogPDV"), clock.fn())
                        .Write(QStringLiteral("x"), QStringLiteral("Caixa")));
}

TEST_F(LogWriterTest, FileThatCannotBeOpenedRaisesIOError)
{
    // A folder where the file should be: neither readable as a file nor creatable.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/Caixa250123.txt")));
    ScriptedClock clock({at(2025, 1, 23, 8, 0, 0)});
    EXPECT_THROW(LogWriter(folder(), clock.fn()).Write(QStringLiteral("x"), QStringLiteral("Caixa")),
                 r10::IOError);
}

TEST(LogWriterFolder, DefaultFolderIsLogPDVBesideTheHostExecutable)
{
    // The trailing slash is part of the expected value.
    EXPECT_EQ(LogWriter::DefaultFolder(), QCoreApplication::applicationDirPath() + QLatin1String("/LogPDV/"));
}

} // namespace
