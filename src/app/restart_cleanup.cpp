/*
 * Cleans up private folders in two ways, and the safe flag of what FindOwnPrivateFolder returns
 * decides which one acts: ScheduleCopyRemovalAtRestart when it is set, RemoveEarlierCopies when it
 * is not. With no private folder of its own, the process gets nothing from either.
 * RemoveEarlierCopies holds the parent folder open, gathers the matching names in it, then passes
 * them one by one to RemoveEarlierCopy, which works from that handle.
 */
#include "app/restart_cleanup.h"

#include "app/portable/relocation_paths.h"
#include "engine/own_private_folder.h"
#include "engine/portable/product_key.h"
#include "platform/child_entry.h"
#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/restart_delete.h"

#include <vector>

namespace derovavuruv {

Status ScheduleCopyRemovalAtRestart()
{
    const std::optional<OwnPrivateFolder>& own = FindOwnPrivateFolder();
    if (!own || !own->safe)
        return {};
    // Real paths ("\\?\C:\..."), and the file before its folder: the folder goes only once it is empty.
    const Status copy = DeleteAtRestart(CopyPath(own->realFolder));
    const Status folder = DeleteAtRestart(own->realFolder);
    return copy.Ok() ? folder : copy;
}

namespace {

// The one earlier copy's folder called name in the held place: removed when all it holds is its copy, a plain
// file, which goes first; its deletion is refused while the copy runs.
bool RemoveEarlierCopy(HANDLE place, const std::wstring& name, const std::wstring& placeNativeName)
{
    // Nothing is deleted yet: a folder that cannot be deleted itself keeps its copy too.
    HeldChild folder;
    if (!HoldChildFolder(place, name, placeNativeName, folder).Ok() || !folder.handle.IsValid() || !folder.canDelete)
        return false;
    std::vector<std::wstring> names;
    bool onlyAFile = true;
    ListEntries(folder.handle.Get(), [&](const wchar_t* entry, size_t length, DWORD attributes) {
        names.emplace_back(entry, length);
        onlyAFile = onlyAFile && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    });
    // An empty folder passes and goes straight to its own deletion; one "~un.bin" file passes; two
    // entries, or a directory or link under that name, do not.
    if (names.size() > 1 || !onlyAFile || (names.size() == 1 && !SamePathText(names[0], kCopyFileName)))
        return false;
    const std::wstring folderNativeName
        = SystemOpensLinksThemselves() ? std::wstring() : NativeNameOf(folder.handle.Get());
    ScopedHandle inUse;
    if (names.size() == 1 && !DeleteChildFile(folder.handle.Get(), kCopyFileName, folderNativeName, inUse).Ok())
        return false;
    // Deletes through the handle whose contents were just listed, not through the name again.
    return DeleteThroughHandle(folder.handle.Get()).Ok();
}

}  // namespace

size_t RemoveEarlierCopies()
{
    const std::optional<OwnPrivateFolder>& own = FindOwnPrivateFolder();
    if (!own || own->safe)
        return 0;
    const std::wstring placePath = ParentFolderOf(own->realFolder);
    const ScopedHandle place
        = OpenEntry({nullptr, placePath, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                     kShareAll, AtLink::OpenIt, EntryKind::Folder})
              .handle;
    // AtLink::OpenIt opens a link itself, so a place that is a link, or is not at the expected
    // path, ends here with 0.
    if (!place.IsValid() || !IsRealFolder(place.Get()) || !IsAt(place.Get(), placePath))
        return 0;
    const std::wstring placeNativeName = SystemOpensLinksThemselves() ? std::wstring() : NativeNameOf(place.Get());
    const std::wstring ownName = LastNameOf(own->realFolder);
    // Collected first and removed afterwards, so that the listing does not change while it is
    // being read.
    std::vector<std::wstring> earlier;
    ListEntries(place.Get(), [&](const wchar_t* entry, size_t length, DWORD attributes) {
        const std::wstring name(entry, length);
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            && !SamePathText(name, ownName) && IsPrivateFolderName(name, kProductKey, SamePathText))
            earlier.push_back(name);
    });
    size_t removed = 0;
    // A folder that fails does not stop the rest: of three, one with its copy still running, two
    // are removed and counted.
    for (const std::wstring& name : earlier)
        removed += RemoveEarlierCopy(place.Get(), name, placeNativeName) ? 1 : 0;
    return removed;
}

}  // namespace derovavuruv
