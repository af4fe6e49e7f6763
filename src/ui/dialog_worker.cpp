// The main dialog's side of its worker: the private messages that drive it, the worker it starts, owns and
// waits for, and the message that tells the user why a run stopped, shown here, on the dialog's thread.
#include "ui/derovavuruv_dlg.h"

#include "ui/msg_dlg.h"
#include "ui/window_failure.h"
#include "resource.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_run.h"
#include "worker/uninstall_worker.h"

#include <memory>
#include <utility>

namespace derovavuruv {

namespace {

// Whether range upper and position pos would show the bar otherwise than it shows now.
bool ProgressShowsChange(CQzSkinProgressControl& bar, int pos, int upper)
{
    skin::ProgressFill next = bar.Fill();
    next.SetRange(upper);
    next.SetPos(pos);
    CRect client;
    bar.GetClientRect(&client);
    return next.Upper() != bar.Fill().Upper() || next.FillWidth(client.Width()) != bar.Fill().FillWidth(client.Width());
}

}  // namespace

LRESULT CDeRovavuruvDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_UNINSTALL_STATE: {
        const int state = static_cast<int>(wParam);
        // The worker posts a final state, with its outcome, as the last thing it does.
        if (m_bWorkerRunning && (state == UNINSTALL_FAILED || state == UNINSTALL_SUCCEEDED))
            OnWorkerDone(state, static_cast<UninstallOutcome>(lParam));
        else
            OnUninstallState(state);
        break;
    }
    case WM_QUERYENDSESSION:
        // Ending the session now would cut the removal short; the reason was given when it started.
        if (m_bWorkerRunning)
            return FALSE;
        break;
    case WM_UNINSTALL_CLOSE:
        OnCancel();
        break;
    case WM_UNINSTALL_START:
        OnUninstallStart();
        break;
    case WM_UNINSTALL_PROGRESS:
        // Progress reports that queued up behind this one supersede it: the bar could only ever show the
        // last of them, and handling each of tens of thousands in turn would slow the whole removal down.
        // Only progress is taken out of the queue, and every one of a run comes before its final state.
        for (MSG queued; PeekMessageW(&queued, m_hWnd, WM_UNINSTALL_PROGRESS, WM_UNINSTALL_PROGRESS, PM_REMOVE);) {
            wParam = queued.wParam;
            lParam = queued.lParam;
        }
        // Range before position: the position is clamped to the range in force when it is set. A report that
        // would paint the same pixels is passed over: of 20,000 files at most one per pixel of the bar repaints
        // it, so that the dialog does not slow the removal down.
        if (m_pProgress && ProgressShowsChange(*m_pProgress, static_cast<int>(wParam), static_cast<int>(lParam))) {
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

void CDeRovavuruvDlg::OnUninstallStart()
{
    if (m_bWorkerRunning)
        return;
    UninstallStart start;
    start.dialogWindow = m_hWnd;
    start.session = m_pSession;
    std::unique_ptr<CWinThread> worker = StartUninstallWorker(start);
    if (!worker)
        return;
    // The previous worker, if any, has posted its final state and is only returning: letting go of its
    // object closes the handle and leaves the thread alone.
    m_pWorkerThread = std::move(worker);
    m_bWorkerRunning = true;
    CString reason;
    reason.LoadString(IDS_REMOVING);
    ::ShutdownBlockReasonCreate(m_hWnd, reason);
}

void CDeRovavuruvDlg::OnWorkerDone(int nState, UninstallOutcome outcome)
{
    // Before anything else changes: until the user has read why the run stopped, the dialog stays as the run
    // left it, a close is held and a logoff waits, as while the worker ran.
    if (const UINT stopMessage = StopMessageOf(outcome)) {
        CString text;
        text.LoadString(stopMessage);
        DWORD error = 0;
        if (!ShowSkinMessage(text, m_hWnd, &error)) {
            // Nobody learnt why the run stopped: the dialog ends now, as a failure, rather than wait for a close
            // that would read as the user's.
            NoteWindowFailure(m_pSession.get(), L"the message why the run stopped", error);
            m_bCloseWhenDone = true;
        }
    }
    m_bWorkerRunning = false;
    ::ShutdownBlockReasonDestroy(m_hWnd);
    if (m_bCloseWhenDone) {
        CMaskDlg::OnCancel();
        return;
    }
    OnUninstallState(nState);
}

void CDeRovavuruvDlg::OnOK()
{
    if (m_bWorkerRunning) {
        m_bCloseWhenDone = true;
        return;
    }
    CMaskDlg::OnOK();
}

void CDeRovavuruvDlg::OnCancel()
{
    if (m_bWorkerRunning) {
        m_bCloseWhenDone = true;
        return;
    }
    CMaskDlg::OnCancel();
}

bool CDeRovavuruvDlg::WaitForWorker(DWORD milliseconds)
{
    if (!m_pWorkerThread)
        return true;
    return ::WaitForSingleObject(m_pWorkerThread->m_hThread, milliseconds) == WAIT_OBJECT_0;
}

CDeRovavuruvDlg::~CDeRovavuruvDlg()
{
    // A worker outlives the dialog only by its last post, which fails once the window is gone; waiting for it
    // keeps its thread from running on into the end of the process.
    WaitForWorker(INFINITE);
}

}  // namespace derovavuruv
