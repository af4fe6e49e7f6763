// The removal itself, as a worker runs it, written against the dialog's window handle only (none in silent
// mode) and told at its start whatever else it needs. It shows nothing itself: it ends with an outcome, and
// whoever shows the user anything (the dialog, on its own thread) asks StopMessageOf what to show for it.
#pragma once

#include "worker/portable/uninstall_outcome.h"
#include "worker/reliable_post.h"

#include <windows.h>

#include <string>

namespace derovavuruv {

class StartedUninstaller;
class UninstallSession;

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

// The string ID of the message that tells the user why a run stopped at a check, or that a run which ran to its
// end left something (for the restart, or for a second run); 0 for a clean removal, which the farewell alone
// tells, and for a window closed without removing.
UINT StopMessageOf(UninstallOutcome outcome);

}  // namespace derovavuruv
