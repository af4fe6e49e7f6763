// The safe-place rule on Windows' own access lists: the default security of the folders a run meets, as icacls
// shows them on a fresh Windows 10/11, written as SDDL and made into descriptors by the system, then judged at
// the three levels the rule asks about (the entry itself, a folder above what is scheduled, the folder that
// holds it).
#include "engine/portable/change_rights_rule.h"
#include "engine/safe_place.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>

namespace {

using derovavuruv::ObjectSecurity;

// TrustedInstaller and ALL APPLICATION PACKAGES, by number: not every system knows their SDDL aliases.
#define TI L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
#define ALL_APPS L"S-1-15-2-1"

struct DefaultFolder {
    const char* name;
    const wchar_t* sddl;
    bool entry;     // nobody else may delete, rename or re-own it
    bool ancestor;  // ... nor delete or rename what it holds
    bool holder;    // ... nor add to it
};

const DefaultFolder kDefaults[] = {
    // The system drive's root: Authenticated Users may make folders in it, and modify what they made.
    {"C:\\",
     L"O:" TI L"G:" TI L"D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;OICIIO;SDGXGWGR;;;AU)"
     L"(A;;LC;;;AU)",
     true, true, false},
    {"C:\\Windows",
     L"O:" TI L"G:" TI L"D:PAI(A;;FA;;;" TI L")(A;CIIO;GA;;;" TI L")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)"
     L"(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)"
     L"(A;;0x1200a9;;;" ALL_APPS L")(A;OICIIO;GXGR;;;" ALL_APPS L")",
     true, true, true},
    // Users may add to it (write data, add subfolder, traverse) but neither delete nor rename what it holds.
    {"C:\\Windows\\Temp",
     L"O:SYG:SYD:P(A;CI;0x100026;;;BU)(A;OICIIO;GA;;;CO)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"
     L"(A;OICI;FA;;;" TI L")",
     true, true, false},
    // A data drive formatted by Windows: Authenticated Users modify everything, the root included.
    {"D:\\", L"O:BAG:SYD:AI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1301bf;;;AU)(A;OICI;0x1200a9;;;BU)", false, false,
     false},
    // A folder an installer made below C:\ (C:\Games): it inherits the root's Modify for Authenticated Users.
    {"C:\\Games",
     L"O:BAG:SYD:AI(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIIOID;GA;;;CO)(A;OICIID;0x1200a9;;;BU)"
     L"(A;OICIID;0x1301bf;;;AU)",
     false, false, false},
};

TEST(SafePlace, WindowsDefaultFoldersAreJudgedAsTheirAccessListsSay)
{
    for (const DefaultFolder& folder : kDefaults) {
        SCOPED_TRACE(folder.name);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(
            ::ConvertStringSecurityDescriptorToSecurityDescriptorW(folder.sddl, SDDL_REVISION_1, &descriptor, nullptr))
            << ::GetLastError();
        ObjectSecurity security;
        const bool read = derovavuruv::ReadDescriptor(descriptor, security);
        ::LocalFree(descriptor);
        ASSERT_TRUE(read);
        EXPECT_EQ(derovavuruv::OnlyAdministratorsMayChange(security, derovavuruv::EntryChangeRights()), folder.entry);
        EXPECT_EQ(derovavuruv::OnlyAdministratorsMayChange(security, derovavuruv::AncestorChangeRights()),
                  folder.ancestor);
        EXPECT_EQ(derovavuruv::OnlyAdministratorsMayChange(security, derovavuruv::FolderChangeRights()), folder.holder);
    }
}

}  // namespace
