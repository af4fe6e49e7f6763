// Plays a deployment tool for the end-to-end tests: starts the uninstaller (count times at once), waits for
// each process it started, and writes down what such a tool would see.
//
//   caller.exe [--swap-with SUBSTITUTE] RESULT COUNT WATCHED PROGRAM [ARGS...]
//
// RESULT gets one line "started <process ID>" per started process, one line "exit <code> after <milliseconds>"
// per started process (in the order they ended), then
// "watched gone after <milliseconds>" or "watched still there" (WATCHED checked for two seconds after the
// last process ended), then every path the system deletes at the next restart ("pending <path>"). The
// processes start in the folder of PROGRAM, as tools often start them.
//
// --swap-with plays a user who may rename files in the install folder and races the started uninstaller: each
// process is started suspended (its image mapped, none of its code run), PROGRAM is renamed to PROGRAM.started
// and SUBSTITUTE copied to its name, and only then is the process let run. RESULT then starts with "swapped"
// when both steps went through, or "not swapped <error>".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Quoted(const std::wstring& argument)
{
    return argument.find_first_of(L" \t") == std::wstring::npos ? argument : L"\"" + argument + L"\"";
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> PendingDeletions()
{
    std::vector<std::wstring> paths;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key))
        return paths;
    DWORD size = 0;
    RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size);
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
    if (size
        && !RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(data.data()), &size)) {
        for (size_t at = 0; at < size / sizeof(wchar_t);) {
            const std::wstring text(data.data() + at);
            if (!text.empty())
                paths.push_back(text);
            at += text.size() + 1;
        }
    }
    RegCloseKey(key);
    return paths;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring substitute;
    if (argc > 2 && std::wstring(argv[1]) == L"--swap-with") {
        substitute = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 5)
        return 2;
    const std::wstring result = argv[1];
    const int count = std::max(1, _wtoi(argv[2]));
    const std::wstring watched = argv[3];
    const std::wstring program = argv[4];
    std::wstring commandLine = Quoted(program);
    for (int i = 5; i < argc; ++i)
        commandLine += L" " + Quoted(argv[i]);
    const std::wstring folder = program.substr(0, program.rfind(L'\\'));

    // Written under another name and renamed when complete: the test takes the file's existence for the end.
    const std::wstring partial = result + L".partial";
    FILE* out = _wfopen(partial.c_str(), L"w");
    if (!out)
        return 3;
    const DWORD start = GetTickCount();
    std::vector<HANDLE> processes;
    for (int i = 0; i < count; ++i) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        std::wstring line = commandLine;
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, substitute.empty() ? 0 : CREATE_SUSPENDED,
                           nullptr, folder.c_str(), &startup, &process)) {
            if (!substitute.empty()) {
                if (MoveFileW(program.c_str(), (program + L".started").c_str())
                    && CopyFileW(substitute.c_str(), program.c_str(), TRUE))
                    fwprintf(out, L"swapped\n");
                else
                    fwprintf(out, L"not swapped %lu\n", GetLastError());
                fflush(out);
                ResumeThread(process.hThread);
            }
            fwprintf(out, L"started %lu\n", process.dwProcessId);
            CloseHandle(process.hThread);
            processes.push_back(process.hProcess);
        }
    }
    std::vector<HANDLE> waiting = processes;
    while (!waiting.empty()) {
        const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(waiting.size()), waiting.data(), FALSE, 600000);
        if (woken >= WAIT_OBJECT_0 + waiting.size())
            break;
        DWORD code = 0;
        GetExitCodeProcess(waiting[woken - WAIT_OBJECT_0], &code);
        fwprintf(out, L"exit %lu after %lu\n", code, GetTickCount() - start);
        waiting.erase(waiting.begin() + (woken - WAIT_OBJECT_0));
    }
    const DWORD ended = GetTickCount();
    while (Exists(watched) && GetTickCount() - ended < 2000)
        Sleep(20);
    if (Exists(watched))
        fwprintf(out, L"watched still there\n");
    else
        fwprintf(out, L"watched gone after %lu\n", GetTickCount() - ended);
    for (const std::wstring& path : PendingDeletions())
        fwprintf(out, L"pending %ls\n", path.c_str());
    fclose(out);
    MoveFileExW(partial.c_str(), result.c_str(), MOVEFILE_REPLACE_EXISTING);
    for (HANDLE process : processes)
        CloseHandle(process);
    return 0;
}
