#include "app/first_process.h"

#include "app/portable/command_line.h"
#include "app/relocation.h"
#include "app/run_log.h"
#include "app/single_uninstall.h"
#include "engine/portable/product_key.h"
#include "platform/process_image.h"
#include "platform/real_path.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/uninstall_log.h"
#include "worker/uninstall_session.h"
#include "worker/waiting_caller.h"

#include <windows.h>

#include <memory>
#include <utility>

namespace derovavuruv {
namespace {

// The first process's working directory must not be the install folder it waits to see removed.
void LeaveTheWorkingDirectory()
{
    wchar_t system[MAX_PATH] = {};
    if (::GetSystemDirectoryW(system, MAX_PATH))
        ::SetCurrentDirectoryW(system);
}

}  // namespace

int RunFirstProcess(const UnattendedOptions& given)
{
    // Nobody waits for this process through a channel: its session has the log alone, and ends the run here
    // only where no copy takes over.
    UninstallSession run;
    // The log is judged by the path as given: its full form has trailing dots and spaces of names dropped.
    run.log = OpenLog(given.logPath);
    const UninstallLog& log = run.log;
    // A refused log is reported once, here; the copy is not asked to write it. The copy works elsewhere: a
    // relative log path means the caller's folder.
    UnattendedOptions options = given;
    options.logPath = log.IsOpen() ? FullPathOf(given.logPath) : std::wstring();
    log.Line(L"uninstaller started: " + std::wstring(::GetCommandLineW()));
    // What the copy is written from and what it is told was started: the file this process runs from, held from
    // here on so that nobody can rename, replace or write it, and proven by the system to be the image that runs.
    // Whoever may rename the running file (a user with Modify rights on the install folder) could otherwise have
    // put their own program at its name and had it started with the rights of this run.
    Opened ownImage = OpenOwnRunningImage();
    if (!ownImage.status.Ok()) {
        log.Line(L"the file at the uninstaller's own path is not the program that runs, or cannot be held: "
                 + StatusText(ownImage.status) + L"; nothing is copied or started");
        return run.End(UninstallOutcome::Failed);
    }

    SingleUninstall single(kProductKey);
    const SingleUninstall::Claim claim = single.TakeAsFirstProcess();
    if (claim != SingleUninstall::Claim::Taken)
        return run.End(NotTaken(log, single, claim));
    std::unique_ptr<OutcomeChannel> channel;
    if (options.FirstProcessWaits()) {
        LeaveTheWorkingDirectory();
        MadeChannel made = OutcomeChannel::Create();
        if (!made.status.Ok()) {
            log.Line(L"the channel for the outcome could not be made: " + StatusText(made.status));
            return run.End(UninstallOutcome::Failed);
        }
        channel = std::move(made.channel);
    }
    CopyHandOver handOver{ownImage.handle.Get(), {}, UnattendedSwitches(options)};
    if (channel) {
        handOver.channel = {channel->Told(), channel->Code()};
        handOver.switches += HandleSwitch(kToldSwitch, reinterpret_cast<std::uintptr_t>(channel->Told()))
            + HandleSwitch(kCodeSwitch, reinterpret_cast<std::uintptr_t>(channel->Code()));
    }
    const ScopedHandle copy = RelocateAndStartCopy(handOver);
    // The copy holds the same file now, as long as it needs to; this process lets go of it, or the copy could not
    // move it out of the install folder at the end of the removal.
    ownImage.handle.Close();
    if (!copy.IsValid()) {
        log.Line(L"relocation to a private folder failed");
        return run.End(UninstallOutcome::Failed);
    }
    log.Line(L"handed over to the copy in its private folder");
    if (!channel) {
        single.WaitUntilCopyHolds(copy.Get(), 10000);
        return kExitRemoved;
    }
    const DWORD code = channel->WaitForOutcome(copy.Get());
    log.Line(L"exit code " + std::to_wstring(code));
    return static_cast<int>(code);
}

}  // namespace derovavuruv
