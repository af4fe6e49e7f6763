/*
 * Opens or creates a file system entry from one EntryOpen description and gives back an owned
 * handle or the status that tells why there is none. OpenEntry chooses the route: with a root
 * folder handle the name is resolved relative to that folder by NtCreateFile, without one it goes
 * to CreateFileW as a path. Both routes translate the same fields into their own flags.
 * ReopenEntry starts from an open handle instead and shares the flag translation of the path
 * route.
 */
#include "platform/entry_open.h"

#include <winternl.h>

namespace derovavuruv {
namespace {

// NtCreateFile's dispositions and options (winternl.h leaves most of them out).
constexpr ULONG kNtOpen = 1;
constexpr ULONG kNtCreate = 2;
constexpr ULONG kNtOpenIf = 3;
constexpr ULONG kNtDirectoryFile = 0x1;
constexpr ULONG kNtSequentialOnly = 0x4;
constexpr ULONG kNtSynchronousIo = 0x20;
constexpr ULONG kNtNonDirectoryFile = 0x40;
constexpr ULONG kNtDeleteOnClose = 0x1000;
constexpr ULONG kNtOpenReparsePoint = 0x200000;
// These two go into OBJECT_ATTRIBUTES, the options above into the call itself, so 0x40 can stand
// for a different thing in each.
constexpr ULONG kObjInherit = 0x2;
constexpr ULONG kObjCaseInsensitive = 0x40;

// Found once; ntdll stays loaded for the life of the process.
decltype(&::NtCreateFile) NtCreate()
{
    // A failed lookup is kept as well: every later call then returns null, which OpenRelative
    // turns into a status.
    static const auto create = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return reinterpret_cast<decltype(&::NtCreateFile)>(
            reinterpret_cast<void*>(ntdll ? ::GetProcAddress(ntdll, "NtCreateFile") : nullptr));
    }();
    return create;
}

Opened OpenRelative(const EntryOpen& how)
{
    const auto create = NtCreate();
    if (!create)
        return {ScopedHandle(), Status::Win32(ERROR_PROC_NOT_FOUND)};
    // A name with a separator would reach below the folder.
    const std::wstring& name = how.name;
    // The length is stored in bytes in a 16-bit field: at most 0x7FFF / 2 = 16383 characters pass,
    // which is 32766 bytes. An empty name would open the root folder itself.
    if (name.empty() || name.size() > 0x7FFF / sizeof(wchar_t) || name.find_first_of(L"\\/") != std::wstring::npos)
        return {ScopedHandle(), Status::Win32(ERROR_INVALID_NAME)};
    UNICODE_STRING objectName;
    // The buffer is borrowed from how.name, and the length leaves out the terminator.
    objectName.Buffer = const_cast<wchar_t*>(name.c_str());
    objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    objectName.MaximumLength = objectName.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &objectName, kObjCaseInsensitive | (how.inheritable ? kObjInherit : 0),
                               how.root, how.security);
    const ULONG disposition = how.disposition == Disposition::CreateNew ? kNtCreate
        : how.disposition == Disposition::OpenOrCreate                  ? kNtOpenIf
                                                                        : kNtOpen;
    // Synchronous I/O needs SYNCHRONIZE access, so the call below adds it to whatever the caller
    // asked for; without it the system refuses the open.
    ULONG options = kNtSynchronousIo;
    if (how.atLink == AtLink::OpenIt)
        options |= kNtOpenReparsePoint;
    // EntryKind::Any sets neither option, so a file and a folder both open.
    if (how.kind == EntryKind::File)
        options |= kNtNonDirectoryFile;
    else if (how.kind == EntryKind::Folder)
        options |= kNtDirectoryFile;
    if (how.deleteOnClose)
        options |= kNtDeleteOnClose;
    if (how.readInOrder)
        options |= kNtSequentialOnly;
    IO_STATUS_BLOCK io{};
    HANDLE entry = nullptr;
    const NTSTATUS result = create(&entry, how.access | SYNCHRONIZE, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                   how.share, disposition, options, nullptr, 0);
    // Error codes have the top bit set and so are negative as NTSTATUS.
    if (result < 0)
        return {ScopedHandle(), Status::Native(result)};
    return {ScopedHandle(entry), Status{}};
}

// CreateFileW's flags for the link rule and the kind: a folder opens only with backup semantics; without them
// the system refuses one, as a file was asked for.
DWORD PathFlags(AtLink atLink, EntryKind kind)
{
    return (kind == EntryKind::File ? 0 : FILE_FLAG_BACKUP_SEMANTICS)
        | (atLink == AtLink::OpenIt ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
}

Opened OpenPath(const EntryOpen& how)
{
    SECURITY_ATTRIBUTES security{};
    security.nLength = sizeof(security);
    security.lpSecurityDescriptor = how.security;
    security.bInheritHandle = how.inheritable;
    // With neither field set, CreateFileW gets a null pointer: default security and a handle that
    // is not inherited.
    const bool plainSecurity = !how.security && !how.inheritable;
    const DWORD disposition = how.disposition == Disposition::CreateNew ? CREATE_NEW
        : how.disposition == Disposition::OpenOrCreate                  ? OPEN_ALWAYS
                                                                        : OPEN_EXISTING;
    DWORD flags = PathFlags(how.atLink, how.kind);
    if (how.deleteOnClose)
        flags |= FILE_FLAG_DELETE_ON_CLOSE;
    if (how.readInOrder)
        flags |= FILE_FLAG_SEQUENTIAL_SCAN;
    if (how.disposition != Disposition::OpenExisting)
        flags |= FILE_ATTRIBUTE_NORMAL;
    ScopedHandle entry(::CreateFileW(how.name.c_str(), how.access, how.share, plainSecurity ? nullptr : &security,
                                     disposition, flags, nullptr));
    if (!entry.IsValid())
        return {ScopedHandle(), Status::LastError()};
    // Backup semantics lets a plain file open too, so the kind is checked on the handle; the
    // relative route has the system check it during the open. On failure the local handle closes
    // on return.
    if (how.kind == EntryKind::Folder) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (!::GetFileInformationByHandleEx(entry.Get(), FileAttributeTagInfo, &tag, sizeof(tag)))
            return {ScopedHandle(), Status::LastError()};
        if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return {ScopedHandle(), Status::Win32(ERROR_DIRECTORY)};
    }
    return {std::move(entry), Status{}};
}

}  // namespace

Opened OpenEntry(const EntryOpen& how)
{
    return how.root ? OpenRelative(how) : OpenPath(how);
}

Opened ReopenEntry(HANDLE entry, DWORD access, DWORD share, AtLink atLink, EntryKind kind)
{
    // Works from the open handle, not from a path, so a rename in between does not lead to another
    // entry. The kind only selects flags here.
    ScopedHandle reopened(::ReOpenFile(entry, access, share, PathFlags(atLink, kind)));
    if (!reopened.IsValid())
        return {ScopedHandle(), Status::LastError()};
    return {std::move(reopened), Status{}};
}

}  // namespace derovavuruv
