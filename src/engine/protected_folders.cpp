#include "engine/protected_folders.h"

#include "platform/portable/path_text.h"
#include "platform/real_path.h"
#include "platform/scoped_handle.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <iterator>
#include <vector>

namespace derovavuruv {
namespace {

// A registry key of the native view opened for reading; empty when it cannot be opened.
ScopedRegKey OpenForReading(HKEY parent, const wchar_t* path)
{
    ScopedRegKey key;
    if (::RegOpenKeyExW(parent, path, 0, KEY_READ | KEY_WOW64_64KEY, key.Receive()) != ERROR_SUCCESS)
        key.Release();
    return key;
}

// The folder as written and, when it exists, where it really is (a redirected Documents, a junction).
void AddFolder(std::vector<std::wstring>& list, const std::wstring& folder)
{
    if (folder.empty())
        return;
    list.push_back(folder);
    const std::wstring full = FullPathOf(folder);
    if (full.empty())
        return;
    const std::wstring real = RealPathFollowing(VerbatimPath(full));
    if (!real.empty())
        list.push_back(real);
}

std::wstring Environment(const wchar_t* name)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = ::GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    return length > 0 && length < buffer.size() ? std::wstring(buffer.data(), length) : std::wstring();
}

std::wstring Expanded(const std::wstring& text)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = ::ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length > buffer.size()) {
        buffer.resize(length);
        length = ::ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    return length > 0 && length <= buffer.size() ? std::wstring(buffer.data()) : std::wstring();
}

std::wstring KnownFolderPath(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path)
        result = path;
    ::CoTaskMemFree(path);
    return result;
}

// Every known folder of the system that has a path: the user's and the common ones, those of the shell and
// those that programs registered.
void AddKnownFolders(std::vector<std::wstring>& folders)
{
    const HRESULT initialised = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IKnownFolderManager* manager = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER, IID_IKnownFolderManager,
                                     reinterpret_cast<void**>(&manager)))) {
        KNOWNFOLDERID* ids = nullptr;
        UINT count = 0;
        if (SUCCEEDED(manager->GetFolderIds(&ids, &count)) && ids) {
            for (UINT i = 0; i < count; ++i)
                AddFolder(folders, KnownFolderPath(ids[i]));
        }
        ::CoTaskMemFree(ids);
        manager->Release();
    }
    if (SUCCEEDED(initialised))
        ::CoUninitialize();

    // Asked by name as well, should the manager be missing or hold back one of the folders that matter most.
    static const KNOWNFOLDERID* const kByName[] = {&FOLDERID_Profile,
                                                   &FOLDERID_UserProfiles,
                                                   &FOLDERID_Desktop,
                                                   &FOLDERID_Documents,
                                                   &FOLDERID_Downloads,
                                                   &FOLDERID_Pictures,
                                                   &FOLDERID_Music,
                                                   &FOLDERID_Videos,
                                                   &FOLDERID_SavedGames,
                                                   &FOLDERID_RoamingAppData,
                                                   &FOLDERID_LocalAppData,
                                                   &FOLDERID_StartMenu,
                                                   &FOLDERID_Programs,
                                                   &FOLDERID_ProgramFiles,
                                                   &FOLDERID_ProgramFilesX86,
                                                   &FOLDERID_ProgramFilesCommon,
                                                   &FOLDERID_ProgramFilesCommonX86,
                                                   &FOLDERID_ProgramData,
                                                   &FOLDERID_Public,
                                                   &FOLDERID_PublicDesktop,
                                                   &FOLDERID_Windows,
                                                   &FOLDERID_System,
                                                   &FOLDERID_SystemX86};
    for (const KNOWNFOLDERID* id : kByName)
        AddFolder(folders, KnownFolderPath(*id));
    // A 32-bit program is told the 32-bit Program Files; the native ones come from the environment.
    for (const wchar_t* name : {L"ProgramW6432", L"ProgramFiles", L"ProgramFiles(x86)", L"CommonProgramW6432",
                                L"ProgramData", L"OneDrive", L"OneDriveConsumer", L"OneDriveCommercial"})
        AddFolder(folders, Environment(name));
    std::vector<wchar_t> temp(MAX_PATH + 1);
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (length > 0 && length < temp.size())
        AddFolder(folders, std::wstring(temp.data(), length));
}

// A path value of a key, environment references expanded; empty when it is missing or no text.
std::wstring ReadPathValue(HKEY key, const wchar_t* name)
{
    std::vector<wchar_t> value(MAX_PATH);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    LONG read = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    if (read == ERROR_MORE_DATA) {
        value.resize(size / sizeof(wchar_t) + 1);
        size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        read = ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    }
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::wstring();
    value.resize(value.size() + 1, L'\0');
    return Expanded(value.data());
}

// Every profile the system's profile list names but the current user's own, which is a known folder instead
// (games are installed below it, in AppData for instance): each user's (the SID subkeys), Default, the model of
// every new profile, and Public. The folder that holds the profiles is a folder like the user's own: below it
// lies the user's own profile.
void AddProfiles(ProtectedFolders& result, const std::wstring& ownProfile)
{
    const ScopedRegKey list
        = OpenForReading(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
    if (!list.IsValid())
        return;
    auto addProfile = [&](const std::wstring& path) {
        if (!path.empty() && !(!ownProfile.empty() && SamePathText(FullPathOf(path), FullPathOf(ownProfile))))
            AddFolder(result.wholeTrees, path);
    };
    addProfile(ReadPathValue(list.Get(), L"Default"));
    addProfile(ReadPathValue(list.Get(), L"Public"));
    AddFolder(result.folders, ReadPathValue(list.Get(), L"ProfilesDirectory"));
    wchar_t sid[256];
    for (DWORD index = 0;; ++index) {
        DWORD sidLength = 256;
        if (::RegEnumKeyExW(list.Get(), index, sid, &sidLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const ScopedRegKey profile = OpenForReading(list.Get(), sid);
        if (profile.IsValid())
            addProfile(ReadPathValue(profile.Get(), L"ProfileImagePath"));
    }
}

std::wstring Below(const std::wstring& folder, const wchar_t* name)
{
    return folder.empty() ? std::wstring() : JoinName(folder, name);
}

// Folders that belong to the system or to every program, never to one launcher, with all they hold: the
// shared program files and the store's apps (in both registry views' Program Files), what Windows keeps in
// ProgramData, and each local volume's recycle bin, restore points and recovery image.
void AddSystemTrees(std::vector<std::wstring>& trees)
{
    for (const KNOWNFOLDERID* id : {&FOLDERID_ProgramFilesCommon, &FOLDERID_ProgramFilesCommonX86})
        AddFolder(trees, KnownFolderPath(*id));
    for (const wchar_t* name : {L"CommonProgramFiles", L"CommonProgramFiles(x86)", L"CommonProgramW6432"})
        AddFolder(trees, Environment(name));
    for (const std::wstring& programFiles :
         {KnownFolderPath(FOLDERID_ProgramFiles), KnownFolderPath(FOLDERID_ProgramFilesX86),
          Environment(L"ProgramW6432"), Environment(L"ProgramFiles(x86)")})
        AddFolder(trees, Below(programFiles, L"WindowsApps"));
    for (const std::wstring& programData : {KnownFolderPath(FOLDERID_ProgramData), Environment(L"ProgramData")})
        AddFolder(trees, Below(programData, L"Microsoft"));

    wchar_t drives[4 * 26 + 1] = {};
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(drives)), drives);
    for (const wchar_t* root = drives; length > 0 && length < std::size(drives) && *root; root += wcslen(root) + 1) {
        const UINT type = ::GetDriveTypeW(root);
        if (type != DRIVE_FIXED && type != DRIVE_REMOVABLE)
            continue;
        for (const wchar_t* name : {L"$Recycle.Bin", L"RECYCLER", L"System Volume Information", L"Recovery"})
            AddFolder(trees, Below(root, name));
    }
}

void AddComputerNames(std::vector<std::wstring>& names)
{
    for (COMPUTER_NAME_FORMAT format :
         {ComputerNameNetBIOS, ComputerNameDnsHostname, ComputerNameDnsFullyQualified, ComputerNamePhysicalNetBIOS,
          ComputerNamePhysicalDnsHostname, ComputerNamePhysicalDnsFullyQualified}) {
        wchar_t name[256];
        DWORD length = 256;
        if (::GetComputerNameExW(format, name, &length) && length > 0)
            names.emplace_back(name, length);
    }
}

}  // namespace

ProtectedFolders GatherProtectedFolders()
{
    ProtectedFolders result;
    wchar_t windows[MAX_PATH] = {};
    if (::GetWindowsDirectoryW(windows, MAX_PATH))
        AddFolder(result.wholeTrees, windows);
    if (::GetSystemWindowsDirectoryW(windows, MAX_PATH))
        AddFolder(result.wholeTrees, windows);
    AddFolder(result.wholeTrees, Environment(L"SystemRoot"));
    AddProfiles(result, KnownFolderPath(FOLDERID_Profile));
    AddSystemTrees(result.wholeTrees);
    AddKnownFolders(result.folders);
    AddComputerNames(result.localServerNames);
    return result;
}

}  // namespace derovavuruv
