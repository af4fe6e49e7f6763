#include "platform/child_entry.h"

#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/real_path.h"

#include <utility>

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
    Opened opened = OpenEntry({parent, name, kHeldFolderAccess, kHeldFolderShare, AtLink::OpenIt, EntryKind::Folder});
    held.handle = std::move(opened.handle);
    held.canDelete = held.handle.IsValid();
    if (!held.handle.IsValid()) {
        const Status refused = opened.status;
        // Another program works in it (a console's current directory): it can still be listed.
        if (IsInUseError(refused.error))
            held.handle
                = OpenEntry({parent, name, kListOnlyAccess, kHeldFolderShare, AtLink::OpenIt, EntryKind::Folder})
                      .handle;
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
    const bool opensLinksThemselves = SystemOpensLinksThemselves();
    if (opensLinksThemselves && PosixDeletionRefused()) {
        EntryOpen deleting{folder, name, DELETE, kShareAll, AtLink::OpenIt, EntryKind::File};
        deleting.deleteOnClose = true;
        const Opened deleted = OpenEntry(deleting);
        if (deleted.handle.IsValid())
            return Status{};
        const DWORD error = deleted.status.error;
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_SHARING_VIOLATION)
            return deleted.status;
    }
    Opened opened = OpenEntry({folder, name, kEntryDeleteAccess, kShareAll});
    ScopedHandle entry = std::move(opened.handle);
    if (!entry.IsValid())
        return opened.status;
    if (!opensLinksThemselves) {
        const Status place = NativePlaceBelow(entry.Get(), rootNativeName);
        if (!place.Ok())
            return place;
    }
    const Status deleted = DeleteThroughHandle(entry.Get());
    if (IsInUseError(deleted.error))
        inUse = std::move(entry);
    return deleted;
}

Status DeleteChildLink(HANDLE folder, const std::wstring& name, const HeldPlace& root)
{
    const Opened entry = OpenEntry({folder, name, kEntryDeleteAccess, kShareAll});
    if (!entry.handle.IsValid())
        return entry.status;
    if (!IsLink(entry.handle.Get()) || !LiesInside(entry.handle.Get(), root))
        return Status::Win32(kErrorLedElsewhere);
    return DeleteThroughHandle(entry.handle.Get());
}

Status DeleteLinkAt(const std::wstring& path)
{
    const Opened parent = OpenEntry({nullptr, ParentFolderOf(path), FILE_READ_ATTRIBUTES, kShareAll, AtLink::Follow});
    if (!parent.handle.IsValid())
        return parent.status;
    HeldPlace container;
    const Status placed = ReadPlace(parent.handle.Get(), container);
    if (!placed.Ok())
        return placed;
    const Opened link = OpenEntry({nullptr, path, kEntryDeleteAccess, kShareAll, AtLink::OpenIt, EntryKind::Any});
    if (!link.handle.IsValid())
        return link.status;
    // Only the link itself goes: a handle on what it points to (as systems that ignore
    // FILE_FLAG_OPEN_REPARSE_POINT give) is left alone.
    if (!IsLink(link.handle.Get()) || !LiesInside(link.handle.Get(), container))
        return Status::Win32(kErrorLedElsewhere);
    return DeleteThroughHandle(link.handle.Get());
}

}  // namespace derovavuruv
