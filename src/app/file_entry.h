// Entries of the file system reached through handles rather than paths. %TEMP% belongs to the user while we run
// elevated, so whatever stands at a path there is opened once, without following a link, and everything after
// that (where it really is, what it is, removing it) is read or done through that one handle.
#pragma once

#include "framework/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// Opens what stands at path itself (a link, not its target, where the system allows it), folders included.
// Empty on failure, with the error left in GetLastError.
ScopedHandle OpenEntry(const std::wstring& path, DWORD access, DWORD sharing);
// The same, with the access that RemoveThroughHandle needs, and every sharing: others may hold it as they like.
ScopedHandle OpenEntryForRemoval(const std::wstring& path);

// The entry's real path as the system resolved it ("\\?\C:\..."), empty when it cannot be read.
std::wstring RealPathOf(HANDLE entry);
// True when the entry's real path is exactly realPath, compared ordinally without regard to case.
bool IsAt(HANDLE entry, const std::wstring& realPath);
bool IsRealFolder(HANDLE entry);
// A file with more than one name shares its attributes and content with files that are not ours.
bool HasOtherNames(HANDLE entry);

// Removes the entry through its handle (opened with DELETE and FILE_WRITE_ATTRIBUTES), clearing a read-only
// flag first. Refuses a file that has other names, whose read-only flag is not ours to clear.
bool RemoveThroughHandle(HANDLE entry);

// Volume and file index: the same pair means the same file, whatever names led to it.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity& other) const
    {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};
bool ReadIdentity(HANDLE entry, FileIdentity& identity);

// The executable file a process was started from, opened under the name the system recorded when it mapped
// the image (links already resolved then), never by a name we hold.
ScopedHandle OpenProcessImage(HANDLE process);

}  // namespace derovavuruv
