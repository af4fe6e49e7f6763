// A process that holds a DLL of the test's choosing loaded: it loads the file named by its first argument,
// tells the test it is up through the named event given as its second argument and, when a third is given, by
// making that file (for scripts); then it waits until the test ends it, two minutes at most. It ends at once with
// 1 when the DLL cannot be loaded, so that a test never takes its premise for granted.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || !LoadLibraryW(argv[1]))
        return 1;
    if (argc > 2) {
        HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
        if (ready) {
            SetEvent(ready);
            CloseHandle(ready);
        }
    }
    if (argc > 3)
        CloseHandle(CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    Sleep(120000);
    return 0;
}
