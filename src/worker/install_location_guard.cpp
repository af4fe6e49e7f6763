#include "worker/install_location_guard.h"

#include "worker/portable/install_location_rule.h"

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace derovavuruv {
namespace {

std::wstring FullPathOf(const std::wstring& path)
{
    wchar_t buffer[32768];
    const DWORD length = GetFullPathNameW(path.c_str(), 32768, buffer, nullptr);
    if (length == 0 || length >= 32768)
        return std::wstring();
    std::wstring full(buffer, length);
    // 8.3 names (C:\PROGRA~1) would slip past a comparison with the long names.
    const DWORD longLength = GetLongPathNameW(full.c_str(), buffer, 32768);
    if (longLength > 0 && longLength < 32768)
        full.assign(buffer, longLength);
    return full;
}

void AddShellFolder(std::vector<std::wstring>& folders, int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    if (SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
        folders.push_back(FullPathOf(buffer));
}

void AddEnvironmentFolder(std::vector<std::wstring>& folders, const wchar_t* name)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        folders.push_back(FullPathOf(buffer));
}

std::vector<std::wstring> KnownFolders()
{
    std::vector<std::wstring> folders;
    for (int csidl : {CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_SYSTEMX86, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
                      CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROGRAM_FILES_COMMONX86, CSIDL_COMMON_APPDATA, CSIDL_PROFILE,
                      CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS,
                      CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA})
        AddShellFolder(folders, csidl);
    // A 32-bit process sees the 32-bit Program Files through the shell; the native one comes from here.
    AddEnvironmentFolder(folders, L"ProgramW6432");
    AddEnvironmentFolder(folders, L"ProgramFiles");
    AddEnvironmentFolder(folders, L"ProgramData");
    AddEnvironmentFolder(folders, L"SystemRoot");
    // The users' root is the folder that holds the profile.
    wchar_t profile[MAX_PATH] = {};
    if (SHGetSpecialFolderPathW(nullptr, profile, CSIDL_PROFILE, FALSE)) {
        std::wstring users = FullPathOf(profile);
        const size_t slash = users.find_last_of(L'\\');
        if (slash != std::wstring::npos && slash > 2)
            folders.push_back(users.substr(0, slash));
    }
    wchar_t temp[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, temp))
        folders.push_back(FullPathOf(temp));
    return folders;
}

}  // namespace

bool IsRemovableInstallLocation(const CString& installLocation)
{
    const std::wstring recorded = installLocation.str();
    // Judged on the path as recorded first: a relative path or a bare drive must not become a real folder
    // by way of the current directory.
    if (!IsRemovableInstallFolder(recorded, {}))
        return false;
    const std::wstring full = FullPathOf(recorded);
    return !full.empty() && IsRemovableInstallFolder(full, KnownFolders());
}

}  // namespace derovavuruv
