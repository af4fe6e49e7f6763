#include "engine/shortcuts.h"

#include "engine/folder_removal.h"

#include <windows.h>
#include <shlobj.h>

void DeleteShortcuts(const derovavuruv::InstallFolder& installFolder, const CString& linkName)
{
    const std::wstring shortcut = linkName.str() + L".lnk";
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        wchar_t folder[MAX_PATH] = {};
        // fCreate FALSE: a folder the user does not have holds no shortcut and is not made for nothing.
        if (::SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE))
            derovavuruv::DeleteEntryInFolder(folder, shortcut);
    }
    // Through the held install folder: a path looked up again could lead through a link planted since.
    derovavuruv::DeleteEntryOfInstallFolder(installFolder, shortcut);
}
