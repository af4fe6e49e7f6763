#include "app/first_process.h"

#include "app/relocation.h"
#include "app/run_log.h"
#include "app/single_uninstall.h"
#include "engine/portable/product_key.h"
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
    const ScopedHandle copy = RelocateAndStartCopy(UnattendedSwitches(options));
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
