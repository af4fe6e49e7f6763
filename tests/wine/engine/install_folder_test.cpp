// The install folder as the uninstall finds it at the recorded location: which folders may never be removed
// as a whole, however their path is spelled.
#include "engine/install_folder.h"
#include "engine/protected_folders.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::InstallFolder;

// Gives an empty string when the shell cannot name the folder, and callers must be ready for that.
// KF_FLAG_CREATE has the shell make a folder that is known but not yet on disk.
std::wstring KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)))
        result = path;
    // The shell's string is the caller's to free, whether or not the call succeeded; freeing null
    // does nothing.
    CoTaskMemFree(path);
    return result;
}

// Gathers the protected folders at the call, so a test must put its registry values in place
// before it asks for a state.
InstallFolder::State StateOf(const std::wstring& location)
{
    return InstallFolder::Open(location, derovavuruv::GatherProtectedFolders()).GetState();
}

// Windows keeps one subkey here for each user profile, named by the user's SID, with the profile's
// folder in ProfileImagePath.
const wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
const wchar_t kOtherUser[] = L"S-1-5-21-1111111111-2222222222-3333333333-1001";

TEST(InstallFolder, RefusesTheWindowsFolderOtherProfilesAndKnownFoldersWhereverTheyAre)
{
    ScratchFolder dir(L"guard");
    // Another user of this computer, as the system's profile list names them.
    const std::wstring otherProfile = dir / L"Users\\other";
    ASSERT_TRUE(MakeFolder(dir / L"Users"));
    ASSERT_TRUE(MakeFolder(otherProfile));
    ASSERT_TRUE(MakeFolder(otherProfile + L"\\Games"));
    ASSERT_TRUE(MakeFolder(otherProfile + L"\\Games\\Brisklane"));
    const std::wstring otherKey = std::wstring(kProfileList) + L"\\" + kOtherUser;
    ASSERT_TRUE(
        SetString(HKEY_LOCAL_MACHINE, otherKey, KEY_WOW64_64KEY, L"ProfileImagePath", otherProfile, REG_EXPAND_SZ));

    wchar_t windows[MAX_PATH] = {};
    ASSERT_TRUE(GetWindowsDirectoryW(windows, MAX_PATH));
    // Protection reaches both ways: folders below the Windows folder or below another profile are
    // refused, and so is Users, since removing that parent would take the profile inside it along.
    std::vector<std::wstring> refused = {std::wstring(windows) + L"\\system32\\drivers",
                                         std::wstring(windows) + L"\\Fonts",
                                         otherProfile + L"\\Games\\Brisklane",
                                         otherProfile,
                                         dir / L"Users",
                                         KnownFolder(FOLDERID_Profile)};
    for (REFKNOWNFOLDERID id : {FOLDERID_Downloads, FOLDERID_Pictures, FOLDERID_Music, FOLDERID_Videos,
                                FOLDERID_SavedGames, FOLDERID_Documents, FOLDERID_ProgramFilesX86})
        refused.push_back(KnownFolder(id));
    for (const std::wstring& location : refused) {
        // The shell may not know a folder on this system; without the skip, its empty path would
        // fail the Exists check below and end the test.
        if (location.empty())
            continue;
        // The folder has to exist, or the state could be Gone and say nothing about protection.
        ASSERT_TRUE(Exists(location)) << testing::PrintToString(location);
        EXPECT_EQ(StateOf(location), InstallFolder::State::Refused) << testing::PrintToString(location);
    }
    // Seen from a 32-bit program, Sysnative is the native System32; elsewhere it does not exist. Either way
    // nothing of it may go.
    EXPECT_NE(StateOf(std::wstring(windows) + L"\\Sysnative"), InstallFolder::State::Folder);
    // Never created, so it is Gone and not Refused, although its path begins with the same letters
    // as the protected profile "other".
    EXPECT_EQ(StateOf(dir / L"Users\\other-games"), InstallFolder::State::Gone);
    DeleteKeyTree(HKEY_LOCAL_MACHINE, otherKey, KEY_WOW64_64KEY);
}

TEST(InstallFolder, AKnownFolderIsRecognisedInAnyCaseOfAnyAlphabet)
{
    ScratchFolder dir(L"guard-case");
    // Cyrillic letters, because a comparison that folds only A to Z would pass on an English name
    // and miss this one.
    const std::wstring documents = dir / L"\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b";  // Документы
    ASSERT_TRUE(MakeFolder(documents));
    const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    const std::wstring before = KnownFolder(FOLDERID_Documents);
    // "Personal" is the registry's name for the Documents folder. The old location is read first,
    // so that both values can be put back.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, kUserShellFolders, 0, L"Personal", documents, REG_EXPAND_SZ));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, kShellFolders, 0, L"Personal", documents));
    const bool redirected = KnownFolder(FOLDERID_Documents) == documents;
    // Every letter but the fourth has its case flipped against the folder made above. The state is
    // taken while the redirection is in force.
    const InstallFolder::State state
        = StateOf(dir.Path() + L"\\\u0434\u041e\u041a\u0443\u041c\u0415\u041d\u0422\u042b");  // дОКуМЕНТЫ
    // Restored before the result is judged: GTEST_SKIP returns at once and would otherwise leave
    // Documents pointing into the scratch folder.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, kUserShellFolders, 0, L"Personal", before, REG_EXPAND_SZ));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, kShellFolders, 0, L"Personal", before));
    if (!redirected)
        GTEST_SKIP() << "the shell does not follow a redirected Documents folder here";
    EXPECT_EQ(state, InstallFolder::State::Refused);
}

}  // namespace
