// One round of each measurement: it makes what the program needs, runs it, checks what it left and clears
// up, so that every round of every program starts from the same state.
#pragma once

#include "bench_process.h"
#include "bench_rounds.h"
#include "bench_trace.h"

#include <string>

namespace bench {

// Where bench/run puts the programs, and where the peer's installer writes the peer's Uninstall.exe, of
// which every installation of the peer gets a copy.
constexpr wchar_t kProduct[] = L"C:\\bench\\DeRovavuruv.exe";
constexpr wchar_t kPeerSetup[] = L"C:\\bench\\peer_setup.exe";
constexpr wchar_t kPeerSetupFolder[] = L"C:\\BenchPeerSetup";
constexpr wchar_t kPeer[] = L"C:\\BenchPeerSetup\\Uninstall.exe";
// Every removal removes this folder, whichever program removes it.
constexpr wchar_t kInstall[] = L"C:\\BenchInstall";

std::wstring Quoted(const std::wstring& path);

// From starting the command line until a window of `shower` is shown, with the peak working set of the
// window's process by then; the window is then closed and its process waited for.
Sample StartUntilShown(const std::wstring& commandLine, Shower shower);

// Ours as the user sees it: started from the install folder (it relocates itself), from the click on
// confirm until the farewell shows. Also gives the relocated copy's peak working set. `span` marks the copy's
// requests from the click to the farewell.
Sample ProductRemoval(int topFolders, const TraceSpan& span = TraceSpan());

// The peer run in place and silently (`Uninstall.exe /S _?=<install folder>`), timed as a whole process, with
// its peak working set as last read before it ended.
Sample PeerRemovalInPlace(int topFolders, const TraceSpan& span = TraceSpan());

// The peer run in place with its window, as a user runs it (`Uninstall.exe _?=<install folder>`): from the
// click on its confirm button until its progress page offers to close, with its peak working set by then.
Sample PeerWindowedRemoval(int topFolders);

// The bare reference: the tree alone, removed by the bench itself with a FindFirstFileExW/DeleteFileW loop by
// path (no containment), timed in the bench's process.
Sample BareLoopRemoval(int topFolders, const TraceSpan& span = TraceSpan());

// `cmd /c rmdir /s /q` of the tree alone, timed as a whole process.
Sample RmdirRemoval(int topFolders);

// `<install>\Uninstall.exe /S` of `uninstaller`, from its start until it and the copy it relocated itself to
// have ended; fails when it shows a window (it has no silent mode) or leaves anything behind.
Sample SilentRemoval(const std::wstring& uninstaller, int topFolders, const TraceSpan& span = TraceSpan());

}  // namespace bench
