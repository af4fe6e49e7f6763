// A process for the running-program tests to find: it tells the test it is up through the named event given
// as its first argument and, when a second is given, by making that file (for scripts, which cannot wait on
// an event); then it waits until the test ends it. It gives up by itself after two minutes so that a test
// that died cannot leave it behind.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1) {
        HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]);
        if (ready) {
            SetEvent(ready);
            CloseHandle(ready);
        }
    }
    if (argc > 2)
        CloseHandle(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    Sleep(120000);
    return 0;
}
