#include "engine/portable/private_copy_rule.h"

#include <gtest/gtest.h>

namespace {

bool AsciiFoldedEqual(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

TEST(PrivateCopyRule, ACopyIsPrivateOnlyDirectlyInAKeyedFolderDirectlyInItsPlace)
{
    const std::wstring place = L"\\\\?\\C:\\Windows\\Temp";
    const std::wstring folder = place + L"\\{K}-1a2b";
    struct Case {
        std::wstring image;
        std::wstring folder;  // empty: not a private copy
    };
    const Case cases[] = {
        {folder + L"\\~un.bin", folder},
        {L"\\\\?\\c:\\windows\\temp\\{k}-1A2B\\~UN.BIN", L"\\\\?\\c:\\windows\\temp\\{k}-1A2B"},
        {place + L"\\{K}\\~un.bin", L""},      // the bare key: a name anyone could have made first
        {place + L"\\{K}-\\~un.bin", L""},     // a dash and no name after it
        {place + L"\\{K}x-1a\\~un.bin", L""},  // another name that merely starts alike
        {folder + L"\\~un.exe", L""},
        {folder + L"\\inner\\~un.bin", L""},
        {place + L"\\inner\\{K}-1a2b\\~un.bin", L""},
        {L"\\\\?\\C:\\Temp\\{K}-1a2b\\~un.bin", L""},  // another place
        {place + L"\\~un.bin", L""},
        {L"~un.bin", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derovavuruv::FolderOfPrivateCopy(c.image, place, L"{K}", AsciiFoldedEqual), c.folder)
            << testing::PrintToString(c.image);
    // A drive root as the place is read back with its backslash.
    EXPECT_EQ(derovavuruv::FolderOfPrivateCopy(L"\\\\?\\C:\\{K}-1\\~un.bin", L"\\\\?\\C:\\", L"{K}", AsciiFoldedEqual),
              L"\\\\?\\C:\\{K}-1");
}

// Only what a run makes is taken for an earlier run's folder: a leftover copy is removed by this name alone.
TEST(PrivateCopyRule, APrivateFolderNameIsTheKeyADashAnd32LowerCaseHexDigits)
{
    const std::wstring digits = L"0123456789abcdef0123456789abcdef";
    struct Case {
        std::wstring name;
        bool isPrivate;
    };
    const Case cases[] = {
        {L"{K}-" + digits, true},
        {L"{k}-" + digits, true},  // the key as the file system compares it
        {L"{K}", false},           // the bare key of older versions: anyone could have made it
        {L"{K}-" + digits.substr(1), false},
        {L"{K}-" + digits + L"0", false},
        {L"{K}-0123456789ABCDEF0123456789abcdef", false},  // never made in upper case
        {L"{K}_" + digits, false},
        {L"{K}-0123456789abcdef0123456789abcdeg", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derovavuruv::IsPrivateFolderName(c.name, L"{K}", AsciiFoldedEqual), c.isPrivate)
            << testing::PrintToString(c.name);
}

}  // namespace
