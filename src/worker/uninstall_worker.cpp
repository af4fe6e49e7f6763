#include "worker/uninstall_worker.h"

#include "worker/reliable_post.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_run.h"

namespace derovavuruv {
namespace {

// The thread's body. start is the thread's own copy, so that nothing it reads belongs to the dialog.
void RunWorker(const UninstallStart& start)
{
    UninstallServices services;
    services.session = start.session.get();
    services.startedUninstaller = start.session ? &start.session->startedUninstaller : nullptr;
    const UninstallOutcome outcome = RunUninstallOn(start.dialogWindow, services);
    if (start.session)
        start.session->Settle(outcome);
    // The dialog may be gone by now; a post to a window that no longer exists fails and is dropped.
    const UninstallState last = RanToEnd(outcome) ? UninstallState::Succeeded : UninstallState::Failed;
    PostReliably(start.dialogWindow, WM_UNINSTALL_STATE, static_cast<WPARAM>(last), static_cast<LPARAM>(outcome));
}

}  // namespace

UninstallOutcome RunWithoutWindow(UninstallSession& session)
{
    UninstallServices services;
    services.post = DiscardPost;
    services.session = &session;
    services.startedUninstaller = &session.startedUninstaller;
    const UninstallOutcome outcome = RunUninstallOn(nullptr, services);
    session.Settle(outcome);
    return outcome;
}

frame::Thread StartUninstallWorker(const UninstallStart& start)
{
    frame::Thread thread;
    thread.Start([start] { RunWorker(start); });
    return thread;
}

}  // namespace derovavuruv
