/*
 * Turns how an uninstall ended into what others read of it: an exit code, a phrase for
 * administrators and, for a removal that ran through, the outcome itself, judged from two flags.
 */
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
    // Both leave the switch for the shared 1603 below, as does a value that matches no case.
    case UninstallOutcome::Unreachable:
    case UninstallOutcome::Failed:
        break;
    }
    return kExitFailed;
}

const wchar_t* UninstallOutcomeName(UninstallOutcome outcome)
{
    switch (outcome) {
    case UninstallOutcome::Removed:
        return L"removed";
    case UninstallOutcome::RemovedAtRestart:
        return L"removed; files in use are deleted at the next restart";
    case UninstallOutcome::UserClosed:
        return L"closed without removing";
    case UninstallOutcome::NoRecord:
        return L"nothing removed: no install record, or one that counts as none";
    case UninstallOutcome::Busy:
        return L"nothing removed: the launcher, the game, a program holding the install folder or another "
               L"uninstall was running";
    case UninstallOutcome::Unreachable:
        return L"nothing removed: the install folder could not be reached";
    case UninstallOutcome::Failed:
        break;
    }
    return L"not finished: something stayed, or the uninstall could not start; the install record is kept, run "
           L"the uninstaller again";
}

UninstallOutcome OutcomeOfRemoval(bool anyFailure, bool anyScheduled)
{
    // A failure outranks a pending restart: with both flags set the outcome is Failed and the exit
    // code 1603, not 3010, because the restart clears just the scheduled entries and the rest
    // needs another run.
    if (anyFailure)
        return UninstallOutcome::Failed;
    return anyScheduled ? UninstallOutcome::RemovedAtRestart : UninstallOutcome::Removed;
}

}  // namespace derovavuruv
