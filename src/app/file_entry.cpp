#include "app/file_entry.h"

#include <vector>

namespace derovavuruv {

ScopedHandle OpenEntry(const std::wstring& path, DWORD access, DWORD sharing)
{
    HANDLE handle = CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return ScopedHandle(handle);
}

ScopedHandle OpenEntryForRemoval(const std::wstring& path)
{
    return OpenEntry(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

std::wstring RealPathOf(HANDLE entry)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(entry, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

bool IsAt(HANDLE entry, const std::wstring& realPath)
{
    const std::wstring actual = RealPathOf(entry);
    return !actual.empty() && !realPath.empty()
        && CompareStringOrdinal(actual.c_str(), static_cast<int>(actual.size()), realPath.c_str(),
                                static_cast<int>(realPath.size()), TRUE) == CSTR_EQUAL;
}

namespace {

bool ReadInformation(HANDLE entry, BY_HANDLE_FILE_INFORMATION& info)
{
    return GetFileInformationByHandle(entry, &info) != FALSE;
}

}  // namespace

bool IsRealFolder(HANDLE entry)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return ReadInformation(entry, info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool HasOtherNames(HANDLE entry)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return !ReadInformation(entry, info) || info.nNumberOfLinks > 1;
}

bool RemoveThroughHandle(HANDLE entry)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!ReadInformation(entry, info) || info.nNumberOfLinks > 1)
        return false;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = info.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        if (basic.FileAttributes == 0)
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof(basic)))
            return false;
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

bool ReadIdentity(HANDLE entry, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!ReadInformation(entry, info))
        return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.indexHigh = info.nFileIndexHigh;
    identity.indexLow = info.nFileIndexLow;
    return true;
}

ScopedHandle OpenProcessImage(HANDLE process)
{
    std::vector<wchar_t> name(32768);
    DWORD length = static_cast<DWORD>(name.size());
    if (!QueryFullProcessImageNameW(process, 0, name.data(), &length))
        return ScopedHandle();
    // Asking for attributes only takes no part in sharing, so neither the held copy nor the mapped image
    // refuses this open.
    return OpenEntry(std::wstring(name.data(), length), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

}  // namespace derovavuruv
