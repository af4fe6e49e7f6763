// Plays a user's program that takes the names a waiting uninstall might use for its outcome, for every process
// ID up to a limit, before the uninstaller starts:
//
//   squatter.exe PREFIX MAX_PID MARKER
//
// makes an event PREFIX-told-<pid> and a 4-byte mapping PREFIX-code-<pid> for each pid from 4 to MAX_PID in steps
// of 4 (the IDs the system gives), then writes MARKER with the count made, and keeps them until it is ended (two
// minutes at most).
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4)
        return 2;
    const std::wstring prefix = argv[1];
    const long maxPid = _wtol(argv[2]);
    long made = 0;
    for (long pid = 4; pid <= maxPid; pid += 4) {
        const std::wstring id = std::to_wstring(pid);
        if (CreateEventW(nullptr, TRUE, FALSE, (prefix + L"-told-" + id).c_str()))
            ++made;
        if (CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, (prefix + L"-code-" + id).c_str()))
            ++made;
    }
    FILE* marker = _wfopen(argv[3], L"w");
    if (!marker)
        return 3;
    fwprintf(marker, L"%ld\n", made);
    fclose(marker);
    Sleep(120000);
    return 0;
}
