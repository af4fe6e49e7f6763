// CDeRovavuruvDlg: the uninstaller's one window. It asks whether to remove the launcher, shows the progress
// bar while the worker removes it and says goodbye afterwards; the worker switches between these states
// with the private messages of worker/uninstall_messages.h. CAboutDlg: the About box of the system menu.
//
// Ownership: the dialog owns its nine skin controls, each held once, made at WM_INITDIALOG from its control
// table; their windows end with the dialog's window and their objects with the dialog object. It owns its
// latest worker's thread too, which it waits for as the object ends; the worker itself holds only the
// dialog's window handle and its own copy of what it was started with.
// Everything here runs on the thread that calls DoModal, the messages that tell why a run stopped included.
//
// Keyboard and screen readers: Tab and Shift+Tab go through the visible buttons in reading order (the
// dialog's buttons, then minimise and the cross); 취소 has the focus when the question is asked, the
// progress bar while the removal runs, the finish button once it is done. Every button and text has its
// Korean name as window text.
#pragma once

#include <memory>

#include "framework/cstring.h"
#include "framework/dialog.h"
#include "framework/win_thread.h"
#include "skin/mask_dlg.h"
#include "skin/skin_button.h"
#include "skin/skin_progress.h"
#include "skin/skin_text.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/uninstall_session.h"

namespace derovavuruv {

class CDeRovavuruvDlg : public CMaskDlg {
public:
    explicit CDeRovavuruvDlg(CWnd* pParent = nullptr);
    ~CDeRovavuruvDlg() override;

    BOOL OnInitDialog() override;

    // One of UNINSTALL_FAILED, UNINSTALL_RUNNING, UNINSTALL_SUCCEEDED; any other value changes nothing.
    void OnUninstallState(int nState);

    // True when no worker was started or the latest one has ended within milliseconds. The worker never
    // waits on the dialog, so this may block the dialog's thread.
    bool WaitForWorker(DWORD milliseconds);

    // The process's log, waiting caller and outcome, handed to each worker; set before DoModal.
    std::shared_ptr<UninstallSession> m_pSession;

    // A close while the worker removes is held: the removal finishes, then the dialog ends without the
    // farewell, so that no close leaves a half-removed, unregistered launcher behind. Esc, Enter, the cross,
    // the cancel and finish buttons and the system menu all come here.
    void OnOK() override;
    void OnCancel() override;

protected:
    // The dialog's one message switch: the worker's private messages and the window's own; everything it does
    // not handle goes to CMaskDlg.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    LRESULT OnNcHitTest(CPoint point);
    void OnBtnMinimize();
    void OnBtnClose();
    void OnBtnUninstall();
    // WM_UNINSTALL_START: one worker at a time; a logoff or shutdown waits for it, with the reason shown.
    void OnUninstallStart();
    // WM_UNINSTALL_STATE with a final state: the worker is done; a run that stopped at a check is told why.
    void OnWorkerDone(int nState, UninstallOutcome outcome);

    void CreateSkinControls();
    // Screen readers' names, and the Tab order, which is the children's z-order.
    void NameAndOrderControls();
    // The focus to control, when the dialog is the active window (it never takes the activation).
    void FocusControl(CWnd* control);
    void OnDpiChanged(UINT nDpi) override;

    HICON m_hIcon;
    std::unique_ptr<CSkinButton> m_pBtnCross;
    std::unique_ptr<CSkinButton> m_pBtnMinimize;
    std::unique_ptr<CQzSkinText> m_pTxtQuestion;
    std::unique_ptr<CQzSkinText> m_pTxtNote;
    std::unique_ptr<CQzSkinText> m_pTxtFarewell;
    std::unique_ptr<CSkinButton> m_pBtnUninstall;
    std::unique_ptr<CSkinButton> m_pBtnCancel;
    std::unique_ptr<CSkinButton> m_pBtnFinish;
    std::unique_ptr<CQzSkinProgressControl> m_pProgress;

private:
    // One row of the control table (derovavuruv_dlg.cpp): what the control's creation call takes, filled by
    // name, the member that holds it, and the states in which it shows.
    struct ControlRow;
    static const ControlRow kControlTable[];

    // The latest worker's thread, waited for before the next one starts and as the dialog ends.
    JoinableThread m_workerThread;
    // From a start until the worker's final state arrives: a second start request meanwhile (a double
    // click on confirm gives two) is ignored, so that two workers never remove the same folder side by
    // side. Cleared as the final state arrives, so that the asking state always takes a new start. Not the
    // thread's life: the worker still returns after its final state, and the dialog holds a close until the
    // user has read why a run stopped.
    bool m_bWorkerRunning = false;
    // A close came while the worker ran; the dialog ends as soon as it is done.
    bool m_bCloseWhenDone = false;
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};

}  // namespace derovavuruv
