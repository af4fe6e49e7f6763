// Holds the file named by its first argument open without any sharing, as a running program holds its
// files, until it is ended; it tells the test it holds the file through the named event of its second
// argument and, when a third is given, by making that file (for scripts, which cannot wait on an event). It
// gives up by itself after two minutes. A fourth argument "read" shares reading (not deletion): a program's
// executable can then still be started while it is held; "delete" shares reading and deletion, as programs
// that let others remove their files hold them.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    DWORD share = 0;
    if (argc > 4 && lstrcmpW(argv[4], L"read") == 0)
        share = FILE_SHARE_READ;
    else if (argc > 4 && lstrcmpW(argv[4], L"delete") == 0)
        share = FILE_SHARE_READ | FILE_SHARE_DELETE;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, argv[2]);
    SetEvent(ready);
    if (argc > 3)
        CloseHandle(CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    Sleep(120000);
    CloseHandle(ready);
    CloseHandle(file);
    return 0;
}
