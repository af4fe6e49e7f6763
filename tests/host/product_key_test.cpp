#include "engine/portable/product_key.h"

#include <gtest/gtest.h>

namespace {

// The key is the installer's, not ours to choose: this pins it where everything else takes it from.
TEST(ProductKey, NamesTheInstallersKeyBelowTheUninstallKey)
{
    EXPECT_EQ(derovavuruv::UninstallKeyPath(derovavuruv::kProductKey),
              L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{7D3B9A41-52E6-4C8F-A1D0-3E6F82B5C947}");
}

}  // namespace
