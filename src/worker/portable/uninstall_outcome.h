// How an uninstall ended: one table, a row per outcome, with everything the run says of it elsewhere: the exit
// code a deployment tool reads (the Windows Installer's codes, which such tools already understand), the type of
// the run's event, whether the removal ran, and the words for administrators. A new outcome is one row here and
// one in the window's messages (ui/outcome_message.h).
#pragma once

#include <cstddef>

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

// The kind of the run's event: information where all went as asked, a warning where nothing was removed and
// nothing is wrong with the uninstaller, an error where something stays.
enum class OutcomeEvent { Information, Warning, Error };

struct OutcomeRow {
    UninstallOutcome outcome;
    int exitCode;
    OutcomeEvent event;
    // The removal ran to its end, rather than stopping at a check or never starting: what the worker reports as
    // its final state, and what a closed window ends with. Unreachable stops at a check, like Busy, though its
    // exit code is 1603.
    bool removalRan;
    // The outcome in a few words, for administrators (the event of a run): what happened and what to do.
    const wchar_t* words;
};

inline constexpr OutcomeRow kOutcomes[] = {
    {UninstallOutcome::Removed, kExitRemoved, OutcomeEvent::Information, true, L"removed"},
    {UninstallOutcome::RemovedAtRestart, kExitRestartRequired, OutcomeEvent::Information, true,
     L"removed; files in use are deleted at the next restart"},
    {UninstallOutcome::UserClosed, kExitUserClosed, OutcomeEvent::Information, false, L"closed without removing"},
    {UninstallOutcome::NoRecord, kExitNoRecord, OutcomeEvent::Warning, false,
     L"nothing removed: no install record, or one that counts as none"},
    {UninstallOutcome::Busy, kExitBusy, OutcomeEvent::Warning, false,
     L"nothing removed: the launcher, the game, a program holding the install folder or another uninstall was "
     L"running"},
    {UninstallOutcome::Unreachable, kExitFailed, OutcomeEvent::Error, false,
     L"nothing removed: the install folder could not be reached"},
    {UninstallOutcome::Failed, kExitFailed, OutcomeEvent::Error, true,
     L"not finished: something stayed, or the uninstall could not start; the install record is kept, run the "
     L"uninstaller again"},
};

// The outcome's row; the last row (Failed) for a value that has none.
constexpr const OutcomeRow& RowOf(UninstallOutcome outcome)
{
    for (const OutcomeRow& row : kOutcomes)
        if (row.outcome == outcome)
            return row;
    return kOutcomes[sizeof(kOutcomes) / sizeof(kOutcomes[0]) - 1];
}

constexpr int ExitCodeOf(UninstallOutcome outcome)
{
    return RowOf(outcome).exitCode;
}
constexpr const wchar_t* UninstallOutcomeName(UninstallOutcome outcome)
{
    return RowOf(outcome).words;
}
constexpr bool RanToEnd(UninstallOutcome outcome)
{
    return RowOf(outcome).removalRan;
}

// What a removal that ran to its end amounts to, from its counts of failures and of entries left for the
// restart.
UninstallOutcome OutcomeOfRemoval(bool anyFailure, bool anyScheduled);

}  // namespace derovavuruv
