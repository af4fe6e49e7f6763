// Another program put at the uninstaller's name while the uninstaller runs, as a user who may rename files in the
// install folder could: if it is ever started (as the relocated copy, with the uninstaller's rights), it leaves
// C:\impostor-ran with the command line it was given, and ends.
#include <windows.h>

#include <cwchar>

int wmain()
{
    HANDLE mark = CreateFileW(L"C:\\impostor-ran", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (mark == INVALID_HANDLE_VALUE)
        return 1;
    const wchar_t* commandLine = GetCommandLineW();
    DWORD written = 0;
    WriteFile(mark, commandLine, static_cast<DWORD>(wcslen(commandLine) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(mark);
    return 0;
}
