/*
 * Reads paths back from open handles and compares them without regard to case. FinalPathOf is the
 * base: RealPathFollowing opens a path and asks it, FindStandingEntry places an entry's parent
 * that way, and IsAt and LiesInside judge an entry by it. LiesInside falls back on ReadLocation
 * when no final path comes back, so ReadPlace must have filled both halves of the folder's place
 * beforehand. FullPathOf and VerbatimPath open nothing; a path that may be relative goes through
 * the first before the second.
 */
#include "platform/real_path.h"

#include "platform/entry_open.h"
#include "platform/portable/path_text.h"

#include <cstdint>
#include <vector>

namespace derovavuruv {

namespace {

// The text of a call that reports the length it needs when the buffer is too small.
template <typename Call> std::wstring ReadText(Call call)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        // On success the length leaves out the terminator, so it is below the buffer's size;
        // otherwise it is the size needed. A path of 300 characters answers 301 to the first 260,
        // the buffer grows to 302, and the second call returns 300. A text that outgrows even that
        // gives an empty result.
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
    return std::wstring();
}

// A folder stands where the path leads, links followed, and can be read: the parent of an install folder
// that was plainly removed.
bool IsReachableFolder(const std::wstring& path)
{
    const ScopedHandle handle = OpenEntry({nullptr, path, FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, AtLink::Follow})
                                    .handle;
    FILE_BASIC_INFO basic{};
    // The open may have reached a file as well, so the attributes decide.
    return handle.IsValid() && ::GetFileInformationByHandleEx(handle.Get(), FileBasicInfo, &basic, sizeof(basic))
        && (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// What stands at a path, as the folder that holds it lists it: a link is told from a folder without being
// opened. 0, or the Win32 error (ERROR_FILE_NOT_FOUND when the folder holds nothing of that name).
DWORD FindEntry(const std::wstring& path, WIN32_FIND_DATAW& found)
{
    const ScopedFindHandle search(
        ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
    return search.IsValid() ? 0 : ::GetLastError();
}

}  // namespace

std::wstring FinalPathOf(HANDLE handle)
{
    return ReadText([handle](wchar_t* buffer, DWORD size) {
        // This form carries the same prefix that VerbatimPath writes, so the two can be compared
        // as text.
        return ::GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    });
}

std::wstring RealPathFollowing(const std::wstring& path)
{
    const ScopedHandle handle = OpenEntry({nullptr, path, FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, AtLink::Follow})
                                    .handle;
    return handle.IsValid() ? FinalPathOf(handle.Get()) : std::wstring();
}

StandingEntry FindStandingEntry(const std::wstring& path)
{
    StandingEntry standing;
    const std::wstring trimmed = WithoutTrailingSeparators(path);
    // The system reads the path and says where its last name begins: the parent is what comes before it, its
    // backslash kept (a root needs it; a folder opens with it as without).
    size_t lastName = 0;
    const std::wstring full = trimmed.empty() ? std::wstring() : ReadText([&](wchar_t* buffer, DWORD size) {
        wchar_t* name = nullptr;
        const DWORD length = ::GetFullPathNameW(trimmed.c_str(), size, buffer, &name);
        // Worked out anew on each attempt, as a resize may move the buffer. For "C:\Games\x" it is
        // 9, which makes the parent "C:\Games\". A drive's root has no last name and leaves 0, so
        // it is reported as unusable.
        lastName = name ? static_cast<size_t>(name - buffer) : 0;
        return length;
    });
    if (full.empty() || lastName == 0)
        return standing;
    standing.pathUsable = true;
    const std::wstring entry = VerbatimPath(full);
    const std::wstring parent = VerbatimPath(full.substr(0, lastName));
    WIN32_FIND_DATAW found{};
    standing.error = FindEntry(entry, found);
    if (standing.error) {
        // A missing parent gives ERROR_PATH_NOT_FOUND instead, so the folder is only asked about
        // when the entry alone is missing.
        standing.parentReachable = standing.error == ERROR_FILE_NOT_FOUND && IsReachableFolder(parent);
        return standing;
    }
    standing.attributes = found.dwFileAttributes;
    standing.realParent = RealPathFollowing(parent);
    if (standing.realParent.empty()) {
        standing.error = ::GetLastError();
        return standing;
    }
    standing.listedName = found.cFileName;
    return standing;
}

Status ReadLocation(HANDLE handle, FileLocation& location)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return Status::LastError();
    // Eight-byte elements keep the buffer aligned for the structure laid over it.
    std::vector<std::uint64_t> buffer(1024);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
        if (::GetFileInformationByHandleEx(handle, FileNameInfo, name, size)) {
            location.volumeSerial = info.dwVolumeSerialNumber;
            // The length is in bytes and the name has no terminator, so the count must be given.
            location.pathOnVolume.assign(name->FileName, name->FileNameLength / sizeof(wchar_t));
            return location.pathOnVolume.empty() ? Status::Win32(ERROR_INVALID_NAME) : Status{};
        }
        const Status refused = Status::LastError();
        if (refused.error != ERROR_MORE_DATA)
            return refused;
        // When the name does not fit, its full length is still reported. For 10000 bytes the
        // buffer grows from 1024 to 2275 elements. The length is read before the resize, which may
        // leave name dangling; the next pass sets it again.
        buffer.resize(buffer.size() + name->FileNameLength / sizeof(std::uint64_t) + 1);
    }
    return Status::Win32(ERROR_MORE_DATA);
}

bool IsStrictlyInside(const FileLocation& inner, const FileLocation& outer)
{
    // The paths carry no drive, so "\Games" on two volumes would look alike without the serial
    // numbers.
    return inner.volumeSerial == outer.volumeSerial && LiesBelow(inner.pathOnVolume, outer.pathOnVolume, SamePathText);
}

Status ReadPlace(HANDLE folder, HeldPlace& place)
{
    place.realPath = FinalPathOf(folder);
    if (place.realPath.empty())
        return Status::LastError();
    return ReadLocation(folder, place.location);
}

bool LiesInside(HANDLE entry, const HeldPlace& folder)
{
    const std::wstring real = FinalPathOf(entry);
    if (!real.empty())
        return LiesBelow(real, folder.realPath, SamePathText);
    FileLocation location;
    // This path starts at the volume, not at a drive, so it is compared with the folder's location
    // and not its realPath. An entry that cannot be located counts as outside.
    return ReadLocation(entry, location).Ok() && IsStrictlyInside(location, folder.location);
}

bool SamePathText(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size()
        && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

std::wstring FullPathOf(const std::wstring& path)
{
    if (path.empty())
        return std::wstring();
    return ReadText(
        [&path](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
}

std::wstring VerbatimPath(const std::wstring& fullPath)
{
    // Tested before the share form, which also starts with two backslashes: otherwise "\\?\C:\x"
    // would become "\\?\UNC\?\C:\x".
    if (fullPath.compare(0, 4, L"\\\\?\\") == 0)
        return fullPath;
    if (fullPath.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + fullPath.substr(2);
    return L"\\\\?\\" + fullPath;
}

bool IsAt(HANDLE entry, const std::wstring& realPath)
{
    const std::wstring actual = FinalPathOf(entry);
    // An unreadable path is no match, even when realPath is empty too.
    return !actual.empty() && SamePathText(actual, realPath);
}

}  // namespace derovavuruv
