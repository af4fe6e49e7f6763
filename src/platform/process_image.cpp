/*
 * Leads from a process to the file it runs from, and from this process to its parent. The system
 * is asked for the image's path, and the file is then opened by that path. For the program's own
 * image a path is not proof enough, so OpenOwnRunningImage opens the file first and hands it out
 * only after ProveIsOwnImage has matched it with the module in memory. The parent's ID is likewise
 * checked against start times before its handle is returned.
 */
#include "platform/process_image.h"

#include "platform/held_folder.h"
#include "platform/process_walk.h"
#include "platform/real_path.h"

#include <tlhelp32.h>

#include <vector>

namespace derovavuruv {

Status ImagePathOf(HANDLE process, std::wstring& path)
{
    std::vector<wchar_t> name(32768);
    // Goes in as the buffer's room and comes back as the characters written, without the null. The
    // caller's path changes only on success.
    DWORD length = static_cast<DWORD>(name.size());
    if (!::QueryFullProcessImageNameW(process, 0, name.data(), &length))
        return Status::LastError();
    path.assign(name.data(), length);
    return Status{};
}

namespace {

Opened OpenImageNamed(const std::wstring& path)
{
    return OpenEntry({nullptr, path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE});
}

}  // namespace

// After a refusal path still holds what the system reported, so the caller can name the file; it
// is empty only if the path could not be read. The drive is judged before the open, so that an
// image elsewhere is not opened at all.
Opened OpenLocalProcessImage(HANDLE process, std::wstring& path)
{
    path.clear();
    if (const Status read = ImagePathOf(process, path); !read.Ok())
        return {ScopedHandle(), read};
    if (!IsOnLocalDrive(path))
        return {ScopedHandle(), Status::Win32(ERROR_BAD_NETPATH)};
    return OpenImageNamed(path);
}

// Unlike OpenLocalProcessImage, this opens the image on whatever drive it lies.
Opened OpenProcessImage(HANDLE process)
{
    std::wstring path;
    const Status read = ImagePathOf(process, path);
    return read.Ok() ? OpenImageNamed(path) : Opened{ScopedHandle(), read};
}

Status ProveIsOwnImage(HANDLE file)
{
    using AreMappedFilesTheSame = LONG(NTAPI*)(PVOID, PVOID);
    static const auto areTheSame = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return reinterpret_cast<AreMappedFilesTheSame>(
            reinterpret_cast<void*>(ntdll ? ::GetProcAddress(ntdll, "NtAreMappedFilesTheSame") : nullptr));
    }();
    // Without the comparison nothing can be proven, so that counts as a failure.
    if (!areTheSame)
        return Status::Win32(ERROR_PROC_NOT_FOUND);
    // Mapped as an image, the file can be compared with the loaded module; one that is no valid
    // executable is already refused here.
    const ScopedHandle section(::CreateFileMappingW(file, nullptr, PAGE_READONLY | SEC_IMAGE, 0, 0, nullptr));
    if (!section.IsValid())
        return Status::LastError();
    const ScopedView view(::MapViewOfFile(section.Get(), FILE_MAP_READ, 0, 0, 0));
    if (!view.IsValid())
        return Status::LastError();
    // STATUS_NOT_SAME_DEVICE is the plain "another file"; any other refusal counts the same, with its reason.
    const LONG same = areTheSame(::GetModuleHandleW(nullptr), view.Get());
    // Zero is the success status: both addresses are mapped from the same file.
    return same == 0 ? Status{} : Status{ERROR_FILE_INVALID, same};
}

Opened OpenOwnRunningImage()
{
    std::wstring path;
    if (const Status read = ImagePathOf(::GetCurrentProcess(), path); !read.Ok())
        return {ScopedHandle(), read};
    // Verbatim, so that a folder deeper than MAX_PATH is no reason to fail; a link put at the name is opened as
    // the link, which is never the image.
    EntryOpen how{
        nullptr,         VerbatimPath(path), FILE_READ_DATA | FILE_EXECUTE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
        FILE_SHARE_READ, AtLink::OpenIt,     EntryKind::File};
    how.readInOrder = true;
    // Only reading is shared, so while this handle is open nobody can open the file to write or
    // delete it. That is why the proof comes after the open: made earlier, it could concern a file
    // since replaced.
    Opened image = OpenEntry(how);
    if (!image.status.Ok())
        return image;
    // Held from here on: what is proven now stays so for as long as the handle lives.
    if (const Status proven = ProveIsOwnImage(image.handle.Get()); !proven.Ok())
        return {ScopedHandle(), proven};
    return image;
}

// The path is taken from the opened file, not from the process, and is empty when the image cannot
// be opened.
std::wstring RealImagePathOf(HANDLE process)
{
    const Opened image = OpenProcessImage(process);
    return image.status.Ok() ? FinalPathOf(image.handle.Get()) : std::wstring();
}

Opened OpenParentProcess()
{
    const DWORD self = ::GetCurrentProcessId();
    DWORD parentId = 0;
    ScopedHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return {ScopedHandle(), Status::LastError()};
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == self) {
            parentId = entry.th32ParentProcessID;
            break;
        }
    }
    // Still 0 when no entry for this process was found.
    if (parentId == 0)
        return {ScopedHandle(), Status::Win32(ERROR_NOT_FOUND)};
    // The parent is opened before its times are read: while the handle is open the ID cannot pass
    // to another process, so the check and the caller's later use concern the same one.
    ScopedHandle parent(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parentId));
    if (!parent.IsValid())
        return {ScopedHandle(), Status::LastError()};
    // Started after this one: the parent has ended and its ID was given to another process since.
    FILETIME parentStart{}, ownStart{}, unused{};
    // Equal start times pass, since only a later start rules the process out; times that cannot be
    // read count as no parent found.
    if (!::GetProcessTimes(parent.Get(), &parentStart, &unused, &unused, &unused)
        || !::GetProcessTimes(::GetCurrentProcess(), &ownStart, &unused, &unused, &unused)
        || ::CompareFileTime(&parentStart, &ownStart) > 0)
        return {ScopedHandle(), Status::Win32(ERROR_NOT_FOUND)};
    return {std::move(parent), Status{}};
}

}  // namespace derovavuruv
