#include "app/copy_process.h"

#include "app/portable/relocation_paths.h"
#include "app/private_folder.h"
#include "app/restart_cleanup.h"
#include "app/run_log.h"
#include "app/run_main_dialog.h"
#include "engine/parking_folder.h"
#include "engine/portable/install_location_rule.h"
#include "engine/portable/product_key.h"
#include "engine/real_path.h"
#include "framework/win_app.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_session.h"
#include "worker/uninstall_worker.h"
#include "worker/waiting_caller.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <optional>
#include <thread>

namespace derovavuruv {
namespace {

// The private folder this copy runs from, when it is one that relocation made and secured (in the real
// temporary folder, holding this copy's image under its name): where entries in use wait for the restart.
std::unique_ptr<ParkingFolder> OpenOwnPrivateFolder()
{
    const std::optional<PrivateLocation> location = LocatePrivateFolder();
    if (!location)
        return nullptr;
    const ScopedHandle image = OpenProcessImage(::GetCurrentProcess());
    const std::wstring imagePath = image.IsValid() ? FinalPathOf(image.Get()) : std::wstring();
    const std::wstring imageFolder = imagePath.substr(0, imagePath.rfind(L'\\'));
    const std::wstring& realFolder = location->realFolder;
    if (imagePath.empty() || !SamePathText(imagePath, CopyPath(imageFolder))
        || !SamePathText(imageFolder.substr(0, imageFolder.rfind(L'\\')), realFolder.substr(0, realFolder.rfind(L'\\'))))
        return nullptr;
    return ParkingFolder::Open(imageFolder);
}

}  // namespace

int RunCopy(CWinApp& app, const UnattendedOptions& options)
{
    // At once, so that a copy closed at any point still goes at the next restart; on a thread of its own,
    // because its two registry writes need not hold up the window, and joined before the process ends.
    std::thread restartCleanup([] { ScheduleCopyRemovalAtRestart(); });
    struct Join {
        std::thread& thread;
        ~Join() { thread.join(); }
    } joinAtEnd{restartCleanup};

    auto session = std::make_shared<UninstallSession>();
    session->log = OpenLog(options.logPath);
    session->log.Line(L"removal started: " + std::wstring(::GetCommandLineW()));
    if (options.FirstProcessWaits())
        session->caller = WaitingCaller::OfParent();
    session->openParking = [] { return OpenOwnPrivateFolder(); };
    auto end = [&](UninstallOutcome outcome) {
        if (session->caller)
            session->caller->Tell(static_cast<DWORD>(ExitCodeOf(outcome)));
        return Ending(session->log, outcome);
    };

    // While the first process is sure to be there: it waits for the claim below, and without a switch it ends
    // right after it.
    session->startedUninstaller = StartedUninstallerPath();
    session->startedFrom = FolderOfStartedUninstaller(session->startedUninstaller);

    SingleUninstall single(kProductKey);
    const SingleUninstall::Claim claim = single.TakeAsCopy(10000);
    if (claim != SingleUninstall::Claim::Taken)
        return end(NotTaken(session->log, single, claim));

    // Before the framework's initialisation, so that a silent run is not registered for restart either: nothing
    // may start it again after a reboot, behind the deployment tool's back.
    if (options.silent)
        return end(RunWithoutWindow(*session));

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    // Registers the window's run for a restart after a crash or an update.
    app.CWinApp::InitInstance();

    RunMainDialog(session);
    // A window closed after a run that stopped at a check, or before any, was closed without removing.
    return end(session->RemovalRan() ? session->Outcome(UninstallOutcome::Failed) : UninstallOutcome::UserClosed);
}

}  // namespace derovavuruv
