#include "worker/uninstall_log.h"

#include "engine/portable/install_location_rule.h"
#include "platform/entry_open.h"
#include "platform/portable/path_text.h"
#include "platform/held_folder.h"
#include "platform/real_path.h"

#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

namespace derovavuruv {
namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size
        = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr,
                              nullptr);
    return bytes;
}

// The long form of an existing path, so that a folder asked for by its short name compares with its real path.
std::wstring LongForm(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = ::GetLongPathNameW(path.c_str(), buffer, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(buffer, length) : path;
}

bool IsInsideOrAt(const std::wstring& path, const std::wstring& folder)
{
    return IsAtOrBelow(path, WithoutTrailingSeparators(folder), SamePathText);
}

std::wstring InstallFolderRefusal()
{
    return L"it lies in the install folder, which is removed";
}

// Empty when the opened file may be written; else why not.
std::wstring JudgeOpenedLog(HANDLE file, const std::wstring& expectedRealPath, const std::wstring& refusedFolder)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info))
        return L"not a file on a disk";
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsLink(file))
        return L"a link stands at its name";
    if (info.nNumberOfLinks != 1)
        return L"the file has other names (hard links)";
    const std::wstring real = FinalPathOf(file);
    if (real.empty() || !SamePathText(real, expectedRealPath))
        return L"it leads to " + (real.empty() ? std::wstring(L"an unknown place") : WithoutVerbatimPrefix(real));
    if (!refusedFolder.empty() && IsInsideOrAt(real, refusedFolder))
        return InstallFolderRefusal();
    return std::wstring();
}

}  // namespace

UninstallLog::UninstallLog(const std::wstring& path, const std::wstring& refusedFolder)
{
    if (path.empty())
        return;
    // Judged as written: the full path below has these dots and spaces dropped already, and would name
    // another file than the one asked for.
    if (HasNameEndingInDotOrSpace(path)) {
        m_refusal = L"a name in it ends in a dot or a space, which the system drops: it is not the path of the "
                    L"file it names";
        return;
    }
    const std::wstring full = FullPathOf(path);
    const std::wstring name = LastNameOf(full);
    // A root keeps its backslash as the parent: "C:\" is the drive's root, "C:" its current folder.
    const std::wstring folderPath = ParentFolderOf(full);
    if (!IsSingleName(name) || name.back() == L'.' || name.back() == L' ' || folderPath.empty()) {
        m_refusal = L"not the path of a file";
        return;
    }

    // The folder with links followed, so that its real path tells whether any stood on the way. Held without
    // delete sharing while the name is opened in it: it cannot be renamed or replaced meanwhile.
    const Opened openedFolder = OpenEntry({nullptr, folderPath, FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, AtLink::Follow});
    const ScopedHandle& folder = openedFolder.handle;
    if (!folder.IsValid()) {
        const DWORD error = openedFolder.status.error;
        m_refusal
            = L"its folder cannot be opened: error " + std::to_wstring(error) + L" (" + SystemErrorText(error) + L")";
        return;
    }
    const std::wstring realFolder = FinalPathOf(folder.Get());
    if (realFolder.empty() || ::GetFileType(folder.Get()) != FILE_TYPE_DISK
        || !SamePathText(WithoutTrailingSeparators(realFolder),
                         WithoutTrailingSeparators(VerbatimPath(LongForm(folderPath))))) {
        m_refusal = L"its folder is really "
            + (realFolder.empty() ? std::wstring(L"elsewhere") : WithoutVerbatimPrefix(realFolder))
            + L" (a link or junction on the way)";
        return;
    }

    // Refused before anything is made there: a log in the install folder would keep its own file from going.
    const std::wstring expected = JoinName(realFolder, name);
    if (!refusedFolder.empty() && IsInsideOrAt(expected, refusedFolder)) {
        m_refusal = InstallFolderRefusal();
        return;
    }
    // Only this one name is looked up, inside the held folder, and a link standing at it is not followed.
    EntryOpen how{
        folder.Get(),   name,           FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
        AtLink::OpenIt, EntryKind::File};
    how.disposition = Disposition::OpenOrCreate;
    Opened opened = OpenEntry(how);
    ScopedHandle file = std::move(opened.handle);
    if (!file.IsValid()) {
        const DWORD error = opened.status.error;
        m_refusal = L"it cannot be opened: error " + std::to_wstring(error) + L" (" + SystemErrorText(error) + L")";
        return;
    }
    m_refusal = JudgeOpenedLog(file.Get(), expected, refusedFolder);
    if (m_refusal.empty())
        m_file = std::move(file);
}

void UninstallLog::Line(const std::wstring& text) const
{
    if (!IsOpen())
        return;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t stamp[64];
    std::swprintf(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond, now.wMilliseconds, ::GetCurrentProcessId());
    const std::string line = Utf8(stamp + text + L"\r\n");
    DWORD written = 0;
    ::WriteFile(m_file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void UninstallLog::Failure(const std::wstring& what, const std::wstring& path, DWORD error) const
{
    if (IsOpen())
        Line(what + L": " + path + L": error " + std::to_wstring(error) + L" (" + SystemErrorText(error) + L")");
}

void UninstallLog::Failure(const std::wstring& what, const std::wstring& path, const Status& status) const
{
    if (IsOpen())
        Line(what + L": " + path + L": " + StatusText(status));
}

std::wstring StatusText(const Status& status)
{
    std::wstring native;
    if (status.ntStatus != 0) {
        wchar_t hex[16] = {};
        std::swprintf(hex, 16, L"0x%08X", static_cast<unsigned>(status.ntStatus));
        native = std::wstring(L", NTSTATUS ") + hex;
    }
    return L"error " + std::to_wstring(status.error) + L" (" + SystemErrorText(status.error) + L")" + native;
}

std::wstring SystemErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length
        = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

namespace {

WORD EventTypeOf(UninstallOutcome outcome)
{
    switch (RowOf(outcome).event) {
    case OutcomeEvent::Information:
        return EVENTLOG_INFORMATION_TYPE;
    case OutcomeEvent::Warning:
        return EVENTLOG_WARNING_TYPE;
    case OutcomeEvent::Error:
        break;
    }
    return EVENTLOG_ERROR_TYPE;
}

// The registration of our event source, given back on every path.
class EventSource {
public:
    EventSource() : m_handle(::RegisterEventSourceW(nullptr, kEventSource)) {}
    ~EventSource()
    {
        if (m_handle)
            ::DeregisterEventSource(m_handle);
    }
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    Status Report(WORD type, DWORD id, std::initializer_list<const wchar_t*> strings) const
    {
        if (!m_handle)
            return m_opened;
        std::vector<const wchar_t*> list(strings);
        if (!::ReportEventW(m_handle, type, 0, id, nullptr, static_cast<WORD>(list.size()), 0, list.data(), nullptr))
            return Status::Win32(::GetLastError());
        return Status();
    }

private:
    HANDLE m_handle;
    Status m_opened = m_handle ? Status() : Status::Win32(::GetLastError());
};

}  // namespace

Status ReportRunEnded(const std::wstring& version, UninstallOutcome outcome, int exitCode)
{
    const std::wstring outcomeName = UninstallOutcomeName(outcome);
    const std::wstring code = std::to_wstring(exitCode);
    return EventSource().Report(EventTypeOf(outcome), kRunEndedEvent,
                                {L"Brisklane Launcher", version.c_str(), outcomeName.c_str(), code.c_str()});
}

Status ReportRefusedLog(const std::wstring& path, const std::wstring& reason)
{
    const std::wstring text = L"The uninstall log \"" + path + L"\" was not written: " + reason
        + L". The uninstall itself went on; its exit code is unchanged.";
    // Event ID 1 with the whole text as its one string: without a registered message file the event viewer
    // still shows the string.
    return EventSource().Report(EVENTLOG_WARNING_TYPE, 1, {text.c_str()});
}

}  // namespace derovavuruv
