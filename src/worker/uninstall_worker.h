// The uninstall worker: one thread per start request, which talks back to the dialog only through the
// messages of uninstall_messages.h. It knows the dialog by its window handle alone and is given, at its
// start, everything else it needs.
#pragma once

#include "framework/cstring.h"
#include "framework/win_thread.h"
#include "worker/uninstall_run.h"
#include "worker/uninstall_session.h"

#include <windows.h>

#include <memory>

namespace derovavuruv {

// What a worker is given at its start. The thread keeps its own copy for the whole run, so that nothing
// it reads belongs to the dialog, which may be gone before the worker ends.
struct UninstallStart {
    // The target of the posted messages and the owner of the message dialogs.
    HWND dialogWindow = nullptr;
    // The product's key under the Uninstall key.
    CString productKey;
    // How a check that stops the run tells the user why; the dialog passes ShowSkinMessage.
    ShowMessageFunction showMessage = nullptr;
    // The process's log, waiting caller and outcome; the worker settles the outcome of its run there.
    std::shared_ptr<UninstallSession> session;
};

// Starts a worker on a copy of start and returns at once. The caller owns the thread object (it does not
// delete itself) and may wait on its m_hThread; destroying it does not stop the thread. nullptr when no
// thread could be started.
std::unique_ptr<CWinThread> StartUninstallWorker(const UninstallStart& start);

// The thread's entry. pParam is an UninstallStart made with new, which the thread owns and deletes. Runs
// RunUninstall and posts the final state, UNINSTALL_SUCCEEDED when the removal ran to its end and
// UNINSTALL_FAILED when it stopped at a check.
UINT __cdecl UninstallThreadProc(LPVOID pParam);

// The worker body: 1 when the removal ran to its end, 0 when it stopped at a check.
int RunUninstall(const UninstallStart& start);

// Silent mode: the whole run on the calling thread, with no window and no message at any point; the outcome
// is settled in the session too.
UninstallOutcome RunWithoutWindow(const CString& productKey, UninstallSession& session);

}  // namespace derovavuruv
