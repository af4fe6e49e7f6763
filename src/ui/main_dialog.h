// MainDialog: the uninstaller's one window. It asks whether to remove the launcher, shows the progress bar
// while the worker removes it and says goodbye afterwards; the worker switches between these states with the
// private messages of worker/uninstall_messages.h. AboutDialog: the About box of the system menu.
//
// Ownership: the dialog owns its nine skin controls, each held once, made at WM_INITDIALOG from its control
// table; their windows end with the dialog's window and their objects with the dialog object. It owns its
// latest worker's thread too, and waits for it as it lets go of it; the worker itself holds only the
// dialog's window handle and its own copy of what it was started with. Everything here runs on the thread
// that runs the dialog, the messages that tell why a run stopped included.
//
// Keyboard and screen readers: Tab and Shift+Tab go through the visible buttons in reading order (the
// dialog's buttons, then minimise and the cross); 취소 has the focus when the question is asked, the
// progress bar while the removal runs, the finish button once it is done. Every button and text has its
// Korean name as window text.
#pragma once

#include <memory>

#include "framework/dialog.h"
#include "framework/thread.h"
#include "skin/mask_dialog.h"
#include "skin/skin_button.h"
#include "skin/skin_progress.h"
#include "skin/skin_text.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/uninstall_messages.h"
#include "worker/uninstall_session.h"

namespace derovavuruv {

class MainDialog : public MaskDialog {
public:
    // session: the process's log, waiting caller and outcome, handed to each worker; may be null in tests.
    explicit MainDialog(std::shared_ptr<UninstallSession> session = nullptr);
    // Waits for the latest worker: it outlives the dialog only by its last post, which fails once the
    // window is gone, and must not run on into the end of the process.
    ~MainDialog() override;

    // True when no worker was started or the latest one has ended within milliseconds. The worker never
    // waits on the dialog, so this may block the dialog's thread.
    bool WaitForWorker(DWORD milliseconds) const;

protected:
    // The dialog's one message switch: the worker's private messages and the window's own.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    // A close while the worker removes is held: the removal finishes, then the dialog ends without the
    // farewell, so that no close leaves a half-removed, unregistered launcher behind. Esc, Enter, the cross,
    // the cancel and finish buttons and the system menu all come here.
    void OnOK() override;
    void OnCancel() override;
    void OnDpiChanged(UINT dpi) override;

private:
    // What the window shows: the question (also after a failed run), the bar, or the farewell.
    enum class View { Asking, Removing, Farewell };
    // One row of the control table (main_dialog.cpp).
    struct ControlRow;
    static const ControlRow kControlTable[];

    void CreateControls();
    // Screen readers' names, and the Tab order, which is the children's z-order.
    void NameAndOrderControls();
    void Show(View view);
    // The focus to control, when the dialog is the active window (it never takes the activation).
    void FocusControl(frame::Window* control);

    // WM_UNINSTALL_STATE. A final state while a worker runs ends that run; any other state only changes the
    // view, and a value that is no state changes nothing.
    void OnUninstallState(WPARAM state, LPARAM outcome);
    // WM_UNINSTALL_START: one worker at a time; a logoff or shutdown waits for it, with the reason shown.
    void OnUninstallStart();
    // The worker is done; a run that stopped at a check is told why.
    void OnWorkerDone(UninstallState state, UninstallOutcome outcome);
    void OnProgress(int handled, int listed);

    const std::shared_ptr<UninstallSession> m_session;
    const HICON m_icon;
    std::unique_ptr<SkinButton> m_cross;
    std::unique_ptr<SkinButton> m_minimize;
    std::unique_ptr<SkinText> m_question;
    std::unique_ptr<SkinText> m_note;
    std::unique_ptr<SkinText> m_farewell;
    std::unique_ptr<SkinButton> m_uninstall;
    std::unique_ptr<SkinButton> m_cancel;
    std::unique_ptr<SkinButton> m_finish;
    std::unique_ptr<SkinProgress> m_progress;

    // The latest worker's thread.
    frame::Thread m_worker;
    // From a start until the worker's final state arrives: a second start request meanwhile (a double
    // click on confirm gives two) is ignored, so that two workers never remove the same folder side by
    // side. Cleared as the final state arrives, so that the asking state always takes a new start.
    bool m_workerRunning = false;
    // A close came while the worker ran; the dialog ends as soon as it is done.
    bool m_closeWhenDone = false;
};

class AboutDialog : public frame::Dialog {
public:
    AboutDialog();
};

}  // namespace derovavuruv
