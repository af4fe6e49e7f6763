#include "worker/uninstall_worker.h"

#include "worker/reliable_post.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_run.h"

namespace derovavuruv {
namespace {

// The thread's entry. pParam is an UninstallStart made with new, which the thread owns and deletes.
UINT __cdecl UninstallThreadProc(LPVOID pParam)
{
    const std::unique_ptr<UninstallStart> start(static_cast<UninstallStart*>(pParam));
    UninstallServices services;
    services.session = start->session.get();
    services.startedUninstaller = start->session ? &start->session->startedUninstaller : nullptr;
    const UninstallOutcome outcome = RunUninstall(start->dialogWindow, services);
    if (start->session)
        start->session->Settle(outcome);
    // The dialog may be gone by now; a post to a window that no longer exists fails and is dropped.
    PostReliably(start->dialogWindow, WM_UNINSTALL_STATE, RanToEnd(outcome) ? UNINSTALL_SUCCEEDED : UNINSTALL_FAILED,
                 static_cast<LPARAM>(outcome));
    return 0;
}

}  // namespace

UninstallOutcome RunWithoutWindow(UninstallSession& session)
{
    UninstallServices services;
    services.post = DiscardPost;
    services.session = &session;
    services.startedUninstaller = &session.startedUninstaller;
    const UninstallOutcome outcome = RunUninstall(nullptr, services);
    session.Settle(outcome);
    return outcome;
}

Status StartUninstallWorker(const UninstallStart& start, JoinableThread& worker)
{
    auto record = std::make_unique<UninstallStart>(start);
    const Status status = worker.Start(UninstallThreadProc, record.get());
    if (status.Ok()) {
        // From here the record is the thread's.
        record.release();
    }
    return status;
}

}  // namespace derovavuruv
