#include "engine/shortcuts.h"

#include "engine/folder_removal.h"

#include <windows.h>
#include <shlobj.h>

namespace derovavuruv {

bool DeleteShortcuts(const InstallFolder& installFolder, const std::wstring& linkName)
{
    bool allGone = true;
    const std::wstring shortcut = linkName + L".lnk";
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        wchar_t folder[MAX_PATH] = {};
        // fCreate FALSE: a folder the user does not have holds no shortcut and is not made for nothing.
        if (::SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE))
            allGone = DeleteEntryInFolder(folder, shortcut) == 0 && allGone;
    }
    // Through the held install folder: a path looked up again could lead through a link planted since.
    return DeleteEntryOfInstallFolder(installFolder, shortcut) == 0 && allGone;
}

}  // namespace derovavuruv
