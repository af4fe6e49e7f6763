#include "bench_measurements.h"

#include "bench_clock.h"
#include "bench_install.h"

#include <windows.h>

#include <cwchar>

namespace bench {
namespace {

// Control IDs of our main dialog: the confirm button and the farewell text.
const int kConfirmButton = 10003;
const int kFarewellText = 10036;

const double kWindowTimeout = 60;
const double kRemovalTimeout = 1800;
const double kCloseTimeout = 30;

const std::wstring kInstalledUninstaller = std::wstring(kInstall) + L"\\Uninstall.exe";

// A fresh installation in kInstall; when it cannot be made, whatever was made of it goes again.
bool FreshInstall(const std::wstring& uninstaller, int topFolders)
{
    if (Install(kInstall, topFolders, uninstaller))
        return true;
    RemoveInstallation(kInstall);
    return false;
}

// Clicks confirm and waits for the farewell. Our dialog shows a message instead when it refuses (no usable
// install record, the launcher running): then there is no figure, and no point in waiting for one.
Sample ConfirmUntilFarewell(const ShownWindow& shown, const TraceSpan& span)
{
    HWND confirm = GetDlgItem(shown.window, kConfirmButton);
    HWND farewell = GetDlgItem(shown.window, kFarewellText);
    RECT box{};
    if (!confirm || !farewell || !GetWindowRect(confirm, &box))
        return Failed(L"the relocated copy's window has no confirm button or farewell");
    // While it is held down the button asks where the real cursor is whenever it draws itself: should it
    // repaint between the posted press and release (a slow machine, a traced server), a cursor elsewhere takes
    // the press back and the click is lost. So the cursor stands where a user's would.
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const LPARAM middle = MAKELPARAM((box.right - box.left) / 2, (box.bottom - box.top) / 2);
    span.Begin(shown.processId);
    const double clicked = Now();
    PostMessageW(confirm, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(confirm, WM_LBUTTONUP, 0, middle);
    Sample sample;
    // Each look at another process's window is a round trip to the server that also serves the product's
    // every file deletion, so looking each millisecond slowed the very removal being measured. Every 10 ms
    // costs the figure at most that much of a removal that takes seconds.
    for (int poll = 1; !IsWindowVisible(farewell); ++poll) {
        if (Now() - clicked > kRemovalTimeout)
            return Failed(L"no farewell");
        if (poll % 10 == 0 && OtherWindowOf(shown.processId, shown.window))
            return Failed(L"a message was shown instead of the farewell");
        Sleep(10);
    }
    sample.seconds = Now() - clicked;
    span.End();
    // The peak is final here: nothing is left to do but to close the window.
    sample.peakWorkingSet = PeakWorkingSet(shown.process.Get());
    return sample;
}

// NSIS's pages share the main window's buttons: IDOK confirms on the first page and closes on the last,
// where it is enabled again, captioned to close, once the uninstall section has run.
bool PeerOffersToClose(HWND button)
{
    wchar_t caption[64] = {};
    GetWindowTextW(button, caption, 64);
    return IsWindowEnabled(button) && wcsstr(caption, L"Close");
}

Sample ConfirmUntilPeerDone(const ShownWindow& shown)
{
    HWND button = GetDlgItem(shown.window, IDOK);
    if (!button)
        return Failed(L"the peer's window has no confirm button");
    const double clicked = Now();
    PostMessageW(shown.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    while (!PeerOffersToClose(button)) {
        if (Now() - clicked > kRemovalTimeout)
            return Failed(L"the peer did not finish");
        Sleep(10);
    }
    Sample sample;
    sample.seconds = Now() - clicked;
    sample.peakWorkingSet = PeakWorkingSet(shown.process.Get());
    PostMessageW(shown.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return sample;
}

}  // namespace

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

Sample StartUntilShown(const std::wstring& commandLine, Shower shower)
{
    const std::set<HWND> before = VisibleWindows();
    const double begin = Now();
    ScopedHandle started = StartProgram(commandLine);
    if (!started.IsValid())
        return Failed(L"could not start " + commandLine);
    ShownWindow shown = WaitForNewWindow(before, started.Get(), shower, kWindowTimeout);
    Sample sample;
    if (shown.window) {
        sample.seconds = Now() - begin;
        sample.peakWorkingSet = PeakWorkingSet(shown.process.Get());
    } else {
        sample.problem = L"no window shown by " + commandLine;
    }
    if (shown.window && !CloseAndWait(shown, kCloseTimeout))
        sample.problem = L"the window's process did not end when closed";
    WaitOrEnd(started.Get(), kCloseTimeout);
    return sample;
}

Sample ProductRemoval(int topFolders, const TraceSpan& span)
{
    if (!FreshInstall(kProduct, topFolders))
        return Failed(L"could not make the installation");
    const std::set<HWND> before = VisibleWindows();
    ScopedHandle started = StartProgram(Quoted(kInstalledUninstaller));
    ShownWindow shown = WaitForNewWindow(before, started.Get(), Shower::ChildProcess, kWindowTimeout);
    Sample sample = shown.window ? ConfirmUntilFarewell(shown, span) : Failed(L"the relocated copy showed no window");
    CloseAndWait(shown, kCloseTimeout);
    WaitOrEnd(started.Get(), kCloseTimeout);
    const Leftovers left = FindLeftovers(kInstall);
    if (sample.problem.empty() && !left.None())
        sample = Failed(L"left " + left.Describe());
    RemoveInstallation(kInstall);
    return sample;
}

// Running in place the peer cannot delete its own Uninstall.exe, and so neither the folder that holds it.
Sample PeerRemovalInPlace(int topFolders, const TraceSpan& span)
{
    if (!FreshInstall(kPeer, topFolders))
        return Failed(L"could not make the installation");
    Sample sample;
    span.Begin(0);
    sample.seconds
        = TimeToEnd(Quoted(kInstalledUninstaller) + L" /S _?=" + kInstall, kRemovalTimeout, &sample.peakWorkingSet);
    span.End();
    const Leftovers left = FindLeftovers(kInstall);
    if (sample.seconds < 0)
        sample.problem = L"did not end";
    else if (!left.NoneButUninstaller())
        sample = Failed(L"left " + left.Describe());
    RemoveInstallation(kInstall);
    return sample;
}

Sample PeerWindowedRemoval(int topFolders)
{
    if (!FreshInstall(kPeer, topFolders))
        return Failed(L"could not make the installation");
    const std::set<HWND> before = VisibleWindows();
    ScopedHandle started = StartProgram(Quoted(kInstalledUninstaller) + L" _?=" + kInstall);
    ShownWindow shown = WaitForNewWindow(before, started.Get(), Shower::StartedProcess, kWindowTimeout);
    Sample sample = shown.window ? ConfirmUntilPeerDone(shown) : Failed(L"the peer showed no window");
    if (!WaitOrEnd(started.Get(), kCloseTimeout) && sample.problem.empty())
        sample = Failed(L"the peer did not end when told to close");
    const Leftovers left = FindLeftovers(kInstall);
    if (sample.problem.empty() && !left.NoneButUninstaller())
        sample = Failed(L"left " + left.Describe());
    RemoveInstallation(kInstall);
    return sample;
}

namespace {

// The plainest removal there is, without containment: each folder searched by path, each file deleted by
// path, the folders removed on the way out.
bool DeleteTreeByPath(const std::wstring& folder)
{
    bool removed = true;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removed = DeleteTreeByPath(path) && removed;
            else
                removed = DeleteFileW(path.c_str()) && removed;
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(folder.c_str()) && removed;
}

}  // namespace

Sample BareLoopRemoval(int topFolders, const TraceSpan& span)
{
    if (!MakeTree(kInstall, topFolders)) {
        RemoveInstallation(kInstall);
        return Failed(L"could not make the tree");
    }
    Sample sample;
    span.Begin(GetCurrentProcessId());
    const double begin = Now();
    const bool removed = DeleteTreeByPath(kInstall);
    sample.seconds = Now() - begin;
    span.End();
    if (!removed || GetFileAttributesW(kInstall) != INVALID_FILE_ATTRIBUTES)
        sample = Failed(L"the folder is still there");
    RemoveInstallation(kInstall);
    return sample;
}

Sample RmdirRemoval(int topFolders)
{
    if (!MakeTree(kInstall, topFolders)) {
        RemoveInstallation(kInstall);
        return Failed(L"could not make the tree");
    }
    Sample sample;
    sample.seconds = TimeToEnd(L"cmd.exe /c rmdir /s /q " + std::wstring(kInstall), kRemovalTimeout);
    if (GetFileAttributesW(kInstall) != INVALID_FILE_ATTRIBUTES)
        sample = Failed(L"the folder is still there");
    RemoveInstallation(kInstall);
    return sample;
}

// A caller that waits for the started process sees the removal end only if that process waits for its
// copy; when it did not, the time at which it ended is kept beside the figure.
Sample SilentRemoval(const std::wstring& uninstaller, int topFolders, const TraceSpan& span)
{
    if (!FreshInstall(uninstaller, topFolders))
        return Failed(L"could not make the installation");
    const std::set<HWND> before = VisibleWindows();
    span.Begin(0);
    const double begin = Now();
    ScopedHandle started = StartProgram(Quoted(kInstalledUninstaller) + L" /S");
    if (!started.IsValid()) {
        span.End();
        RemoveInstallation(kInstall);
        return Failed(L"could not start");
    }
    ShownWindow shown;
    QuietWait waited = WaitWithoutWindow(started.Get(), before, kRemovalTimeout, shown);
    const double startedEnded = Now() - begin;
    if (waited == QuietWait::Ended) {
        for (ScopedHandle& copy : ChildProcessesOf(GetProcessId(started.Get()))) {
            waited = WaitWithoutWindow(copy.Get(), before, kRemovalTimeout, shown);
            if (waited != QuietWait::Ended)
                break;
        }
    }
    span.End();
    Sample sample;
    if (waited == QuietWait::Ended) {
        sample.seconds = Now() - begin;
        if (sample.seconds - startedEnded > 0.001)
            sample.startedProcessEnded = startedEnded;
        const Leftovers left = FindLeftovers(kInstall);
        if (!left.None())
            sample = Failed(L"left " + left.Describe());
    } else if (waited == QuietWait::ShowedWindow) {
        sample.problem = L"a window was shown: no silent mode";
        CloseAndWait(shown, kCloseTimeout);
    } else {
        sample.problem = L"did not end";
    }
    WaitOrEnd(started.Get(), kCloseTimeout);
    RemoveInstallation(kInstall);
    return sample;
}

}  // namespace bench
