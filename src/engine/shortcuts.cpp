#include "engine/shortcuts.h"

#include "engine/folder_removal.h"
#include "platform/portable/path_text.h"

#include <windows.h>
#include <shlobj.h>

namespace derovavuruv {

std::vector<EntryStatus> DeleteShortcuts(const InstallFolder& installFolder, const std::wstring& linkName)
{
    std::vector<EntryStatus> stayed;
    const std::wstring shortcut = linkName + L".lnk";
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        wchar_t folder[MAX_PATH] = {};
        // fCreate FALSE: a folder the user does not have holds no shortcut and is not made for nothing.
        if (!::SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE))
            continue;
        if (const DWORD error = DeleteEntryInFolder(folder, shortcut))
            stayed.push_back({JoinName(folder, shortcut), Status::Win32(error)});
    }
    // Through the held install folder: a path looked up again could lead through a link planted since.
    if (const DWORD error = DeleteEntryOfInstallFolder(installFolder, shortcut))
        stayed.push_back({JoinName(installFolder.RealPath(), shortcut), Status::Win32(error)});
    return stayed;
}

}  // namespace derovavuruv
