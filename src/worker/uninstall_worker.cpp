#include "worker/uninstall_worker.h"

#include "worker/reliable_post.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_messages.h"

namespace derovavuruv {

int RunUninstall(const UninstallStart& start)
{
    UninstallServices services;
    services.showMessage = start.showMessage;
    services.session = start.session.get();
    services.startedFrom = start.session ? start.session->startedFrom : StartedUninstallerFolder();
    const UninstallOutcome outcome = RunUninstallOn(start.dialogWindow, start.productKey, services);
    if (start.session)
        start.session->Settle(outcome);
    return RanToEnd(outcome) ? 1 : 0;
}

UninstallOutcome RunWithoutWindow(const CString& productKey, UninstallSession& session)
{
    UninstallServices services;
    services.post = DiscardPost;
    services.session = &session;
    services.startedFrom = session.startedFrom;
    const UninstallOutcome outcome = RunUninstallOn(nullptr, productKey, services);
    session.Settle(outcome);
    return outcome;
}

UINT __cdecl UninstallThreadProc(LPVOID pParam)
{
    const std::unique_ptr<UninstallStart> start(static_cast<UninstallStart*>(pParam));
    const int result = RunUninstall(*start);
    // The dialog may be gone by now; a post to a window that no longer exists fails and is dropped.
    PostReliably(start->dialogWindow, WM_UNINSTALL_STATE, result ? UNINSTALL_SUCCEEDED : UNINSTALL_FAILED, 0);
    return 0;
}

std::unique_ptr<CWinThread> StartUninstallWorker(const UninstallStart& start)
{
    auto record = std::make_unique<UninstallStart>(start);
    CWinThread* thread = AfxBeginThread(UninstallThreadProc, record.get(), THREAD_PRIORITY_NORMAL, 0,
                                        CREATE_SUSPENDED, nullptr);
    if (!thread)
        return nullptr;
    // From here the record is the thread's.
    record.release();
    std::unique_ptr<CWinThread> owned(thread);
    owned->m_bAutoDelete = FALSE;
    owned->ResumeThread();
    return owned;
}

}  // namespace derovavuruv
