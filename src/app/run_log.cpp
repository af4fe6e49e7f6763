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
             L"made or opened: error "
             + std::to_wstring(single.Failure().error) + L")");
    return UninstallOutcome::Failed;
}

}  // namespace derovavuruv
