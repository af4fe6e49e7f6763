// Deleting what a handle is open on, never what a path leads to at the time of the call.
#pragma once

#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// Marks the file, folder or link that the handle is open on for deletion; it is gone when the last handle
// closes (at once where the system has POSIX semantics). The handle needs DELETE and FILE_READ_ATTRIBUTES
// access, nothing more: some systems (Wine among them) refuse write-attributes access to a read-only file.
// A read-only entry is deleted too: where the system cannot ignore the flag, it is cleared through this handle
// where the system allows that, else through a second handle reopened from this one (so no path and no link is
// followed), and put back if the deletion fails or other hard links keep the data. Refused with the Win32
// error: ERROR_SHARING_VIOLATION and ERROR_LOCK_VIOLATION while another program holds the entry,
// ERROR_USER_MAPPED_FILE for a mapped image (a running program's file), ERROR_DIR_NOT_EMPTY for a folder that
// still holds something, ERROR_ACCESS_DENIED when the system simply refuses.
Status DeleteThroughHandle(HANDLE handle);

// Clears the read-only flag of a folder through the handle held on it, so that what it holds can go: Wine keeps
// the flag as the folder's Unix write permission, without which an ordinary user deletes nothing inside, and
// changes it through any handle. Windows ignores the flag for what a folder holds, and refuses the change on a
// handle that may not write attributes, as the held folders' handles may not: there nothing changes.
void ClearFolderReadOnly(HANDLE folder, DWORD attributes);

// The system has refused the one-call deletion with POSIX semantics (older Windows, Wine): known after the
// first deletion through a handle.
bool PosixDeletionRefused();

// The entry is really in use now (shared without delete, locked or mapped as an image), as opposed to one that
// the system refuses to us: only such an entry may wait for the restart.
bool IsInUseError(DWORD error);

}  // namespace derovavuruv
