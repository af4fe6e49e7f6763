/*
 * Builds small folder trees on disk and checks what ListFolderTree and CFileFind report about
 * them. A typical test creates its entries in a ScratchFolder, runs List on a path and compares
 * the returned files and folders with full paths. The order within one folder belongs to the file
 * system, so expectations either follow EnumerationOrder, sort the result first, or use trees
 * where only one order is possible. Entries have to exist before List runs, because the result is
 * a snapshot copied out of the string lists.
 */
#include "engine/folder_tree.h"
#include "framework/file_find.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace engine_test;

// GetNext returns the current element and moves pos on, leaving it null after the tail, so an
// empty list gives an empty vector and list order is kept.
std::vector<std::wstring> Entries(const CStringList& list)
{
    std::vector<std::wstring> entries;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        entries.push_back(list.GetNext(pos).str());
    return entries;
}

struct Listing {
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
};

Listing List(const std::wstring& folder)
{
    CStringList files(10), folders(10);
    // An ASSERT macro cannot be used in a function that returns a value. A failure is recorded
    // here and the lists are still returned. Every caller thereby also expects success, even for a
    // missing folder or one too long to search.
    EXPECT_TRUE(ListFolderTree(folder.c_str(), files, folders));
    return {Entries(files), Entries(folders)};
}

// Takes bare entry names, not paths. A name that is not found sits at end(), so an absent first is
// never before anything, while an absent second counts as after any first that was found.
bool Before(const std::wstring& folder, const std::wstring& first, const std::wstring& second)
{
    const std::vector<std::wstring> order = EnumerationOrder(folder);
    return std::find(order.begin(), order.end(), first) < std::find(order.begin(), order.end(), second);
}

TEST(ListFolderTree, SubfolderContentComesBeforeTheParentsNextEntry)
{
    ScratchFolder dir(L"f1-S-f2");
    ASSERT_TRUE(MakeFile(dir / L"f1"));
    ASSERT_TRUE(MakeFolder(dir / L"S"));
    ASSERT_TRUE(MakeFile(dir / L"S\\s1"));
    ASSERT_TRUE(MakeFile(dir / L"f2"));

    // Within one folder the file system decides; the expectation follows its order of f1, S and f2.
    std::vector<std::wstring> expectedFiles;
    // S adds no file of its own; its content takes its place. An enumeration of S, f1, f2
    // therefore expects S\s1, f1, f2.
    for (const std::wstring& name : EnumerationOrder(dir.Path())) {
        if (name == L"S")
            expectedFiles.push_back(dir / L"S\\s1");
        else
            expectedFiles.push_back(dir / name);
    }
    const Listing listing = List(dir.Path());
    EXPECT_EQ(listing.files, expectedFiles);
    EXPECT_EQ(listing.folders, std::vector<std::wstring>{dir / L"S"});
}

TEST(ListFolderTree, NestedFoldersArePreOrderAndRemovableBackwards)
{
    ScratchFolder dir(L"nested");
    ASSERT_TRUE(MakeFolder(dir / L"A"));
    ASSERT_TRUE(MakeFolder(dir / L"A\\B"));
    ASSERT_TRUE(MakeFolder(dir / L"A\\B\\C"));
    ASSERT_TRUE(MakeFile(dir / L"A\\a.txt"));
    ASSERT_TRUE(MakeFile(dir / L"A\\B\\b.txt"));
    ASSERT_TRUE(MakeFile(dir / L"A\\B\\C\\c.txt"));

    const Listing listing = List(dir.Path());
    // Each level holds just one subfolder, so this order does not depend on the file system.
    EXPECT_EQ(listing.folders, (std::vector<std::wstring>{dir / L"A", dir / L"A\\B", dir / L"A\\B\\C"}));

    // Each file comes where its folder's enumeration puts it relative to the subfolder beside it.
    std::vector<std::wstring> expectedFiles = {dir / L"A\\B\\C\\c.txt"};
    // The expectation grows from the innermost folder outwards. A subfolder's files form one
    // unbroken block, so the parent's file goes either before everything collected so far or after
    // it. With b.txt before C but a.txt after B, the result is b.txt, c.txt, a.txt.
    if (Before(dir / L"A\\B", L"b.txt", L"C"))
        expectedFiles.insert(expectedFiles.begin(), dir / L"A\\B\\b.txt");
    else
        expectedFiles.push_back(dir / L"A\\B\\b.txt");
    if (Before(dir / L"A", L"a.txt", L"B"))
        expectedFiles.insert(expectedFiles.begin(), dir / L"A\\a.txt");
    else
        expectedFiles.push_back(dir / L"A\\a.txt");
    EXPECT_EQ(listing.files, expectedFiles);

    // The removal the lists are made for: files first to last, folders last to first, then the folder itself.
    for (const std::wstring& file : listing.files)
        EXPECT_TRUE(DeleteFileW(file.c_str()));
    // RemoveDirectoryW only removes empty folders, and a parent is listed before its children, so
    // the walk has to be C, B, A.
    for (auto folder = listing.folders.rbegin(); folder != listing.folders.rend(); ++folder)
        EXPECT_TRUE(RemoveDirectoryW(folder->c_str())) << testing::PrintToString(*folder);
    // This succeeds only if nothing remains, so an entry missing from the lists would show up
    // here.
    EXPECT_TRUE(RemoveDirectoryW(dir.Path().c_str()));
}

TEST(ListFolderTree, HiddenSystemAndDotlessEntriesAreListed)
{
    ScratchFolder dir(L"attributes");
    ASSERT_TRUE(MakeFile(dir / L"hidden.dat", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(MakeFile(dir / L"system.dat", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFile(dir / L"README"));
    ASSERT_TRUE(MakeFolder(dir / L"Secret"));
    ASSERT_TRUE(SetFileAttributesW((dir / L"Secret").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(MakeFile(dir / L"Secret\\inner"));

    Listing listing = List(dir.Path());
    // The comparison goes by character code, which puts capitals first: README, Secret, hidden,
    // system.
    std::sort(listing.files.begin(), listing.files.end());
    EXPECT_EQ(listing.files, (std::vector<std::wstring>{dir / L"README", dir / L"Secret\\inner", dir / L"hidden.dat",
                                                        dir / L"system.dat"}));
    EXPECT_EQ(listing.folders, std::vector<std::wstring>{dir / L"Secret"});
}

TEST(ListFolderTree, EmptyAndMissingFoldersGiveNothing)
{
    ScratchFolder dir(L"empty");
    for (const std::wstring& folder : {dir.Path(), dir / L"missing"}) {
        const Listing listing = List(folder);
        EXPECT_TRUE(listing.files.empty()) << testing::PrintToString(folder);
        EXPECT_TRUE(listing.folders.empty()) << testing::PrintToString(folder);
    }
}

TEST(ListFolderTree, PathsAreAbsoluteWithOneBackslashWhateverTheFolderText)
{
    ScratchFolder dir(L"paths");
    ASSERT_TRUE(MakeFolder(dir / L"Sub"));
    ASSERT_TRUE(MakeFile(dir / L"Sub\\file.txt"));

    // A trailing backslash doubles in the pattern; the finder's root still ends in one.
    Listing listing = List(dir.Path() + L"\\");
    EXPECT_EQ(listing.files, std::vector<std::wstring>{dir / L"Sub\\file.txt"});
    EXPECT_EQ(listing.folders, std::vector<std::wstring>{dir / L"Sub"});

    // A relative folder is made absolute against the current directory at the time of the search.
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.Path().c_str()));
    listing = List(L"Sub");
    // The current directory belongs to the whole process, so it is restored before the results are
    // checked. A failed ASSERT above leaves before anything has changed.
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(listing.files, std::vector<std::wstring>{dir / L"Sub\\file.txt"});
}

TEST(ListFolderTree, PatternOf260CharactersIsNotSearched)
{
    ScratchFolder dir(L"long");
    // Folders whose pattern (folder + "\*.*") is 259 and 260 characters long.
    const std::wstring fits = dir.Path() + L"\\" + std::wstring(259 - 4 - dir.Path().size() - 1, L'a');
    // The 4 is the length of "\*.*" and the 1 is the separator before the name. With a scratch
    // path of 40 characters the name gets 215, the folder 256 and the pattern 260. The scratch
    // path must stay below 254 characters, or the unsigned subtraction wraps.
    const std::wstring tooLong = dir.Path() + L"\\" + std::wstring(260 - 4 - dir.Path().size() - 1, L'b');
    ASSERT_EQ(fits.size() + 4, 259u);
    ASSERT_EQ(tooLong.size() + 4, 260u);
    ASSERT_TRUE(MakeFolder(fits));
    ASSERT_TRUE(MakeFolder(tooLong));
    ASSERT_TRUE(MakeFile(fits + L"\\f"));
    ASSERT_TRUE(MakeFile(tooLong + L"\\f"));

    EXPECT_EQ(List(fits).files, std::vector<std::wstring>{fits + L"\\f"});
    EXPECT_TRUE(List(tooLong).files.empty());

    // One level up, the too long folder is listed as a folder but its content stays unlisted.
    const Listing listing = List(dir.Path());
    EXPECT_EQ(listing.files, std::vector<std::wstring>{fits + L"\\f"});
    // Only the count is checked, since either folder may be enumerated first.
    EXPECT_EQ(listing.folders.size(), 2u);

    // Asking the finder directly shows that the limit already applies in FindFile.
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile((tooLong + L"\\*.*").c_str()));
    EXPECT_TRUE(finder.FindFile((fits + L"\\*.*").c_str()));
}

TEST(CFileFind, ReportsTheLastEntryTooAndDotsOnlyForDotFolders)
{
    ScratchFolder dir(L"finder");
    ASSERT_TRUE(MakeFile(dir / L"only.txt"));
    ASSERT_TRUE(MakeFile(dir / L"..."));  // not a dots entry: a file
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((dir.Path() + L"\\*.*").c_str()));
    EXPECT_EQ(finder.GetRoot(), CString((dir.Path() + L"\\").c_str()));

    std::vector<std::wstring> seen;
    int dots = 0;
    // FindNextFile returns FALSE while delivering the last entry, so the result is tested only
    // after the entry has been handled. The four entries here give TRUE, TRUE, TRUE, FALSE and
    // four passes through the body.
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        if (finder.IsDots()) {
            ++dots;
            EXPECT_TRUE(finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
            continue;
        }
        seen.push_back(finder.GetFilePath().str());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::wstring>{dir / L"...", dir / L"only.txt"}));
    // One for "." and one for "..".
    EXPECT_EQ(dots, 2);
    // Past the end nothing more comes.
    EXPECT_FALSE(finder.FindNextFile());
    finder.Close();
    EXPECT_FALSE(finder.FindNextFile());
    // The same finder is used again after Close, this time on a folder that does not exist.
    EXPECT_FALSE(finder.FindFile((dir / L"missing\\*.*").c_str()));
}

// A folder link must be listed as a folder and not entered, so that removing it never reaches its target.
TEST(ListFolderTree, FolderLinkIsListedButNotEntered)
{
    ScratchFolder dir(L"link");
    // The target lies outside the listed tree, so precious.txt could only appear in the listing
    // through the link.
    ScratchFolder target(L"link-target");
    ASSERT_TRUE(MakeFile(target / L"precious.txt"));

    const std::wstring link = dir / L"Linked";
    if (!MakeLink(link, target.Path(), true))
        GTEST_SKIP() << "Wine makes neither directory symbolic links nor junctions here: CreateSymbolicLinkW "
                        "reports success without a link, FSCTL_SET_REPARSE_POINT fails";

    const Listing listing = List(dir.Path());
    EXPECT_TRUE(listing.files.empty());
    EXPECT_EQ(listing.folders, std::vector<std::wstring>{link});
    // Removing a folder link deletes the link itself, even when its target is not empty.
    EXPECT_TRUE(RemoveDirectoryW(link.c_str()));
    EXPECT_TRUE(Exists(target / L"precious.txt"));
}

}  // namespace
