#include "worker/uninstall_worker.h"

#include "app/derovavuruv_app.h"
#include "framework/win_thread.h"
#include "ui/derovavuruv_dlg.h"
#include "ui/msg_dlg.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_run.h"

#include <atomic>

namespace derovavuruv {
namespace {

// One worker at a time: a double click on confirm posts two start requests, and two workers must never
// remove the same folder side by side. Cleared before the final state is posted, so that the dialog's
// asking state always takes a new start.
std::atomic<bool> g_workerRunning{false};

}  // namespace

int RunUninstall(CDeRovavuruvDlg* pDlg)
{
    const HWND dialogWindow = pDlg->GetSafeHwnd();
    UninstallServices services;
    services.showMessage = ShowSkinMessage;
    return RunUninstallOn(dialogWindow, g_strProductKey, services);
}

UINT __cdecl UninstallThreadProc(LPVOID parameter)
{
    auto* dialog = static_cast<CDeRovavuruvDlg*>(parameter);
    // Read once: the dialog object is not touched again, and the window may be gone by the end.
    const HWND dialogWindow = dialog->GetSafeHwnd();
    const int result = RunUninstall(dialog);
    g_workerRunning = false;
    PostReliably(dialogWindow, WM_UNINSTALL_STATE, result ? UNINSTALL_SUCCEEDED : UNINSTALL_FAILED, 0);
    return 0;
}

void StartUninstallWorker(CDeRovavuruvDlg* pDlg)
{
    if (g_workerRunning.exchange(true))
        return;
    if (!AfxBeginThread(UninstallThreadProc, pDlg, THREAD_PRIORITY_NORMAL, 0, 0, nullptr))
        g_workerRunning = false;
}

}  // namespace derovavuruv
