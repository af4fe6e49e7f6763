#include "app/copy_process.h"

#include "app/portable/command_line.h"
#include "app/restart_cleanup.h"
#include "app/run_log.h"
#include "app/run_main_dialog.h"
#include "engine/portable/product_key.h"
#include "framework/win_app.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_session.h"
#include "worker/uninstall_run.h"
#include "worker/waiting_caller.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <thread>
#include <utility>

namespace derovavuruv {

int RunCopy(CWinApp& app, const UnattendedOptions& options)
{
    // Before the copy opens anything itself, so that the values it was told cannot name handles of its own.
    const std::wstring commandLine = ::GetCommandLineW();
    StartedUninstaller started = IdentifyStartedUninstaller(reinterpret_cast<HANDLE>(StarterHandleValue(commandLine)));
    std::unique_ptr<WaitingCaller> caller;
    if (options.FirstProcessWaits())
        caller
            = WaitingCaller::Handed(HandleValueOf(commandLine, kToldSwitch), HandleValueOf(commandLine, kCodeSwitch));

    // At once, so that a copy closed at any point still goes at the next restart; on a thread of its own,
    // because its two registry writes need not hold up the window, and joined before the process ends.
    // Outside the safe place this copy stays after the run; the ones earlier runs left beside it go now instead.
    std::thread restartCleanup([] {
        ScheduleCopyRemovalAtRestart();
        RemoveEarlierCopies();
    });
    struct Join {
        std::thread& thread;
        ~Join() { thread.join(); }
    } joinAtEnd{restartCleanup};

    auto session = std::make_shared<UninstallSession>();
    session->log = OpenLog(options.logPath);
    session->log.Line(L"removal started: " + std::wstring(::GetCommandLineW()));
    session->log.Line(started.Folder().empty()
                          ? L"started uninstaller: not known, so nothing may be removed: " + started.Refusal()
                          : L"started uninstaller: in " + started.Folder()
                              + L" (its bytes are compared at the checks)");
    session->startedUninstaller = std::move(started);
    session->caller = std::move(caller);

    SingleUninstall single(kProductKey);
    const SingleUninstall::Claim claim = single.TakeAsCopy(10000);
    if (claim != SingleUninstall::Claim::Taken)
        return session->End(NotTaken(session->log, single, claim));

    if (options.silent)
        return session->End(RunWithoutWindow(*session));

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    // The framework's own start; it registers no restart (derovavuruv_app.cpp says why).
    app.CWinApp::InitInstance();

    RunMainDialog(session);
    if (session->RemovalRan())
        return session->End(session->Outcome(UninstallOutcome::Failed));
    // A window closed after a run that stopped at a check, or before any, was closed without removing; one that
    // could not be shown was not closed by anyone.
    return session->End(session->WindowFailed() ? UninstallOutcome::Failed : UninstallOutcome::UserClosed);
}

}  // namespace derovavuruv
