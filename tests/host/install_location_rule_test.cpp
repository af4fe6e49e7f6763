#include "engine/portable/install_location_rule.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>
#include <vector>

namespace {

using derovavuruv::IsLoopbackServerName;
using derovavuruv::IsQualifiedFolderText;
using derovavuruv::IsRemovableRealFolder;
using derovavuruv::ProtectedFolders;
using derovavuruv::Tie;

// Case folded for all of Unicode, as the system's ordinal comparison does; towupper in the C locale would fold
// only A-Z.
bool FoldedEqual(const std::wstring& a, const std::wstring& b)
{
    static const bool unicodeLocale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)unicodeLocale;
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

struct Case {
    const wchar_t* path;
    bool expected;
};

TEST(InstallLocationRule, TheRecordedTextMustNameAFolderBelowARoot)
{
    const Case cases[] = {
        {L"C:\\Games\\Brisklane", true},
        {L"C:\\Games\\Brisklane\\", true},
        {L"C:/Games/Brisklane", true},
        {L"C:\\Games\\\\Brisklane", true},
        {L"\\\\server\\share\\Brisklane", true},
        {L"C:\\Games\\Brisklane.", true},  // the system drops the dot: still Brisklane
        {L"D:\\", false},                  // roots
        {L"D:", false},
        {L"d:\\\\", false},
        {L"\\\\server\\share", false},
        {L"\\\\server\\share\\", false},
        {L"\\\\?\\C:\\Games\\Brisklane", false},  // device and verbatim paths name anything
        {L"\\\\.\\PhysicalDrive0", false},
        {L"\\??\\C:\\Games", false},
        {L"Games\\Brisklane", false},  // not fully qualified
        {L"\\Games\\Brisklane", false},
        {L"C:Games", false},
        {L"", false},
        {L"C:\\Windows\\..", false},  // names the system reads as others
        {L"C:\\Games\\.\\Brisklane", false},
        {L"C:\\Games\\...", false},
        {L"C:\\Games\\ ", false},
        {L"C:\\Games\\Brisklane:stream", false},
        {L"C:\\Games\\*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsQualifiedFolderText(c.path), c.expected) << testing::PrintToString(std::wstring(c.path));
}

TEST(InstallLocationRule, ARealFolderMayGoUnlessItReachesProtectedGroundOrThisComputerOverTheNetwork)
{
    ProtectedFolders protectedFolders;
    protectedFolders.wholeTrees = {L"C:\\Windows", L"\\\\?\\C:\\Users\\other", L"D:\\Profiles\\Third"};
    protectedFolders.folders
        = {L"C:\\Program Files",
           L"C:\\Program Files (x86)",
           L"C:\\Users",
           L"C:\\Users\\player",
           L"C:\\Users\\player\\Downloads",
           L"C:\\Users\\player\\\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b",  // Документы
           L"E:\\OneDrive - \u00c9cole"};
    protectedFolders.localServerNames = {L"GAMING-PC", L"gaming-pc.home.example"};
    const Case cases[] = {
        {L"\\\\?\\C:\\Program Files (x86)\\Brisklane", true},  // below a known folder is where installs live
        {L"C:\\Users\\player\\Downloads\\Brisklane", true},
        {L"\\\\?\\UNC\\fileserver\\games\\Brisklane", true},
        {L"D:\\Games\\Brisklane", true},
        {L"C:\\Program Files", false},  // is a protected folder
        {L"\\\\?\\c:\\program files (X86)", false},
        {L"C:\\Users\\player\\Downloads", false},
        {L"C:\\Users\\Player", false},               // contains one
        {L"C:\\Windows\\System32\\drivers", false},  // below a whole tree
        {L"C:\\Windows\\Fonts", false},
        {L"C:\\Windows\\Sysnative", false},
        {L"C:\\WINDOWS", false},
        {L"C:\\Users\\other\\Games\\Brisklane", false},
        {L"D:\\Profiles", false},                                                               // contains a whole tree
        {L"C:\\USERS\\PLAYER\\\u0414\u041e\u041a\u0423\u041c\u0415\u041d\u0422\u042b", false},  // ДОКУМЕНТЫ
        {L"e:\\onedrive - \u00e9cole", false},
        {L"\\\\?\\UNC\\localhost\\C$\\windows", false},  // this computer over the network
        {L"\\\\127.0.0.1\\c$\\users", false},
        {L"\\\\127.1\\games\\Brisklane", false},
        {L"\\\\[::1]\\games\\Brisklane", false},
        {L"\\\\gaming-pc\\games\\Brisklane", false},
        {L"\\\\GAMING-PC.home.example\\games\\Brisklane", false},
        {L"\\\\fileserver\\D$\\Brisklane", false},  // administrative shares
        {L"\\\\fileserver\\ADMIN$\\Temp", false},
        {L"\\\\?\\C:\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRemovableRealFolder(c.path, protectedFolders, FoldedEqual), c.expected)
            << testing::PrintToString(std::wstring(c.path));
}

TEST(InstallLocationRule, LoopbackServerNamesInEverySpellingTheSystemAccepts)
{
    const Case cases[] = {
        {L"localhost", true},
        {L"LOCALHOST", true},
        {L"game.localhost", true},
        {L"localhost@SSL", true},
        {L"127.0.0.1", true},
        {L"127.1", true},
        {L"127.255.255.254", true},
        {L"0x7f.1", true},
        {L"0177.0.0.1", true},
        {L"2130706433", true},
        {L"0.0.0.0", true},
        {L"::1", true},
        {L"[::1]", true},
        {L"0:0:0:0:0:0:0:1", true},
        {L"::ffff:127.0.0.1", true},
        {L"0--1.ipv6-literal.net", true},
        {L".", true},
        {L"?", true},
        {L"fileserver", false},
        {L"128.0.0.1", false},
        {L"10.0.0.127", false},
        {L"::2", false},
        {L"fe80::1", false},
        {L"localhost.example.com", false},
        {L"1.2.3.4.5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLoopbackServerName(c.path), c.expected) << testing::PrintToString(std::wstring(c.path));
}

TEST(InstallLocationRule, AFolderIsTheLaunchersOnlyWhenItHoldsTheStartedUninstallerItself)
{
    struct TieCase {
        const wchar_t* install;
        const wchar_t* started;   // empty: the started uninstaller is not known
        const wchar_t* launcher;  // the real path of the record's LauncherPath; empty when it names none
        Tie tie;
    };
    const wchar_t* const kInstall = L"\\\\?\\C:\\Games\\Brisklane";
    const wchar_t* const kLauncher = L"\\\\?\\C:\\Games\\Brisklane\\Launcher";
    const TieCase cases[] = {
        {kInstall, kInstall, L"", Tie::StartedFolder},
        {kInstall, L"\\\\?\\c:\\games\\BRISKLANE", L"", Tie::StartedFolder},
        {L"C:\\Games\\Brisklane\\", kInstall, L"", Tie::StartedFolder},
        {L"\\\\?\\UNC\\fileserver\\games\\Brisklane", L"\\\\?\\UNC\\fileserver\\games\\Brisklane", L"",
         Tie::StartedFolder},
        // The parent only of the launcher's own folder, as the record names it, and then only where the record
        // agrees with itself, which is judged on the held folders.
        {kInstall, kLauncher, kLauncher, Tie::LaunchersParent},
        {kInstall, kLauncher, L"\\\\?\\c:\\GAMES\\brisklane\\launcher\\", Tie::LaunchersParent},
        {kInstall, kLauncher, L"", Tie::None},
        {kInstall, kLauncher, L"\\\\?\\C:\\Games\\Brisklane\\Game", Tie::None},
        {kInstall, L"\\\\?\\C:\\Games\\Brisklane\\Launcher\\bin", kLauncher, Tie::None},
        {L"\\\\?\\C:\\Games", kLauncher, kLauncher, Tie::None},  // the grandparent
        {L"\\\\?\\C:\\Games", kInstall, kLauncher, Tie::None},   // the launcher lies elsewhere
        // Where the record says the launcher lies in the uninstaller's own folder, that folder's parent goes.
        {L"\\\\?\\C:\\Games", kInstall, kInstall, Tie::LaunchersParent},
        {L"\\\\?\\C:\\Games", kInstall, L"", Tie::None},
        {L"\\\\?\\C:", L"\\\\?\\C:\\Launcher", L"\\\\?\\C:\\Launcher", Tie::None},  // never a root
        {L"\\\\?\\UNC\\fileserver\\games", L"\\\\?\\UNC\\fileserver\\games\\L", L"\\\\?\\UNC\\fileserver\\games\\L",
         Tie::None},
        {L"\\\\?\\C:\\Games\\Other", kInstall, L"", Tie::None},            // another folder
        {L"\\\\?\\C:\\Games\\Brisk", kInstall, L"", Tie::None},            // a name that starts alike
        {L"\\\\?\\C:\\Games\\Brisklane\\Game", kInstall, L"", Tie::None},  // below it
        {L"\\\\?\\D:\\Games\\Brisklane", kInstall, L"", Tie::None},
        {L"\\\\?\\UNC\\fileserver\\games\\Brisklane", kInstall, L"", Tie::None},
        // Not known how it was started: nothing is the launcher's, a share no more than a local folder.
        {kInstall, L"", L"", Tie::None},
        {kInstall, L"", kInstall, Tie::None},
        {L"\\\\fileserver\\games\\Brisklane", L"", L"", Tie::None},
        {L"", kInstall, L"", Tie::None},
    };
    for (const TieCase& c : cases)
        EXPECT_EQ(derovavuruv::TieToStartedUninstaller(c.install, c.started, c.launcher, FoldedEqual), c.tie)
            << testing::PrintToString(std::wstring(c.install)) << " started from "
            << testing::PrintToString(std::wstring(c.started)) << ", launcher in "
            << testing::PrintToString(std::wstring(c.launcher));
}

// The recorded programs are opened name by name below held folders: each name must mean the same there as in
// the path the record's text joins, or the program is not told at all (and counts as possibly running).
TEST(InstallLocationRule, ARecordedProgramIsNamedBelowItsFolderOnlyByNamesThatReadTheSameEverywhere)
{
    using Names = std::vector<std::wstring>;
    struct NamesCase {
        const wchar_t* below;
        const wchar_t* run;
        bool named;
        Names names;
        bool directlyIn;  // below, as GamePath, names a folder directly in the install folder
    };
    const NamesCase cases[] = {
        {L"Game", L"Game.exe", true, {L"Game", L"Game.exe"}, true},
        {L"Game\\Bin", L"Play.exe", true, {L"Game", L"Bin", L"Play.exe"}, false},
        {L"\\Game/./Bin\\\\", L"Play.exe", true, {L"Game", L"Bin", L"Play.exe"}, false},
        {L"Game\\", L"Game.exe", true, {L"Game", L"Game.exe"}, true},
        {L"", L"Launcher.exe", true, {L"Launcher.exe"}, false},  // the folder itself
        {L".", L"Launcher.exe", true, {L"Launcher.exe"}, false},
        {L"Spiel und Spa\u00df", L"Start", true, {L"Spiel und Spa\u00df", L"Start"}, true},
        // Read one way in the middle of a path and another at its end, or not a name inside the folder at all.
        {L"Game ", L"Game.exe", false, {}, false},
        {L"Game.", L"Game.exe", false, {}, false},
        {L"Game", L"Game.exe ", false, {}, true},
        {L"Game", L"Game.exe.", false, {}, true},
        {L"..\\Other", L"Game.exe", false, {}, false},
        {L"Game\\..", L"Game.exe", false, {}, false},
        {L"C:\\Games\\Brisklane\\Game", L"Game.exe", false, {}, false},
        {L"Game", L"Game.exe:stream", false, {}, true},
        {L"Game", L"*.exe", false, {}, true},
        {L"Game", L"Bin\\Game.exe", false, {}, true},
        {L"Game", L"", false, {}, true},
        {L"Game", L"..", false, {}, true},
    };
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.below)) + " " + testing::PrintToString(std::wstring(c.run)));
        Names names = {L"left over"};
        EXPECT_EQ(derovavuruv::RecordedProgramNames(c.below, c.run, names), c.named);
        EXPECT_EQ(names, c.named ? c.names : Names{});
        EXPECT_EQ(derovavuruv::IsGameFolderDirectlyIn(c.below), c.directlyIn);
    }
}

}  // namespace
