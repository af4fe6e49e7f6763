// The listing of the held install folder: the tree it holds, the paths it puts together for reports, and its
// marks, which the removal reads to decide what a folder may do. A mark that reached too far would leave a
// folder that could go; one that stopped short would delete a folder whose content waits for the restart.
#include "engine/install_folder.h"
#include "engine/install_listing.h"
#include "engine/protected_folders.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace engine_test;
using derovavuruv::FolderMark;
using derovavuruv::InstallFolder;
using derovavuruv::InstallListing;

InstallListing ListOf(const std::wstring& location)
{
    InstallFolder folder = InstallFolder::Open(location, derovavuruv::GatherProtectedFolders());
    EXPECT_EQ(folder.GetState(), InstallFolder::State::Folder);
    return InstallListing::List(folder.TakeHandle(), folder.Place(), folder.CanDeleteNow());
}

TEST(InstallListing, HoldsTheTreeAndMarksAFolderWithEveryFolderAboveIt)
{
    ScratchFolder dir(L"listing");
    const std::wstring install = dir / L"Brisklane";
    for (const wchar_t* folder : {L"", L"\\A", L"\\A\\B", L"\\A\\B\\C", L"\\A\\Side", L"\\D"})
        ASSERT_TRUE(MakeFolder(install + folder));
    for (const wchar_t* file : {L"\\A\\B\\C\\c.txt", L"\\D\\d.txt", L"\\top.txt"})
        ASSERT_TRUE(MakeFile(install + file));

    InstallListing listing = ListOf(install);
    ASSERT_TRUE(listing.Failures().empty());
    // Each folder by its path below the install folder, as the listing puts it together.
    const std::wstring root = Long(install);
    std::map<std::wstring, size_t> folders;
    for (size_t index = 0; index < listing.FolderCount(); ++index) {
        const std::wstring path = listing.FolderPath(index);
        ASSERT_EQ(path.compare(0, root.size(), root), 0) << testing::PrintToString(path);
        folders[path.substr(root.size())] = index;
        EXPECT_TRUE(listing.Folder(index).handle.IsValid());
    }
    ASSERT_EQ(folders.size(), 6u);
    EXPECT_EQ(folders.at(L""), 0u) << "the install folder comes first";
    std::vector<std::wstring> files;
    for (size_t index = 0; index < listing.FileCount(); ++index)
        files.push_back(listing.FilePath(listing.File(index)).substr(root.size()));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::wstring>{L"\\A\\B\\C\\c.txt", L"\\D\\d.txt", L"\\top.txt"}));

    listing.Mark(FolderMark::Leftovers, folders.at(L"\\A\\B\\C"));
    listing.Mark(FolderMark::Scheduled, folders.at(L"\\A\\Side"));
    listing.Mark(FolderMark::Scheduled, folders.at(L"\\A\\B"));
    struct Expected {
        const wchar_t* folder;
        bool leftovers, scheduled, kept;
    };
    const Expected expected[] = {
        {L"", true, true, false},           {L"\\A", true, true, false},        {L"\\A\\B", true, true, false},
        {L"\\A\\B\\C", true, false, false}, {L"\\A\\Side", false, true, false}, {L"\\D", false, false, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(e.folder)));
        const size_t index = folders.at(e.folder);
        EXPECT_EQ(listing.Has(FolderMark::Leftovers, index), e.leftovers);
        EXPECT_EQ(listing.Has(FolderMark::Scheduled, index), e.scheduled);
        EXPECT_EQ(listing.Has(FolderMark::Kept, index), e.kept);
    }
    listing.MarkAll(FolderMark::Kept);
    for (size_t index = 0; index < listing.FolderCount(); ++index)
        EXPECT_TRUE(listing.Has(FolderMark::Kept, index));
}

}  // namespace
