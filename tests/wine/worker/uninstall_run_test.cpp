// The whole removal as the worker runs it, against the prefix's real registry, files and processes, with a
// message-only window standing in for the dialog: what it receives is what the dialog would see.
#include "engine/engine_test_support.h"
#include "engine/portable/product_key.h"
#include "framework/cstring.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_messages.h"
#include "ui/outcome_message.h"
#include "worker/uninstall_run.h"
#include "worker/uninstall_session.h"

#include "resource.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>

#include <string>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::PostFunction;
using derovavuruv::UNINSTALL_RUNNING;
using derovavuruv::UNINSTALL_SUCCEEDED;
using derovavuruv::UninstallServices;
using derovavuruv::WM_UNINSTALL_PROGRESS;
using derovavuruv::WM_UNINSTALL_STATE;

const std::wstring kInstall = L"C:\\Games\\Brisklane";
const std::wstring kOutside = L"C:\\Games\\Other";
const std::wstring kKeyPath = derovavuruv::UninstallKeyPath(derovavuruv::kProductKey);

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received> g_received;
std::vector<std::wstring> g_shown;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER)
        g_received.push_back({message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

// What the dialog would show, on its own thread, for the outcome of a run.
void RecordMessageOf(derovavuruv::UninstallOutcome outcome)
{
    if (const UINT message = derovavuruv::StopMessageOf(outcome)) {
        CString text;
        text.LoadString(message);
        g_shown.push_back(text.str());
    }
}

std::wstring ShellFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, buffer, csidl, TRUE);
    return buffer;
}

class UninstallRun : public testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        g_shown.clear();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"UninstallRunTest";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, L"UninstallRunTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        RemoveTree(L"C:\\Games");
        DeleteKeyTree(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY);
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        RemoveTree(L"C:\\Games");
        DeleteKeyTree(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY);
    }

    void Record(const wchar_t* name, const std::wstring& text)
    {
        ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY, name, text));
    }
    void SeedRecord(const std::wstring& installLocation)
    {
        Record(L"DisplayName", L"Brisklane");
        Record(L"InstallLocation", installLocation);
        Record(L"LinkName", L"Brisklane");
        Record(L"LauncherPath", installLocation);
        Record(L"LauncherRun", L"Launcher.exe");
        Record(L"GamePath", L"Game");
        Record(L"GameRun", L"Game.exe");
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, kKeyPath + L"\\Sub\\Deeper", KEY_WOW64_32KEY) != nullptr);
        // As the uninstaller in the recorded folder would be started; the tests of the tie set another.
        m_startedFrom = installLocation;
    }
    std::vector<std::wstring> SeedFiles(const std::wstring& install = kInstall)
    {
        const std::vector<std::wstring> files
            = {install + L"\\Launcher.exe", install + L"\\Game\\Game.exe", install + L"\\Game\\data\\pak0.dat",
               install + L"\\Game\\data\\pak1.dat", install + L"\\readme"};
        for (const std::wstring& folder :
             {std::wstring(L"C:\\Games"), install, install + L"\\Game", install + L"\\Game\\data"})
            MakeFolder(folder);
        for (const std::wstring& file : files)
            MakeFile(file);
        MakeFile(install + L"\\Brisklane.lnk");
        MakeFile(install + L"\\Game\\hidden.cfg", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
        MakeFolder(kOutside);
        MakeFile(kOutside + L"\\keep.txt");
        MakeFile(ShellFolder(CSIDL_DESKTOP) + L"\\Brisklane.lnk");
        MakeFile(ShellFolder(CSIDL_STARTMENU) + L"\\Brisklane.lnk");
        MakeFile(ShellFolder(CSIDL_DESKTOP) + L"\\Other.lnk");
        return files;
    }

    // Runs the removal on a thread of its own, as the program does, while this thread takes the messages: 1
    // when it ran to its end, 0 when it stopped at a check, as the worker reports it. m_outcome keeps the rest.
    int Run(PostFunction post = PostMessageW)
    {
        std::atomic<int> result{-1};
        UninstallServices services;
        services.post = post;
        services.session = m_session;
        derovavuruv::StartedUninstaller known = m_startedFrom.empty()
            ? derovavuruv::StartedUninstaller()
            : derovavuruv::StartedUninstaller::Known(m_startedFrom, m_startedUninstaller);
        services.startedUninstaller = m_handed ? m_handed : &known;
        std::thread worker([&] {
            m_outcome = derovavuruv::RunUninstall(m_window, services);
            result = derovavuruv::RanToEnd(m_outcome) ? 1 : 0;
        });
        while (result == -1) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            Sleep(1);
        }
        worker.join();
        RecordMessageOf(m_outcome);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return result;
    }

    // Everything of the launcher at install gone, and nothing else.
    static void ExpectRemovedWithShortcuts(const std::wstring& install)
    {
        EXPECT_TRUE(g_shown.empty());
        EXPECT_FALSE(Exists(install));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
        EXPECT_FALSE(Exists(ShellFolder(CSIDL_DESKTOP) + L"\\Brisklane.lnk"));
        EXPECT_FALSE(Exists(ShellFolder(CSIDL_STARTMENU) + L"\\Brisklane.lnk"));
        EXPECT_TRUE(Exists(ShellFolder(CSIDL_DESKTOP) + L"\\Other.lnk"));
        EXPECT_TRUE(Exists(kOutside + L"\\keep.txt"));
    }

    // What the dialog would see of a run that removed n files.
    static void ExpectProgressOf(LPARAM n)
    {
        ASSERT_GE(g_received.size(), 4u);
        EXPECT_EQ(g_received[0].message, WM_UNINSTALL_STATE);
        EXPECT_EQ(g_received[0].wParam, static_cast<WPARAM>(UNINSTALL_RUNNING));
        WPARAM previous = 0;
        for (size_t i = 1; i + 1 < g_received.size(); ++i) {
            EXPECT_EQ(g_received[i].message, WM_UNINSTALL_PROGRESS);
            EXPECT_EQ(g_received[i].lParam, n);
            EXPECT_GE(g_received[i].wParam, previous);
            previous = g_received[i].wParam;
        }
        EXPECT_EQ(g_received[1].wParam, 0u);
        EXPECT_EQ(g_received[g_received.size() - 2].wParam, static_cast<WPARAM>(n));
        EXPECT_EQ(g_received.back().message, WM_UNINSTALL_PROGRESS);
        EXPECT_EQ(g_received.back().wParam, 100u);
        EXPECT_EQ(g_received.back().lParam, 100);
    }

    HWND m_window = nullptr;
    // Where the started uninstaller lies, as the copy of a relocated start is told; empty as for a direct start.
    std::wstring m_startedFrom;
    // The started uninstaller itself, in the verbatim form the copy is told; empty as for a direct start.
    std::wstring m_startedUninstaller;
    // The started uninstaller as the copy judged it at its start from the file it was handed; when null, the two
    // above tell it as already known.
    derovavuruv::StartedUninstaller* m_handed = nullptr;
    // The log's session; null for none.
    derovavuruv::UninstallSession* m_session = nullptr;
    // Puts the started uninstaller into the install folder, as the installer does, and runs as its copy would.
    void SeedStartedUninstaller()
    {
        const std::wstring path = kInstall + L"\\Uninstall.exe";
        ASSERT_TRUE(MakeFile(path));
        m_startedFrom = L"\\\\?\\" + kInstall;
        m_startedUninstaller = L"\\\\?\\" + path;
    }
    derovavuruv::UninstallOutcome m_outcome = derovavuruv::UninstallOutcome::Failed;
};

TEST_F(UninstallRun, RemovesKeyShortcutsAndFolderAndReportsEveryFileInOrder)
{
    SeedRecord(kInstall);
    SeedFiles();
    // A key of the same name in the 64-bit view, as another product of that name could have: the record is the
    // 32-bit installer's, read from and removed in the 32-bit view only.
    const std::wstring decoy = L"C:\\Games\\Decoy";
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_64KEY, L"InstallLocation", decoy));
    ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_64KEY, L"LinkName", L"Decoy"));
    ASSERT_TRUE(MakeFolder(decoy));
    ASSERT_TRUE(MakeFile(decoy + L"\\decoy.dat"));
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(m_outcome, derovavuruv::UninstallOutcome::Removed);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_64KEY));
    EXPECT_TRUE(Exists(decoy + L"\\decoy.dat"));
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_64KEY);
    ExpectRemovedWithShortcuts(kInstall);

    // RUNNING, (0, n), reports of rising counts up to (n, n), then (100, 100); the final state is the thread's,
    // not the run's. A report comes at most every 50 ms, and always for the last file.
    ExpectProgressOf(7);
}

// What a run that did not remove everything leaves: the record, for a second run to find, the uninstaller it
// names, to start that run from, and 1603, told to the user before the farewell.
void ExpectRecordKeptAndFailed(int result, derovavuruv::UninstallOutcome outcome)
{
    EXPECT_EQ(result, 1) << "the removal ran to its end";
    EXPECT_EQ(outcome, derovavuruv::UninstallOutcome::Failed);
    EXPECT_EQ(derovavuruv::ExitCodeOf(outcome), 1603);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
    EXPECT_TRUE(Exists(kInstall + L"\\Uninstall.exe"));
    EXPECT_EQ(
        g_shown,
        std::vector<std::wstring>{
            L"일부 항목을 삭제하지 못했습니다. 사용 중인 프로그램을 닫은 뒤 제거 프로그램을 다시 실행해 주세요."});
}

TEST_F(UninstallRun, AFileInUseWhereUsersCouldChangeItsPathStaysAndTheRecordWithIt)
{
    SeedRecord(kInstall);
    SeedFiles();
    SeedStartedUninstaller();
    HANDLE held = CreateFileW((kInstall + L"\\Game\\data\\pak1.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int result = Run();
    ExpectRecordKeptAndFailed(result, m_outcome);
    EXPECT_TRUE(Exists(kInstall + L"\\Game\\data\\pak1.dat"));
    EXPECT_FALSE(Exists(kInstall + L"\\Game\\data\\pak0.dat"));
    EXPECT_FALSE(Exists(kInstall + L"\\Launcher.exe"));
    EXPECT_FALSE(Exists(ShellFolder(CSIDL_DESKTOP) + L"\\Brisklane.lnk"));
    EXPECT_EQ(g_received.back().wParam, 100u);

    // Once the file is free, a second run finishes the job.
    CloseHandle(held);
    g_received.clear();
    g_shown.clear();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_outcome, derovavuruv::UninstallOutcome::Removed);
    ExpectRemovedWithShortcuts(kInstall);
}

TEST_F(UninstallRun, ARegistryKeyThatRefusesDeletionKeepsTheWholeRecordAndFails)
{
    SeedRecord(kInstall);
    SeedFiles();
    ASSERT_TRUE(SetKeyAccess(kKeyPath + L"\\Sub", L"D:P(D;;KR;;;WD)(A;;KA;;;WD)"));
    HKEY probe = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kKeyPath + L"\\Sub").c_str(), 0,
                      DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_WOW64_32KEY, &probe)
        == ERROR_SUCCESS) {
        RegCloseKey(probe);
        GTEST_SKIP() << "this system grants access to a key whose access list denies it";
    }
    SeedStartedUninstaller();

    const int result = Run();
    ExpectRecordKeptAndFailed(result, m_outcome);
    EXPECT_TRUE(KeyStands(HKEY_LOCAL_MACHINE, kKeyPath + L"\\Sub", KEY_WOW64_32KEY));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY, L"InstallLocation"), kInstall);
    // Everything else of the install is gone; the record and the uninstaller it names are left for a second run.
    EXPECT_FALSE(Exists(kInstall + L"\\Launcher.exe"));
    EXPECT_FALSE(Exists(kInstall + L"\\Game"));

    ASSERT_TRUE(SetKeyAccess(kKeyPath + L"\\Sub", L"D:P(A;;KA;;;WD)"));
    g_received.clear();
    g_shown.clear();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_outcome, derovavuruv::UninstallOutcome::Removed);
    ExpectRemovedWithShortcuts(kInstall);
}

TEST_F(UninstallRun, AnAbsentFolderIsRemovedOnlyWhenItIsPlainlyGone)
{
    struct Case {
        const char* what;
        std::wstring location;
        derovavuruv::UninstallOutcome outcome;
    };
    const Case cases[] = {
        {"gone, its parent there (a run before removed it)", L"C:\\Games\\Brisklane",
         derovavuruv::UninstallOutcome::Removed},
        {"on a drive that is not there", L"Q:\\Games\\Brisklane", derovavuruv::UninstallOutcome::Unreachable},
        {"its parent not there", L"C:\\NoSuchFolder\\Brisklane", derovavuruv::UninstallOutcome::Unreachable},
    };
    CString noRecord;
    noRecord.LoadString(IDS_NO_INSTALL_RECORD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_received.clear();
        g_shown.clear();
        SeedRecord(c.location);
        SeedFiles(L"C:\\Games\\Elsewhere");
        RemoveTree(kInstall);
        const int result = Run();
        EXPECT_EQ(m_outcome, c.outcome);
        if (c.outcome == derovavuruv::UninstallOutcome::Removed) {
            EXPECT_EQ(result, 1);
            ExpectRemovedWithShortcuts(c.location);
            // RUNNING, (0, 0), (100, 100): the dialog sees what it sees for an empty folder.
            ASSERT_EQ(g_received.size(), 3u);
            EXPECT_EQ(g_received[1].message, WM_UNINSTALL_PROGRESS);
            EXPECT_EQ(std::make_pair(g_received[1].wParam, g_received[1].lParam), std::make_pair(WPARAM(0), LPARAM(0)));
            EXPECT_EQ(std::make_pair(g_received[2].wParam, g_received[2].lParam),
                      std::make_pair(WPARAM(100), LPARAM(100)));
        } else {
            EXPECT_EQ(result, 0) << "stops like a check, and the dialog asks again";
            EXPECT_EQ(derovavuruv::ExitCodeOf(m_outcome), 1603);
            ASSERT_EQ(g_shown.size(), 1u);
            EXPECT_EQ(g_shown[0], noRecord.str());
            EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
            EXPECT_TRUE(Exists(ShellFolder(CSIDL_DESKTOP) + L"\\Brisklane.lnk"));
            EXPECT_EQ(g_received.size(), 1u) << "only the running state, no progress";
        }
        EXPECT_TRUE(Exists(L"C:\\Games\\Elsewhere\\Launcher.exe"));
    }
}

TEST_F(UninstallRun, NoUsableRecordShowsTheMissingRecordMessageAndRemovesNothing)
{
    // The values a broken or hostile record could hold; each must remove nothing at all. A shortcut name
    // with a path in it would reach out of the three shortcut folders.
    struct BadRecord {
        std::wstring installLocation;
        const wchar_t* linkName;
    };
    const BadRecord dangerous[] = {
        {L"", L"Brisklane"},
        {L"C:\\", L"Brisklane"},
        {L"C:\\Games\\..", L"Brisklane"},
        {L"Games\\Brisklane", L"Brisklane"},
        {L"C:", L"Brisklane"},
        {L"C:\\windows", L"Brisklane"},
        {L"c:\\users", L"Brisklane"},
        {ShellFolder(CSIDL_PROFILE), L"Brisklane"},
        {ShellFolder(CSIDL_DESKTOP), L"Brisklane"},
        {L"\\\\?\\C:\\Games\\Brisklane", L"Brisklane"},
        {kInstall, L"..\\..\\x"},
        {kInstall, L"Sub\\Brisklane"},
        {kInstall, L"C:Brisklane"},
        {kInstall, L".."},
        {kInstall, L""},
    };
    CString expected;
    expected.LoadString(IDS_NO_INSTALL_RECORD);
    ASSERT_FALSE(expected.IsEmpty());
    for (const BadRecord& record : dangerous) {
        SCOPED_TRACE(testing::PrintToString(record.installLocation) + " "
                     + testing::PrintToString(std::wstring(record.linkName)));
        g_received.clear();
        g_shown.clear();
        SeedRecord(record.installLocation);
        Record(L"LinkName", record.linkName);
        SeedFiles();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(m_outcome, derovavuruv::UninstallOutcome::NoRecord);
        ASSERT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(g_shown[0], expected.str());
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
        EXPECT_TRUE(Exists(kInstall + L"\\Launcher.exe"));
        EXPECT_TRUE(Exists(ShellFolder(CSIDL_DESKTOP) + L"\\Brisklane.lnk"));
        ASSERT_EQ(g_received.size(), 1u) << "only the running state, no progress";
    }
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY);
    g_shown.clear();
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], expected.str());
}

// The value of the profile list that names a profile, set where this system leaves it out; the profile's path.
std::wstring ProfileListValue(const wchar_t* name, const std::wstring& fallback)
{
    const std::wstring list = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, list, KEY_WOW64_64KEY);
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof(value);
    if (key && RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS) {
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(fallback.c_str()),
                       static_cast<DWORD>((fallback.size() + 1) * sizeof(wchar_t)));
        wcscpy(value, fallback.c_str());
    }
    if (key)
        RegCloseKey(key);
    wchar_t expanded[MAX_PATH] = {};
    ExpandEnvironmentStringsW(value, expanded, MAX_PATH);
    return expanded;
}

TEST_F(UninstallRun, FoldersOfTheSystemAndOfEveryProfileCountAsNoRecordAndStayWhole)
{
    PWSTR programFiles = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramFiles, 0, nullptr, &programFiles), S_OK);
    const std::wstring programs = programFiles;
    CoTaskMemFree(programFiles);
    const std::wstring defaultProfile = ProfileListValue(L"Default", L"C:\\users\\Default");
    const std::wstring publicProfile = ProfileListValue(L"Public", L"C:\\users\\Public");
    const std::wstring folders[] = {
        defaultProfile,
        defaultProfile + L"\\AppData\\Local\\Brisklane",
        publicProfile + L"\\Games\\Brisklane",
        L"C:\\ProgramData\\Microsoft\\Crypto",
        L"C:\\ProgramData\\Microsoft",
        L"C:\\$Recycle.Bin",
        L"C:\\$Recycle.Bin\\S-1-5-21-1000\\Brisklane",
        L"C:\\System Volume Information",
        L"C:\\Recovery\\WindowsRE",
        programs + L"\\Common Files\\Brisklane",
        programs + L"\\WindowsApps\\Brisklane_1.0_x64",
    };
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(testing::PrintToString(folder));
        g_shown.clear();
        for (size_t at = folder.find(L'\\', 3); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
            MakeFolder(folder.substr(0, at));
        ASSERT_TRUE(MakeFolder(folder));
        ASSERT_TRUE(MakeFile(folder + L"\\keep.dat", FILE_ATTRIBUTE_HIDDEN));
        const DWORD attributes = GetFileAttributesW(Long(folder + L"\\keep.dat").c_str());
        SeedRecord(folder);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(m_outcome, derovavuruv::UninstallOutcome::NoRecord);
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
        EXPECT_EQ(GetFileAttributesW(Long(folder + L"\\keep.dat").c_str()), attributes);
        HANDLE file = CreateFileW(Long(folder + L"\\keep.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        char byte = 0;
        DWORD read = 0;
        EXPECT_TRUE(ReadFile(file, &byte, 1, &read, nullptr) && read == 1 && byte == 'x');
        CloseHandle(file);
    }
}

TEST_F(UninstallRun, TheFolderMustBeTheStartedUninstallersOwnOrHoldItOnlyAsTheLaunchersFolder)
{
    const std::wstring launcher = kInstall + L"\\Launcher";
    struct Case {
        const char* what;
        std::wstring startedFrom;  // empty: not known
        std::wstring recorded;
        std::wstring launcherPath;
        derovavuruv::UninstallOutcome outcome;
        std::wstring gamePath = L"Game";
        std::wstring gameRun = L"Game.exe";
        std::wstring launcherRun = L"Launcher.exe";
    };
    const Case cases[] = {
        {"another product's folder", L"\\\\?\\" + kInstall, kOutside, kOutside,
         derovavuruv::UninstallOutcome::NoRecord},
        {"a folder below it", L"\\\\?\\" + kInstall, kInstall + L"\\Game", kInstall,
         derovavuruv::UninstallOutcome::NoRecord},
        {"the folder above it, which holds other installs", L"\\\\?\\" + kInstall, L"C:\\Games", L"C:\\Games",
         derovavuruv::UninstallOutcome::NoRecord},
        {"a folder that holds it, not as the launcher's", L"\\\\?\\" + kInstall + L"\\Game", kInstall, kInstall,
         derovavuruv::UninstallOutcome::NoRecord},
        {"the started uninstaller not known", L"", kInstall, kInstall, derovavuruv::UninstallOutcome::NoRecord},
        {"the folder that holds the launcher's folder it lies in", L"\\\\?\\" + launcher, kInstall, launcher + L"\\",
         derovavuruv::UninstallOutcome::Removed},
        // The folder above the launcher's goes only where the record agrees with itself: the launcher's and the
        // game's folders directly in it, each with its recorded program.
        {"the folder above it, holding it as the launcher's folder, no game beside it", L"\\\\?\\" + kInstall,
         L"C:\\Games", kInstall, derovavuruv::UninstallOutcome::NoRecord},
        {"the launcher's parent, the game's folder deeper down", L"\\\\?\\" + launcher, kInstall, launcher,
         derovavuruv::UninstallOutcome::NoRecord, L"Game\\data", L"pak0.dat"},
        {"the launcher's parent, the game's folder the parent itself", L"\\\\?\\" + launcher, kInstall, launcher,
         derovavuruv::UninstallOutcome::NoRecord, L"", L"readme"},
        {"the launcher's parent, the recorded game not there", L"\\\\?\\" + launcher, kInstall, launcher,
         derovavuruv::UninstallOutcome::NoRecord, L"Game", L"Missing.exe"},
        {"the launcher's parent, the recorded launcher not there", L"\\\\?\\" + launcher, kInstall, launcher,
         derovavuruv::UninstallOutcome::NoRecord, L"Game", L"Game.exe", L"Missing.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_shown.clear();
        SeedFiles();
        MakeFolder(launcher);
        MakeFile(launcher + L"\\Launcher.exe");
        SeedRecord(c.recorded);
        Record(L"LauncherPath", c.launcherPath);
        Record(L"LauncherRun", c.launcherRun);
        Record(L"GamePath", c.gamePath);
        Record(L"GameRun", c.gameRun);
        m_startedFrom = c.startedFrom;
        Run();
        EXPECT_EQ(m_outcome, c.outcome);
        EXPECT_TRUE(Exists(kOutside + L"\\keep.txt"));
        if (c.outcome == derovavuruv::UninstallOutcome::Removed) {
            ExpectRemovedWithShortcuts(kInstall);
        } else {
            EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
            EXPECT_TRUE(Exists(kInstall + L"\\Game\\Game.exe"));
            EXPECT_TRUE(Exists(launcher + L"\\Launcher.exe"));
            EXPECT_TRUE(Exists(ShellFolder(CSIDL_DESKTOP) + L"\\Brisklane.lnk"));
        }
    }
}

TEST_F(UninstallRun, AShareCountsAsNoRecordUnlessTheUninstallerWasStartedFromInsideIt)
{
    // Names the loopback check does not know, which reach this computer's disks all the same on Windows.
    SeedFiles();
    for (const wchar_t* share : {L"\\\\localhost.\\C$\\Games\\Brisklane", L"\\\\fileserver\\games\\Brisklane"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(share)));
        g_shown.clear();
        SeedRecord(share);
        m_startedFrom = L"\\\\?\\" + kInstall;
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(m_outcome, derovavuruv::UninstallOutcome::NoRecord);
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
        EXPECT_TRUE(Exists(ShellFolder(CSIDL_DESKTOP) + L"\\Brisklane.lnk"));
    }
}

TEST_F(UninstallRun, AnInstallUnderProgramFilesX86GoesWholeWithTheShortcuts)
{
    PWSTR programFiles = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_ProgramFilesX86, 0, nullptr, &programFiles), S_OK);
    const std::wstring install = std::wstring(programFiles) + L"\\Brisklane";
    CoTaskMemFree(programFiles);
    SeedRecord(install);
    SeedFiles(install);
    EXPECT_EQ(Run(), 1);
    ExpectRemovedWithShortcuts(install);
}

// The started uninstaller at kInstall, made of source's bytes, and handed as the first process hands its copy the
// file it was started from: open for reading, shared for reading and deletion.
std::wstring PlaceUninstaller(const std::wstring& source)
{
    const std::wstring path = kInstall + L"\\Uninstall.exe";
    return CopyFileW(source.c_str(), path.c_str(), FALSE) ? path : std::wstring();
}
HANDLE HandOver(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Whether another program may write the file: not while a handle without write sharing still holds it.
bool Writable(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

std::wstring OwnImage()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    char buffer[4096];
    DWORD read = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return bytes;
}

// The start judges only what costs nothing: another program's bytes are taken for now and refused at the check,
// which closes the handle whatever it finds, before anything is removed.
TEST_F(UninstallRun, TheHandedFilesBytesAreComparedAtTheChecksAndItsHandleClosedThere)
{
    const std::wstring logPath = L"C:\\uninstall-run-test.log";
    struct Case {
        const char* what;
        std::wstring source;
        derovavuruv::UninstallOutcome outcome;
        const char* logged;
    };
    const Case cases[] = {
        {"its own bytes", OwnImage(), derovavuruv::UninstallOutcome::Removed,
         "check: the started uninstaller holds the copy's own bytes: yes"},
        {"another program's bytes", L"C:\\bench\\sleeper.exe", derovavuruv::UninstallOutcome::NoRecord,
         "check: the started uninstaller is not known (the file the copy was handed is not the uninstaller that "
         "started it): counts as no install record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_shown.clear();
        DeleteFileW(logPath.c_str());
        SeedRecord(kInstall);
        SeedFiles();
        const std::wstring uninstaller = PlaceUninstaller(c.source);
        ASSERT_FALSE(uninstaller.empty());
        derovavuruv::StartedUninstaller started = derovavuruv::IdentifyStartedUninstaller(HandOver(uninstaller));
        EXPECT_EQ(started.Folder(), L"\\\\?\\" + kInstall);
        EXPECT_TRUE(started.AwaitsComparison());
        EXPECT_FALSE(Writable(uninstaller)) << "the handed file is held until the check";

        derovavuruv::UninstallSession session;
        session.log = derovavuruv::UninstallLog(logPath, L"");
        m_session = &session;
        m_handed = &started;
        Run();
        m_session = nullptr;
        m_handed = nullptr;
        EXPECT_EQ(m_outcome, c.outcome);
        EXPECT_FALSE(started.AwaitsComparison());
        EXPECT_NE(ReadAll(logPath).find(c.logged), std::string::npos) << ReadAll(logPath);
        if (c.outcome == derovavuruv::UninstallOutcome::Removed) {
            ExpectRemovedWithShortcuts(kInstall);
        } else {
            EXPECT_TRUE(Writable(uninstaller)) << "the handle was not closed at the check";
            EXPECT_TRUE(started.Folder().empty());
            EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
            EXPECT_TRUE(Exists(kInstall + L"\\Game\\Game.exe"));
        }
    }
    DeleteFileW(logPath.c_str());
}

// Runs a sleeper copied to the launcher's path until it ends with the test.
class RunningLauncher {
public:
    RunningLauncher(const wchar_t* sleeper, const std::wstring& launcherPath)
    {
        if (!CopyFileW((std::wstring(L"C:\\bench\\") + sleeper).c_str(), launcherPath.c_str(), FALSE))
            return;
        std::wstring commandLine = L"\"" + launcherPath + L"\" UninstallRunLauncherUp";
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"UninstallRunLauncherUp");
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &m_process))
            m_up = WaitForSingleObject(ready, 20000) == WAIT_OBJECT_0;
        CloseHandle(ready);
    }
    ~RunningLauncher()
    {
        if (!m_process.hProcess)
            return;
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, 5000);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    bool IsUp() const { return m_up; }

private:
    PROCESS_INFORMATION m_process{};
    bool m_up = false;
};

void ExpectRunningMessageAndNothingRemoved(int result, derovavuruv::UninstallOutcome outcome)
{
    EXPECT_EQ(result, 0);
    EXPECT_EQ(outcome, derovavuruv::UninstallOutcome::Busy);
    CString expected;
    expected.LoadString(IDS_PROGRAM_RUNNING);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], expected.str());
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKeyPath, KEY_WOW64_32KEY));
    EXPECT_TRUE(Exists(kInstall + L"\\readme"));
}

TEST_F(UninstallRun, ARunningLauncherOrGameShowsTheRunningMessageAndRemovesNothing)
{
    struct Case {
        const char* what;
        std::wstring recorded;
        std::wstring launcherPath;
        std::wstring running;  // empty: nothing runs
        const char* logged;    // what the log says of the check that stopped the run
    };
    const Case cases[] = {
        {"the launcher", kInstall, kInstall, kInstall + L"\\Launcher.exe", "Launcher.exe: yes"},
        // The record's programs are joined to a trailing backslash: the very file is found all the same.
        {"the game, recorded with a trailing backslash", kInstall + L"\\", kInstall, kInstall + L"\\Game\\Game.exe",
         "Game.exe: yes"},
        // The system drops a trailing space from a folder's own name, not from a name in the middle of a path:
        // the programs are found in the real folders, not at the joined text.
        {"the game, its install folder recorded with a trailing space", kInstall + L" ", kInstall,
         kInstall + L"\\Game\\Game.exe", "Game.exe: yes"},
        {"the launcher, its folder recorded with a trailing space", kInstall, kInstall + L"\\Game ",
         kInstall + L"\\Game\\Launcher.exe", "Launcher.exe: yes"},
        // Where the launcher's folder cannot be resolved to a real one, the launcher may be running there.
        {"nothing, the launcher's folder on a drive that is not there", kInstall, L"Q:\\Brisklane", L"",
         "cannot be told"},
        {"nothing, the launcher's folder relative", kInstall, L"Launcher", L"", "cannot be told"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_shown.clear();
        SeedRecord(c.recorded);
        Record(L"LauncherPath", c.launcherPath);
        m_startedFrom = kInstall;
        SeedFiles();
        std::unique_ptr<RunningLauncher> program;
        if (!c.running.empty()) {
            program = std::make_unique<RunningLauncher>(L"sleeper.exe", c.running);
            ASSERT_TRUE(program->IsUp());
        }
        const std::wstring logPath = L"C:\\uninstall-run-test.log";
        DeleteFileW(logPath.c_str());
        derovavuruv::UninstallSession session;
        session.log = derovavuruv::UninstallLog(logPath, L"");
        m_session = &session;
        const int result = Run();
        m_session = nullptr;
        ExpectRunningMessageAndNothingRemoved(result, m_outcome);
        EXPECT_TRUE(Exists(kInstall + L"\\Game\\data\\pak0.dat"));
        EXPECT_NE(ReadAll(logPath).find(c.logged), std::string::npos) << ReadAll(logPath);
    }
}

// A run that stopped at a check has closed the handle; the next one knows the started uninstaller all the same.
TEST_F(UninstallRun, ASecondRunAfterAStoppedCheckStillKnowsTheStartedUninstaller)
{
    SeedRecord(kInstall);
    SeedFiles();
    const std::wstring uninstaller = PlaceUninstaller(OwnImage());
    ASSERT_FALSE(uninstaller.empty());
    derovavuruv::StartedUninstaller started = derovavuruv::IdentifyStartedUninstaller(HandOver(uninstaller));
    m_handed = &started;
    {
        RunningLauncher launcher(L"sleeper.exe", kInstall + L"\\Launcher.exe");
        ASSERT_TRUE(launcher.IsUp());
        const int result = Run();
        ExpectRunningMessageAndNothingRemoved(result, m_outcome);
        EXPECT_FALSE(started.AwaitsComparison());
        EXPECT_TRUE(Writable(uninstaller)) << "the handle was not closed at the check";
    }
    g_shown.clear();
    EXPECT_EQ(Run(), 1);
    m_handed = nullptr;
    EXPECT_EQ(m_outcome, derovavuruv::UninstallOutcome::Removed);
    ExpectRemovedWithShortcuts(kInstall);
}

TEST_F(UninstallRun, ALauncherRunningAsA64BitProcessIsSeenByThe32BitProgram)
{
    if (sizeof(void*) == 8)
        GTEST_SKIP() << "this build is the 64-bit twin: the launcher's process has its own word size here, and the "
                        "32-bit build runs this case under WoW64";
    SeedRecord(kInstall);
    SeedFiles();
    RunningLauncher launcher(L"sleeper64.exe", kInstall + L"\\Launcher.exe");
    ASSERT_TRUE(launcher.IsUp());
    const int result = Run();
    ExpectRunningMessageAndNothingRemoved(result, m_outcome);
}

// Fails the first posts of every message, as a full queue of posted messages would.
int g_failuresLeft = 0;
size_t g_posted = 0;
BOOL WINAPI FlakyPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_failuresLeft > 0) {
        --g_failuresLeft;
        return FALSE;
    }
    g_failuresLeft = 3;
    ++g_posted;
    return PostMessageW(window, message, wParam, lParam);
}

TEST_F(UninstallRun, PostsThatFailAreRepeatedSoThatNoMessageIsLost)
{
    SeedRecord(kInstall);
    SeedFiles();
    g_failuresLeft = 3;
    g_posted = 0;
    ASSERT_EQ(Run(FlakyPost), 1);
    EXPECT_EQ(g_received.size(), g_posted);
    ExpectProgressOf(7);
}

TEST_F(UninstallRun, APostToAWindowThatIsGoneGivesUp)
{
    HWND gone = CreateWindowExW(0, L"UninstallRunTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(derovavuruv::PostReliably(gone, WM_UNINSTALL_STATE, UNINSTALL_SUCCEEDED, 0));
}

}  // namespace
