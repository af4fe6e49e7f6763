#include "platform/child_entry.h"

#include "platform/handle_delete.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"

namespace derovavuruv {

Status NativePlaceBelow(HANDLE entry, const std::wstring& rootNativeName)
{
    // One question, as for each file: the real path in Win32 form would also ask for the drive letter, which
    // Wine answers by looking up every drive's name.
    const std::wstring name = NativeNameOf(entry);
    if (name.empty())
        return Status::Win32(ERROR_CANT_RESOLVE_FILENAME);
    return NativeNameLiesBelow(name, rootNativeName) ? Status{} : Status::Win32(kErrorLedElsewhere);
}

Status HoldChildFolder(HANDLE parent, const std::wstring& name, const std::wstring& rootNativeName, HeldChild& held)
{
    OpenFailure failure;
    held.handle = OpenChild(parent, name, {kHeldFolderAccess, kHeldFolderShare, kOpenExisting, kFolderOnly}, failure);
    held.canDelete = held.handle.IsValid();
    if (!held.handle.IsValid()) {
        const Status refused = Status::Win32(failure.error);
        // Another program works in it (a console's current directory): it can still be listed.
        if (IsInUseError(failure.error))
            held.handle = OpenChild(parent, name, {kListOnlyAccess, kHeldFolderShare, kOpenExisting, kFolderOnly}, failure);
        if (!held.handle.IsValid())
            return refused;
    }
    if (IsLink(held.handle.Get())) {
        // Became a link since its parent was listed.
        held.handle.Close();
        held.link = true;
        return Status{};
    }
    if (SystemOpensLinksThemselves())
        return Status{};
    // Replaced by a link since the listing, on a system that followed it, or not to be placed at all.
    const Status place = NativePlaceBelow(held.handle.Get(), rootNativeName);
    if (!place.Ok())
        held.handle.Close();
    return place;
}

// The fewest requests per file the system allows soundly:
// - where it deletes with POSIX semantics (Windows 10 1809 and later), open, delete through the handle, close:
//   the name goes at once even while another program holds the file with delete sharing, so its folder can go;
// - where it does not (older Windows), the open itself deletes it (FILE_DELETE_ON_CLOSE) as the handle closes,
//   which is all a deletion through the handle could do there;
// - where it follows a link to a file even under FILE_OPEN_REPARSE_POINT (Wine), the handle is first checked
//   by its native name to lie inside the install folder.
// Where the open refuses to delete (a read-only file, a running program's image) the file is opened plainly
// and deleted through the handle.
Status DeleteChildFile(HANDLE folder, const std::wstring& name, const std::wstring& rootNativeName, ScopedHandle& inUse)
{
    OpenFailure failure;
    const bool opensLinksThemselves = SystemOpensLinksThemselves();
    if (opensLinksThemselves && PosixDeletionRefused()) {
        const ScopedHandle deleting
            = OpenChild(folder, name, {DELETE, kShareAll, kOpenExisting, kDeleteOnClose | kFileOnly}, failure);
        if (deleting.IsValid())
            return Status{};
        if (failure.error == ERROR_FILE_NOT_FOUND || failure.error == ERROR_PATH_NOT_FOUND
            || failure.error == ERROR_SHARING_VIOLATION)
            return Status::Win32(failure.error);
    }
    ScopedHandle entry = OpenChild(folder, name, {kEntryDeleteAccess, kShareAll, kOpenExisting, 0}, failure);
    if (!entry.IsValid())
        return Status::Win32(failure.error);
    if (!opensLinksThemselves) {
        const Status place = NativePlaceBelow(entry.Get(), rootNativeName);
        if (!place.Ok())
            return place;
    }
    const Status deleted = Status::Win32(DeleteThroughHandle(entry.Get()));
    if (IsInUseError(deleted.error))
        inUse = std::move(entry);
    return deleted;
}

Status DeleteChildLink(HANDLE folder, const std::wstring& name, const HeldPlace& root)
{
    OpenFailure failure;
    const ScopedHandle entry = OpenChild(folder, name, {kEntryDeleteAccess, kShareAll, kOpenExisting, 0}, failure);
    if (!entry.IsValid())
        return Status::Win32(failure.error);
    if (!IsLink(entry.Get()) || !LiesInside(entry.Get(), root))
        return Status::Win32(kErrorLedElsewhere);
    return Status::Win32(DeleteThroughHandle(entry.Get()));
}

Status DeleteLinkAt(const std::wstring& path)
{
    const ScopedHandle parent = OpenFollowing(ParentFolderOf(path), FILE_READ_ATTRIBUTES, kShareAll);
    HeldPlace container;
    if (!parent.IsValid() || !ReadPlace(parent.Get(), container))
        return Status::Win32(::GetLastError());
    const ScopedHandle link = OpenEntry(path, kEntryDeleteAccess, kShareAll, true);
    if (!link.IsValid())
        return Status::Win32(::GetLastError());
    // Only the link itself goes: a handle on what it points to (as systems that ignore
    // FILE_FLAG_OPEN_REPARSE_POINT give) is left alone.
    if (!IsLink(link.Get()) || !LiesInside(link.Get(), container))
        return Status::Win32(kErrorLedElsewhere);
    return Status::Win32(DeleteThroughHandle(link.Get()));
}

}  // namespace derovavuruv
