// One call per entry for what stands at a single name inside a held folder: the open relative to the folder (a
// link there opened as the link), the check that the handle lies where it must, and what is done through that
// very handle (held, or deleted), in the fewest requests the system allows soundly.
//
// No state of its own: any thread may call it (the thread that removes the install folder).
#pragma once

#include "platform/real_path.h"
#include "platform/scoped_handle.h"
#include "platform/status.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

// Where the system follows links (SystemOpensLinksThemselves() false): the entry the handle is open on lies
// below the folder whose native name is rootNativeName, by the entry's native name. ERROR_CANT_RESOLVE_FILENAME
// when the system cannot name it (Wine beyond the length of a Linux path): it cannot be shown to lie inside, so
// it is left, and reported as such rather than as a link; kErrorLedElsewhere when it lies elsewhere.
Status NativePlaceBelow(HANDLE entry, const std::wstring& rootNativeName);

// A subfolder held as the listing of a tree holds it (held_access.h): without delete sharing, so that it cannot
// be renamed or replaced while held.
struct HeldChild {
    ScopedHandle handle;     // empty when it turned out to be a link
    bool canDelete = false;  // false: another program holds it, so it was opened for listing only
    bool link = false;       // a link since its parent was listed: to be removed as a link, never entered
};

// Opens the subfolder called name inside the held folder parent, without following a link there, and holds it.
// Where the system follows links it is placed by its native name below rootNativeName first (see
// NativePlaceBelow); the status says why it is not held.
Status HoldChildFolder(HANDLE parent, const std::wstring& name, const std::wstring& rootNativeName, HeldChild& held);

// Deletes the file called name inside the held folder. rootNativeName is the held install folder's native name
// where the system follows links (each handle is checked against it), else unused. When the deletion is
// refused although the file could be opened (in use, as IsInUseError tells), the handle on it is left open in
// inUse for what comes next (the parking folder).
Status DeleteChildFile(HANDLE folder, const std::wstring& name, const std::wstring& rootNativeName,
                       ScopedHandle& inUse);

// Deletes the link called name inside the held folder as the link. A handle on what it points to (as systems
// that ignore FILE_OPEN_REPARSE_POINT give, Wine among them) is left alone (kErrorLedElsewhere); links are
// few, so each one's handle is also checked by its real path to lie inside root.
Status DeleteChildLink(HANDLE folder, const std::wstring& name, const HeldPlace& root);

// Deletes the link standing at path itself, as the link: its parent folder, where it really is, is where it must
// lie.
Status DeleteLinkAt(const std::wstring& path);

// The entry is gone, or was never there: nothing is left to delete.
inline bool IsGone(const Status& status)
{
    return status.error == ERROR_FILE_NOT_FOUND || status.error == ERROR_PATH_NOT_FOUND;
}

}  // namespace derovavuruv
