#include "worker/portable/install_location_rule.h"

#include <gtest/gtest.h>

namespace {

using derovavuruv::IsRemovableInstallFolder;

const std::vector<std::wstring> kKnown = {
    L"C:\\Windows", L"C:\\Windows\\system32", L"C:\\Program Files", L"C:\\Program Files (x86)", L"C:\\ProgramData",
    L"C:\\Users", L"C:\\Users\\player", L"C:\\Users\\player\\Desktop", L"C:\\Users\\player\\Documents",
    L"C:\\Users\\player\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu", L"C:\\Users\\player\\AppData\\Local\\Temp\\",
};

struct Case {
    const wchar_t* path;
    bool removable;
};

TEST(InstallLocationRule, OnlyAFolderBelowARootThatHoldsNoKnownFolder)
{
    const Case cases[] = {
        {L"C:\\Games\\Brisklane", true},
        {L"C:\\Games\\Brisklane\\", true},
        {L"C:\\Program Files (x86)\\Brisklane", true},       // inside a known folder is where installs live
        {L"D:\\Brisklane", true},
        {L"\\\\server\\share\\Brisklane", true},
        {L"D:\\", false},                                    // roots
        {L"D:", false},
        {L"d:\\\\", false},
        {L"\\\\server\\share", false},
        {L"\\\\server\\share\\", false},
        {L"\\\\?\\C:\\Games\\Brisklane", false},             // device and verbatim paths name anything
        {L"\\\\.\\PhysicalDrive0", false},
        {L"Games\\Brisklane", false},                        // not fully qualified
        {L"\\Games\\Brisklane", false},
        {L"C:Games", false},
        {L"", false},
        {L"C:\\Program Files (x86)", false},                 // a known folder itself, any case
        {L"c:\\program files (X86)\\", false},
        {L"C:\\Users\\player\\AppData\\Local\\Temp", false},
        {L"C:\\Users\\player\\AppData", false},              // holds the Start menu and temp
        {L"C:\\Users", false},
        {L"C:\\Users\\player\\Desktop\\Brisklane", true},
        {L"C:\\Windows\\..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRemovableInstallFolder(c.path, kKnown), c.removable) << testing::PrintToString(std::wstring(c.path));
}

}  // namespace
