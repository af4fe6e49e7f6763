#include "worker/portable/uninstall_outcome.h"

namespace derovavuruv {

UninstallOutcome OutcomeOfRemoval(bool anyFailure, bool anyScheduled)
{
    if (anyFailure)
        return UninstallOutcome::Failed;
    return anyScheduled ? UninstallOutcome::RemovedAtRestart : UninstallOutcome::Removed;
}

}  // namespace derovavuruv
