#include "app/portable/relocation_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(RelocationPaths, ARealPathJoinsItsNameWithExactlyOneBackslash)
{
    struct Case {
        const wchar_t* realFolder;
        const wchar_t* joined;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\Users\\me\\AppData\\Local\\Temp", L"\\\\?\\C:\\Users\\me\\AppData\\Local\\Temp\\{K}"},
        // A drive root alone is read back with its backslash.
        {L"\\\\?\\C:\\", L"\\\\?\\C:\\{K}"},
        {L"\\\\?\\UNC\\server\\share\\temp", L"\\\\?\\UNC\\server\\share\\temp\\{K}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derovavuruv::JoinRealPath(c.realFolder, L"{K}"), c.joined);
}

TEST(RelocationPaths, AFolderNameIsTheKeyAndTheRandomBytesInHexadecimal)
{
    const unsigned char random[] = {0x00, 0x9f, 0xa5, 0xff};
    EXPECT_EQ(derovavuruv::PrivateFolderName(L"{K}", random, sizeof(random)), L"{K}-009fa5ff");
}

}  // namespace

