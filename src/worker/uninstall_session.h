// What every worker of one run-mode process shares with that process: the log, the caller that waits for the
// outcome (if any), and the outcome the process ends with. Made by start-up before the first worker and kept
// (shared) by each worker until it ends, so that a worker never outlives what it writes to.
#pragma once

#include "engine/parking_folder.h"
#include "worker/portable/uninstall_outcome.h"
#include "worker/started_uninstaller.h"
#include "worker/uninstall_log.h"
#include "worker/waiting_caller.h"

#include <atomic>
#include <functional>
#include <memory>

namespace derovavuruv {

class UninstallSession {
public:
    UninstallLog log;
    // Null when nobody waits for the outcome.
    std::unique_ptr<WaitingCaller> caller;
    // Opens the private folder this copy runs from, where entries in use wait for the restart; asked when a
    // removal starts, not before the window shows. Empty, or giving null, when there is none: then such entries
    // are scheduled where they are only if that is safe.
    std::function<std::unique_ptr<ParkingFolder>()> openParking;
    // The uninstaller that started this copy, judged at the copy's start from the file the first process handed
    // it (IdentifyStartedUninstaller) and proven by the first run that checks the install folder; not known,
    // and then nothing is removed, when the copy was handed nothing fit.
    StartedUninstaller startedUninstaller;

    // The outcome of the latest run; a run that stopped at a check is replaced by the next one.
    void Settle(UninstallOutcome outcome) { m_outcome.store(static_cast<int>(outcome)); }
    // The process's outcome: the latest run's, or `otherwise` when no run has ended yet.
    UninstallOutcome Outcome(UninstallOutcome otherwise) const
    {
        const int outcome = m_outcome.load();
        return outcome < 0 ? otherwise : static_cast<UninstallOutcome>(outcome);
    }
    bool RemovalRan() const { return RanToEnd(Outcome(UninstallOutcome::UserClosed)); }

    // A window of the run could not be created (the main dialog, or the message why a run stopped): nobody saw
    // it, so the process ends as a failure, never as closed by the user.
    void NoteWindowFailed() { m_windowFailed.store(true); }
    bool WindowFailed() const { return m_windowFailed.load(); }

private:
    std::atomic<int> m_outcome{-1};
    std::atomic<bool> m_windowFailed{false};
};

}  // namespace derovavuruv
