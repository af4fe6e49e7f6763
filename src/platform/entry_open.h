// The one way the program opens a file or a folder: by a path, or by a single name inside a folder it holds
// (the handle of the folder as root, opened relative to it, so that nothing above it can change where the name
// leads). Both answer the same way: a handle, or the status saying why there is none.
//
// The relative open has no Win32 form; ntdll is in every process, so its call is found there at first use
// rather than imported. No state is shared: any thread may open.
#pragma once

#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// What a link standing at the name becomes: the link itself is opened, or where it leads.
enum class AtLink { OpenIt, Follow };

// What the entry must be. A mismatch is refused with a status: ERROR_DIRECTORY where a folder was wanted;
// ERROR_ACCESS_DENIED where a file was wanted, as the system itself refuses a folder opened as a file.
enum class EntryKind { Any, File, Folder };

enum class Disposition {
    OpenExisting,
    CreateNew,  // made by this open, or refused: never through a link, never into an entry someone left
    OpenOrCreate,
};

// root null: name is a path, read as the system reads paths. root a folder's handle (FILE_TRAVERSE or listing
// access is enough): name is a single name inside it; a separator is refused (ERROR_INVALID_NAME), and ".." is
// a name there, never the way up.
struct EntryOpen {
    HANDLE root = nullptr;
    std::wstring name;
    DWORD access = 0;
    DWORD share = 0;
    AtLink atLink = AtLink::OpenIt;
    EntryKind kind = EntryKind::Any;
    Disposition disposition = Disposition::OpenExisting;
    bool deleteOnClose = false;
    bool inheritable = false;
    bool readInOrder = false;                 // a hint: the file is read once from start to end
    PSECURITY_DESCRIPTOR security = nullptr;  // what an entry made by the open gets from its first moment
};

struct Opened {
    ScopedHandle handle;
    Status status;  // the NTSTATUS as well for a relative open: the Win32 form folds several refusals into one
};

Opened OpenEntry(const EntryOpen& how);

// A second handle on what an open handle is open on, with other access and sharing: the same file or folder,
// whatever its path leads to by now. The link rule and the kind are read as OpenEntry reads them for a path.
Opened ReopenEntry(HANDLE entry, DWORD access, DWORD share, AtLink atLink, EntryKind kind);

}  // namespace derovavuruv
