/*
 * Checks that a private folder's name is the key, a dash and two lower-case digits per byte.
 */
#include "app/portable/relocation_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(RelocationPaths, AFolderNameIsTheKeyAndTheRandomBytesInHexadecimal)
{
    // 0x00 and 0x9f show that leading zeros and the byte order are kept.
    const unsigned char random[] = {0x00, 0x9f, 0xa5, 0xff};
    EXPECT_EQ(derovavuruv::PrivateFolderName(L"{K}", random, sizeof(random)), L"{K}-009fa5ff");
}

}  // namespace
