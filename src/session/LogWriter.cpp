/*
 * Each Write call is complete in itself: it checks the name, makes the folder, opens the day's
 * file, appends one entry, flushes and closes, so no handle stays open between calls. The clock is
 * read once for the file name and, for ordinary messages, again for the time stamp. Text is
 * written in the local 8-bit encoding.
 */
#include "session/LogWriter.h"

#include "data/Formatting.h"
#include "data/LoadedLibrary.h"
#include "errors/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace r10::session {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

QString executableFolder()
{
    // The host's executable, whichever module asks: that is where the host keeps its logs.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object the folder is cut from the program path at its last slash:
    // /opt/app/host gives /opt/app.
    return data::loaded::programFile().section(QLatin1Char('/'), 0, -2);
}

void checkName(const QString &Nome)
{
    // Two dots are refused anywhere in the name, so a..b fails too. Write calls this before
    // mkpath, so a refused name creates no folder.
    if (Nome.contains(QLatin1Char('/')) || Nome.contains(QLatin1Char('\\')) ||
        Nome.contains(QLatin1String("..")))
        throw IOError(QStringLiteral("Nome de arquivo de log inválido: %1").arg(Nome));
}

} // namespace

LogWriter::LogWriter(QString folder, Clock clock) : m_folder(std::move(folder)), m_clock(std::move(clock))
{
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString LogWriter::DefaultFolder()
{
    return executableFolder() + QStringLiteral("/LogPDV/");
}

QString LogWriter::FileName(const QString &Nome) const
{
    const QString day = data::formatDateTime(QStringLiteral("yymmdd"), m_clock());
    return (Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome) + day + QStringLiteral(".txt");
}

void LogWriter::Write(const QString &msg, const QString &Nome) const
{
    checkName(Nome);
    if (!QDir().mkpath(m_folder))
        return;

    QFile file(m_folder + FileName(Nome));
    // An existing file gets the new lines at its end; one that cannot be read is started afresh.
    bool opened;
    // Opening for reading only probes the file; it has to be closed again because QFile refuses to
    // open a file that is already open.
    if (file.open(QIODevice::ReadOnly)) {
        file.close();
        opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
    } else {
        opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    if (!opened)
        throw IOError(QStringLiteral("Não foi possível abrir o arquivo de log %1: %2")
                          .arg(file.fileName(), file.errorString()));

    QByteArray text;
    // The markers are case-sensitive and match anywhere in the message. INICIO is tested first, so
    // a message holding both words gets no stamp and a single line end.
    if (msg.contains(QLatin1String("INICIO"))) {
        text = msg.toLocal8Bit() + kLineEnd;
    } else if (msg.contains(QLatin1String("FIM"))) {
        text = msg.toLocal8Bit() + kLineEnd + kLineEnd;
    } else {
        const QString stamp = data::formatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), m_clock());
        text = (stamp + QStringLiteral(" - ") + msg).toLocal8Bit() + kLineEnd;
    }
    // The flush pushes Qt's buffer out here, so a full disk is reported as a write error; a short
    // write counts as a failure too.
    if (file.write(text) != text.size() || !file.flush())
        throw IOError(QStringLiteral("Erro ao gravar o arquivo de log %1: %2")
                          .arg(file.fileName(), file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw IOError(QStringLiteral("Erro ao fechar o arquivo de log %1: %2")
                          .arg(file.fileName(), file.errorString()));
}

} // namespace r10::session
