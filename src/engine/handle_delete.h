// Deleting what a handle is open on, never what a path leads to at the time of the call.
#pragma once

#include <windows.h>

namespace derovavuruv {

// Marks the file, folder or link that the handle is open on for deletion; it is gone when the last handle
// closes (at once where the system has POSIX semantics). The handle needs DELETE, FILE_READ_ATTRIBUTES and
// FILE_WRITE_ATTRIBUTES access. A read-only entry is deleted too; where the system cannot ignore the flag,
// the attributes are restored through the same handle afterwards, so that another hard link to the same data
// keeps them. Returns 0, or the Win32 error (ERROR_SHARING_VIOLATION and ERROR_ACCESS_DENIED for a file in
// use, ERROR_DIR_NOT_EMPTY for a folder that still holds something).
DWORD DeleteThroughHandle(HANDLE handle);

// Errors after which the entry may be deleted at the next restart: it is in use now.
bool IsInUseError(DWORD error);

}  // namespace derovavuruv
