/*
 * Checks which shortcut files are deleted for a given link name, on real files in a scratch
 * folder. The fixture redirects the current user's desktop and Start menu through the registry and
 * skips the test unless the shell reports the new places. The tests then compare the full set of
 * files before and after a deletion, so a file too many is noticed as well as one too few. The
 * list the deletion returns names the shortcuts that stayed, each with its error.
 */
#include "engine/protected_folders.h"
#include "engine/shortcuts.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <set>

namespace {

using namespace engine_test;

const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Gives an empty string when the shell knows no such folder, which then matches no scratch folder
// and leads to the skip in SetUp. The last argument keeps the shell from creating the folder.
std::wstring SpecialFolder(int csidl)
{
    wchar_t folder[MAX_PATH] = {};
    return SHGetSpecialFolderPathW(nullptr, folder, csidl, FALSE) ? folder : L"";
}

// The worker hands the shortcuts the held install folder.
std::vector<derovavuruv::EntryStatus> DeleteShortcutsOf(const std::wstring& installLocation, const wchar_t* linkName)
{
    return derovavuruv::DeleteShortcuts(
        derovavuruv::InstallFolder::Open(installLocation, derovavuruv::GatherProtectedFolders()), linkName);
}

// Collects full paths from all levels below folder. Folders are walked but not recorded
// themselves, so the sets compare files only.
std::set<std::wstring> AllFiles(const std::wstring& folder)
{
    std::set<std::wstring> files;
    for (const std::wstring& name : EnumerationOrder(folder)) {
        const std::wstring path = folder + L"\\" + name;
        if (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            const std::set<std::wstring> inner = AllFiles(path);
            files.insert(inner.begin(), inner.end());
        } else {
            files.insert(path);
        }
    }
    return files;
}

// The user's desktop and Start menu are pointed at scratch folders, so that the test sees every file
// there and never touches a folder the prefix shares with anything else.
class DeleteShortcutsTest : public testing::Test {
protected:
    DeleteShortcutsTest() : m_dir(L"shortcuts") {}

    void SetUp() override
    {
        m_desktop = m_dir / L"Desktop";
        m_startMenu = m_dir / L"Start Menu";
        m_install = m_dir / L"Install";
        // The order matters: Start Menu has to exist before Programs is made in it.
        for (const std::wstring& folder : {m_desktop, m_startMenu, m_startMenu + L"\\Programs", m_install})
            ASSERT_TRUE(MakeFolder(folder));
        for (const wchar_t* key : {kUserShellFolders, kShellFolders}) {
            // Values under User Shell Folders may hold environment variables and are of the
            // expandable type; those under Shell Folders are plain strings.
            ASSERT_TRUE(SetString(HKEY_CURRENT_USER, key, 0, L"Desktop", m_desktop,
                                  key == kUserShellFolders ? REG_EXPAND_SZ : REG_SZ));
            ASSERT_TRUE(SetString(HKEY_CURRENT_USER, key, 0, L"Start Menu", m_startMenu,
                                  key == kUserShellFolders ? REG_EXPAND_SZ : REG_SZ));
        }
        // Must come before any test body: if the shell still gave the real folders, the deletion
        // would work on the user's own desktop.
        if (SpecialFolder(CSIDL_DESKTOP) != m_desktop || SpecialFolder(CSIDL_STARTMENU) != m_startMenu)
            GTEST_SKIP() << "the shell does not follow the redirected folders: desktop "
                         << testing::PrintToString(SpecialFolder(CSIDL_DESKTOP)) << ", Start menu "
                         << testing::PrintToString(SpecialFolder(CSIDL_STARTMENU));
    }

    ScratchFolder m_dir;
    std::wstring m_desktop, m_startMenu, m_install;
};

TEST_F(DeleteShortcutsTest, DeletesExactlyTheThreeShortcutsOfThatName)
{
    struct Case {
        const wchar_t* linkName;
        const wchar_t* deletedName;  // in each of the three folders
    };
    const Case cases[] = {
        {L"Play", L"Play.lnk"},
        // The name is used as it is: a name ending in .lnk is not recognised as one.
        {L"Play.lnk", L"Play.lnk.lnk"},
        {L"\uBE0C\uB9AC\uC2A4\uD06C \uB7F0\uCC98", L"\uBE0C\uB9AC\uC2A4\uD06C \uB7F0\uCC98.lnk"},
    };
    const wchar_t* names[] = {L"Play.lnk",
                              L"Play.lnk.lnk",
                              L"Play",
                              L"Play.exe",
                              L"play.lnk.bak",
                              L"Other.lnk",
                              L"\uBE0C\uB9AC\uC2A4\uD06C \uB7F0\uCC98.lnk"};
    for (const Case& c : cases) {
        // Programs gets the same files although nothing is to be deleted there, which shows that
        // the Start menu is not searched below its top level.
        for (const std::wstring& folder : {m_desktop, m_startMenu, m_startMenu + L"\\Programs", m_install}) {
            for (const wchar_t* name : names)
                ASSERT_TRUE(MakeFile(folder + L"\\" + name));
        }
        // Four folders with seven names each make 28 files, and 25 are expected to remain. The
        // files are made anew for each case because the case before took three away.
        std::set<std::wstring> expected = AllFiles(m_dir.Path());
        // Requiring exactly one erased entry proves the file was there before the deletion.
        for (const std::wstring& folder : {m_desktop, m_startMenu, m_install})
            ASSERT_EQ(expected.erase(folder + L"\\" + c.deletedName), 1u);

        DeleteShortcutsOf(m_install, c.linkName);
        EXPECT_EQ(AllFiles(m_dir.Path()), expected) << testing::PrintToString(std::wstring(c.linkName));
    }
}

TEST_F(DeleteShortcutsTest, MissingShortcutsAndAMissingInstallFolderChangeNothing)
{
    ASSERT_TRUE(MakeFile(m_desktop + L"\\Other.lnk"));
    const std::set<std::wstring> before = AllFiles(m_dir.Path());
    // An empty list means that nothing stayed behind: a shortcut that was never there is no
    // failure, and neither is an install folder that does not exist.
    EXPECT_TRUE(DeleteShortcutsOf(m_install, L"Play").empty());
    EXPECT_TRUE(DeleteShortcutsOf(m_dir / L"Gone", L"Play").empty());
    EXPECT_EQ(AllFiles(m_dir.Path()), before);
}

TEST_F(DeleteShortcutsTest, OneUndeletableShortcutDoesNotKeepTheOthers)
{
    ASSERT_TRUE(MakeFile(m_desktop + L"\\Play.lnk"));
    ASSERT_TRUE(MakeFile(m_startMenu + L"\\Play.lnk"));
    ASSERT_TRUE(MakeFile(m_install + L"\\Play.lnk"));
    // A share mode of 0 refuses any other open of the file, including one for deletion, for as
    // long as the handle is held.
    HANDLE held = CreateFileW((m_desktop + L"\\Play.lnk").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::vector<derovavuruv::EntryStatus> stayed = DeleteShortcutsOf(m_install, L"Play");
    // Released before the checks, since a failing ASSERT would leave the test with the file still
    // locked.
    CloseHandle(held);
    // The one that stayed is named with the system's reason, for the log.
    ASSERT_EQ(stayed.size(), 1u);
    EXPECT_EQ(stayed[0].path, m_desktop + L"\\Play.lnk");
    EXPECT_EQ(stayed[0].status.error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(Exists(m_desktop + L"\\Play.lnk"));
    EXPECT_FALSE(Exists(m_startMenu + L"\\Play.lnk"));
    EXPECT_FALSE(Exists(m_install + L"\\Play.lnk"));
}

}  // namespace
