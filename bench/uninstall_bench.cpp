// Measures, inside one Wine prefix and one run:
//  1. removal: from the confirm click to the farewell state, for a tree of 20,000 files in nested folders,
//     against `cmd /c rmdir /s /q` of an identical tree;
//  2. start-up: from starting the uninstaller in run mode to its window being shown, against a minimal
//     Win32 window program started the same way; and, to tell the platform's share from the uninstaller's
//     own, a program that does only what the uninstaller must do before it can show (platform_floor.cpp).
// It prints both times and their ratios. Not a test: the figures depend on the machine.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{7D3B9A41-52E6-4C8F-A1D0-3E6F82B5C947}";

double Now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// 20,000 files: 20 folders of 10 subfolders of 100 files each.
void MakeTree(const std::wstring& root)
{
    CreateDirectoryW(root.c_str(), nullptr);
    for (int a = 0; a < 20; ++a) {
        const std::wstring level1 = root + L"\\dir" + std::to_wstring(a);
        CreateDirectoryW(level1.c_str(), nullptr);
        for (int b = 0; b < 10; ++b) {
            const std::wstring level2 = level1 + L"\\sub" + std::to_wstring(b);
            CreateDirectoryW(level2.c_str(), nullptr);
            for (int f = 0; f < 100; ++f) {
                const std::wstring file = level2 + L"\\file" + std::to_wstring(f) + L".dat";
                HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
                DWORD written = 0;
                WriteFile(h, "data", 4, &written, nullptr);
                CloseHandle(h);
            }
        }
    }
}

void SetString(HKEY key, const wchar_t* name, const std::wstring& text)
{
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void SeedRecord(const std::wstring& install)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    SetString(key, L"InstallLocation", install);
    SetString(key, L"LinkName", L"BenchLink");
    SetString(key, L"LauncherPath", install);
    SetString(key, L"LauncherRun", L"Launcher.exe");
    SetString(key, L"GamePath", L"Game");
    SetString(key, L"GameRun", L"Game.exe");
    RegCloseKey(key);
}

HANDLE Start(const std::wstring& commandLine)
{
    std::wstring mutableLine = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\bench", &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindVisibleTopLevel(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindow(HANDLE process, double timeoutSeconds)
{
    const double end = Now() + timeoutSeconds;
    Search search{GetProcessId(process), nullptr};
    while (Now() < end) {
        EnumWindows(FindVisibleTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(1);
    }
    return nullptr;
}

void Close(HANDLE process, HWND window)
{
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process, 1);
    CloseHandle(process);
}

double StartupOnce(const std::wstring& commandLine)
{
    const double begin = Now();
    HANDLE process = Start(commandLine);
    HWND window = WaitForWindow(process, 60);
    const double seconds = Now() - begin;
    Close(process, window);
    return seconds;
}

// The median of several starts of each program, taken in turns, so that neither one slow start nor a change
// in the machine's load during the run decides a ratio.
std::vector<double> StartupMedians(const std::vector<std::wstring>& commandLines)
{
    const int kRounds = 7;
    std::vector<std::vector<double>> times(commandLines.size());
    for (int round = 0; round < kRounds; ++round)
        for (size_t i = 0; i < commandLines.size(); ++i)
            times[i].push_back(StartupOnce(commandLines[i]));
    std::vector<double> medians;
    for (std::vector<double>& t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

}  // namespace

int wmain()
{
    // Start-up.
    const std::vector<double> startup = StartupMedians({L"\"C:\\bench\\DeRovavuruv.exe\" -runbin",
                                                         L"\"C:\\bench\\minimal_window.exe\"",
                                                         L"\"C:\\bench\\platform_floor.exe\""});
    const double ours = startup[0], minimal = startup[1], platformFloor = startup[2];

    // Removal.
    const std::wstring install = L"C:\\BenchInstall";
    MakeTree(install);
    MakeTree(L"C:\\BenchReference");
    SeedRecord(install);

    HANDLE uninstaller = Start(L"\"C:\\bench\\DeRovavuruv.exe\" -runbin");
    HWND dialog = WaitForWindow(uninstaller, 60);
    HWND confirm = dialog ? GetDlgItem(dialog, 10003) : nullptr;
    HWND farewell = dialog ? GetDlgItem(dialog, 10036) : nullptr;
    if (!confirm || !farewell) {
        std::printf("bench: the uninstaller's window or its controls were not found\n");
        return 1;
    }
    const double clicked = Now();
    PostMessageW(confirm, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 24));
    PostMessageW(confirm, WM_LBUTTONUP, 0, MAKELPARAM(80, 24));
    while (!IsWindowVisible(farewell) && Now() - clicked < 600)
        Sleep(1);
    const double removal = Now() - clicked;
    const bool removed = GetFileAttributesW(install.c_str()) == INVALID_FILE_ATTRIBUTES;
    Close(uninstaller, dialog);

    const double rmdirStart = Now();
    HANDLE rmdir = Start(L"cmd.exe /c rmdir /s /q C:\\BenchReference");
    WaitForSingleObject(rmdir, INFINITE);
    CloseHandle(rmdir);
    const double reference = Now() - rmdirStart;

    std::printf("removal of 20000 files: uninstaller %.3f s (folder %s), rmdir /s /q %.3f s, ratio %.2f (target <= 1.0)\n",
                removal, removed ? "gone" : "STILL THERE", reference, removal / reference);
    std::printf("start-up to a shown window: uninstaller %.3f s, minimal window %.3f s, ratio %.2f (target <= 1.2)\n",
                ours, minimal, ours / minimal);
    std::printf("  platform floor (same manifest, common controls, empty main dialog): %.3f s, ratio %.2f; "
                "the uninstaller's own work adds %.3f s\n",
                platformFloor, platformFloor / minimal, ours - platformFloor);
    return removed ? 0 : 1;
}
