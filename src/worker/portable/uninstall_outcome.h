// How an uninstall ended, and the exit code a deployment tool reads for it (the Windows Installer's codes,
// which such tools already understand).
#pragma once

namespace derovavuruv {

enum class UninstallOutcome {
    Removed,           // everything removed
    RemovedAtRestart,  // removed; files in use are deleted at the next restart
    UserClosed,        // the user closed the window without removing
    NoRecord,          // no install record, or one that counts as none
    Busy,              // the launcher or the game runs, or another uninstall does: try again later
    Unreachable,       // the install folder's drive or parent cannot be reached: nothing removed, record kept
    Failed,            // anything else: relocation failed, or something stays (record kept: run it again)
};

constexpr int kExitRemoved = 0;
constexpr int kExitRestartRequired = 3010;
constexpr int kExitUserClosed = 1602;
constexpr int kExitFailed = 1603;
constexpr int kExitNoRecord = 1605;
constexpr int kExitBusy = 1618;

int ExitCodeOf(UninstallOutcome outcome);

// The outcome in a few words, for administrators (the event of a run): what happened and what to do.
const wchar_t* UninstallOutcomeName(UninstallOutcome outcome);

// Whether an outcome means the removal ran to its end (rather than stopping at a check, or never starting):
// Unreachable stops at a check, like Busy, though its exit code is 1603.
// what the worker reports as its final state, and what a closed window ends with.
constexpr bool RanToEnd(UninstallOutcome outcome)
{
    return outcome == UninstallOutcome::Removed || outcome == UninstallOutcome::RemovedAtRestart
        || outcome == UninstallOutcome::Failed;
}

// What a removal that ran to its end amounts to, from its counts of failures and of entries left for the
// restart.
UninstallOutcome OutcomeOfRemoval(bool anyFailure, bool anyScheduled);

}  // namespace derovavuruv
