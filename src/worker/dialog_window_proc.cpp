// The main dialog's window procedure lives with the worker: the private messages are the worker's protocol,
// and this is where the dialog answers them.
#include "ui/derovavuruv_dlg.h"

#include "skin/skin_progress.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_worker.h"

LRESULT CDeRovavuruvDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_UNINSTALL_STATE:
        OnUninstallState(static_cast<int>(wParam));
        break;
    case WM_UNINSTALL_CLOSE:
        OnCancel();
        break;
    case WM_UNINSTALL_START:
        derovavuruv::StartUninstallWorker(this);
        break;
    case WM_UNINSTALL_PROGRESS:
        // Progress reports that queued up behind this one supersede it: the bar could only ever show the
        // last of them, and handling each of tens of thousands in turn would slow the whole removal down.
        // Only progress is taken out of the queue, and every one of a run comes before its final state.
        for (MSG queued; PeekMessageW(&queued, m_hWnd, WM_UNINSTALL_PROGRESS, WM_UNINSTALL_PROGRESS, PM_REMOVE);) {
            wParam = queued.wParam;
            lParam = queued.lParam;
        }
        // Range before position: the position is clamped to the range in force when it is set.
        if (m_pProgress) {
            m_pProgress->SetSkinRange(static_cast<int>(lParam));
            m_pProgress->SetSkinPos(static_cast<int>(wParam));
        }
        break;
    default:
        break;
    }
    // The private messages go on to the message map too, which leaves them to the default procedure.
    return OnWndMsg(message, wParam, lParam);
}
