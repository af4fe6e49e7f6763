// Starting the programs under measurement and finding the windows they show, from outside, as a user's
// shell would see them. Every wait is bounded: a program that hangs costs a figure, not the run.
#pragma once

#include "platform/scoped_handle.h"

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace bench {

// Starts a command line with C:\bench as its working folder: the same for every program, and outside every
// folder that an uninstaller removes. Empty when it could not start.
ScopedHandle StartProgram(const std::wstring& commandLine);

// Seconds from starting a command line until its process ends; negative when it did not start or did not
// end within the timeout (it is then ended forcibly). `peak`, when given, receives the process's peak working
// set as last read while it ran, every 50 ms: once a process has ended the system no longer tells it.
double TimeToEnd(const std::wstring& commandLine, double timeoutSeconds, SIZE_T* peak = nullptr);

// The visible top-level windows that exist now; a window shown later is one not among them.
std::set<HWND> VisibleWindows();

// Whose window counts: the started process's own (a program that shows its window itself), or that of a
// process the started one started (an uninstaller that relocates itself and ends or waits).
enum class Shower { StartedProcess, ChildProcess };

// A window and the process that shows it, held open so that the bench can read its memory figures and see
// it end.
struct ShownWindow {
    HWND window = nullptr;
    DWORD processId = 0;
    ScopedHandle process;
};

// Waits until a visible top-level window that is not in `before` is shown by `shower` of `started`.
// ShownWindow::window is null when none came within the timeout.
ShownWindow WaitForNewWindow(const std::set<HWND>& before, HANDLE started, Shower shower, double timeoutSeconds);

// Another visible top-level window of the process than `except` (a message box over its main window, say);
// null when there is none.
HWND OtherWindowOf(DWORD processId, HWND except);

// Asks the window to close and waits for its process to end; ends the process forcibly when it does not end
// within the timeout. False in that case.
bool CloseAndWait(ShownWindow& shown, double timeoutSeconds);

// Waits for a process to end; ends it forcibly after the timeout. False in that case.
bool WaitOrEnd(HANDLE process, double timeoutSeconds);

// The running processes that `processId` started, open for waiting on them and ending them.
std::vector<ScopedHandle> ChildProcessesOf(DWORD processId);

// How the wait for a program that must show no window ended.
enum class QuietWait { Ended, ShowedWindow, TimedOut };

// Waits for a process that must show no window until it ends. Returns early when a window that is not in
// `before` is shown by any process but the bench (`shown` then holds it, for closing); ends the process at
// the timeout.
QuietWait WaitWithoutWindow(HANDLE process, const std::set<HWND>& before, double timeoutSeconds, ShownWindow& shown);

// The most memory the process has held in its working set so far, in bytes; 0 when the system does not tell.
SIZE_T PeakWorkingSet(HANDLE process);

// The word size of a Windows executable, 32 or 64, read from its PE header; 0 when it is not one.
int WordSizeOf(const std::wstring& executable);

}  // namespace bench
