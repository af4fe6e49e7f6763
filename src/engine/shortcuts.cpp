#include "engine/shortcuts.h"

#include "engine/portable/path_text.h"

#include <windows.h>
#include <shlobj.h>

namespace {

void DeleteShortcutIn(const std::wstring& folder, const CString& linkName)
{
    const std::wstring shortcut = derovavuruv::JoinPath(folder, linkName.str() + L".lnk");
    ::DeleteFileW(shortcut.c_str());
}

}  // namespace

void DeleteShortcuts(const CString& installFolder, const CString& linkName)
{
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        wchar_t folder[MAX_PATH] = {};
        // fCreate FALSE: a folder the user does not have holds no shortcut and is not made for nothing.
        if (::SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE))
            DeleteShortcutIn(folder, linkName);
    }
    DeleteShortcutIn(installFolder.str(), linkName);
}
