#include "engine/shortcuts.h"

#include "engine/folder_removal.h"

#include <windows.h>
#include <shlobj.h>

bool DeleteShortcuts(const derovavuruv::InstallFolder& installFolder, const CString& linkName)
{
    bool allGone = true;
    const std::wstring shortcut = linkName.str() + L".lnk";
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        wchar_t folder[MAX_PATH] = {};
        // fCreate FALSE: a folder the user does not have holds no shortcut and is not made for nothing.
        if (::SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE))
            allGone = derovavuruv::DeleteEntryInFolder(folder, shortcut) == 0 && allGone;
    }
    // Through the held install folder: a path looked up again could lead through a link planted since.
    return derovavuruv::DeleteEntryOfInstallFolder(installFolder, shortcut) == 0 && allGone;
}
