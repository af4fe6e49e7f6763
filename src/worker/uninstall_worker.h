// The uninstall worker: one thread per start request, which talks back to the dialog only through the
// messages of uninstall_messages.h, all posted. It knows the dialog by its window handle alone, is given, at
// its start, everything else it needs, and shows nothing: it records its outcome and posts it with its final
// state, and the dialog shows the user what that outcome calls for on its own thread.
#pragma once

#include "framework/win_thread.h"
#include "platform/status.h"
#include "worker/uninstall_session.h"

#include <windows.h>

#include <memory>

namespace derovavuruv {

// What a worker is given at its start. The thread keeps its own copy for the whole run, so that nothing
// it reads belongs to the dialog, which may be gone before the worker ends.
struct UninstallStart {
    // The target of the posted messages.
    HWND dialogWindow = nullptr;
    // The process's log, waiting caller and outcome; the worker settles the outcome of its run there.
    std::shared_ptr<UninstallSession> session;
};

// Starts a worker on a copy of start in worker, once the thread worker held before has ended, and returns at
// once; worker then waits for it as it goes. The status says why no thread could be started. The worker's
// last act is its final state: WM_UNINSTALL_STATE with UNINSTALL_SUCCEEDED when the removal ran to its end,
// UNINSTALL_FAILED when it stopped at a check, and the UninstallOutcome as lParam.
Status StartUninstallWorker(const UninstallStart& start, JoinableThread& worker);

// Silent mode: the whole run on the calling thread, with no window and no message at any point; the outcome
// is settled in the session too.
UninstallOutcome RunWithoutWindow(UninstallSession& session);

}  // namespace derovavuruv
