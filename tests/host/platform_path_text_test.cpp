#include "platform/portable/path_text.h"

#include <gtest/gtest.h>

namespace {

using derovavuruv::HasNameEndingInDotOrSpace;
using derovavuruv::JoinName;
using derovavuruv::JoinPath;
using derovavuruv::ParentFolderOf;

TEST(JoinPath, PutsExactlyOneBackslashAndNormalisesNothing)
{
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* joined;
    };
    const Case cases[] = {
        {L"C:\\Games\\Launcher", L"Launcher.exe", L"C:\\Games\\Launcher\\Launcher.exe"},
        {L"C:\\Games\\Launcher\\", L"Launcher.exe", L"C:\\Games\\Launcher\\\\Launcher.exe"},
        {L"C:\\Games", L"\\Play.exe", L"C:\\Games\\\\Play.exe"},
        {L"", L"", L"\\"},
        {L"", L"Play.exe", L"\\Play.exe"},
        {L"C:\\Games", L"", L"C:\\Games\\"},
        {L"C:\\Games\\..\\Other", L".\\Play.exe", L"C:\\Games\\..\\Other\\.\\Play.exe"},
        {L"C:/Games/", L"Play.exe", L"C:/Games/\\Play.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.first, c.second), std::wstring(c.joined));
}

TEST(JoinName, PutsOneBackslashWhetherOrNotTheFolderEndsInOne)
{
    EXPECT_EQ(JoinName(L"\\\\?\\C:\\Games", L"a.txt"), L"\\\\?\\C:\\Games\\a.txt");
    EXPECT_EQ(JoinName(L"\\\\?\\C:\\", L"a.txt"), L"\\\\?\\C:\\a.txt");
    EXPECT_EQ(JoinName(L"C:\\", L"Games"), L"C:\\Games");
}

// The parent of every form of full path the removal meets; a root keeps its backslash, and a share's root is
// "\\server\share\", never "\\server".
TEST(ParentFolderOf, KeepsDriveAndShareRootsWhole)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* parent;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\Games\\Brisklane", L"\\\\?\\C:\\Games"},
        {L"\\\\?\\C:\\Games", L"\\\\?\\C:\\"},
        {L"\\\\?\\C:\\Games\\", L"\\\\?\\C:\\"},
        {L"\\\\?\\C:\\", L""},
        {L"C:\\Games\\Brisklane", L"C:\\Games"},
        {L"C:\\Games", L"C:\\"},
        {L"\\\\?\\UNC\\server\\share\\Games\\Brisklane", L"\\\\?\\UNC\\server\\share\\Games"},
        {L"\\\\?\\UNC\\server\\share\\Games", L"\\\\?\\UNC\\server\\share\\"},
        {L"\\\\?\\UNC\\server\\share", L""},
        {L"\\\\server\\share\\Games", L"\\\\server\\share\\"},
        {L"\\\\server", L""},
        {L"Games\\Brisklane", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParentFolderOf(c.path), std::wstring(c.parent)) << testing::PrintToString(std::wstring(c.path));
}

TEST(HasNameEndingInDotOrSpace, FindsEveryNameTheSystemWouldReadOtherwise)
{
    struct Case {
        const wchar_t* path;
        bool trimmed;
    };
    const Case cases[] = {
        {L"C:\\Logs\\sp.log", false},
        {L"C:\\Logs\\sp.log ", true},
        {L"C:\\Logs\\sp.log.", true},
        {L"C:\\Logs\\sp.log. . ", true},
        {L"C:\\Logs.\\sp.log", true},   // a folder's name, too
        {L"C:\\Logs \\sp.log", true},
        {L"C:/Logs/sp.log ", true},      // either separator
        {L"sp.log ", true},              // a relative path
        {L"..\\Logs\\.\\sp.log", false},  // the relative names are what they say
        {L"\\\\?\\C:\\Logs\\sp.log", false},
        {L"\\\\server\\share\\sp.log", false},
        {L"C:\\Logs\\", false},
        {L"C:\\Lo gs\\s p.log", false},    // spaces inside a name stay
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasNameEndingInDotOrSpace(c.path), c.trimmed) << testing::PrintToString(std::wstring(c.path));
}

}  // namespace
