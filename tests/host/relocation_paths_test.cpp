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

TEST(RelocationPaths, ACopyIsPrivateOnlyDirectlyInThePrivateFolderOrAFreshFolderBesideIt)
{
    const std::wstring folder = L"\\\\?\\C:\\Temp\\{K}";
    EXPECT_EQ(derovavuruv::SiblingFolder(folder, L"1a-2b-0"), folder + L"-1a-2b-0");
    struct Case {
        std::wstring image;
        std::wstring folder;  // empty: not a private copy
    };
    const Case cases[] = {
        {folder + L"\\~un.bin", folder},
        {L"\\\\?\\c:\\temp\\{k}\\~UN.BIN", L"\\\\?\\c:\\temp\\{k}"},
        {folder + L"-1a-2b-0\\~un.bin", folder + L"-1a-2b-0"},
        {folder + L"\\~un.exe", L""},
        {folder + L"\\inner\\~un.bin", L""},
        {folder + L"-1a\\inner\\~un.bin", L""},
        {folder + L"-\\~un.bin", L""},              // a dash and no name after it
        {folder + L"x\\~un.bin", L""},              // another name that merely starts alike
        {L"\\\\?\\C:\\Temp\\~un.bin", L""},
        {L"\\\\?\\C:\\Games\\Brisklane\\~un.bin", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(derovavuruv::FolderOfPrivateCopy(c.image, folder, AsciiFoldedEqual), c.folder)
            << testing::PrintToString(c.image);
}

}  // namespace

