/*
 * Checks the path helpers against tables of literal paths, most of them with the expected result
 * beside the input. The joins differ in what they make of a folder's trailing backslash, and the
 * splitting and stripping tests hold the rule that a drive's or a share's root stays whole. The
 * tests for lying below a folder pass in the comparison of names, here an ASCII one defined first,
 * so case folding stays outside the helpers. A failing row is mostly reported with its path,
 * printed in escaped form.
 */
#include "platform/portable/path_text.h"

#include <gtest/gtest.h>

namespace {

using derovavuruv::HasNameEndingInDotOrSpace;
using derovavuruv::JoinName;
using derovavuruv::JoinPath;
using derovavuruv::ParentFolderOf;

// Case folded for ASCII only: enough for these paths, as the system's ordinal comparison is for them.
bool SameIgnoringAsciiCase(const std::wstring& a, const std::wstring& b)
{
    // Letters outside A to Z are compared as they stand. The arithmetic gives an int, so the cast
    // keeps both arms of the conditional wchar_t.
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    // Equal sizes come first: the loop indexes b by a's positions, and a mere prefix must not
    // count as equal.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// The backslash goes in whatever the two halves hold: a folder that already ends in one gets a
// second, and two empty halves still give "\". Dots and forward slashes pass through untouched, so
// callers get back exactly the text they gave.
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

// Unlike JoinPath, this join looks at the folder's end: "C:\" and "Games" give "C:\Games" with the
// root's own backslash, while a folder without one gets it added.
TEST(JoinName, PutsOneBackslashWhetherOrNotTheFolderEndsInOne)
{
    EXPECT_EQ(JoinName(L"\\\\?\\C:\\Games", L"a.txt"), L"\\\\?\\C:\\Games\\a.txt");
    EXPECT_EQ(JoinName(L"\\\\?\\C:\\", L"a.txt"), L"\\\\?\\C:\\a.txt");
    EXPECT_EQ(JoinName(L"C:\\", L"Games"), L"C:\\Games");
    EXPECT_EQ(JoinName(L"\\\\?\\UNC\\server\\share\\temp", L"a"), L"\\\\?\\UNC\\server\\share\\temp\\a");
}

// The parent of every form of full path the removal meets; a root keeps its backslash, and a share's root is
// "\\server\share\", never "\\server".
TEST(ParentFolderOf, KeepsDriveAndShareRootsWhole)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* parent;
    };
    // An empty parent means there is none to name: the path is a root, a bare server, a relative
    // path or empty. A trailing backslash is not a level of its own, so "\\?\C:\Games\" has the
    // same parent as "\\?\C:\Games".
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

// Every root form keeps its backslash; separators of either kind go from the end of anything else. A share's
// root may be as long as a verbatim drive's, and a volume named by its GUID has none: neither is a drive's.
TEST(WithoutTrailingSeparators, StripsTheEndButNeverARoot)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* stripped;
        // Characters in the root, its closing backslash included, or 0 without a root: "C:\" is 3,
        // "\\?\C:\" is 7 and "\\server\share\" is 2 + 6 + 1 + 5 + 1 = 15.
        size_t root;
        // Kept apart from the length because the length cannot tell: "\\?\C:\" and "\\ab\c\" are
        // both 7 long, and only the first is a drive's.
        bool drive;
    };
    // Stripping stops at the root's length, so "C:\\" goes back to "C:\" and no further. A share
    // without its closing backslash counts as having no root, and text made of two backslashes
    // keeps one of them.
    const Case cases[] = {
        {L"C:\\Games\\\\", L"C:\\Games", 3, true},
        {L"C:\\Games/\\/", L"C:\\Games", 3, true},
        {L"C:\\", L"C:\\", 3, true},
        {L"C:\\\\", L"C:\\", 3, true},
        {L"\\\\?\\C:\\", L"\\\\?\\C:\\", 7, true},
        {L"\\\\?\\C:\\Games\\", L"\\\\?\\C:\\Games", 7, true},
        {L"\\\\server\\share\\", L"\\\\server\\share\\", 15, false},
        {L"\\\\ab\\c\\Games\\", L"\\\\ab\\c\\Games", 7, false},
        {L"\\\\?\\UNC\\server\\share\\x\\", L"\\\\?\\UNC\\server\\share\\x", 21, false},
        {L"\\\\?\\UNC\\C:\\share\\x", L"\\\\?\\UNC\\C:\\share\\x", 17, false},
        {L"\\\\?\\Volume{4c1b02c1-d990-11dc-99ae-806e6f6e6963}\\Games\\",
         L"\\\\?\\Volume{4c1b02c1-d990-11dc-99ae-806e6f6e6963}\\Games", 0, false},
        {L"\\\\server\\share", L"\\\\server\\share", 0, false},
        {L"Games\\", L"Games", 0, false},
        {L"\\\\", L"\\", 0, false},
        {L"", L"", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(derovavuruv::WithoutTrailingSeparators(c.path), std::wstring(c.stripped))
            << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(derovavuruv::RootLength(c.path), c.root) << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(derovavuruv::HasDriveRoot(c.path), c.drive) << testing::PrintToString(std::wstring(c.path));
    }
}

// "Lies below" is decided at a backslash, never inside a name, and a folder's own trailing backslash (a root's)
// counts as that backslash.
TEST(LiesBelow, NamesTheWayDownOnlyFromAFolderBoundary)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* names;  // joined by '|'; nullptr: not below
        bool at;               // the path is the folder itself
    };
    // A run of backslashes separates names just as one does, so no empty names turn up in the
    // list. The folder's path with a backslash added is neither the folder itself nor below it, as
    // no name follows. Nothing lies below an empty folder text.
    const Case cases[] = {
        {L"C:\\Games\\Brisklane\\bin\\Play.exe", L"C:\\Games\\Brisklane", L"bin|Play.exe", false},
        {L"c:\\games\\BRISKLANE\\Play.exe", L"C:\\Games\\Brisklane", L"Play.exe", false},
        {L"C:\\Games\\Brisklane\\\\bin\\\\Play.exe", L"C:\\Games\\Brisklane", L"bin|Play.exe", false},
        {L"C:\\Games\\BrisklaneOld\\Play.exe", L"C:\\Games\\Brisklane", nullptr, false},
        {L"C:\\Games\\Brisklane", L"C:\\Games\\Brisklane", nullptr, true},
        {L"C:\\Games\\Brisklane\\", L"C:\\Games\\Brisklane", nullptr, false},
        {L"C:\\Games", L"C:\\Games\\Brisklane", nullptr, false},
        {L"C:\\Play.exe", L"C:\\", L"Play.exe", false},
        {L"\\\\?\\C:\\Games\\x", L"\\\\?\\C:\\", L"Games|x", false},
        {L"\\Device\\HarddiskVolume2\\Games\\x", L"\\Device\\HarddiskVolume2\\Games", L"x", false},
        {L"C:\\Games\\x", L"", nullptr, false},
    };
    for (const Case& c : cases) {
        const std::wstring where = std::wstring(c.path) + L" in " + c.folder;
        const std::vector<std::wstring> names = derovavuruv::NamesBelow(c.path, c.folder, SameIgnoringAsciiCase);
        // Windows allows no '|' in a file name, so the joined text shows without doubt where one
        // name ends and the next begins.
        std::wstring joined;
        for (const std::wstring& name : names)
            joined += (joined.empty() ? L"" : L"|") + name;
        // The three answers must agree: a path lies below exactly when names are expected, the
        // list is empty otherwise, and IsAtOrBelow adds only the case of the folder itself.
        EXPECT_EQ(derovavuruv::LiesBelow(c.path, c.folder, SameIgnoringAsciiCase), c.names != nullptr)
            << testing::PrintToString(where);
        EXPECT_EQ(joined, std::wstring(c.names ? c.names : L"")) << testing::PrintToString(where);
        EXPECT_EQ(derovavuruv::IsAtOrBelow(c.path, c.folder, SameIgnoringAsciiCase), c.at || c.names != nullptr)
            << testing::PrintToString(where);
    }
    EXPECT_EQ(derovavuruv::LastNameOf(L"\\\\?\\C:\\Temp\\key-01\\~un.bin"), L"~un.bin");
    // Without a separator there is no last name to give: the result is empty, not the whole text.
    EXPECT_EQ(derovavuruv::LastNameOf(L"~un.bin"), L"");
}

// Windows drops dots and spaces from the end of a name in an ordinary path, so such a path would
// open something other than what it spells. Each name along the path counts, not just the last,
// while "." and ".." are exempt.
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
        {L"C:\\Logs.\\sp.log", true},  // a folder's name, too
        {L"C:\\Logs \\sp.log", true},
        {L"C:/Logs/sp.log ", true},       // either separator
        {L"sp.log ", true},               // a relative path
        {L"..\\Logs\\.\\sp.log", false},  // the relative names are what they say
        {L"\\\\?\\C:\\Logs\\sp.log", false},
        {L"\\\\server\\share\\sp.log", false},
        {L"C:\\Logs\\", false},
        {L"C:\\Lo gs\\s p.log", false},  // spaces inside a name stay
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasNameEndingInDotOrSpace(c.path), c.trimmed) << testing::PrintToString(std::wstring(c.path));
}

}  // namespace
