#include "worker/portable/uninstall_outcome.h"

namespace derovavuruv {

int ExitCodeOf(UninstallOutcome outcome)
{
    switch (outcome) {
    case UninstallOutcome::Removed:
        return kExitRemoved;
    case UninstallOutcome::RemovedAtRestart:
        return kExitRestartRequired;
    case UninstallOutcome::UserClosed:
        return kExitUserClosed;
    case UninstallOutcome::NoRecord:
        return kExitNoRecord;
    case UninstallOutcome::Busy:
        return kExitBusy;
    case UninstallOutcome::Unreachable:
    case UninstallOutcome::Failed:
        break;
    }
    return kExitFailed;
}

UninstallOutcome OutcomeOfRemoval(bool anyFailure, bool anyScheduled)
{
    if (anyFailure)
        return UninstallOutcome::Failed;
    return anyScheduled ? UninstallOutcome::RemovedAtRestart : UninstallOutcome::Removed;
}

}  // namespace derovavuruv
