#include "errors/Errors.h"
#include "output/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cwchar>
#include <iterator>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace r10::data::filesystem {

namespace {

QString systemReason(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed()
                                : QStringLiteral("system error %1").arg(error);
    ::LocalFree(text);
    return reason;
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

class Handle
{
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle()
    {
        if (valid())
            ::CloseHandle(m_h);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    HANDLE get() const { return m_h; }

private:
    HANDLE m_h;
};

// Opens for looking only; folders need backup semantics, a link itself the reparse-point flag.
HANDLE openExisting(const QString &path, DWORD access, bool followLinks)
{
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return ::CreateFileW(nativeName(path).c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         flags, nullptr);
}

} // namespace

std::optional<FileStatus> status(const QString &path, bool followLinks)
{
    const Handle h(openExisting(path, 0, followLinks));
    if (!h.valid())
        return std::nullopt;
    const DWORD type = ::GetFileType(h.get());
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE)
        return FileStatus{PathKind::Stream, 0, 0};
    BY_HANDLE_FILE_INFORMATION info = {};
    if (type != FILE_TYPE_DISK || !::GetFileInformationByHandle(h.get(), &info))
        return FileStatus{PathKind::Other, 0, 0};
    FileStatus st;
    st.device = info.dwVolumeSerialNumber;
    st.file = (static_cast<quint64>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (!followLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        st.kind = PathKind::SymbolicLink;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        st.kind = PathKind::Directory;
    else
        st.kind = PathKind::Regular;
    return st;
}

QString sync(const QString &path, bool folder)
{
    // A folder's entries need no flush of their own: every rename here is written through.
    const Handle h(openExisting(path, folder ? FILE_LIST_DIRECTORY : GENERIC_WRITE, true));
    if (!h.valid())
        return systemReason(::GetLastError());
    if (!folder && !::FlushFileBuffers(h.get()))
        return systemReason(::GetLastError());
    return QString();
}

QString moveOver(const QString &from, const QString &to)
{
    if (!::MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return systemReason(::GetLastError());
    return QString();
}

bool processExists(qint64 pid)
{
    if (pid <= 0 || pid > 0xFFFFFFFFLL)
        return false;
    const Handle h(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid)));
    if (!h.valid())
        // Another user's process is refused, not absent: its file is not ours to take.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    return !::GetExitCodeProcess(h.get(), &code) || code == STILL_ACTIVE;
}

QString hardLink(const QString &existing, const QString &link)
{
    if (!::CreateHardLinkW(nativeName(link).c_str(), nativeName(existing).c_str(), nullptr))
        return systemReason(::GetLastError());
    return QString();
}

// ---------------------------------------------------------------------------------------------

namespace {

// The console runs the handler on a thread of its own: fixed storage, filled before a slot is
// marked in use.
constexpr int kCleanupSlots = 16;
wchar_t g_cleanupPaths[kCleanupSlots][4096];
std::atomic<bool> g_slotUsed[kCleanupSlots] = {};
int g_slotsInUse = 0;
std::atomic<bool> g_held{false};
bool g_installed = false;

BOOL WINAPI removeThenEndAsAsked(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        // Files being renamed are replaced or restored whole first.
        while (g_held)
            ::Sleep(10);
        // A file still open without delete sharing stays: the next run's sweep removes it, since
        // this process will be gone.
        for (int i = 0; i < kCleanupSlots; ++i)
            if (g_slotUsed[i].exchange(false))
                ::DeleteFileW(g_cleanupPaths[i]);
    }
    return FALSE; // the next handler, in the end the system's, ends the process
}

} // namespace

void addInterruptCleanup(const QString &path)
{
    const std::wstring name = nativeName(QFileInfo(path).absoluteFilePath());
    if (name.size() >= std::size(g_cleanupPaths[0]))
        throw IOError(QStringLiteral("The path '%1' is too long").arg(path));
    for (int i = 0; i < kCleanupSlots; ++i) {
        if (g_slotUsed[i])
            continue;
        std::wmemcpy(g_cleanupPaths[i], name.c_str(), name.size() + 1);
        g_slotUsed[i] = true;
        // A Ctrl+C the process ignores never reaches a handler, so it stays ignored.
        if (g_slotsInUse++ == 0)
            g_installed = ::SetConsoleCtrlHandler(removeThenEndAsAsked, TRUE) != 0;
        return;
    }
    throw IOError(QStringLiteral("Too many files are being written at once"));
}

void dropInterruptCleanup(const QString &path)
{
    const std::wstring name = nativeName(QFileInfo(path).absoluteFilePath());
    for (int i = 0; i < kCleanupSlots; ++i) {
        if (!g_slotUsed[i] || name != g_cleanupPaths[i])
            continue;
        g_slotUsed[i] = false;
        if (--g_slotsInUse == 0 && g_installed) {
            ::SetConsoleCtrlHandler(removeThenEndAsAsked, FALSE);
            g_installed = false;
        }
        return;
    }
}

void holdInterruptions()
{
    g_held = true;
}

void releaseInterruptions()
{
    g_held = false;
}

} // namespace r10::data::filesystem
