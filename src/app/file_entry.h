// Entries of the file system reached through handles rather than paths. %TEMP% belongs to the user while we run
// elevated, so whatever stands at a path there is opened once, without following a link, and everything after
// that (where it really is, what it is, removing it) is read or done through that one handle.
#pragma once

#include "engine/held_folder.h"
#include "engine/real_path.h"
#include "framework/scoped_handle.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// Opens what stands at path itself, folders included, with the access that RemoveThroughHandle needs and every
// sharing: others may hold it as they like. (The engine's file-system layer, engine/real_path.h and engine/held_folder.h, does the rest.)
ScopedHandle OpenEntryForRemoval(const std::wstring& path);

// A file with more than one name shares its attributes and content with files that are not ours.
bool HasOtherNames(HANDLE entry);

// Removes the entry through its handle (opened with DELETE and FILE_WRITE_ATTRIBUTES), read-only or not.
// Refuses a file that has other names: in the private folder that can only be someone else's doing.
bool RemoveThroughHandle(HANDLE entry);

}  // namespace derovavuruv
