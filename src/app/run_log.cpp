#include "app/run_log.h"

#include "engine/install_folder.h"
#include "engine/install_record.h"
#include "engine/protected_folders.h"

#include <windows.h>

namespace derovavuruv {
namespace {

// The install folder the record names, placed as the removal places it: no log is written inside it. Empty
// when the record names no folder at all.
std::wstring RecordedInstallFolder()
{
    return InstallFolder::Open(LoadInstallRecord()->InstallLocation, GatherProtectedFolders()).Where();
}

}  // namespace

UninstallLog OpenLog(const std::wstring& path)
{
    if (path.empty())
        return UninstallLog();
    UninstallLog log(path, RecordedInstallFolder());
    if (!log.Refusal().empty())
        ReportRefusedLog(path, log.Refusal());
    return log;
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

int Ending(const UninstallLog& log, UninstallOutcome outcome)
{
    const int code = ExitCodeOf(outcome);
    log.Line(L"exit code " + std::to_wstring(code));
    if (!ReportRunEnded(L"" DEROVAVURUV_PRODUCT_VERSION, outcome))
        log.Line(L"the event of this run could not be written to the Application event log: error "
                 + std::to_wstring(::GetLastError()));
    return code;
}

}  // namespace derovavuruv
