#include "engine/shortcuts.h"

#include "platform/child_entry.h"
#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_access.h"
#include "platform/portable/path_text.h"
#include "platform/real_path.h"

#include <windows.h>
#include <shlobj.h>

namespace derovavuruv {
namespace {

// The entry called name directly inside a folder whose real path and location are known, never a path of
// several names: opened at that path itself (a link there as the link), checked from its handle to lie inside
// the folder, and deleted through the handle. Gone or never there counts as deleted.
Status DeleteNamedEntry(const HeldPlace& folder, const std::wstring& name)
{
    if (!IsSingleName(name))
        return Status::Win32(ERROR_INVALID_NAME);
    const Opened entry = OpenEntry(
        {nullptr, JoinName(folder.realPath, name), kEntryDeleteAccess, kShareAll, AtLink::OpenIt, EntryKind::File});
    if (!entry.handle.IsValid())
        return IsGone(entry.status) ? Status{} : entry.status;
    if (!LiesInside(entry.handle.Get(), folder))
        return Status::Win32(kErrorLedElsewhere);
    const Status deleted = DeleteThroughHandle(entry.handle.Get());
    return IsGone(deleted) ? Status{} : deleted;
}

// Inside the held install folder, only when it is a Folder: a path looked up again could lead through a link
// planted since.
Status DeleteEntryOfInstallFolder(const InstallFolder& folder, const std::wstring& name)
{
    if (folder.GetState() != InstallFolder::State::Folder)
        return Status{};
    return DeleteNamedEntry(folder.Place(), name);
}

// Inside any other folder, such as the user's desktop: the folder is taken where it really is (it may be
// redirected), the entry itself is never followed, and only a file directly inside it is deleted.
Status DeleteEntryInFolder(const std::wstring& folderPath, const std::wstring& name)
{
    const std::wstring full = FullPathOf(folderPath);
    if (full.empty())
        return Status::Win32(ERROR_PATH_NOT_FOUND);
    const Opened folder = OpenEntry({nullptr, VerbatimPath(full), FILE_READ_ATTRIBUTES, kShareAll, AtLink::Follow});
    HeldPlace place;
    if (!folder.handle.IsValid() || !ReadPlace(folder.handle.Get(), place).Ok())
        return Status{};
    return DeleteNamedEntry(place, name);
}

}  // namespace

std::vector<EntryStatus> DeleteShortcuts(const InstallFolder& installFolder, const std::wstring& linkName)
{
    std::vector<EntryStatus> stayed;
    const std::wstring shortcut = linkName + L".lnk";
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        wchar_t folder[MAX_PATH] = {};
        // fCreate FALSE: a folder the user does not have holds no shortcut and is not made for nothing.
        if (!::SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE))
            continue;
        const Status status = DeleteEntryInFolder(folder, shortcut);
        if (!status.Ok())
            stayed.push_back({JoinName(folder, shortcut), status});
    }
    const Status status = DeleteEntryOfInstallFolder(installFolder, shortcut);
    if (!status.Ok())
        stayed.push_back({JoinName(installFolder.RealPath(), shortcut), status});
    return stayed;
}

}  // namespace derovavuruv
