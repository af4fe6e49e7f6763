/*
 * Starts command lines, times them to their end and recognises their windows by comparing the
 * visible top-level windows with a set taken earlier. A caller takes VisibleWindows before
 * StartProgram and passes that set to WaitForNewWindow or WaitWithoutWindow; taken later, the set
 * could already hold the window being waited for. A window found comes back as a ShownWindow with
 * an open process handle, which CloseAndWait uses to see the process end. Forced endings go
 * through WaitOrEnd, and parentage is read from a fresh process snapshot at each question.
 */
#include "bench_process.h"

#include "bench_clock.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <utility>
#include <vector>

namespace bench {
namespace {

BOOL CALLBACK CollectVisible(HWND window, LPARAM parameter)
{
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

std::vector<HWND> VisibleTopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Every running process as (process, parent).
std::vector<std::pair<DWORD, DWORD>> ProcessesAndParents()
{
    std::vector<std::pair<DWORD, DWORD>> processes;
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return processes;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
        processes.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    return processes;
}

// Takes a whole process snapshot for each call, so callers avoid asking twice. Gives 0 when the
// process is no longer listed.
DWORD ParentOf(DWORD processId)
{
    for (const auto& [process, parent] : ProcessesAndParents())
        if (process == processId)
            return parent;
    return 0;
}

// A visible top-level window that is not in `before` and not the bench's own; null when there is none.
HWND NewWindow(const std::set<HWND>& before, DWORD* owner)
{
    for (HWND window : VisibleTopLevelWindows()) {
        // Overwritten for each window looked at, so `owner` belongs to the result only when a
        // window is returned.
        GetWindowThreadProcessId(window, owner);
        if (!before.count(window) && *owner != GetCurrentProcessId())
            return window;
    }
    return nullptr;
}

ShownWindow HoldWindow(HWND window, DWORD owner)
{
    ShownWindow shown;
    shown.window = window;
    shown.processId = owner;
    // Waiting needs SYNCHRONIZE, WaitOrEnd needs the right to terminate, and PeakWorkingSet the
    // last two. When the process cannot be opened the window is still returned, with no process
    // handle.
    shown.process.Reset(
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, owner));
    return shown;
}

}  // namespace

ScopedHandle StartProgram(const std::wstring& commandLine)
{
    // CreateProcessW may write into the command line, so it gets a terminated copy of its own.
    // With no separate program name it takes the program from the line's first token, hence the
    // quotes around paths that may hold spaces.
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\bench", &startup,
                        &process))
        return ScopedHandle();
    // The main thread's handle is not needed; closing it does not affect the thread.
    CloseHandle(process.hThread);
    return ScopedHandle(process.hProcess);
}

double TimeToEnd(const std::wstring& commandLine, double timeoutSeconds, SIZE_T* peak)
{
    // Taken before the start, so the figure includes creating the process.
    const double begin = Now();
    ScopedHandle process = StartProgram(commandLine);
    if (!process.IsValid())
        return -1;
    if (peak) {
        // A look every 50 ms costs the process under measurement nothing: the system reads its figures.
        while (WaitForSingleObject(process.Get(), 50) == WAIT_TIMEOUT) {
            // A reading of 0 is skipped, which keeps the last good one. A process that ends within
            // the first 50 ms leaves `peak` as the caller set it.
            if (const SIZE_T now = PeakWorkingSet(process.Get()))
                *peak = now;
            if (Now() - begin > timeoutSeconds)
                break;
        }
    }
    // With `peak` the loop above has already used up the timeout, so 0 either confirms the end at
    // once or ends the process. Without it the whole wait happens here.
    if (!WaitOrEnd(process.Get(), peak ? 0 : timeoutSeconds))
        return -1;
    return Now() - begin;
}

std::set<HWND> VisibleWindows()
{
    const std::vector<HWND> windows = VisibleTopLevelWindows();
    return std::set<HWND>(windows.begin(), windows.end());
}

ShownWindow WaitForNewWindow(const std::set<HWND>& before, HANDLE started, Shower shower, double timeoutSeconds)
{
    const DWORD startedId = GetProcessId(started);
    // Windows of other processes that are not the started one's children; asked about once each.
    std::set<HWND> strangers = before;
    const double end = Now() + timeoutSeconds;
    while (Now() < end) {
        for (HWND window : VisibleTopLevelWindows()) {
            if (strangers.count(window))
                continue;
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // Only a direct child matches; a window of a grandchild does not. The parent's id
            // stays in a process's entry after the parent has ended, so a copy is still recognised
            // when the started process is gone.
            const bool wanted = shower == Shower::StartedProcess
                ? owner == startedId
                : owner != startedId && owner != GetCurrentProcessId() && ParentOf(owner) == startedId;
            if (!wanted) {
                // Remembering a stranger saves a process snapshot on every later pass. For
                // StartedProcess the test is a plain comparison of ids, so nothing is gained by
                // it.
                if (shower == Shower::ChildProcess)
                    strangers.insert(window);
                continue;
            }
            return HoldWindow(window, owner);
        }
        Sleep(1);
    }
    return ShownWindow();
}

bool WaitOrEnd(HANDLE process, double timeoutSeconds)
{
    // Seconds become milliseconds: 1800 gives 1,800,000, and 0 only checks whether the process has
    // already ended.
    if (WaitForSingleObject(process, static_cast<DWORD>(timeoutSeconds * 1000)) == WAIT_OBJECT_0)
        return true;
    TerminateProcess(process, 1);
    // TerminateProcess returns before the process is gone. This second wait, at most 10 seconds,
    // lets it release its files, so that a folder it ran from can be removed afterwards.
    WaitForSingleObject(process, 10000);
    return false;
}

HWND OtherWindowOf(DWORD processId, HWND except)
{
    for (HWND window : VisibleTopLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && window != except)
            return window;
    }
    return nullptr;
}

std::vector<ScopedHandle> ChildProcessesOf(DWORD processId)
{
    std::vector<ScopedHandle> children;
    for (const auto& [process, parent] : ProcessesAndParents()) {
        if (parent != processId)
            continue;
        // A process that ended after the snapshot can no longer be opened and is left out. The
        // caller should keep its handle to the parent open meanwhile, since that keeps the
        // parent's id from being reused.
        ScopedHandle child(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, process));
        if (child.IsValid())
            children.push_back(std::move(child));
    }
    return children;
}

QuietWait WaitWithoutWindow(HANDLE process, const std::set<HWND>& before, double timeoutSeconds, ShownWindow& shown)
{
    const double end = Now() + timeoutSeconds;
    // Looking for windows costs the programs under measurement little at this pace, and the wait itself
    // returns the moment the process ends.
    while (WaitForSingleObject(process, 50) == WAIT_TIMEOUT) {
        DWORD owner = 0;
        if (HWND window = NewWindow(before, &owner)) {
            // The process is left running here, and closing the window is up to the caller; only
            // the timeout below ends the process.
            shown = HoldWindow(window, owner);
            return QuietWait::ShowedWindow;
        }
        if (Now() > end) {
            WaitOrEnd(process, 0);
            return QuietWait::TimedOut;
        }
    }
    return QuietWait::Ended;
}

bool CloseAndWait(ShownWindow& shown, double timeoutSeconds)
{
    if (!shown.window)
        return false;
    // Posted rather than sent, so a window that does not answer cannot block the bench; the wait
    // below has the timeout.
    PostMessageW(shown.window, WM_CLOSE, 0, 0);
    return shown.process.IsValid() && WaitOrEnd(shown.process.Get(), timeoutSeconds);
}

SIZE_T PeakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? counters.PeakWorkingSetSize : 0;
}

int WordSizeOf(const std::wstring& executable)
{
    ScopedHandle file(CreateFileW(executable.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return 0;
    IMAGE_DOS_HEADER dos{};
    DWORD read = 0;
    // ReadFile also succeeds at the end of a file with fewer bytes, so the count is compared to
    // reject files that are too short.
    if (!ReadFile(file.Get(), &dos, sizeof(dos), &read, nullptr) || read != sizeof(dos)
        || dos.e_magic != IMAGE_DOS_SIGNATURE)
        return 0;
    // The signature, then the file header whose first field is the machine.
    struct {
        DWORD signature;
        WORD machine;
    } header{};
    // Six bytes are the 4 of the signature and the 2 of the machine. sizeof(header) would be 8,
    // because the structure is padded to a multiple of 4.
    if (SetFilePointer(file.Get(), dos.e_lfanew, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER
        || !ReadFile(file.Get(), &header, 6, &read, nullptr) || read != 6 || header.signature != IMAGE_NT_SIGNATURE)
        return 0;
    switch (header.machine) {
    case IMAGE_FILE_MACHINE_I386:
        return 32;
    case IMAGE_FILE_MACHINE_AMD64:
        return 64;
    // A valid image for another machine, such as ARM64, gives 0 as well.
    default:
        return 0;
    }
}

}  // namespace bench
