/*
 * Builds on disk and in the registry what an uninstaller has to remove, then finds what survived
 * and clears it away. Install lays the tree, copies the uninstaller in, writes the record and
 * places the shortcut files; FindLeftovers looks in the same places and RemoveInstallation empties
 * them. The three share the registry path and the shortcut list, so a change to either moves what
 * is made, checked and removed together. MakeTree needs a root that does not exist yet, so
 * RemoveInstallation has to run between two installations in one folder.
 */
#include "bench_install.h"

#include "bench_process.h"

#include "platform/scoped_handle.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "engine/portable/product_key.h"

namespace bench {
namespace {

// The product's key, as the program names it, and the link name; bench/run hands the key to the peer's
// script (bench/peer_uninstaller.nsi), which removes the same.
const std::wstring kProductKeyPath = derovavuruv::UninstallKeyPath(derovavuruv::kProductKey);
const wchar_t kLinkName[] = L"BenchLink";

bool WriteSmallFile(const std::wstring& path)
{
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    // Four bytes, without the literal's terminator; a short write counts as failure. The shortcuts
    // are made here too, so they are plain files under a link's name.
    return file.IsValid() && WriteFile(file.Get(), "data", 4, &written, nullptr) && written == 4;
}

void SetString(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // The size is in bytes and includes the terminator: "Game" gives (4 + 1) * 2 = 10.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool SeedRecord(const std::wstring& folder)
{
    HKEY key = nullptr;
    // RegistryKeyExists and RemoveInstallation must use this same 32-bit view, or they could look
    // at a different key than the one made here.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKeyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                        nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    SetString(key, L"InstallLocation", folder);
    SetString(key, L"LinkName", kLinkName);
    SetString(key, L"LauncherPath", folder);
    SetString(key, L"LauncherRun", L"Launcher.exe");
    SetString(key, L"GamePath", L"Game");
    SetString(key, L"GameRun", L"Game.exe");
    RegCloseKey(key);
    return true;
}

bool RegistryKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKeyPath.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key)
        != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The three places of the shortcuts, as the uninstallers find them: the user's desktop, the root of the
// user's Start menu, the install folder.
std::vector<std::wstring> ShortcutPaths(const std::wstring& folder)
{
    std::vector<std::wstring> paths;
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        wchar_t shellFolder[MAX_PATH] = {};
        // TRUE creates the shell folder if it is missing. A folder the system cannot name is left
        // out, so the list holds one to three paths.
        if (SHGetSpecialFolderPathW(nullptr, shellFolder, csidl, TRUE))
            paths.push_back(std::wstring(shellFolder) + L"\\" + kLinkName + L".lnk");
    }
    paths.push_back(folder + L"\\" + kLinkName + L".lnk");
    return paths;
}

int CountFiles(const std::wstring& folder, bool* uninstallerAmongThem)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do {
        const std::wstring name = found.cFileName;
        // Following these two would recurse into the same folder and its parent without end.
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Passing null below the top level means that only an Uninstall.exe directly in the
            // first folder is reported.
            count += CountFiles(folder + L"\\" + name, nullptr);
        } else {
            ++count;
            if (uninstallerAmongThem && lstrcmpiW(name.c_str(), L"Uninstall.exe") == 0)
                *uninstallerAmongThem = true;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

}  // namespace

bool MakeTree(const std::wstring& root, int topFolders)
{
    // Fails when the root already exists. From then on `made` stands in every loop condition, so
    // the first failure stops the whole build and leaves what was made so far.
    bool made = CreateDirectoryW(root.c_str(), nullptr) != FALSE;
    for (int a = 0; made && a < topFolders; ++a) {
        const std::wstring level1 = root + L"\\dir" + std::to_wstring(a);
        made = CreateDirectoryW(level1.c_str(), nullptr) != FALSE;
        for (int b = 0; made && b < 10; ++b) {
            const std::wstring level2 = level1 + L"\\sub" + std::to_wstring(b);
            made = CreateDirectoryW(level2.c_str(), nullptr) != FALSE;
            // With topFolders = 2 this writes 2 * 10 * 100 = 2,000 files. kFilesPerTopFolder in
            // the header repeats these two bounds and must change with them.
            for (int f = 0; made && f < 100; ++f)
                made = WriteSmallFile(level2 + L"\\file" + std::to_wstring(f) + L".dat");
        }
    }
    return made;
}

bool Install(const std::wstring& folder, int topFolders, const std::wstring& uninstaller)
{
    // The tree comes first because it creates the folder that the copy goes into.
    if (!MakeTree(folder, topFolders) || !CopyFileW(uninstaller.c_str(), (folder + L"\\Uninstall.exe").c_str(), FALSE)
        || !SeedRecord(folder))
        return false;
    bool placed = true;
    for (const std::wstring& shortcut : ShortcutPaths(folder))
        placed = WriteSmallFile(shortcut) && placed;
    // The write stands left of && so that the remaining shortcuts are still attempted after one
    // has failed.
    return placed;
}

std::wstring Leftovers::Describe() const
{
    std::wstring text;
    auto add = [&](const std::wstring& part) { text += (text.empty() ? L"" : L", ") + part; };
    if (folder)
        add(L"the folder with " + std::to_wstring(files) + L" files"
            + (uninstaller ? L" (Uninstall.exe among them)" : L""));
    if (registryKey)
        add(L"the registry key");
    if (shortcuts)
        add(std::to_wstring(shortcuts) + L" shortcuts");
    return text.empty() ? L"nothing" : text;
}

Leftovers FindLeftovers(const std::wstring& folder)
{
    Leftovers left;
    left.folder = GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
    // The shortcut in the install folder counts both here and below: an untouched installation of
    // 20 top folders gives 20,000 + 2 files.
    left.files = left.folder ? CountFiles(folder, &left.uninstaller) : 0;
    left.registryKey = RegistryKeyExists();
    for (const std::wstring& shortcut : ShortcutPaths(folder))
        if (GetFileAttributesW(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES)
            ++left.shortcuts;
    return left;
}

void RemoveInstallation(const std::wstring& folder)
{
    // TimeToEnd returns only after cmd has ended or been stopped at 600 seconds, and the quotes
    // keep a path with spaces whole.
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        TimeToEnd(L"cmd.exe /c rmdir /s /q \"" + folder + L"\"", 600);
    // This call deletes only a key without subkeys, which suits the record, as SeedRecord writes
    // values alone.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kProductKeyPath.c_str(), KEY_WOW64_32KEY, 0);
    for (const std::wstring& shortcut : ShortcutPaths(folder))
        DeleteFileW(shortcut.c_str());
}

}  // namespace bench
