/*
 * Works on files and folders through handles that are already open: lists a folder, tells links
 * from real folders, compares identities and renames. The answers are about the object held,
 * whatever its old path leads to by now. A path comes in only in IsStillAt, which opens it to
 * compare what stands there with the held entry, and in RenameIntoFolder, which builds its target
 * from one. Failures come back as a Status, or as false or an empty string where the answer is a
 * plain value.
 */
#include "platform/held_folder.h"

#include "platform/entry_open.h"
#include "platform/portable/path_text.h"
#include "platform/real_path.h"

#include <winternl.h>

#include <cstdint>
#include <vector>

namespace derovavuruv {
namespace {

// Both link tests combine this result with the flags by &&, so an entry whose attributes cannot be
// read counts as neither a link nor a real folder.
bool ReadTag(HANDLE entry, FILE_ATTRIBUTE_TAG_INFO& tag)
{
    return ::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof(tag)) != FALSE;
}

}  // namespace

bool SystemOpensLinksThemselves()
{
    // Wine's ntdll says what it is through an export of its own; no Windows has it.
    static const bool itself = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        // Without a handle to ntdll the answer is the Windows one.
        return !ntdll || !::GetProcAddress(ntdll, "wine_get_version");
    }();
    return itself;
}

std::wstring NativeNameOf(HANDLE handle)
{
    using QueryFunction = NTSTATUS(WINAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, void*, ULONG, ULONG*);
    static const auto query = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        return reinterpret_cast<QueryFunction>(
            reinterpret_cast<void*>(ntdll ? ::GetProcAddress(ntdll, "NtQueryObject") : nullptr));
    }();
    if (!query)
        return std::wstring();
    // ObjectNameInformation (1): a UNICODE_STRING followed by its text.
    std::vector<std::uint64_t> buffer(1024);
    // The first buffer holds 1024 * 8 = 8192 bytes; a longer name gets one more try at the size
    // the system asked for. If 10000 bytes are needed, 10000 / 8 + 1 = 1251 elements give 10008:
    // the added one covers what the division drops.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ULONG needed = 0;
        const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
        const NTSTATUS result = query(handle, static_cast<OBJECT_INFORMATION_CLASS>(1), buffer.data(), size, &needed);
        if (result >= 0) {
            const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
            return std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
        }
        // The buffer was large enough, so the refusal has another cause and a larger one would not
        // help.
        if (needed <= size)
            return std::wstring();
        buffer.resize(needed / sizeof(std::uint64_t) + 1);
    }
    return std::wstring();
}

bool NativeNameLiesBelow(const std::wstring& name, const std::wstring& folderNativeName)
{
    return LiesBelow(name, folderNativeName, SamePathText);
}

// The name handed to the callback points into the batch buffer and has no terminating null: use it
// with its length, and copy it to keep it past the call. Entries may already have been reported
// when an error is returned.
Status ListEntries(HANDLE folder, const std::function<void(const wchar_t* name, size_t length, DWORD attributes)>& each)
{
    // The held handle shares no deletion but holds DELETE itself: the second one must share it.
    const ScopedHandle reopened
        = ReopenEntry(folder, FILE_LIST_DIRECTORY | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      AtLink::Follow, EntryKind::Any)
              .handle;
    if (reopened.IsValid())
        folder = reopened.Get();
    std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));
    const DWORD bufferSize = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
    // The first request starts the listing from the beginning, even on a handle that was listed
    // before; the following ones continue it. Were it not switched inside the loop, the first
    // batch would come back for ever.
    FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
    while (::GetFileInformationByHandleEx(folder, request, buffer.data(), bufferSize)) {
        request = FileIdBothDirectoryInfo;
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        for (size_t offset = 0;;) {
            const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
            const size_t length = info->FileNameLength / sizeof(wchar_t);
            const bool dots = (length == 1 && info->FileName[0] == L'.')
                || (length == 2 && info->FileName[0] == L'.' && info->FileName[1] == L'.');
            if (!dots)
                each(info->FileName, length, info->FileAttributes);
            if (info->NextEntryOffset == 0)
                break;
            offset += info->NextEntryOffset;
        }
    }
    // The loop ends only when a call fails, and running out of entries is one such failure. The
    // error is read before anything else can overwrite it.
    const Status ended = Status::LastError();
    return ended.error == ERROR_NO_MORE_FILES ? Status{} : ended;
}

bool IsLink(HANDLE entry)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return ReadTag(entry, tag) && (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A junction carries the folder flag and the reparse flag together, so the folder flag alone would
// let it through.
bool IsRealFolder(HANDLE entry)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return ReadTag(entry, tag) && (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// On failure identity is left as it was. Compare two identities while both entries are open: a
// file system may reuse the index of a deleted file.
Status ReadIdentity(HANDLE entry, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(entry, &info))
        return Status::LastError();
    identity.volume = info.dwVolumeSerialNumber;
    identity.indexHigh = info.nFileIndexHigh;
    identity.indexLow = info.nFileIndexLow;
    return Status{};
}

// Any failure to open or read answers false, and so does a link standing at path, even one that
// leads back to the held entry.
bool IsStillAt(HANDLE held, const std::wstring& path)
{
    const ScopedHandle there
        = OpenEntry({nullptr, path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE})
              .handle;
    FileIdentity heldIdentity;
    FileIdentity thereIdentity;
    return there.IsValid() && !IsLink(there.Get()) && ReadIdentity(held, heldIdentity).Ok()
        && ReadIdentity(there.Get(), thereIdentity).Ok() && heldIdentity == thereIdentity;
}

Status RenameIntoFolder(HANDLE entry, const std::wstring& folderRealPath, const std::wstring& name)
{
    // A separator in name would move the target to another folder, and the prefix must be there
    // because the next step cuts four characters off unseen.
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring::npos
        || folderRealPath.compare(0, 4, L"\\\\?\\") != 0)
        return Status::Win32(ERROR_INVALID_NAME);
    // "\\?\C:\..." in the native form the rename takes ("\??\C:\...").
    const std::wstring target = L"\\??\\" + JoinName(folderRealPath.substr(4), name);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    target.copy(rename->FileName, target.size());
    return ::SetFileInformationByHandle(entry, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))
        ? Status{}
        : Status::LastError();
}

}  // namespace derovavuruv
