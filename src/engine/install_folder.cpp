#include "engine/install_folder.h"

#include "platform/entry_open.h"
#include "platform/handle_delete.h"
#include "platform/held_access.h"
#include "platform/held_folder.h"
#include "platform/portable/path_text.h"
#include "platform/real_path.h"

namespace derovavuruv {

InstallFolder InstallFolder::Open(const std::wstring& recordedLocation, const ProtectedFolders& protectedFolders)
{
    InstallFolder folder;
    folder.m_state = State::Refused;
    if (!IsQualifiedFolderText(recordedLocation))
        return folder;
    // What stands there, as its parent folder lists it: a link is told from a folder without being opened. The
    // parent may be a link (a games folder moved to another disk); the entry's own name is kept as listed.
    const StandingEntry standing = FindStandingEntry(recordedLocation);
    if (!standing.pathUsable)
        return folder;
    if (standing.listedName.empty()) {
        folder.m_error = Status::Win32(standing.error);
        folder.m_state = standing.parentReachable ? State::Gone : State::Unreachable;
        return folder;
    }
    folder.m_entryPath = JoinName(standing.realParent, standing.listedName);
    const bool removable = IsRemovableRealFolder(folder.m_entryPath, protectedFolders, SamePathText);

    auto judgeAsLink = [&] {
        // The link's own place and where it leads must both be fair game: a system junction such as
        // "Documents and Settings" is not the launcher's to remove.
        folder.m_handle.Close();
        const std::wstring target = RealPathFollowing(folder.m_entryPath);
        const bool targetRemovable = target.empty() || IsRemovableRealFolder(target, protectedFolders, SamePathText);
        folder.m_state = removable && targetRemovable ? State::Link : State::Refused;
    };

    if (standing.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        judgeAsLink();
        return folder;
    }
    if (!(standing.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        folder.m_state = State::Unreachable;
        folder.m_error = Status::Win32(ERROR_DIRECTORY);
        return folder;
    }

    Opened held = OpenEntry({nullptr, folder.m_entryPath, kHeldFolderAccess, kHeldFolderShare});
    folder.m_handle = std::move(held.handle);
    folder.m_canDelete = folder.m_handle.IsValid();
    if (!folder.m_handle.IsValid()) {
        const DWORD error = held.status.error;
        // Another program works in the folder (a console's current directory): it can still be listed.
        if (IsInUseError(error))
            folder.m_handle = OpenEntry({nullptr, folder.m_entryPath, kListOnlyAccess, kHeldFolderShare}).handle;
        if (!folder.m_handle.IsValid()) {
            folder.m_state = State::Unreachable;
            folder.m_error = Status::Win32(error);
            return folder;
        }
    }

    // Replaced by a link since it was listed: where the system honours FILE_FLAG_OPEN_REPARSE_POINT the
    // handle is on the link itself; where it does not, the handle's real path gives the link away.
    const bool isLink = IsLink(folder.m_handle.Get());
    const std::wstring real = FinalPathOf(folder.m_handle.Get());
    if (isLink || !SamePathText(real, folder.m_entryPath)) {
        judgeAsLink();
        return folder;
    }
    if (!removable || !ReadPlace(folder.m_handle.Get(), folder.m_place).Ok()) {
        folder.m_handle.Close();
        return folder;
    }
    folder.m_state = State::Folder;
    return folder;
}

}  // namespace derovavuruv
