// Sets the access list of a key under HKLM in the 32-bit registry view, as an administrator's tool or a
// policy could have left it: key_access.exe <key path> <SDDL>. For scripts, which cannot set one under Wine.
// 0 when it was set; 1 when the text was no access list; 2 when the key could not be opened or changed.
#include <windows.h>
#include <sddl.h>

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
    LocalFree(descriptor);
    return result;
}
