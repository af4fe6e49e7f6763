// The uninstall worker: one thread per start request, which talks back to the dialog only through the
// messages of uninstall_messages.h, all posted, and the removal it runs. It knows the dialog by its window
// handle alone (none in silent mode), is given, at its start, everything else it needs, and shows nothing: it
// ends with an outcome, posts it with its final state, and whoever shows the user anything (the dialog, on its
// own thread) asks StopMessageOf (ui/outcome_message.h) what to show for it.
#pragma once

#include "platform/status.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/uninstall_session.h"

#include <windows.h>

#include <memory>
#include <string>

namespace derovavuruv {

class StartedUninstaller;

// Posting from the worker to the dialog without losing a message.
using PostFunction = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

// Posts the message; when the post fails while the window still exists (its thread's queue of posted
// messages is full), waits briefly and posts again. Gives up only once the window is gone, which is how a
// closed dialog ends a worker's reports. The post function is PostMessageW; tests pass one that fails.
bool PostReliably(HWND window, UINT message, WPARAM wParam, LPARAM lParam, PostFunction post = PostMessageW);

struct UninstallServices {
    PostFunction post = PostMessageW;
    // The log and the waiting caller; null when there are none (as in the tests).
    UninstallSession* session = nullptr;
    // The uninstaller this run's copy was started from (started_uninstaller.h), its bytes compared here at the
    // first run that checks the install folder: the install folder must be the folder it lies in, or its parent
    // where that is the launcher's folder, and it stays, and with it the record that names it, until nothing
    // else of the install is left. Null or not known: no record is usable. Used by this run's thread alone.
    StartedUninstaller* startedUninstaller = nullptr;
};

// The post function of a run without a window: every report goes nowhere.
BOOL WINAPI DiscardPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs one uninstall, its stages in an order that a second run can always finish: read the record, check, list,
// remove the folder's contents, then the shortcuts, then the record, once nothing of the install is left but
// what the next start deletes. Posts the running state and the progress to dialogWindow; the final state is
// the caller's. The outcome tells whether the removal ran to its end (Removed, RemovedAtRestart, Failed) or
// stopped at a check (NoRecord, Busy, Unreachable); a waiting caller in the session is told it, once, after
// the last step.
UninstallOutcome RunUninstall(HWND dialogWindow, const UninstallServices& services);

// What a worker is given at its start. The thread keeps its own copy for the whole run, so that nothing
// it reads belongs to the dialog, which may be gone before the worker ends.
struct UninstallStart {
    // The target of the posted messages.
    HWND dialogWindow = nullptr;
    // The process's log, waiting caller and outcome; the worker settles the outcome of its run there.
    std::shared_ptr<UninstallSession> session;
};

// The worker thread's entry (for whoever owns the thread: the dialog). pParam is an UninstallStart made with new,
// which the thread owns and deletes. Its last act is its final state: WM_UNINSTALL_STATE with
// UNINSTALL_SUCCEEDED when the removal ran to its end, UNINSTALL_FAILED when it stopped at a check, and the
// UninstallOutcome as lParam.
UINT __cdecl UninstallThreadProc(LPVOID pParam);

// Silent mode: the whole run on the calling thread, with no window and no message at any point; the outcome
// is settled in the session too.
UninstallOutcome RunWithoutWindow(UninstallSession& session);

}  // namespace derovavuruv
