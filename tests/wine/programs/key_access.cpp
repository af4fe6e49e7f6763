// Sets the access list of a key under HKLM in the 32-bit registry view, as an administrator's tool or a
// policy could have left it: key_access.exe <key path> <SDDL>. For scripts, which cannot set one under Wine.
// 0 when it was set and holds; 1 when the text was no access list; 2 when the key could not be opened or
// changed; 3 when a list that denies reading was set, but the key opens for reading all the same.
#include <windows.h>
#include <sddl.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 1;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(argv[2], SDDL_REVISION_1, &descriptor, nullptr))
        return 1;
    HKEY key = nullptr;
    int result = 2;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, argv[1], 0, WRITE_DAC | KEY_WOW64_32KEY, &key) == ERROR_SUCCESS) {
        if (RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS)
            result = 0;
        RegCloseKey(key);
    }
    // Only a list that denies reading can be checked this way; the one the cases set does.
    HKEY reopened = nullptr;
    if (result == 0 && wcsstr(argv[2], L"(D;;KR;")
        && RegOpenKeyExW(HKEY_LOCAL_MACHINE, argv[1], 0, KEY_READ | KEY_WOW64_32KEY, &reopened) == ERROR_SUCCESS) {
        RegCloseKey(reopened);
        result = 3;
    }
    LocalFree(descriptor);
    return result;
}
