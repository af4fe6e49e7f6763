/*
 * Walks system snapshots to list processes and their modules, and opens what those lists name. A
 * process ID from the first list feeds OpenProcessForQuery or ListModulePaths; a module path can
 * then be tested with IsOnLocalDrive, which opens no file, before OpenModuleFile opens it. Both
 * lists are cleared first, so a failed snapshot leaves no stale entries behind.
 */
#include "platform/process_walk.h"

#include "platform/held_access.h"
#include "platform/portable/path_text.h"
#include "platform/real_path.h"

#include <tlhelp32.h>

namespace derovavuruv {

Status ListProcesses(std::vector<ListedProcess>& processes)
{
    processes.clear();
    const ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return Status::LastError();
    PROCESSENTRY32W entry{};
    // The walk fails unless the structure's size is set before the first call.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry))
        processes.push_back({entry.th32ProcessID, entry.szExeFile});
    return processes.empty() ? Status::LastError() : Status{};
}

Opened OpenProcessForQuery(DWORD processId)
{
    ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.IsValid())
        return {ScopedHandle(), Status::LastError()};
    return {std::move(process), Status{}};
}

Status ListModulePaths(DWORD processId, std::vector<std::wstring>& paths)
{
    paths.clear();
    ScopedHandle snapshot;
    // The list is read from the process while its loader may be changing it: the system then answers
    // ERROR_BAD_LENGTH, and a second try usually finds it settled.
    for (int attempt = 0; attempt < 3 && !snapshot.IsValid(); ++attempt) {
        snapshot = ScopedHandle(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId));
        if (!snapshot.IsValid() && ::GetLastError() != ERROR_BAD_LENGTH)
            break;
    }
    // The last attempt's error is still in place here: an invalid handle is dropped without a
    // close call that could overwrite it.
    if (!snapshot.IsValid())
        return Status::LastError();
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Module32FirstW(snapshot.Get(), &entry); more; more = ::Module32NextW(snapshot.Get(), &entry))
        paths.emplace_back(entry.szExePath);
    return Status{};
}

bool IsOnLocalDrive(const std::wstring& path)
{
    if (!HasDriveRoot(path))
        return false;
    const size_t root = RootLength(path);
    // The root's last three characters are the drive without its verbatim prefix: "\\?\C:\" is 7
    // long, so 3 are taken from position 4, giving "C:\". GetDriveTypeW needs that trailing
    // backslash.
    const std::wstring drive = path.substr(root - 3, 3);
    const UINT type = ::GetDriveTypeW(drive.c_str());
    return type != DRIVE_REMOTE && type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN;
}

Opened OpenModuleFile(const std::wstring& path)
{
    const std::wstring full = FullPathOf(path);
    if (full.empty())
        return {ScopedHandle(), Status::Win32(ERROR_INVALID_NAME)};
    return OpenEntry(
        {nullptr, VerbatimPath(full), FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, AtLink::Follow, EntryKind::File});
}

}  // namespace derovavuruv
