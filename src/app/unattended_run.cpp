#include "app/unattended_run.h"

#include "app/portable/relocation_paths.h"
#include "app/private_folder.h"
#include "app/relocation.h"
#include "app/restart_cleanup.h"
#include "app/run_main_dialog.h"
#include "app/single_uninstall.h"
#include "engine/parking_folder.h"
#include "engine/portable/install_location_rule.h"
#include "engine/portable/product_key.h"
#include "engine/real_path.h"
#include "engine/reg_value.h"
#include "framework/win_app.h"
#include "worker/portable/uninstall_outcome.h"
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

int Ending(const UninstallLog& log, UninstallOutcome outcome)
{
    const int code = ExitCodeOf(outcome);
    log.Line(L"exit code " + std::to_wstring(code));
    return code;
}

UninstallOutcome NotTaken(const UninstallLog& log, const SingleUninstall& single, SingleUninstall::Claim claim)
{
    if (claim == SingleUninstall::Claim::Busy) {
        log.Line(L"check: another uninstall is running: yes");
        return UninstallOutcome::Busy;
    }
    log.Line(L"check: another uninstall is running: cannot tell (the uninstallers' private namespace could not be "
             L"made or opened: error " + std::to_wstring(single.Error()) + L")");
    return UninstallOutcome::Failed;
}

// The install folder the record names, where it really is: no log is written inside it. Empty when the record
// names no folder at all.
std::wstring RecordedInstallFolder()
{
    const CString location = ReadRegValue(CString(UninstallKeyPath(kProductKey).c_str()), L"InstallLocation", L"");
    if (!IsQualifiedFolderText(location.str()))
        return std::wstring();
    const std::wstring full = VerbatimPath(FullPathOf(location.str()));
    const std::wstring real = RealPathFollowing(full);
    return real.empty() ? full : real;
}

// The log asked for, or none; a refused one is reported where administrators look.
UninstallLog OpenLog(const std::wstring& path)
{
    if (path.empty())
        return UninstallLog();
    UninstallLog log(path, RecordedInstallFolder());
    if (!log.Refusal().empty())
        ReportRefusedLog(path, log.Refusal());
    return log;
}

// The private folder this copy runs from, when it is one that relocation made and secured (in the real
// temporary folder, holding this copy's image under its name): where entries in use wait for the restart.
std::unique_ptr<ParkingFolder> OpenOwnPrivateFolder(const wchar_t* productKey)
{
    const std::optional<PrivateLocation> location = LocatePrivateFolder(productKey);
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

// The first process's working directory must not be the install folder it waits to see removed.
void LeaveTheWorkingDirectory()
{
    wchar_t system[MAX_PATH] = {};
    if (::GetSystemDirectoryW(system, MAX_PATH))
        ::SetCurrentDirectoryW(system);
}

}  // namespace

int RunFirstProcess(const wchar_t* productKey, const UnattendedOptions& given)
{
    // The copy works elsewhere: a relative log path means the caller's folder.
    UnattendedOptions options = given;
    if (!options.logPath.empty())
        options.logPath = FullPathOf(options.logPath);
    const UninstallLog log = OpenLog(options.logPath);
    // A refused log is reported once, here; the copy is not asked to write it.
    if (!log.IsOpen())
        options.logPath.clear();
    log.Line(L"uninstaller started: " + std::wstring(::GetCommandLineW()));

    SingleUninstall single(productKey);
    const SingleUninstall::Claim claim = single.TakeAsFirstProcess();
    if (claim != SingleUninstall::Claim::Taken)
        return Ending(log, NotTaken(log, single, claim));
    std::unique_ptr<OutcomeChannel> channel;
    if (options.FirstProcessWaits()) {
        LeaveTheWorkingDirectory();
        channel = OutcomeChannel::Create();
        if (!channel) {
            log.Line(L"the channel for the outcome could not be made");
            return Ending(log, UninstallOutcome::Failed);
        }
    }
    const ScopedHandle copy = RelocateAndStartCopy(productKey, UnattendedSwitches(options));
    if (!copy.IsValid()) {
        log.Line(L"relocation to the temporary folder failed");
        return Ending(log, UninstallOutcome::Failed);
    }
    log.Line(L"handed over to the copy in the temporary folder");
    if (!channel) {
        single.WaitUntilCopyHolds(copy.Get(), 10000);
        return kExitRemoved;
    }
    const DWORD code = channel->WaitForOutcome(copy.Get());
    log.Line(L"exit code " + std::to_wstring(code));
    return static_cast<int>(code);
}

int RunCopy(CWinApp& app, const wchar_t* productKey, const UnattendedOptions& options)
{
    // At once, so that a copy closed at any point still goes at the next restart; on a thread of its own,
    // because its two registry writes need not hold up the window, and joined before the process ends.
    std::thread restartCleanup([productKey] { ScheduleCopyRemovalAtRestart(productKey); });
    struct Join {
        std::thread& thread;
        ~Join() { thread.join(); }
    } joinAtEnd{restartCleanup};

    auto session = std::make_shared<UninstallSession>();
    session->log = OpenLog(options.logPath);
    session->log.Line(L"removal started: " + std::wstring(::GetCommandLineW()));
    if (options.FirstProcessWaits())
        session->caller = WaitingCaller::OfParent();
    session->openParking = [productKey] { return OpenOwnPrivateFolder(productKey); };
    auto end = [&](UninstallOutcome outcome) {
        if (session->caller)
            session->caller->Tell(static_cast<DWORD>(ExitCodeOf(outcome)));
        return Ending(session->log, outcome);
    };

    SingleUninstall single(productKey);
    const SingleUninstall::Claim claim = single.TakeAsCopy(10000);
    if (claim != SingleUninstall::Claim::Taken)
        return end(NotTaken(session->log, single, claim));

    // Before the framework's initialisation, so that a silent run is not registered for restart either: nothing
    // may start it again after a reboot, behind the deployment tool's back.
    if (options.silent)
        return end(RunWithoutWindow(productKey, *session));

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    app.CWinApp::InitInstance();
    AfxEnableControlContainer();
    auto shellManager = std::make_unique<CShellManager>();
    app.SetRegistryKey(L"应用程序向导生成的本地应用程序");

    RunMainDialog(app, productKey, session);
    // A window closed after a run that stopped at a check, or before any, was closed without removing.
    return end(session->RemovalRan() ? session->Outcome(UninstallOutcome::Failed) : UninstallOutcome::UserClosed);
}

}  // namespace derovavuruv
