// Entries of the file system reached through handles rather than paths. %TEMP% belongs to the user while we run
// elevated, so whatever stands at a path there is opened once, without following a link, and everything after
// that (where it really is, what it is, removing it) is read or done through that one handle.
#pragma once

#include "engine/real_path.h"
#include "framework/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// Opens what stands at path itself, folders included, with the access that RemoveThroughHandle needs and every
// sharing: others may hold it as they like. (OpenEntry, IsAt and FinalPathOf of engine/real_path.h do the rest.)
ScopedHandle OpenEntryForRemoval(const std::wstring& path);

bool IsRealFolder(HANDLE entry);
// A file with more than one name shares its attributes and content with files that are not ours.
bool HasOtherNames(HANDLE entry);

// Removes the entry through its handle (opened with DELETE and FILE_WRITE_ATTRIBUTES), read-only or not.
// Refuses a file that has other names: in the private folder that can only be someone else's doing.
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

}  // namespace derovavuruv
