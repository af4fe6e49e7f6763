/*
 * Runs ForceDeleteFile on real files and checks both what it returns and what is left on disk, so
 * a success reported without a deletion fails too. Each test makes its files in a ScratchFolder of
 * its own. Between them they cover attribute bits, a file another handle keeps open, and a
 * symbolic link.
 */
#include "engine/force_delete.h"

#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace engine_test;

TEST(ForceDeleteFile, DeletesWhateverTheAttributes)
{
    ScratchFolder dir(L"force");
    struct Case {
        const wchar_t* name;
        DWORD attributes;
    };
    const Case cases[] = {
        {L"plain.txt", FILE_ATTRIBUTE_NORMAL},
        {L"readonly.txt", FILE_ATTRIBUTE_READONLY},
        {L"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
        {L"system.txt", FILE_ATTRIBUTE_SYSTEM},
        {L"all three", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {L"archived readonly", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
    };
    for (const Case& c : cases) {
        const std::wstring path = dir / c.name;
        ASSERT_TRUE(MakeFile(path, c.attributes));
        // Set again once the file exists, because creating a file can add the archive bit to the
        // attributes asked for.
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.attributes));
        EXPECT_TRUE(ForceDeleteFile(path.c_str())) << testing::PrintToString(path);
        EXPECT_FALSE(Exists(path)) << testing::PrintToString(path);
    }
    // A file that was never there is a failure, not a deletion already done.
    EXPECT_FALSE(ForceDeleteFile((dir / L"missing.txt").c_str()));
}

TEST(ForceDeleteFile, FileHeldOpenWithoutSharingSurvives)
{
    ScratchFolder dir(L"force-held");
    const std::wstring path = dir / L"locked.dat";
    ASSERT_TRUE(MakeFile(path, FILE_ATTRIBUTE_READONLY));
    // Share mode 0 refuses a later open for deletion until this handle is closed.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_FALSE(ForceDeleteFile(path.c_str()));
    CloseHandle(held);

    // It is still there once the holder lets go, with the attributes the second attempt cleared.
    ASSERT_TRUE(Exists(path));
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST(ForceDeleteFile, FileLinkGoesAndItsTargetStays)
{
    ScratchFolder dir(L"force-link");
    const std::wstring target = dir / L"target.txt";
    const std::wstring link = dir / L"link.txt";
    ASSERT_TRUE(MakeFile(target));
    if (!MakeLink(link, target, false))
        GTEST_SKIP() << "Wine makes no file symbolic link here: CreateSymbolicLinkW reports success without one";

    EXPECT_TRUE(ForceDeleteFile(link.c_str()));
    EXPECT_FALSE(Exists(link));
    // A deletion that followed the link would remove target.txt and leave the link dangling.
    EXPECT_TRUE(Exists(target));
}

}  // namespace
